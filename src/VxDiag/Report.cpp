#include "VxDiag/Report.h"

#include <QLocale>
#include <QRegularExpression>

namespace vx::diag {

QString Report::SystemTime(const QTime& time)
{
    // The locale's long time format without its time zone, as a time of day is written.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return QLocale::system().toString(time, format.trimmed());
}

void Report::AddLine(const QString& text)
{
    if (!m_text.isEmpty())
        m_text += QStringLiteral("\r\n ");
    m_text += SystemTime(Clock()) + QStringLiteral(": ") + text;
}

void Report::AddSep()
{
    if (!m_text.isEmpty())
        m_text += QStringLiteral("\r\n");
    m_text += u' ' + QString(80, u'-');
}

} // namespace vx::diag
