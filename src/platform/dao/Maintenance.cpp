#include "platform/dao/Maintenance.h"

#include "platform/basic/FileLike.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/FileRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

// Writes into a new file beside `beside`, made with the mode of `model`, and
// syncs it; its name.
template <typename Fill>
QString CopyBeside(const QString& beside, const QString& suffix, const QString& model, Fill&& fill)
{
    QString name;
    try {
        name = CreateFileBeside(beside, suffix, model);
    } catch (const Error& error) {
        Fail(DaoError::DiskError, error.Description());
    }
    QFile copy(name);
    bool written = false;
    const auto removeUnlessWritten = qScopeGuard([&] {
        if (!written)
            QFile::remove(name);
    });
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Fail(DaoError::DiskError, QStringLiteral("Couldn't make a file beside '%1'.").arg(beside));
    if (!fill(copy))
        Fail(DaoError::DiskError, QStringLiteral("Couldn't copy into a file beside '%1'.").arg(beside));
    if (!copy.flush() || ::fsync(copy.handle()) != 0)
        Fail(DaoError::DiskError, QStringLiteral("Couldn't write the copy of '%1' to disk.").arg(beside));
    written = true;
    return name;
}

// The bytes of a held file, through its descriptor.
QString CopyInto(
    const detail::FileEntry& file, const QString& source, const QString& beside, const QString& suffix)
{
    return CopyBeside(beside, suffix, source, [&](QIODevice& out) { return file.CopyTo(out); });
}

QString CopyStream(QIODevice& in, const QString& model, const QString& beside, const QString& suffix)
{
    return CopyBeside(beside, suffix, model, [&](QIODevice& out) {
        constexpr qint64 piece = 1 << 20;
        while (!in.atEnd()) {
            const QByteArray bytes = in.read(piece);
            if (bytes.isEmpty() || out.write(bytes) != bytes.size())
                return false;
            detail::PulseLongWork();
        }
        return true;
    });
}

// The engine's own shared lock, taken on the held descriptor for the length of
// a copy: while it stands no other connection commits, in this process or
// another, just as while a read transaction is open. It is taken the engine's
// way (the pending byte first, so a writer waiting to commit goes first) but as
// open-file-description locks, which conflict with the engine's process locks
// also inside this process, and do not merge with them. A damaged file can be
// locked too, where a read transaction would fail on the first page.
class EngineReadLock {
public:
    EngineReadLock(const detail::FileEntry& file, const QString& path)
        : m_fd(file.Descriptor())
    {
        QElapsedTimer waited;
        waited.start();
        while (true) {
            if (Set(F_RDLCK, PendingByte, 1)) {
                const bool shared = Set(F_RDLCK, SharedFirst, SharedSize);
                Set(F_UNLCK, PendingByte, 1);
                if (shared)
                    break;
            }
            if (waited.elapsed() >= WaitMilliseconds)
                Fail(DaoError::LockedByOtherUser,
                    QStringLiteral("Couldn't copy '%1'; currently locked by another user.").arg(path));
            ::usleep(10000);
        }
        // Nobody may begin writing while the journal is copied. When a writer
        // is already under way its journal is its own and stays behind: the
        // file holds the last commit until it takes the file for itself,
        // which the shared lock prevents.
        m_reserved = Set(F_RDLCK, ReservedByte, 1);
    }
    ~EngineReadLock() { Set(F_UNLCK, PendingByte, SharedFirst + SharedSize - PendingByte); }
    EngineReadLock(const EngineReadLock&) = delete;
    EngineReadLock& operator=(const EngineReadLock&) = delete;

    // Whether a journal beside the file, if any, is one a crash left behind.
    bool JournalIsLeftOver() const { return m_reserved; }

private:
    // The engine's lock bytes, in its file format.
    static constexpr off_t PendingByte = 0x40000000;
    static constexpr off_t ReservedByte = PendingByte + 1;
    static constexpr off_t SharedFirst = PendingByte + 2;
    static constexpr off_t SharedSize = 510;
    static constexpr qint64 WaitMilliseconds = 2000;

