/*
 * Writes a file under a temporary name and moves it into place once its bytes are on the disk. A
 * ReplacingFile is used in the order Open, Write, Commit; a failure on the way goes into m_error
 * and makes later steps return false. Discard releases whatever is still held, on failure and at
 * destruction.
 */
#include "platform/basic/SaveFile.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx {

bool OpenSaveFile(QSaveFile& file)
{
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

ReplacingFile::ReplacingFile(QString path)
    : m_path(std::move(path))
{
}

ReplacingFile::~ReplacingFile()
{
    Discard();
}

// The error number comes in by value because close and unlink in Discard may change errno.
bool ReplacingFile::Fail(const QString& what, int number)
{
    m_failed = true;
    m_error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(number));
    Discard();
    return false;
}

// Can run repeatedly: -1 and an empty name mark what is already released.
void ReplacingFile::Discard()
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
}

bool ReplacingFile::Open()
{
    const QByteArray final = QFile::encodeName(m_path);
    // The mode of a file this one replaces; a new one gets what the user's
    // umask leaves of rw-rw-rw-, as any program's new file does.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A umask of 022 gives 0644 here.
    mode_t mode = 0666 & ~mask;
    struct stat existing { };
    // lstat looks at a link itself, not its target; a link leaves the new-file mode in force.
    if (::lstat(final.constData(), &existing) == 0) {
        if (S_ISREG(existing.st_mode)) {
            mode = existing.st_mode & 07777;
        } else if (!S_ISLNK(existing.st_mode)) {
            m_failed = true;
            m_error = QStringLiteral("the name is taken by something that is not a file");
            return false;
        }
    } else if (errno != ENOENT) {
        return Fail(QStringLiteral("cannot look at the file"), errno);
    }
    // Same folder, so the rename stays within one file system; mkostemp replaces the X's in name.
    QByteArray name = final + ".XXXXXX";
    m_descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_descriptor < 0)
        return Fail(QStringLiteral("cannot create the file"), errno);
    m_temporary = name;
    // mkostemp makes the file private to its owner, and fchmod ignores the umask, hence the mask
    // applied above.
    if (::fchmod(m_descriptor, mode) != 0)
        return Fail(QStringLiteral("cannot set the file's permissions"), errno);
    return true;
}

bool ReplacingFile::Write(const QByteArray& bytes)
{
    if (m_failed || m_descriptor < 0)
        return false;
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // One call may take fewer bytes: if 4 of 10 go out, the loop sends the other 6.
        const ssize_t done = ::write(m_descriptor, at, static_cast<size_t>(left));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return Fail(QStringLiteral("cannot write the file"), errno);
        }
        at += done;
        left -= done;
    }
    return true;
}

bool ReplacingFile::Commit()
{
    if (m_failed || m_descriptor < 0)
        return false;
    // Before the rename, so that the final name never stands for bytes still unwritten.
    if (::fsync(m_descriptor) != 0)
        return Fail(QStringLiteral("cannot write the file"), errno);
    const int closed = ::close(m_descriptor);
    // Cleared even if close failed, since Linux has released the number by then and it may be
    // reused.
    m_descriptor = -1;
    if (closed != 0)
        return Fail(QStringLiteral("cannot write the file"), errno);
    if (::rename(m_temporary.constData(), QFile::encodeName(m_path).constData()) != 0)
        return Fail(QStringLiteral("cannot put the file in place"), errno);
    m_temporary.clear();
    return true;
}

bool ReplaceFileWith(const QString& path, const QByteArray& bytes, QString* error)
{
    ReplacingFile file(path);
    const bool written = file.Open() && file.Write(bytes) && file.Commit();
    if (!written && error)
        *error = file.ErrorString();
    return written;
}

} // namespace vx
