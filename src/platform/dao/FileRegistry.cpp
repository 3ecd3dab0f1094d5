/*
 * Keeps one descriptor for each database file this process holds, found by device and inode, with
 * a lock on one byte that marks the hold as shared or exclusive. AcquireShared and
 * TryAcquireExclusive look for a living entry first and go to OpenLocked only when there is none.
 * The map holds weak pointers, so the FileRefs handed out own the entries; when the last one goes,
 * the destructor passes on what is known of the file's soundness, unlists the entry and closes the
 * descriptor, which ends the lock. The registry's mutex covers lookup, opening and unlisting.
 */
#include "platform/dao/FileRegistry.h"

#include "platform/basic/Path.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DaoError.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::dao::detail {
namespace {

// Below the engine's lock bytes (they start at 0x40000000), so the two kinds of
// lock never meet: open-file-description and process locks conflict on Linux.
constexpr off_t InUseByte = 0x40000000 - 512;

// Two paths to one file, such as a hard link or a symbolic link, give the same key. The device is
// part of it because inode numbers are unique only within one file system.
struct Key {
    dev_t device;
    ino_t inode;
    bool operator<(const Key& other) const
    {
        return device != other.device ? device < other.device : inode < other.inode;
    }
};

// Recursive: dropping the last hold on an entry re-enters to unlist it.
std::recursive_mutex& RegistryMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

std::map<Key, std::weak_ptr<FileEntry>>& Registry()
{
    // An expired pointer can stay listed for a moment, until the entry's destructor gets the
    // mutex; Held gives nothing for it.
    static std::map<Key, std::weak_ptr<FileEntry>> registry;
    return registry;
}

// Does not wait: a conflicting lock makes it return false at once. The zeroed struct matters,
// since Linux demands l_pid to be 0 for this kind of lock.
bool Lock(int fd, short type)
{
    struct flock lock { };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = InUseByte;
    lock.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

std::optional<Key> KeyOf(const QString& path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return Key { info.st_dev, info.st_ino };
}

[[noreturn]] void FailNotFound(const QString& path)
{
    Fail(DaoError::FileNotFound, QStringLiteral("Couldn't find file '%1'.").arg(path));
}

FileRef Held(const Key& key)
{
    auto found = Registry().find(key);
    if (found == Registry().end())
        return nullptr;
    return found->second.lock();
}

// The caller owns the descriptor returned. It may be read-only when the file cannot be opened for
// writing; a shared lock works on that, while a write lock needs a descriptor open for writing.
int OpenDescriptor(const QString& path, Key& key)
{
    // A FIFO would hold the open until some writer came; a folder or a
    // device is no database either.
    if (const QString reason = NotAFileReason(path); !reason.isEmpty())
        Fail(DaoError::CannotOpen, QStringLiteral("Couldn't open '%1': %2.").arg(path, reason));
    const QByteArray name = QFile::encodeName(path);
    // Without waiting, should another program put a FIFO there meanwhile.
    int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            FailNotFound(path);
        Fail(DaoError::FileInUse,
            QStringLiteral("Couldn't open '%1': %2.")
                .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    struct stat info { };
    fstat(fd, &info);
    // The path may have come to name something else since the first check, so the type is checked
    // again on what was really opened. The key comes from the descriptor for the same reason.
    if (const QString reason = NotAFileReason(static_cast<unsigned>(info.st_mode)); !reason.isEmpty()) {
        ::close(fd);
        Fail(DaoError::CannotOpen, QStringLiteral("Couldn't open '%1': %2.").arg(path, reason));
    }
    key = Key { info.st_dev, info.st_ino };
    return fd;
}

} // namespace

namespace {

// A new descriptor with the in-use byte locked, listed; nothing when the lock
// is refused. The caller holds the registry's mutex.
FileRef OpenLocked(const QString& path, bool exclusive)
{
    Key key {};
    const int fd = OpenDescriptor(path, key);
    if (!Lock(fd, exclusive ? F_WRLCK : F_RDLCK)) {
        ::close(fd);
        return nullptr;
    }
    auto entry = std::make_shared<FileEntry>(fd, key.device, key.inode, exclusive);
    // Assigned rather than inserted, because an expired pointer may still stand under this key.
    Registry()[key] = entry;
    return entry;
}

} // namespace

// Takes over the descriptor, which must already carry the lock that exclusive describes.
FileEntry::FileEntry(int fd, dev_t device, ino_t inode, bool exclusive)
    : m_fd(fd)
    , m_device(device)
    , m_inode(inode)
    , m_exclusive(exclusive)
{
}

FileEntry::~FileEntry()
{
    // This comes before the close because the stamp is taken through the descriptor. A file that
    // no longer matches the stamp is not recorded as sound.
    if (damaged)
        ForgetSound(m_device, m_inode);
    else if (sound.valid && StampOf(m_fd) == sound)
        RecordSound(sound);
    std::lock_guard guard(RegistryMutex());
    auto found = Registry().find(Key { m_device, m_inode });
    // This entry's own pointer has expired by now. One that has not belongs to a newer entry,
    // listed by another thread under the same key, and must stay.
    if (found != Registry().end() && found->second.expired())
        Registry().erase(found);
    ::close(m_fd);
}

// Measures the open file itself, even after another file has taken its path.
qint64 FileEntry::Size() const
{
    struct stat info { };
    return fstat(m_fd, &info) == 0 ? static_cast<qint64>(info.st_size) : -1;
}

// The size is taken once at the start, so bytes added later are not copied. A file of 2.5 MiB goes
// out in pieces of 1, 1 and 0.5 MiB.
bool FileEntry::CopyTo(QIODevice& out) const
{
    constexpr qint64 piece = 1 << 20;
    const qint64 size = Size();
    for (qint64 offset = 0; offset < size; offset += piece) {
        const QByteArray bytes = ReadAt(offset, std::min(piece, size - offset));
        if (bytes.isEmpty() || out.write(bytes) != bytes.size())
            return false;
        PulseLongWork();
    }
    return true;
}

// pread leaves the descriptor's position alone, so several threads can read at once. The result is
// shorter than asked at the end of the file or after an error: 4096 bytes asked for 100 bytes
// before the end give 100.
QByteArray FileEntry::ReadAt(qint64 offset, qint64 length) const
{
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(
            m_fd, bytes.data() + done, static_cast<size_t>(length - done), static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

FileRef AcquireShared(const QString& path)
{
    std::lock_guard guard(RegistryMutex());
    // The path is looked up with stat, not by opening it, because closing a probing descriptor
    // would drop the engine's locks on a file already open here.
    if (const auto key = KeyOf(path)) {
        if (FileRef held = Held(*key)) {
            if (held->Exclusive())
                Fail(
                    DaoError::FileInUse, QStringLiteral("Couldn't use '%1'; file already in use.").arg(path));
            return held;
        }
    } else {
        FailNotFound(path);
    }
    FileRef entry = OpenLocked(path, false);
    if (!entry)
        Fail(DaoError::FileInUse, QStringLiteral("Couldn't use '%1'; file already in use.").arg(path));
    return entry;
}

FileRef TryAcquireExclusive(const QString& path)
{
    std::lock_guard guard(RegistryMutex());
    const auto existing = KeyOf(path);
    if (!existing)
        FailNotFound(path);
    // A shared hold of this process also refuses the request, and does so before any second
    // descriptor is opened.
    if (FileRef held = Held(*existing))
        return held->Exclusive() ? held : nullptr; // this process's own hold serves its further steps
    return OpenLocked(path, true);
}

void HandOnExclusive(const FileRef& replaced, const QString& replacement)
{
    if (!replaced || !replaced->Exclusive())
        return;
    // The replacement must already exist, or this throws FileNotFound.
    FileRef next = TryAcquireExclusive(replacement);
    if (!next)
        Fail(DaoError::FileInUse, QStringLiteral("Couldn't use '%1'; file already in use.").arg(replacement));
    std::lock_guard guard(RegistryMutex());
    // Each further replacement goes to the end of the chain: when B and then C replace A, A holds
    // B and B holds C, and all are let go with A.
    FileEntry* last = replaced.get();
    while (last->successor)
        last = last->successor.get();
    last->successor = std::move(next);
}

// Opens nothing; a missing file and one not held here both give null.
FileRef FindHeld(const QString& path)
{
    std::lock_guard guard(RegistryMutex());
    const auto key = KeyOf(path);
    return key ? Held(*key) : nullptr;
}

void SyncFile(const QString& path)
{
    // Only for files no connection of ours has open (new copies), so a
    // descriptor of their own cannot drop anyone's locks.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // Saved first, since close may change errno before the message is made.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        Fail(DaoError::DiskError,
            QStringLiteral("Couldn't write '%1' to disk: %2.")
                .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    ::close(fd);
}

// A new or renamed file's name is stored in its folder, which needs a sync of its own. Failures
// here are not reported.
void SyncFolderOf(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// An empty result means the header passed; the pages behind it are not looked at.
QString ProblemWithHeader(const FileEntry& file, const QString& path)
{
    const qint64 size = file.Size();
    if (size == 0)
        return QStringLiteral("The file '%1' is empty; it is not a database.").arg(path);
    const QByteArray header = file.ReadAt(0, 100);
    // The length is given because the mark's sixteenth byte is the NUL, which would otherwise be
    // taken as the end of the text.
    static const QByteArray magic("SQLite format 3\0", 16);
    if (header.size() < 100 || !header.startsWith(magic))
        return QStringLiteral("Unrecognized database format '%1'.").arg(path);
    const auto byteAt = [&](int i) { return static_cast<unsigned char>(header[i]); };
    // The page size is stored high byte first: 0x10 0x00 is 4096. The value 1 stands for 65536,
    // which does not fit in two bytes. Others must be powers of two: 4096 & 4095 is 0, but 1000 &
    // 999 is 992.
    const unsigned pageSize = (byteAt(16) << 8) | byteAt(17);
    const bool pageSizeSound = pageSize == 1 || (pageSize >= 512 && (pageSize & (pageSize - 1)) == 0);
    // The SQLite format fixes these three payload fractions at 64, 32 and 32.
    if (!pageSizeSound || byteAt(21) != 64 || byteAt(22) != 32 || byteAt(23) != 32)
        return QStringLiteral("Unrecognized database format '%1'.").arg(path);
    return {};
}

} // namespace vx::dao::detail
