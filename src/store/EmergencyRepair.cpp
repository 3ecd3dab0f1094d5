/*
 * Repairs one database file in place, given by its path, and logs each step as it goes. The order
 * matters: the backup is made before the repair writes to the file, and a failed backup ends the
 * run. After a repair that lost parts, the identity rows are restored if needed, and then the file
 * is tested for whether the explorer would open it. A file that was altered but is still refused
 * is overwritten with the backup. The result is true only when no error was collected and the file
 * is not refused; the backup is left in place either way.
 */
#include "store/EmergencyRepair.h"

#include "platform/dao/Maintenance.h"
#include "store/CodeDatabaseFile.h"
#include "store/Compacting.h"
#include "store/OpenDatabases.h"
#include "store/StoreContext.h"

#include <QFileInfo>

namespace vx::store {

// Code.mdb on the 5th at 14:07:09 gives Code.05140709.bak. The stamp has day and time but no month
// or year, so a name can come up again in another month.
QString EmergencyBackupName(const QString& path, const QDateTime& when)
{
    return mDatabaseSupport::CompactBaseOf(path) + u'.' + when.toString(QStringLiteral("ddHHmmss"))
        + QStringLiteral(".bak");
}

bool RunEmergencyRepair(StoreContext& context, const QString& path, const RepairLog& addText)
{
    auto busy = context.Busy();
    // Taken once, so that the start time in the log and the stamp in the backup's name agree.
    const QDateTime now = context.Now();
    const QLocale& locale = context.App.ErrorReport.Locale();
    const auto add = [&](const QString& text) { addText(text, true); };
    addText(QStringLiteral("Emergency repair operation started at: ")
            + locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(", ")
            + locale.toString(now.time(), QLocale::LongFormat),
        false);
    add(QStringLiteral("Checking for file existence..."));
    if (!QFileInfo(path).isFile()) {
        add(QStringLiteral("    The file: ") + path);
        add(QStringLiteral("    could not be found. Cannot continue."));
        add(QStringLiteral("The database file was not repaired."));
        return false;
    }
    add(QStringLiteral("    The file was found."));
    add(QStringLiteral("Analyzing the file's DAO exclusive (admin) open state..."));
    // The answer changes only the log. A damaged file may well fail this test, so a failure must
    // not stop the repair.
    if (mDatabaseSupport::CanOpenDbExclusively(context, path)) {
        add(QStringLiteral(
            "    The database seems to be available for Jet's exclusive (admin) OpenDatabase."));
    } else {
        add(QStringLiteral("    The database file does not seem to be available for exclusive open."));
        add(QStringLiteral("    It may be already opened or badly corrupted."));
        add(QStringLiteral("    We will attempt to repair it anyway."));
    }
    add(QStringLiteral("Creating database backup..."));
    const QString backup = EmergencyBackupName(path, now);
    add(QStringLiteral("    Trying to copy to: ") + backup);
    try {
        dao::CopyDatabaseFile(path, backup);
    } catch (const Error&) {
        add(QStringLiteral(
            "    Failed to create backup. If the file is opened in Vorlex then please close it first, "
            "or you\r\n    may want to check the destination folder for user rights and old backups, "
            "and then try again."));
        add(QStringLiteral("The database file was not repaired."));
        return false;
    }
    add(QStringLiteral("    Backup created successfully to: ") + backup);
    add(QStringLiteral("Attempting to open the database file..."));
    QList<QString> errors;
    bool repaired = false;
    bool changed = false;
    try {
        // A repair can finish and still have lost parts. Then repaired is true and errors is not
        // empty, which is the case the identity step below looks for. If the call throws, repaired
        // stays false and both later checks are skipped.
        const dao::RepairResult result = dao::RepairDatabase(path, CodeDatabaseSchema());
        for (const Error& lost : result.lost)
            errors.append(lost.Description());
        repaired = true;
        changed = !result.wasSound;
    } catch (const Error& error) {
        errors.append(error.Description());
    }
    // A destroyed properties page takes the signature with it, and the file
    // would be refused at every open although its items came through.
    bool identity = false;
    if (repaired && !errors.isEmpty()) {
        context.Guarded(QStringLiteral("FEmergencyRepair.cmdStart_Click"),
            [&] { identity = mDatabaseSupport::RestoreIdentityRows(context, path); });
    }
    // Success means a file the explorer opens. One it would still refuse is
    // no better for what the repair did to it: it goes back as it was.
    QString refusal;
    bool putBack = false;
    if (repaired) {
        refusal = mDatabaseSupport::WhyCodeDatabaseWillNotOpen(path);
        // Copies back only when the repair or the identity rows altered the file. A sound file
        // that is refused for another reason is still as it was and needs no copy.
        if (!refusal.isEmpty() && (changed || identity)) {
            try {
                dao::CopyDatabaseFile(backup, path);
                putBack = true;
            } catch (const Error& error) {
                // putBack stays false here, so the log gives the reason and does not claim that
                // the file was restored.
                errors.append(error.Description());
            }
        }
    }

    // Either one is enough for failure: a file that opens but lost parts gives false, and so does
    // one repaired without errors that is still refused.
    if (!errors.isEmpty() || !refusal.isEmpty()) {
        if (!errors.isEmpty()) {
            add(QStringLiteral(
                "    The Microsoft Jet engine reported errors. The Microsoft Jet engine said:"));
            for (const QString& error : errors)
                add(QStringLiteral("        ") + error);
        }
        // Left out after a put-back, because the backup's copy has replaced the file that held the
        // rewritten rows.
        if (identity && !putBack)
            add(QStringLiteral(
                "    The rows that mark the file as a Vorlex database were lost; they were written again."));
        if (!refusal.isEmpty()) {
            add(QStringLiteral("    The repaired file still cannot be opened in the Vorlex Explorer:"));
            add(QStringLiteral("        ") + refusal);
            if (putBack)
                add(QStringLiteral("    The file was put back as it was before the repair."));
        }
        add(QStringLiteral("The repair operation seems to be unsuccessful."));
        add(QStringLiteral("If necessary you can restore the original file from the backup."));
        return false;
    }
    add(QStringLiteral("    The Microsoft Jet engine reported no errors."));
    add(QStringLiteral("The repair operation seems to be successful."));
    add(QStringLiteral("You should try to open the database in the Vorlex Explorer."));
    return true;
}

} // namespace vx::store
