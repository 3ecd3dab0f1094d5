/*
 * Puts together the lines of the log and the text of the error box, and sends both out when a
 * failure is reported. Free functions derive the patterns and lines from a locale and a moment;
 * ErrorReport adds the paths, the switches and the file access. ProcessError keeps a fixed order
 * of log, refusal handlers and box, so a failure that a handler takes over is still logged. The
 * switches and paths are looked up again for each report, while the session flag lasts as long as
 * the object.
 */
#include "services/ErrorReport.h"

#include "platform/basic/Path.h"
#include "platform/basic/Text.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace vx::services::mSupport {
namespace {

const QString crLf = QStringLiteral("\r\n");

} // namespace

QString LogDatePattern(const QLocale& locale)
{
    QString pattern = locale.dateFormat(QLocale::ShortFormat);
    // Windows writes the year of a log date in full, whatever the short form.
    static const QRegularExpression year(QStringLiteral("y+"));
    // The whole run of letters is replaced at once, so "M/d/yy" becomes "M/d/yyyy" and a pattern
    // that already has "yyyy" stays as it is.
    pattern.replace(year, QStringLiteral("yyyy"));
    return pattern;
}

QString LogTimePattern(const QLocale& locale)
{
    QString pattern = locale.timeFormat(QLocale::LongFormat);
    // The long form may name the time zone, which a log line does not.
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    // One blank stands in for the zone and the blanks around it, so that parts on both sides of it
    // do not run together. "h:mm:ss AP t" then ends in a blank, which trimmed() takes off.
    pattern.replace(zone, QStringLiteral(" "));
    return pattern.trimmed();
}

QString LogStamp(const QDateTime& when, const QLocale& locale)
{
    return locale.toString(when.date(), LogDatePattern(locale)) + QStringLiteral("  - ")
        + locale.toString(when.time(), LogTimePattern(locale)) + QStringLiteral(" --- ");
}

QString SessionLine(const QString& stamp)
{
    return stamp + QStringLiteral("New session") + QString(53, u'.');
}

QString NumberWithSign(long number)
{
    return number < 0 ? QString::number(number) : u' ' + QString::number(number);
}

QString ErrorNumberText(long number)
{
    // Where long has 64 bits, &H80040000 would print as 2147745792; cut to 32 bits and read as
    // signed it gives -2147221504.
    return QString::number(static_cast<std::int32_t>(static_cast<std::uint32_t>(number)));
}

QString ErrorLine(
    const QString& stamp, const QString& description, long number, const QString& location, long line)
{
    return stamp + description + QStringLiteral(" (number: ") + ErrorNumberText(number)
        + QStringLiteral(") --- in ") + location + QStringLiteral(" / ") + NumberWithSign(line);
}

QString FreeLine(const QString& stamp, const QString& text)
{
    return stamp + text;
}

ErrorReport::ErrorReport(CAppSettings& settings, QString programFolder, QString logName, QString boxTitle)
    : m_settings(settings)
    , m_programFolder(std::move(programFolder))
    , m_logName(std::move(logName))
    , m_boxTitle(std::move(boxTitle))
{
    // The methods below join names to the folder by plain concatenation, so it must end in a
    // slash.
    if (!m_programFolder.endsWith(u'/'))
        m_programFolder += u'/';
}

QDateTime ErrorReport::Now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

QString ErrorReport::LogFile() const
{
    // Both lookups fall back to the plain name, so the result is a usable path even before the
    // folder or the file exists.
    const QString logs = FindPath(QStringLiteral("Logs"), m_programFolder)
                             .value_or(m_programFolder + QStringLiteral("Logs"));
    return FindPath(m_logName, logs).value_or(logs + u'/' + m_logName);
}

bool ErrorReport::Switch(const QString& name)
{
    try {
        const Variant stored = m_settings.GetSetting(QStringLiteral("General"), name, QStringLiteral("True"));
        return stored.ToBool();
    } catch (...) {
        return true; // a value that is no truth value counts as on
    }
}