    bool Set(short type, off_t start, off_t length) const
    {
        struct flock lock { };
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = start;
        lock.l_len = length;
        return ::fcntl(m_fd, F_OFD_SETLK, &lock) == 0;
    }

    int m_fd;
    bool m_reserved = false;
};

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

LongWorkPulse::LongWorkPulse(std::function<void()> pulse)
    : m_previous(detail::SetLongWorkPulse(std::move(pulse)))
{
}

LongWorkPulse::~LongWorkPulse()
{
    detail::SetLongWorkPulse(std::move(m_previous));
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
    RequireSpaceBeside(target, hold->Size());
    // The engine would make the copy with the umask's mode; an empty file it
    // writes into keeps the mode of the file the copy replaces.
    try {
        CreateFileLike(target, source);
    } catch (const Error& error) {
        Fail(DaoError::DiskError, error.Description());
    }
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

qint64 FreeSpaceBeside(const QString& path)
{
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

void RequireSpaceBeside(const QString& path, qint64 bytes)
{
    const qint64 free = FreeSpaceBeside(path);
    if (free < 0 || free >= bytes)
        return;
    const auto megabytes
        = [](qint64 count) { return QString::number(static_cast<double>(count) / 1048576.0, 'f', 1); };
    Fail(DaoError::DiskFull,
        QStringLiteral("Not enough space on the disk of '%1': %2 MB are needed and %3 MB are free.")
            .arg(
                QDir::toNativeSeparators(QFileInfo(path).absolutePath()), megabytes(bytes), megabytes(free)));
}

void ReplaceDatabaseFile(const QString& source, const QString& target)
{
    if (detail::FindHeld(source))
        FailInUse(source);
    detail::FileRef hold;
    if (QFileInfo::exists(target))
        hold = Exclusive(target);
    detail::HandOnExclusive(hold, source);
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

std::optional<QByteArray> ReadHeldFileHead(const QString& path, qint64 length)
{
    const detail::FileRef held = detail::FindHeld(path);
    if (!held)
        return std::nullopt;
    return held->ReadAt(0, length);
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
    // No commit may land in the middle of the copy, and the journal beside the
    // file must be the one that belongs to the bytes copied.
    const EngineReadLock lock(*reader, source);
    const QString journal = source + QStringLiteral("-journal");
    const bool withJournal = lock.JournalIsLeftOver() && QFileInfo::exists(journal);
    RequireSpaceBeside(target, reader->Size() + (withJournal ? QFileInfo(journal).size() : 0));
    const QString copy = CopyInto(*reader, source, target, QStringLiteral(".copy"));
    QString journalCopy;
    try {
        if (withJournal) {
            QFile journalFile(journal);
            if (!journalFile.open(QIODevice::ReadOnly))
                Fail(DaoError::DiskError, QStringLiteral("Couldn't read the journal of '%1'.").arg(source));
            journalCopy = CopyStream(journalFile, source, target, QStringLiteral(".copy-journal"));
        }
        ReplaceDatabaseFile(copy, target);
    } catch (...) {
        QFile::remove(copy);
        if (!journalCopy.isEmpty())
            QFile::remove(journalCopy);
        throw;
    }
    // A crash's journal belongs with the file: the copy is what the engine would see.
    if (!journalCopy.isEmpty()) {
        if (::rename(QFile::encodeName(journalCopy).constData(),
                QFile::encodeName(target + QStringLiteral("-journal")).constData())
            != 0) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            QFile::remove(journalCopy);
            // Without its journal the copy would be read half written: take it away.
            QFile::remove(target);
            Fail(DaoError::DiskError,
                QStringLiteral("Couldn't put the journal of '%1' beside its copy: %2.").arg(source, reason));
        }
        detail::SyncFolderOf(target);
    }
}

} // namespace vx::dao
