/*
 * Reads, replaces and sets aside the registry file through POSIX calls, and locks a separate lock
 * file. OpenLockFile supplies the descriptor that FileLock locks. ReadFile and ReplaceFile both
 * give an OpenedFile, whose identity can later be compared with what IdentityOf finds at the path.
 * None of these functions takes the lock itself, so keeping other writers out is up to the caller.
 * Failed system calls end in ThrowSystemError, except where a missing file is an ordinary answer.
 */
#include "platform/registry/RegistryFile.h"

#include "platform/basic/Error.h"
#include "platform/basic/Path.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::registry::detail {
namespace {

const QString kSource = QStringLiteral("Registry");

// Long enough for any sane writer; a process that hangs with the lock must not
// hang every program of the user.
constexpr int kLockWaitMilliseconds = 30000;
constexpr int kLockPauseMicroseconds = 500;

[[noreturn]] void ThrowSystemError(const QString& what, const QString& path, int error = errno)
{
    // A lock that stays taken fails with EWOULDBLOCK and so counts as permission denied. Codes not
    // named here, such as ENOSPC for a full disk, become PathFileAccessError.
    const long number = error == EACCES || error == EPERM || error == EWOULDBLOCK
        ? ErrorNumber::PermissionDenied
        : error == ENOENT ? ErrorNumber::PathNotFound
                          : ErrorNumber::PathFileAccessError;
    throw Error(number,
        QStringLiteral("%1 \"%2\": %3").arg(what, path, QString::fromLocal8Bit(std::strerror(error))),
        kSource);
}

FileIdentity IdentityFromStat(const struct stat& status)
{
    // Filled by position, so the order must follow the members of FileIdentity. Swapping two of
    // the same type, such as size and seconds, would still compile.
    return { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
        static_cast<std::int64_t>(status.st_size), static_cast<std::int64_t>(status.st_mtim.tv_sec),
        static_cast<std::int64_t>(status.st_mtim.tv_nsec) };
}

FileIdentity IdentityOfFd(int fd, const QByteArray& path)
{
    struct stat status { };
    if (::fstat(fd, &status) != 0)
        ThrowSystemError(QStringLiteral("Could not examine the registry file"), QFile::decodeName(path));
    return IdentityFromStat(status);
}

void WriteAll(int fd, const QByteArray& contents, const QByteArray& path)
{
    qsizetype done = 0;
    while (done < contents.size()) {
        // write may take only part of the data, so each turn goes on from done. A result of 0
        // counts as a failure, or the loop might never end.
        const ssize_t written = ::write(fd, contents.constData() + done, size_t(contents.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            ThrowSystemError(QStringLiteral("Could not write the registry file"), QFile::decodeName(path));
        done += written;
    }
}

// A rename is a change to the folder, so flushing the file alone does not make the new name last
// through a crash.
void SyncFolderOf(const QByteArray& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    const UniqueFd fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that cannot be flushed still holds the renamed file; only a
    // crash in the next moments could lose it, so this is not an error.
    if (fd.IsOpen())
        ::fsync(fd.Get());
}

} // namespace

// The source is left with -1, so its destructor closes nothing and the descriptor keeps one owner.
UniqueFd::UniqueFd(UniqueFd&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    // Without this test, moving an object to itself would close the descriptor and then keep its
    // number.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

UniqueFd::~UniqueFd()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileIdentity IdentityOf(const QByteArray& path)
{
    struct stat status { };
    if (::stat(path.constData(), &status) != 0) {
        // ENOTDIR means that a part of the path is not a folder, so the file cannot exist either.
        // The default identity has size -1, which IsMissing recognises.
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        ThrowSystemError(QStringLiteral("Could not examine the registry file"), QFile::decodeName(path));
    }
    return IdentityFromStat(status);
}

std::optional<OpenedFile> ReadFile(const QByteArray& path)
{
    // Looked at before it is opened: opening a FIFO waits for a writer, and
    // reading a folder fails only after the open.
    struct stat status { };
    if (::stat(path.constData(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        ThrowSystemError(QStringLiteral("Could not examine the registry file"), QFile::decodeName(path));
    }
    if (!S_ISREG(status.st_mode))
        return OpenedFile { {}, IdentityFromStat(status), {},
            NotAFileReason(static_cast<unsigned>(status.st_mode)) };
    // Without waiting, should another program put a FIFO there meanwhile.
    UniqueFd fd(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.IsOpen()) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        ThrowSystemError(QStringLiteral("Could not open the registry file"), QFile::decodeName(path));
    }
    OpenedFile file { std::move(fd), {}, {}, {} };
    // The path may have come to name another file since the stat above. Asking the descriptor ties
    // the identity to the file whose contents are read below.
    if (::fstat(file.fd.Get(), &status) != 0)
        ThrowSystemError(QStringLiteral("Could not examine the registry file"), QFile::decodeName(path));
    file.identity = IdentityFromStat(status);
    // Unlike the early return above, this one hands back an open descriptor along with the reason.
    if (!S_ISREG(status.st_mode)) {
        file.unusable = NotAFileReason(static_cast<unsigned>(status.st_mode));
        return file;
    }
    // Read to the end rather than to the size seen: a file changed in place
    // may have grown, and its identity then differs next time anyway.
    file.contents.reserve(file.identity.size);
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ThrowSystemError(QStringLiteral("Could not read the registry file"), QFile::decodeName(path));
        if (got == 0)
            break;
        file.contents.append(buffer, got);
    }
    return file;
}

// The descriptor is borrowed, not owned: it must stay open until the destructor has unlocked it.
// flock locks belong to the open file, so a second FileLock on the same descriptor would succeed
// at once, and whichever ended first would release the lock for both.
FileLock::FileLock(int lockFd, const QString& lockPath)
    : m_fd(lockFd)
{
    // Polled rather than blocking, so that a program that hangs with the lock
    // (or a batch that waits for the user) cannot hang every other program.
    QDeadlineTimer deadline(kLockWaitMilliseconds);
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        // The deadline is looked at only after a failed try, so the lock is tried at least once.
        // With a pause of 500 microseconds, 30 seconds allow at most about 60000 tries.
        if (errno != EWOULDBLOCK || deadline.hasExpired())
            ThrowSystemError(QStringLiteral("Could not lock the registry"), lockPath);
        QThread::usleep(kLockPauseMicroseconds);
    }
}

FileLock::~FileLock()
{
    ::flock(m_fd, LOCK_UN);
}

UniqueFd OpenLockFile(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath only tells whether it succeeded, so ENOENT is passed explicitly and the failure is
    // reported as a path that was not found.
    if (!QDir().mkpath(folder))
        ThrowSystemError(QStringLiteral("Could not make the registry folder"), folder, ENOENT);
    UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!fd.IsOpen())
        ThrowSystemError(QStringLiteral("Could not open the registry lock"), path);
    return fd;
}

// Readers of path see either the old file or the complete new one, as rename swaps them in one
// step. That needs temporary to be on the same file system as path. An error before the rename
// leaves path untouched, but the temporary file stays and is truncated by the next call that uses
// its name.
OpenedFile ReplaceFile(const QByteArray& path, const QByteArray& temporary, const QByteArray& contents)
{
    UniqueFd fd(::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd.IsOpen())
        ThrowSystemError(QStringLiteral("Could not write the registry file"), QFile::decodeName(temporary));
    WriteAll(fd.Get(), contents, temporary);
    // Has to come before the rename: otherwise a crash could leave the new name on a file whose
    // data never reached the disk.
    if (::fsync(fd.Get()) != 0)
        ThrowSystemError(QStringLiteral("Could not write the registry file"), QFile::decodeName(temporary));
    if (::rename(temporary.constData(), path.constData()) != 0)
        ThrowSystemError(QStringLiteral("Could not replace the registry file"), QFile::decodeName(path));
    SyncFolderOf(path);
    OpenedFile file { std::move(fd), {}, contents, {} };
    // The descriptor still refers to the same inode after the rename, so this is the identity of
    // the file just written, even if path has been replaced again since.
    file.identity = IdentityOfFd(file.fd.Get(), path);
    return file;
}

QString SetAside(const QString& path)
{
    const QString stem = path + QStringLiteral(".damaged-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem;
    // The first free name wins: the stem itself, then the stem with "-2", "-3" and so on. rename
    // would replace an existing target, so an earlier damaged file is kept only through this
    // search.
    for (int number = 2; QFileInfo::exists(target); ++number)
        target = stem + u'-' + QString::number(number);
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0)
        ThrowSystemError(QStringLiteral("Could not set the damaged registry file aside"), path);
    SyncFolderOf(QFile::encodeName(path));
    return target;
}

} // namespace vx::registry::detail
