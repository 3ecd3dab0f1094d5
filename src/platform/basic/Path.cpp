#include "platform/basic/Path.h"

#include "platform/basic/Text.h"

#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx {
namespace {

bool IsSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

qsizetype LastSeparator(QStringView path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsSeparator(path[i]))
            return i;
    }
    return -1;
}

// One component in folder: the exact name, else the first case-blind match.
std::optional<QString> FindComponent(const QString& folder, const QString& name)
{
    const QString exact = folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
    struct stat info { };
    if (::lstat(QFile::encodeName(exact).constData(), &info) == 0)
        return exact;
    QDir dir(folder);
    const QStringList entries
        = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (EqualText(entry, name))
            return folder.endsWith(u'/') ? folder + entry : folder + u'/' + entry;
    }
    return std::nullopt;
}

} // namespace

QString NativePath(QStringView path)
{
    QString native = path.toString();
    native.replace(u'\\', u'/');
    return native;
}

QString FileNameOf(QStringView path)
{
    return path.mid(LastSeparator(path) + 1).toString();
}

QString FolderOf(QStringView path)
{
    return path.left(LastSeparator(path) + 1).toString();
}

QString ProposedFileName(QStringView name)
{
    QString file = name.toString();
    for (QChar& c : file)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            c = u'_';
    // No "..", and no lone "." as the whole name; a name that begins with
    // ".." would also be hidden in the folder the user looks at.
    file.replace(QStringLiteral(".."), QStringLiteral("__"));
    if (file == u".")
        file = QStringLiteral("_");
    return file;
}

QString SafeLeafName(QStringView name)
{
    const QString leaf = FileNameOf(name);
    if (leaf.isEmpty() || leaf == u"." || leaf == u"..")
        return {};
    return ProposedFileName(leaf);
}

QString NotAFileReason(unsigned mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a pipe (FIFO), not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    return QStringLiteral("it is not a regular file");
}

QString NotAFileReason(const QString& path)
{
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return NotAFileReason(static_cast<unsigned>(status.st_mode));
}

std::optional<QString> FindPath(QStringView path, QStringView base)
{
    QString native = NativePath(path);
    if (native.isEmpty())
        return std::nullopt;
    QString current;
    if (native.startsWith(u'/')) {
        current = QStringLiteral("/");
    } else {
        current = base.isEmpty() ? QDir::currentPath() : NativePath(base);
        // A base given with its trailing "/" is still the folder itself, also for "..".
        while (current.size() > 1 && current.endsWith(u'/'))
            current.chop(1);
    }
    const QStringList parts = native.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == u".")
            continue;
        if (part == u"..") {
            current = QFileInfo(current).absolutePath();
            continue;
        }
        auto found = FindComponent(current, part);
        if (!found)
            return std::nullopt;
        current = *found;
    }
    return QDir::cleanPath(current);
}

QString ResolvePath(QStringView path, QStringView base)
{
    if (auto found = FindPath(path, base))
        return *found;
    QString native = NativePath(path);
    if (!native.startsWith(u'/') && !base.isEmpty())
        native = NativePath(base) + u'/' + native;
    return QDir::cleanPath(native);
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat x { };
    struct stat y { };
    if (::stat(QFile::encodeName(a).constData(), &x) != 0
        || ::stat(QFile::encodeName(b).constData(), &y) != 0)
        return false;
    return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

QString ProgramFileName(QStringView windowsName)
{
    const QString folder = FolderOf(windowsName);
    const QString name = FileNameOf(windowsName);
    if (name.endsWith(u".exe", Qt::CaseInsensitive))
        return folder + name.chopped(4);
    if (name.endsWith(u".dll", Qt::CaseInsensitive) || name.endsWith(u".ocx", Qt::CaseInsensitive))
        return folder + QStringLiteral("lib") + name.chopped(4) + QStringLiteral(".so");
    return windowsName.toString();
}

QString ProgramFolder()
{
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return QDir::currentPath() + u'/';
    return FolderOf(QFile::decodeName(QByteArray(buffer, static_cast<int>(length))));
}

QString BinaryFolderOf(const void* address)
{
    Dl_info info {};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return ProgramFolder();
    const QString file = QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
    return FolderOf(file);
}

} // namespace vx
