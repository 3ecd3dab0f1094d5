/*
 * Finds the package that owns a file by searching the package lists as raw bytes for the file's
 * name at the end of a line, then comparing the folder in front of it with the wanted one after
 * links are resolved. The lists are read in name order and the first match wins. No result is kept
 * between calls, so each call reads the lists again.
 */
#include "VxDiag/SystemPackages.h"

#include "platform/basic/Path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace vx::diag {
namespace {

// Where a folder really is; a folder that is gone keeps its plain form.
QString RealFolder(const QString& folder)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(folder) : real;
}

} // namespace

SystemPackages::SystemPackages(QString listFolder)
    : m_listFolder(std::move(listFolder))
{
    if (!m_listFolder.endsWith(u'/'))
        m_listFolder += u'/';
}

std::optional<QString> SystemPackages::OwnerOf(const QString& path) const
{
    const QString name = FileNameOf(path);
    if (name.isEmpty())
        return std::nullopt;
    const QString folder = RealFolder(FolderOf(path));
    // The leading slash keeps "libz.so" from matching "/usr/lib/mylibz.so".
    const QByteArray ending = '/' + QFile::encodeName(name);
    QHash<QByteArray, QString> realFolders;
    const QStringList lists
        = QDir(m_listFolder)
              .entryList({ QStringLiteral("*.list") }, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& list : lists) {
        QFile file(m_listFolder + list);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray lines = file.readAll();
        for (qsizetype at = lines.indexOf(ending); at >= 0; at = lines.indexOf(ending, at + 1)) {
            const qsizetype end = at + ending.size();
            // The name must end its line, or "/libz.so" would match inside "/libz.so.1".
            if (end != lines.size() && lines[end] != '\n')
                continue;
            // On the first line no newline is found, and -1 + 1 gives the start of the data.
            const qsizetype start = lines.lastIndexOf('\n', at) + 1;
            const QByteArray listedFolder = lines.mid(start, at - start);
            auto known = realFolders.find(listedFolder);
            if (known == realFolders.end())
                known = realFolders.insert(listedFolder, RealFolder(QFile::decodeName(listedFolder)));
            if (*known == folder)
                return list.chopped(5);
        }
    }
    return std::nullopt;
}

} // namespace vx::diag
