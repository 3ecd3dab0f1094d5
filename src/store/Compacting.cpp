/*
 * Compacts a code database in stages under one exclusive lock: backup, repair of the file,
 * compaction into a second file, then a rename over the original. The scheduled check looks
 * through the open databases for a LastCompacted row in QmSysDb that is old enough, asks once for
 * all of them and runs the same compaction on each. The date is written in ISO form but read
 * leniently, since a row may hold a day in some locale's order. The list of due databases is
 * complete before the first of them is closed.
 */
#include "store/Compacting.h"

#include "platform/dao/Database.h"
#include "platform/dao/Maintenance.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "services/ErrorReport.h"
#include "store/CDbAdmin.h"
#include "store/CodeDatabaseFile.h"
#include "store/OpenDatabases.h"
#include "store/StoreContext.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace vx::store::mDatabaseSupport {
namespace {

const QString kLocation = QStringLiteral("mDatabaseSupport.RepairAndCompactDatabase");
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

// Whether this user may write the file and make the backup and the copy
// beside it. A file others share read-only is not maintained by him.
bool MayMaintain(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // AT_EACCESS asks for the effective user, under whose rights files are really opened, not the
    // real one. Creating a file in the folder takes both the write and the search permission.
    return ::faccessat(AT_FDCWD, file.constData(), W_OK, AT_EACCESS) == 0
        && ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// A year written with two digits lies in this century unless that is after
// the reader's.
int FullYear(int year, int digits, const QDate& today)
{
    // The digits are counted as written, not taken from the value. With a reader in 2026, "26"
    // becomes 2026, while "27" would be 2027 and so becomes 1927.
    if (digits > 2)
        return year;
    const int century = today.year() / 100 * 100;
    return century + year > today.year() ? century - 100 + year : century + year;
}

// A name for the compacted copy that no file has: never one of the user's own.
QString FreeCompactedName(const QString& base)
{
    QString candidate = base + QStringLiteral("Compacted.vxb");
    // For the base /data/Code the names tried are CodeCompacted.vxb, then "CodeCompacted 1.vxb",
    // "CodeCompacted 2.vxb" and so on. A name with only a journal left is passed over as well, or
    // that journal would lie beside the new copy as if it were its own.
    for (int number = 1;
         QFileInfo::exists(candidate) || QFileInfo::exists(candidate + QStringLiteral("-journal")); ++number)
        candidate = base + QStringLiteral("Compacted ") + QString::number(number) + QStringLiteral(".vxb");
    return candidate;
}

// Only "False" in any case and "0" switch the feature off; an empty or unknown text leaves it on.
bool SettingIsFalse(const Variant& value)
{
    const QString text = value.SafeString().trimmed();
    return text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0 || text == QStringLiteral("0");
}

} // namespace

// The path without the file's extension, to which ".bak" or "Compacted.vxb" is added:
// /data/My.Code.vxb gives /data/My.Code. Only a dot after the first character counts, so a file
// called .vxb keeps its whole name instead of leaving just the folder.
QString CompactBaseOf(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString folder = path.left(path.size() - name.size());
    return folder + (dot > 0 ? name.left(dot) : name);
}

// Gives 2026-12-21, which ReadCompactDate takes through its year-first branch without regard to
// any locale.
QString CompactDateText(const QDate& date)
{
    // Not the short date of this user's locale: a colleague with another one
    // could not read it, or would read 05/04 as another day.
    return date.toString(Qt::ISODate);
}

// Reads a date whose order of day and month is not known for certain. Year first and dots settle
// it; otherwise the reader's own order is tried first and a day after today is avoided. Nothing is
// returned for a text that gives no valid date, and the scheduled check then treats the database
// as due.
std::optional<QDate> ReadCompactDate(const QString& text, const QLocale& locale, const QDate& today)
{
    const QString trimmed = text.trimmed();
    // The \2 demands the same separator twice, so 21.12-2026 does not match and is left to the
    // locale's own reading.
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,4})([./-])(\\d{1,2})\\2(\\d{1,4})$"));
    const QRegularExpressionMatch match = shape.match(trimmed);
    if (!match.hasMatch()) {
        // A locale's own form with words, such as "21 Dec 2026".
        const QDate own = locale.toDate(trimmed, QLocale::ShortFormat);
        if (own.isValid())
            return own;
        return std::nullopt;
    }
    const QString first = match.captured(1);
    const QString last = match.captured(4);
    const int a = first.toInt();
    const int b = match.captured(3).toInt();
    const int c = last.toInt();
    // Four digits in front can only be a year, and month and then day follow. An impossible date
    // such as 2026-13-01 gives nothing; the other orders are not tried.
    if (first.size() == 4) {
        const QDate date(a, b, c);
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    // Three digits are neither a day or month nor a year that could be completed.
    if (first.size() == 3 || last.size() == 3)
        return std::nullopt;
    const int year = FullYear(c, static_cast<int>(last.size()), today);
    // QDate takes year, month, day. For 21/12/2026 the day-first reading is 21 December, while the
    // month-first one has month 21, is invalid and drops out below.
    const QDate dayFirst(year, b, a);
    const QDate monthFirst(year, a, b);
    // Dots are written day first in every locale that writes them.
    if (match.captured(2) == u".")
        return dayFirst.isValid() ? std::optional<QDate>(dayFirst) : std::nullopt;
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    // A pattern like M/d/yy has the month in front, dd/MM/yyyy has not. Only the order of the two
    // letters counts, so a year-first pattern such as yyyy-MM-dd makes a month-first reader too.
    const bool readerMonthFirst = pattern.indexOf(u'M') >= 0 && pattern.indexOf(u'M') < pattern.indexOf(u'd');
    QList<QDate> candidates;
    for (const QDate& date :
        readerMonthFirst ? QList<QDate> { monthFirst, dayFirst } : QList<QDate> { dayFirst, monthFirst })
        if (date.isValid())
            candidates.append(date);
    if (candidates.isEmpty())
        return std::nullopt;
    // A compaction lies in the past, so a reading after today is passed over. On 10 March 2026 a
    // month-first reader's 05/02/2026 would be 2 May; 5 February is taken instead. If both
    // readings are still to come, the reader's own order stands.
    for (const QDate& date : candidates)
        if (date <= today)
            return date;
    return candidates.first();
}

