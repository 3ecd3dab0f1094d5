#include "services/CTempFile.h"

#include "platform/basic/Path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace vx::services {

CTempFile::CTempFile(ErrorSink* errors)
    : m_errors(errors)
    , m_path(GetDefaultTempPath())
{
}

QString CTempFile::GetDefaultTempPath()
{
    const QString path = QDir::tempPath();
    return path.isEmpty() ? QString() : path + u'/';
}

void CTempFile::SetNamePrefix(const QString& prefix)
{
    m_prefix = prefix.left(3);
}

void CTempFile::SetPath(const QString& path)
{
    m_path = FindPath(path).has_value() ? path : GetDefaultTempPath();
}

QString CTempFile::GetTmpFileName()
{
    const auto folder = FindPath(m_path);
    if (!folder || !QFileInfo(*folder).isDir())
        return {};
    QString base = *folder;
    if (!base.endsWith(u'/'))
        base += u'/';
    // Like the system's rule: a 16-bit number in hexadecimal, tried from a
    // random start until a name is free; the file is made exclusively, so two
    // programs never get the same one.
    const quint32 start = QRandomGenerator::global()->bounded(0x10000u);
    for (quint32 step = 0; step < 0x10000u; ++step) {
        const quint32 number = (start + step) % 0xFFFFu + 1;
        QString name = base + m_prefix + QString::number(number, 16).toUpper() + QStringLiteral(".TMP");
        QFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return name;
        if (!QFileInfo::exists(name))
            return {}; // not a taken name: the folder refuses new files
    }
    return {};
}

QString CTempFile::FileName()
{
    QString name;
    Guarded(m_errors, QStringLiteral("CTempFile.FileName"), [&] {
        name = GetTmpFileName();
        if (!name.isEmpty())
            m_last = name;
    });
    return name;
}

void CTempFile::Delete()
{
    if (!m_last.isEmpty())
        QFile::remove(m_last);
}

} // namespace vx::services
