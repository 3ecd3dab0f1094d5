#include "platform/basic/FileLike.h"

#include "platform/basic/Error.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx {
namespace {

const QString Source = QStringLiteral("FileLike");

QString Reason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

struct stat ModelOf(const QString& model)
{
    struct stat info { };
    if (::stat(QFile::encodeName(model).constData(), &info) != 0)
        throw Error(ErrorNumber::FileNotFound,
            QStringLiteral("Couldn't read the permissions of '%1': %2.").arg(model, Reason()), Source);
    return info;
}

// The owner first: only the superuser may give a file away, and changing the
// owner may clear bits that the mode then sets again. A user may give a group
// he belongs to; any other stays this user's own. The owner may always read
// and write: he fills the file, and a read-only original is kept from
// maintenance by its callers, not by its copies.
void Give(int fd, const struct stat& model, const QString& path)
{
    if (::fchown(fd, model.st_uid, model.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), model.st_gid);
    if (::fchmod(fd, (model.st_mode & 07777) | S_IRUSR | S_IWUSR) != 0)
        throw Error(ErrorNumber::PermissionDenied,
            QStringLiteral("Couldn't give '%1' the permissions of the file it stands for: %2.")
                .arg(path, Reason()),
            Source);
}

// The descriptor of a new file at `path`, or -1 with errno set.
int CreateExclusive(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
}

void CreateWith(const QString& path, const struct stat& model, int fd)
{
    try {
        Give(fd, model, path);
    } catch (...) {
        ::close(fd);
        ::unlink(QFile::encodeName(path).constData());
        throw;
    }
    ::close(fd);
}

} // namespace

void CreateFileLike(const QString& path, const QString& model)
{
    const struct stat info = ModelOf(model);
    const int fd = CreateExclusive(path);
    if (fd < 0) {
        if (errno == EEXIST)
            throw Error(
                ErrorNumber::FileAlreadyExists, QStringLiteral("'%1' already exists.").arg(path), Source);
        throw Error(ErrorNumber::PermissionDenied,
            QStringLiteral("Couldn't create '%1': %2.").arg(path, Reason()), Source);
    }
    CreateWith(path, info, fd);
}

QString CreateFileBeside(const QString& beside, const QString& suffix, const QString& model)
{
    const struct stat info = ModelOf(model);
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString path = beside + suffix + u'-';
        for (int i = 0; i < 6; ++i)
            path += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)]);
        const int fd = CreateExclusive(path);
        if (fd >= 0) {
            CreateWith(path, info, fd);
            return path;
        }
        if (errno != EEXIST)
            break;
    }
    throw Error(ErrorNumber::PermissionDenied,
        QStringLiteral("Couldn't make a file beside '%1': %2.").arg(beside, Reason()), Source);
}

void GiveModeOf(const QString& model, const QString& path)
{
    const struct stat info = ModelOf(model);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Error(ErrorNumber::PermissionDenied,
            QStringLiteral("Couldn't open '%1': %2.").arg(path, Reason()), Source);
    try {
        Give(fd, info, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

} // namespace vx
