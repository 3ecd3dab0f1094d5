// The POSIX side of the registry file: which file a path names at the moment,
// the lock beside it, reading, atomic replacement and setting a damaged file
// aside. Used only by Registry; failures throw vx::Error.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace vx::registry::detail {

// A descriptor that closes itself.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd)
        : m_fd(fd)
    {
    }
    UniqueFd(UniqueFd&& other) noexcept;
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    ~UniqueFd();

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Every write makes a new file, so the device and inode tell one version from
// the next, as long as the inode cannot be handed to another file: Registry
// keeps the version it read open. Size and modification time catch a file
// that someone changed in place.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool IsMissing() const { return size < 0; }
    bool operator==(const FileIdentity&) const = default;
};

// The file's identity now; a missing file gives the missing identity.
FileIdentity IdentityOf(const QByteArray& path);

// The file opened for reading with its identity and contents, or nothing when
// it does not exist. Something that is not a regular file (a folder, a FIFO,
// a device) is not read: unusable says what it is.
struct OpenedFile {
    UniqueFd fd;
    FileIdentity identity;
    QByteArray contents;
    QString unusable;
};
std::optional<OpenedFile> ReadFile(const QByteArray& path);

// An exclusive lock on the lock file, held while the object lives. Waits for
// another process's lock for some seconds, then throws.
class FileLock {
public:
    FileLock(int lockFd, const QString& lockPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd;
};

// Opens (and makes) the lock file, making its folder first.
UniqueFd OpenLockFile(const QString& path);

// Writes contents to temporary, flushes it to the disk, renames it over path
// and flushes the folder. The returned descriptor is the new file's.
OpenedFile ReplaceFile(const QByteArray& path, const QByteArray& temporary, const QByteArray& contents);

// Renames the file to "<path>.damaged-<time>" (with a number when that exists)
// and gives the new name.
QString SetAside(const QString& path);

} // namespace vx::registry::detail