// An error during the test is reported and gives false, the same answer as for a file in use.
bool CanOpenDbExclusively(StoreContext& context, const QString& fileName)
{
    bool exclusive = false;
    context.Guarded(QStringLiteral("mDatabaseSupport.CanOpenDbExclusively"),
        [&] { exclusive = CDbAdmin().CanOpenDbExclusively(fileName); });
    return exclusive;
}

// True means that everything was carried over. False covers a refusal and a failure, but also a
// compaction that succeeded after the repair had to give up parts. reopen decides about the
// question at the start and the opening after success; the failure paths that hold the lock open
// the file again whatever it says.
bool RepairAndCompactDatabase(StoreContext& context, int index, bool silent, int progressShare,
    services::mGlobals::ProgressBar* progressBar, bool reopen)
{
    dao::Database* database = context.OpenDatabases.OpenDbDatabase(index);
    if (!database)
        return false;
    // A copy of the name, needed to the end; database itself is not used again once
    // CodeDatabaseClose has run.
    const QString path = database->Name();
    StoreHost& host = context.Host;
    // The scheduled run passes reopen as false and has already asked for all its databases at
    // once, so it gets no second question here.
    if (!silent && reopen) {
        const services::MessageAnswer answer = context.ShowMessage(
            { QStringLiteral("Operation confirmation"), QStringLiteral("Compact the selected database?"),
                QStringLiteral("You have demanded a compact operation for the '") + path
                    + QStringLiteral("' database.") + kCrLf2
                    + QStringLiteral(
                        "Such an operation requests for the database to be closed, repaired, compacted and "
                        "than reopened."),
                services::ImageTypes::Question, QStringLiteral("&Yes"), QStringLiteral("&No"), false });
        if (answer.choice != 0 || answer.closedByUser)
            return false;
        context.Guarded(kLocation, [&] { host.Repaint(); });
        // The question goes from the screen before the work begins.
        context.DoEvents();
    }
    // The backup stands beside the file until the end, first with the copy
    // the repair checks, then with the compacted one: room for two more of
    // it, or nothing is begun.
    try {
        // A file of 40 MB needs 80 MB free. The test comes before the database is closed, so a
        // refusal leaves it open as it was.
        dao::RequireSpaceBeside(path, 2 * QFileInfo(path).size());
    } catch (const Error& error) {
        context.ShowMessage({ QStringLiteral("Operation error"),
            QStringLiteral("Compact operation could not be performed."),
            QStringLiteral("The '") + path
                + QStringLiteral("' database needs room for its backup and its compacted copy. ")
                + error.Description() + kCrLf2
                + QStringLiteral("The database was not changed. Make room on that disk and then try again."),
            services::ImageTypes::Warning, QStringLiteral("&Close"), QString(), false });
        return false;
    }
    // Closed before the lock is tried, since this program's own connection would itself stand in
    // the way of exclusive use.
    CodeDatabaseClose(context, index);
    // Held to the end, so nobody opens the file and commits between two steps.
    std::unique_ptr<dao::ExclusiveLock> exclusive;
    // No lock and an error while taking it end alike: exclusive stays empty and the message below
    // appears. An error is also reported by the guard.
    context.Guarded(kLocation, [&] { exclusive = dao::ExclusiveLock::TryTake(path); });
    if (!exclusive) {
        context.ShowMessage(
            { QStringLiteral("Operation error"), QStringLiteral("Compact operation could not be performed."),
                QStringLiteral("The '") + path
                    + QStringLiteral(
                        "' database could not be opened exclusively. The database may be already opened ")
                    + QStringLiteral("by yourself (another session) or by another user.") + kCrLf2
                    + QStringLiteral(
                        "Make sure no other application/user has opened this database and then try again."),
                services::ImageTypes::Warning, QStringLiteral("&Close"), QString(), false });
        return false;
    }
    auto busy = context.Busy();
    // Called five times on the way to success, hence the fifths. A share of 33 gives steps of 7
    // (6.6 rounded), 35 in all, so the sum can overshoot; a step that would pass the bar's Max is
    // dropped.
    const auto step = [&] {
        if (!progressBar)
            return;
        const int value = progressBar->Value() + static_cast<int>(std::nearbyint(progressShare / 5.0));
        if (value <= progressBar->Max())
            progressBar->SetValue(value);
    };
    const auto status = [&](const QString& text) {
        if (!silent)
            host.SetStatusText(text);
    };
    const QString base = CompactBaseOf(path);
    const QString backup = base + QStringLiteral(".bak");

    // The copies, the check and the compact take seconds on a large file:
    // the windows stay painted meanwhile, the user's input kept out.
    std::optional<dao::LongWorkPulse> pulse;
    pulse.emplace([&] { context.DoEvents(); });
    status(QStringLiteral("Creating backup..."));
    try {
        dao::CopyDatabaseFile(path, backup);
    } catch (const Error& error) {
        // Without a backup nothing is touched: the file opens again as it was.
        context.Report(error, kLocation);
        host.SetStatusText(QString());
        // The lock must go before the file is opened again, or it would keep this program out too.
        // The other ways out of this function keep the same order.
        exclusive.reset();
        CodeDatabaseOpen(context, path, false, false);
        return false;
    }
    step();

    // Used once the backup exists. The repair works on the file itself, so the backup is copied
    // back over it; if that fails too, the error is reported and the message leaves out the
    // sentence about restoring. The backup is not removed in either case. The result is false, so
    // that a caller can return it directly.
    const auto fail = [&](const QString& title, const Error& error) {
        bool restored = false;
        try {
            dao::CopyDatabaseFile(backup, path);
            restored = true;
        } catch (const Error& restoreError) {
            context.Report(restoreError, kLocation);
        }
        QString text = QStringLiteral("The Microsoft Jet engine said: ") + error.Description();
        if (restored)
            text += kCrLf2
                + QStringLiteral(
                    "The database was restored from the backup to the state it was before launching the "
                    "compact and repair operation.");
        context.ShowMessage({ QStringLiteral("Operation error"), title, text, services::ImageTypes::Critical,
            QStringLiteral("&Close"), QString(), false });
        host.SetStatusText(QString());
        exclusive.reset();
        CodeDatabaseOpen(context, path, false, false);
        return false;
    };

    status(QStringLiteral("Repairing..."));
    dao::RepairResult repair;
    try {
        // Damage that can be got round does not throw: each part that could not be carried over is
        // an entry in repair.lost, and the work goes on. Only a repair that fails as a whole goes
        // to the restore.
        repair = dao::RepairDatabase(path, CodeDatabaseSchema());
    } catch (const Error& error) {
        return fail(QStringLiteral("An error happened during the repair process."), error);
    }
    step();

    status(QStringLiteral("Compacting..."));
    const QString compacted = FreeCompactedName(base);
    try {
        dao::CompactDatabase(path, compacted);
    } catch (const Error& error) {
        return fail(QStringLiteral("An error happened during the compact process."), error);
    }
    step();
    // Ends the handling of window events from here on, so none comes in between while the file is
    // exchanged.
    pulse.reset();
    // The compacted copy takes the file's place in one rename; until then the
    // file is as it was.
    try {
        dao::ReplaceDatabaseFile(compacted, path);
    } catch (const Error& error) {
        context.Report(error, kLocation);
        // The compacted copy has no further use. Nothing is copied back from the backup, which
        // stays where it is.
        QFile::remove(compacted);
        host.SetStatusText(QString());
        exclusive.reset();
        CodeDatabaseOpen(context, path, false, false);
        return false;
    }
    step();
    // A repair that could not carry everything over is no success, though the
    // database is compacted and opens again: what it lost is in the backup.
    const bool whole = repair.lost.isEmpty();
    if (whole) {
        // The backup goes only when nothing was lost; otherwise it is the one place that still has
        // the missing parts.
        QFile::remove(backup);
    } else {
        // Not a fault of the program: the file was damaged. The user learns
        // what is lost and where the rest of it still is.
        context.ShowMessage({ QStringLiteral("Operation error"),
            QStringLiteral("An error happened during the repair process."),
            QStringLiteral("The Microsoft Jet engine said: ") + repair.lost.first().Description() + kCrLf2
                + QStringLiteral(
                    "The repair of '%1' could not carry over %2 part(s) of the damaged database; the "
                    "compacted database holds everything else. The backup '%3' keeps the "
                    "file as it was before the compact and repair operation.")
                      .arg(path)
                      .arg(repair.lost.size())
                      .arg(backup),
            services::ImageTypes::Critical, QStringLiteral("&Close"), QString(), false });
    }
    if (silent)
        host.SetStatusText(QStringLiteral("Compacting and repairing - done."));
    step();
    exclusive.reset();
    // Opens the file by itself, which is why the lock is released just before. The date is written
    // after an incomplete repair as well, so the database is not due again at the next check.
    UpdateCompactRepairDate(context, path);
    if (reopen)
        CodeDatabaseOpen(context, path, false, false);
    return whole;
}