bool ErrorReport::LoggingOn()
{
    return Switch(QStringLiteral("Logging"));
}

bool ErrorReport::ReportErrorsOn()
{
    return Switch(QStringLiteral("ReportErrors"));
}

bool ErrorReport::AppendLines(const QString& file, const QStringList& lines)
{
    QFile log(file);
    // Append creates a missing file but not a missing folder; in that case the open fails and the
    // answer is false.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // The lines are gathered first and handed over in one write, so a session line and its error
    // line go out together. The file is opened without the Text flag, which leaves CR LF as it is.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += ToCp1252(line + crLf);
    return log.write(bytes) == bytes.size();
}

QString ErrorReport::BoxText(
    const QString& description, const QString& location, long line, long number) const
{
    return QStringLiteral("Error (number: ") + ErrorNumberText(number) + QStringLiteral("): ") + description
        + crLf + crLf + QStringLiteral("The error happened in component '") + location
        + QStringLiteral("' at line ") + QString::number(line)
        + QStringLiteral(" and was logged (if configured so) to the 'Logs\\") + kExplorerLogName
        + QStringLiteral("' file.");
}

int ErrorReport::AddRefusalHandler(Refusal handler)
{
    // Numbers start at 1 and are not handed out again after a removal, so an owner cannot remove a
    // later handler by an old number.
    m_refusals.emplace_back(++m_lastRefusalId, std::move(handler));
    return m_lastRefusalId;
}

void ErrorReport::RemoveRefusalHandler(int id)
{
    std::erase_if(m_refusals, [id](const auto& handler) { return handler.first == id; });
}

void ErrorReport::ProcessError(const QString& description, const QString& location, long line, long number)
{
    // Every step ignores its own failure: the report is the end of every
    // failure path and must never fail towards its caller.
    try {
        if (LoggingOn()) {
            if (!FindPath(QStringLiteral("Logs"), m_programFolder))
                QDir().mkpath(m_programFolder + QStringLiteral("Logs"));
            const QString stamp = LogStamp(Now(), m_locale);
            QStringList lines;
            // The exchange lets exactly one caller see false, even with several threads reporting
            // at once. It sits inside the logging branch, so with logging off the session line
            // waits for the first report that is logged.
            const bool session = !m_sessionWritten.exchange(true);
            if (session)
                lines << SessionLine(stamp);
            lines << ErrorLine(stamp, description, number, location, line);
            AppendLines(LogFile(), lines);
        }
    } catch (...) {
    }
    try {
        // Asked from the newest to the oldest; the first true ends the report without a box. A
        // handler that throws ends the questioning, and the box step follows.
        for (auto handler = m_refusals.rbegin(); handler != m_refusals.rend(); ++handler)
            if (handler->second(description, number))
                return;
    } catch (...) {
    }
    try {
        if (ReportErrorsOn()) {
            if (m_closeSplash)
                m_closeSplash();
            if (!m_presenter)
                return;
            MessageRequest request;
            request.caption = BoxCaption();
            request.title = BoxTitle();
            request.text = BoxText(description, location, line, number);
            request.imageType = ImageTypes::Critical;
            request.button2 = QStringLiteral("&Close");
            m_presenter->ShowMessage(request);
        }
    } catch (...) {
    }
}

bool ErrorReport::DbgWriteToLog(const QString& text)
{
    try {
        const QString file = LogFile();
        // Only an existing folder: this writer never creates one.
        return QFileInfo(file).absoluteDir().exists()
            && AppendLines(file, { FreeLine(LogStamp(Now(), m_locale), text) });
    } catch (...) {
        return false;
    }
}

void ErrorReport::DbgWriteToLogEx(const Variant& value, const QString& fileName)
{
    try {
        const QString leaf = SafeLeafName(fileName);
        // An empty leaf name means there is no file to write to, so the value is dropped without a
        // sign to the caller.
        if (leaf.isEmpty())
            return;
        AppendLines(ResolvePath(leaf, m_programFolder), { value.SafeString() });
    } catch (...) {
    }
}

} // namespace vx::services::mSupport
