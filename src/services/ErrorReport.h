// The error report and log: the end of every failure path of the explorer.
// Each report appends one line to "Logs\Vorlex Log.txt" in the program folder
// (the first of a run after a session line) and shows the "Application error"
// box, each governed by a switch of section "General" read anew every time.
// The log is code page 1252 with CR LF; lines are never changed afterwards.
// The program's context owns the one report; the add-ins own theirs, writing
// the same format to logs of their own under a box title of their own.
#pragma once

#include "platform/basic/Variant.h"
#include "services/CAppSettings.h"
#include "services/ErrorSink.h"
#include "services/MessageRequest.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <atomic>
#include <functional>
#include <utility>
#include <vector>

namespace vx::services::mSupport {

// The line formats. Stamp is date, "  - ", time, " --- ".
QString LogStamp(const QDateTime& when, const QLocale& locale);
QString SessionLine(const QString& stamp);
QString ErrorLine(
    const QString& stamp, const QString& description, long number, const QString& location, long line);
QString FreeLine(const QString& stamp, const QString& text);
// An error number as the 32-bit Long it is: those counted from the
// object-error base (&H80040000) are negative.
QString ErrorNumberText(long number);

// The date and time patterns of the log: the regional short date with a
// four-digit year, and the regional time with seconds.
QString LogDatePattern(const QLocale& locale);
QString LogTimePattern(const QLocale& locale);

// Visual Basic's Str$: one leading blank for a number that is not negative.
QString NumberWithSign(long number);

// The explorer's log and box title; the add-ins pass their own.
inline const QString kExplorerLogName = QStringLiteral("Vorlex Log.txt");
inline const QString kExplorerBoxTitle = QStringLiteral("An error has occurred in Vorlex 2000");

class ErrorReport : public ErrorSink {
public:
    ErrorReport(CAppSettings& settings, QString programFolder, QString logName = kExplorerLogName,
        QString boxTitle = kExplorerBoxTitle);

    // The box that shows a report; none shows nothing (the log still works).
    void SetPresenter(MessagePresenter* presenter) { m_presenter = presenter; }
    MessagePresenter* Presenter() const { return m_presenter; }

    // A failure that is the user's to know rather than a fault of the program
    // (a file that another process holds): a handler shows its own box and
    // answers true, and the report then logs it without the error box. The
    // handler added last is asked first; each owner removes its own by the
    // number it was given, in whatever order the owners go.
    using Refusal = std::function<bool(const QString& description, long number)>;
    int AddRefusalHandler(Refusal handler);
    void RemoveRefusalHandler(int id);

    // Unloads the start-up splash, if it is still up, before a box is shown.
    void SetSplashCloser(std::function<void()> closer) { m_closeSplash = std::move(closer); }

    // Tests fix the clock and the regional settings of the lines.
    void SetClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void SetLocale(const QLocale& locale) { m_locale = locale; }
    const QLocale& Locale() const { return m_locale; }
    QDateTime Now() const;

    void ProcessError(const QString& description, const QString& location, long line, long number) override;

    // A free line, whatever the switches; creates no folder and no session.
    // True when the line was written.
    bool DbgWriteToLog(const QString& text);

    // Value as one line without date or time, into fileName in the program folder.
    void DbgWriteToLogEx(const Variant& value, const QString& fileName);

    // The two switches as the settings hold them now: on unless a stored
    // value reads as a false truth value.
    bool LoggingOn();
    bool ReportErrorsOn();

    const QString& ProgramFolder() const { return m_programFolder; }
    const QString& LogName() const { return m_logName; }
    // The log's path: an existing "Logs" folder in any letter case, else "Logs".
    QString LogFile() const;

    // The box text of a report, as the error box shows it. Every program's box
    // names the explorer's log, whichever log the report writes.
    QString BoxText(const QString& description, const QString& location, long line, long number) const;
    static QString BoxCaption() { return QStringLiteral("Application error"); }
    const QString& BoxTitle() const { return m_boxTitle; }

    // Set once the session line is written; the crash filter shares it.
    std::atomic<bool>& SessionWritten() { return m_sessionWritten; }

private:
    bool Switch(const QString& name);
    bool AppendLines(const QString& file, const QStringList& lines);

    CAppSettings& m_settings;
    QString m_programFolder;
    QString m_logName;
    QString m_boxTitle;
    MessagePresenter* m_presenter = nullptr;
    std::function<QDateTime()> m_clock;
    std::function<void()> m_closeSplash;
    std::vector<std::pair<int, Refusal>> m_refusals;
    int m_lastRefusalId = 0;
    QLocale m_locale = QLocale::system();
    std::atomic<bool> m_sessionWritten { false };
};

} // namespace vx::services::mSupport
