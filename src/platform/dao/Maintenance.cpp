#include "platform/dao/Maintenance.h"

#include "platform/dao/Connection.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/FileRegistry.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

namespace vx::dao {
namespace {

[[noreturn]] void FailInUse(const QString& path)
{
    Fail(DaoError::FileInUse, QStringLiteral("Couldn't use '%1'; file already in use.").arg(path));
}

detail::FileRef Exclusive(const QString& path)
{
    detail::FileRef hold = detail::TryAcquireExclusive(path);
    if (!hold)
        FailInUse(path);
    return hold;
}

void Rename(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        Fail(DaoError::DiskError,
            QStringLiteral("Couldn't put '%1' in place of '%2': %3.")
                .arg(from, to, QString::fromLocal8Bit(std::strerror(errno))));
    // A journal left beside the old file would be played into the new one.
    QFile::remove(to + QStringLiteral("-journal"));
    detail::SyncFolderOf(to);
}

// Writes the bytes of a held file into a new temporary file beside folderOf.
QString CopyInto(const detail::FileEntry& file, const QString& beside, const QString& suffix)
{
    QTemporaryFile copy(beside + suffix + QStringLiteral("-XXXXXX"));
    copy.setAutoRemove(true);
    if (!copy.open())
        Fail(DaoError::DiskError, QStringLiteral("Couldn't make a file beside '%1'.").arg(beside));
    if (!file.CopyTo(copy))
        Fail(DaoError::DiskError, QStringLiteral("Couldn't copy into a file beside '%1'.").arg(beside));
    if (!copy.flush() || ::fsync(copy.handle()) != 0)
        Fail(DaoError::DiskError, QStringLiteral("Couldn't write the copy of '%1' to disk.").arg(beside));
    copy.setAutoRemove(false);
    return copy.fileName();
}

} // namespace

ExclusiveLock::ExclusiveLock(std::shared_ptr<detail::FileEntry> hold)
    : m_hold(std::move(hold))
{
}

ExclusiveLock::~ExclusiveLock() = default;

std::unique_ptr<ExclusiveLock> ExclusiveLock::TryTake(const QString& path)
{
    detail::FileRef hold = detail::TryAcquireExclusive(path);
    if (!hold)
        return nullptr;
    return std::unique_ptr<ExclusiveLock>(new ExclusiveLock(std::move(hold)));
}

bool CanOpenDbExclusively(const QString& path)
{
    return detail::TryAcquireExclusive(path) != nullptr;
}

void CompactDatabase(const QString& source, const QString& target)
{
    if (QFileInfo::exists(target))
        Fail(DaoError::DatabaseExists, QStringLiteral("Database '%1' already exists.").arg(target));
    detail::FileRef hold = Exclusive(source);
    const QString problem = detail::ProblemWithHeader(*hold, source);
    if (!problem.isEmpty())
        Fail(DaoError::UnrecognizedFormat, problem);
    try {
        detail::Connection connection(source, hold, false, detail::Trust::Untrusted, 2000);
        // The copy is written as an attached file: allow that one.
        sqlite3_limit(connection.Handle(), SQLITE_LIMIT_ATTACHED, 1);
        detail::Query vacuum(connection, QStringLiteral("VACUUM INTO ?1"));
        vacuum.Bind(1, target);
        vacuum.Run();
        // The copy is written without syncs of its own: sync it before anyone
        // renames it into place.
        detail::SyncFile(target);
        detail::SyncFolderOf(target);
    } catch (...) {
        QFile::remove(target);
        throw;
    }
}

void ReplaceDatabaseFile(const QString& source, const QString& target)
{
    if (detail::FindHeld(source))
        FailInUse(source);
    detail::FileRef hold;
    if (QFileInfo::exists(target))
        hold = Exclusive(target);
    Rename(source, target);
}

void DeleteDatabaseFile(const QString& path)
{
    detail::FileRef hold = Exclusive(path);
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        Fail(DaoError::DiskError,
            QStringLiteral("Couldn't delete '%1': %2.")
                .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // A journal left by a crash belongs to the file that is gone.
    QFile::remove(path + QStringLiteral("-journal"));
    detail::SyncFolderOf(path);
}

void CopyDatabaseFile(const QString& source, const QString& target)
{
    detail::FileRef reader = detail::FindHeld(source);
    if (reader && reader->transactions > 0)
        Fail(DaoError::FileInUse,
            QStringLiteral("Couldn't copy '%1' while a transaction is open on it.").arg(source));
    if (!reader)
        reader = detail::AcquireShared(source);
    if (QFileInfo::exists(target)) {
        if (detail::FindHeld(target) == reader)
            Fail(DaoError::InvalidArgument, QStringLiteral("'%1' cannot be copied onto itself.").arg(source));
    }
    const QString copy = CopyInto(*reader, target, QStringLiteral(".copy"));
    try {
        ReplaceDatabaseFile(copy, target);
    } catch (...) {
        QFile::remove(copy);
        throw;
    }
    // A crash's journal belongs with the file: the copy is what the engine would see.
    if (QFileInfo::exists(source + QStringLiteral("-journal")))
        QFile::copy(source + QStringLiteral("-journal"), target + QStringLiteral("-journal"));
}

} // namespace vx::dao