// Expects the file to be closed and unlocked, as it makes a connection of its own. A failure is
// reported and goes no further: the compaction stands, only the date stays old.
void UpdateCompactRepairDate(StoreContext& context, const QString& path)
{
    context.Guarded(QStringLiteral("mDatabaseSupport.UpdateCompactRepairDate"), [&] {
        auto database = context.JetWorkspace.OpenDatabase(path);
        {
            auto properties = database->OpenTable(QStringLiteral("QmSysDb"));
            properties->SetIndex(QStringLiteral("Name"));
            dao::Transaction transaction(context.JetWorkspace);
            // The row is edited when it exists and added when it does not, so repeated compactions
            // keep a single LastCompacted row.
            if (properties->Seek(QStringLiteral("="), { Variant(QStringLiteral("LastCompacted")) })) {
                properties->Edit();
            } else {
                properties->AddNew();
                properties->SetValue(QStringLiteral("Name"), Variant(QStringLiteral("LastCompacted")));
            }
            properties->SetValue(QStringLiteral("Value"), Variant(CompactDateText(context.Now().date())));
            properties->Update();
            transaction.Commit();
        }
        database->Close();
    });
}

// Works in two passes: first it collects what is due and stamps databases that have no date, then,
// after one question, it compacts them in turn. Without a due database the user sees nothing.
void CheckForRepairAndCompact(StoreContext& context)
{
    auto& settings = context.App.AppSettings;
    const QString section = QStringLiteral("Settings\\Maintenance");
    if (SettingIsFalse(settings.GetSetting(section, QStringLiteral("CompactDatabases"), Variant(true))))
        return;
    bool ok = false;
    int interval = settings.GetSetting(section, QStringLiteral("TimeInterval"), Variant(15))
                       .SafeString()
                       .trimmed()
                       .toInt(&ok);
    // A text that is no whole number falls back to 15 days. Zero or a negative number is accepted
    // and makes even a database compacted today due.
    if (!ok)
        interval = 15;
    const QDate today = context.Now().date();
    // Collected first and worked off later, because compacting closes databases and would change
    // the open indexes while they are being walked.
    std::vector<int> due;
    QString list;
    for (int index : context.OpenDatabases.OpenIndexes()) {
        // Guarded one by one, so an error in one database is reported and the others are still
        // examined. A return inside leaves only this database's turn.
        context.Guarded(QStringLiteral("mDatabaseSupport.CheckForRepairAndCompact"), [&] {
            const QString path = context.OpenDatabases.OpenDbDatabase(index)->Name();
            // Neither stamped nor offered: the stamp, the backup and the
            // compacted copy would all be refused.
            if (!MayMaintain(path))
                return;
            dao::Recordset* properties = context.OpenDatabases.OpenDbProperties(index);
            properties->SetIndex(QStringLiteral("Name"));
            // A database seen for the first time is not compacted at once: it gets today's date,
            // and its interval starts now.
            if (!properties->Seek(QStringLiteral("="), { Variant(QStringLiteral("LastCompacted")) })) {
                dao::Transaction transaction(context.JetWorkspace);
                properties->AddNew();
                properties->SetValue(QStringLiteral("Name"), Variant(QStringLiteral("LastCompacted")));
                properties->SetValue(QStringLiteral("Value"), Variant(CompactDateText(today)));
                properties->Update();
                transaction.Commit();
                return;
            }
            // A date nobody can read is due: the compact writes a sound one.
            const std::optional<QDate> last
                = ReadCompactDate(properties->Value(QStringLiteral("Value")).SafeString(),
                    context.App.ErrorReport.Locale(), today);
            // With an interval of 15, a database compacted on 1 March is due from 16 March. A date
            // after today gives a negative number of days and is not due with a positive interval.
            if (!last || last->daysTo(today) >= interval) {
                due.push_back(index);
                list += path + QStringLiteral("\r\n        ");
            }
        });
    }
    if (due.empty())
        return;
    const services::MessageAnswer answer = context.ShowMessage({ QStringLiteral("Operation confirmation"),
        QStringLiteral("A compact operation is scheduled for execution now. Allow the operation to start?"),
        QStringLiteral("The following databases are scheduled for compacting now:\r\n        ") + list
            + QStringLiteral(
                "\r\nPlease note that you can set the auto compacting interval in the Configure Vorlex "
                "dialog box."),
        services::ImageTypes::Question, QStringLiteral("&Start"), QStringLiteral("&Cancel"), false });
    // Declining changes no date, so the same databases are offered again at the next check.
    if (answer.choice != 0 || answer.closedByUser)
        return;
    context.DoEvents();
    auto busy = context.Busy();
    services::mGlobals::ProgressBar* bar = context.App.Progress.MainProgressBar();
    if (bar)
        bar->SetVisible(true);
    context.Host.LockExplorerDrawing(true);
    // Three due databases get 33 each, which RepairAndCompactDatabase divides among its steps.
    const int share = static_cast<int>(std::nearbyint(100.0 / static_cast<double>(due.size())));
    for (int index : due) {
        // Not silent, so errors are shown to the user; not reopened, so a database compacted
        // successfully here stays closed. The result is not needed, as one failure does not keep
        // the others from their turn.
        RepairAndCompactDatabase(context, index, false, share, bar, false);
        context.DoEvents();
    }
    // Set outright, because rounded shares need not add up to 100 and a database that was refused
    // adds nothing to the bar.
    if (bar)
        bar->SetValue(100);
    context.Host.LockExplorerDrawing(false);
    if (bar)
        bar->SetVisible(false);
}

} // namespace vx::store::mDatabaseSupport
