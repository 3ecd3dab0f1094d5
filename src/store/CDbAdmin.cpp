/*
 * Repairs or compacts a database file under an exclusive lock, and tests whether a file can be
 * opened exclusively. The public methods first check that the file exists; repair and compact then
 * hand the engine's work as a step to WithBackup, which locks, copies, runs and restores. Two
 * kinds of failure come out: a failing step gives False, whereas a missing file, a refused lock or
 * a failed copy or restore is raised with one of the class's numbers.
 */
#include "store/CDbAdmin.h"

#include "platform/dao/Maintenance.h"
#include "services/ErrorSink.h"

#include <QFile>
#include <QFileInfo>

namespace vx::store {

void CDbAdmin::Raise(long offset, const QString& description)
{
    throw Error(
        services::ObjectError(offset), description, services::ComponentSource(QStringLiteral("CDbAdmin")));
}

void CDbAdmin::RequireFile(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        Raise(ErrorFileNotFound, QStringLiteral("File not found"));
}

bool CDbAdmin::CanOpenDbExclusively(const QString& fileName)
{
    RequireFile(fileName);
    try {
        return dao::CanOpenDbExclusively(fileName);
    } catch (const Error&) {
        Raise(ErrorComponentFailure, QStringLiteral("CDbAdmin component failure"));
    }
}

namespace {

// Runs one engine step on a file that nobody has open, with an optional
// backup that is put back when the engine fails.
template <class Step>
bool WithBackup(const QString& fileName, bool createBackup, Step&& step,
    const std::function<void(long, const QString&)>& raise)
{
    // Held to the end, so nobody opens the file and commits between two steps.
    std::unique_ptr<dao::ExclusiveLock> exclusive;
    try {
        exclusive = dao::ExclusiveLock::TryTake(fileName);
    } catch (const Error&) {
        raise(CDbAdmin::ErrorComponentFailure, QStringLiteral("CDbAdmin component failure"));
    }
    // raise must throw: the code after it counts on having the lock, and further down on having
    // the backup.
    if (!exclusive)
        raise(CDbAdmin::ErrorNoExclusiveAccess,
            QStringLiteral("Cannot obtain exclusive access to the database"));
    const QString backup = fileName + QStringLiteral(".bak");
    try {
        if (createBackup)
            dao::CopyDatabaseFile(fileName, backup);
    } catch (const Error&) {
        raise(CDbAdmin::ErrorComponentFailure, QStringLiteral("CDbAdmin component failure"));
    }
    try {
        step();
    } catch (const Error&) {
        // Without a backup the result is still False, and the file stays as the failed step left
        // it.
        if (createBackup) {
            try {
                dao::ReplaceDatabaseFile(backup, fileName);
            } catch (const Error&) {
                raise(CDbAdmin::ErrorComponentFailure, QStringLiteral("CDbAdmin component failure"));
            }
        }
        return false;
    }
    if (createBackup)
        QFile::remove(backup);
    return true;
}

} // namespace

bool CDbAdmin::RepairDatabase(const QString& fileName, bool createBackup)
{
    RequireFile(fileName);
    return WithBackup(
        fileName, createBackup, [&] { dao::RepairDatabase(fileName); },
        [this](long offset, const QString& text) { Raise(offset, text); });
}

bool CDbAdmin::CompactDatabase(const QString& fileName, const QString&, bool createBackup)
{
    RequireFile(fileName);
    // The engine writes a second file beside the first, a.mdb giving a.mdbcompacted, which then
    // takes the first one's place.
    const QString compacted = fileName + QStringLiteral("compacted");
    return WithBackup(
        fileName, createBackup,
        [&] {
            dao::CompactDatabase(fileName, compacted);
            try {
                dao::ReplaceDatabaseFile(compacted, fileName);
            } catch (...) {
                // When the swap fails, the new file is removed and the error passed on, so that
                // WithBackup puts the backup back.
                QFile::remove(compacted);
                throw;
            }
        },
        [this](long offset, const QString& text) { Raise(offset, text); });
}

} // namespace vx::store
