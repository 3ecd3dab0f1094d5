#include "VxDiag/LibraryResolver.h"

#include "VxDiag/ElfFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace vx::diag {
namespace {

QStringList Expanded(const QStringList& folders, const QString& origin)
{
    QStringList expanded;
    for (QString folder : folders) {
        folder.replace(QStringLiteral("${ORIGIN}"), origin);
        folder.replace(QStringLiteral("$ORIGIN"), origin);
        expanded.append(folder);
    }
    return expanded;
}

// A file the loader would take: any existing file, except an ELF file built
// for another machine, which it passes over.
bool Acceptable(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    if (!file.read(4).startsWith("\x7f"
                                 "ELF"))
        return true;
    file.close();
    return ElfFile::Open(path).has_value();
}

std::uint32_t Read32(const QByteArray& data, qsizetype at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, data.constData() + at, sizeof value);
    return value;
}

} // namespace

QStringList CachedLibraries(const QString& soName, const QString& cacheFile)
{
    QFile file(cacheFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    static const QByteArray magic("glibc-ld.so.cache1.1");
    const qsizetype start = data.indexOf(magic);
    constexpr qsizetype kHeader = 48;
    constexpr qsizetype kEntry = 24;
    if (start < 0 || data.size() < start + kHeader)
        return {};
    const std::uint32_t count = Read32(data, start + 20);
    const QByteArray wanted = QFile::encodeName(soName);
    QStringList paths;
    for (std::uint32_t i = 0; i < count; ++i) {
        const qsizetype at = start + kHeader + qsizetype(i) * kEntry;
        if (at + kEntry > data.size())
            break;
        const qsizetype key = start + Read32(data, at + 4);
        const qsizetype value = start + Read32(data, at + 8);
        if (key >= data.size() || value >= data.size())
            continue;
        if (std::strncmp(data.constData() + key, wanted.constData(), static_cast<size_t>(data.size() - key))
                != 0
            || data.at(key + wanted.size()) != '\0')
            continue;
        const qsizetype end = data.indexOf('\0', value);
        if (end > value)
            paths.append(QFile::decodeName(data.mid(value, end - value)));
    }
    return paths;
}

LibraryResolver::LibraryResolver(const QString& program)
{
    const QString origin = program.isEmpty() ? QString() : QFileInfo(program).absolutePath();
    const auto elf = program.isEmpty() ? std::nullopt : ElfFile::Open(program);
    if (elf) {
        if (elf->HasRunPath())
            m_runPath = Expanded(elf->RunPath(), origin);
        else
            m_oldRunPath = Expanded(elf->RunPath(), origin);
    } else if (!origin.isEmpty()) {
        m_runPath = QStringList { origin };
    }
}

QStringList LibraryResolver::DefaultFolders()
{
    QStringList folders;
    Dl_info info {};
    // The folder of our own C library names the system's multiarch folder.
    if (::dladdr(reinterpret_cast<void*>(&::getpid), &info) != 0 && info.dli_fname) {
        const QString triplet
            = QFileInfo(QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath()).dir().dirName();
        if (triplet.contains(u'-')) {
            folders << QStringLiteral("/lib/") + triplet << QStringLiteral("/usr/lib/") + triplet;
        }
    }
    folders << QStringLiteral("/lib") << QStringLiteral("/usr/lib");
    return folders;
}

QStringList LibraryResolver::SearchFolders() const
{
    QStringList folders = m_oldRunPath;
    folders += qEnvironmentVariable("LD_LIBRARY_PATH")
                   .split(QRegularExpression(QStringLiteral("[:;]")), Qt::SkipEmptyParts);
    folders += m_runPath;
    return folders;
}

std::optional<QString> LibraryResolver::FirstIn(const QStringList& folders, const QString& soName) const
{
    for (const QString& folder : folders) {
        const QString path = QDir(folder).absoluteFilePath(soName);
        if (Acceptable(path))
            return QDir::cleanPath(path);
    }
    return std::nullopt;
}

std::optional<QString> LibraryResolver::Resolve(const QString& soName) const
{
    if (soName.contains(u'/'))
        return Acceptable(soName) ? std::optional<QString>(soName) : std::nullopt;
    if (auto found = FirstIn(SearchFolders(), soName))
        return found;
    for (const QString& cached : CachedLibraries(soName)) {
        if (Acceptable(cached))
            return cached;
    }
    return FirstIn(DefaultFolders(), soName);
}

} // namespace vx::diag
