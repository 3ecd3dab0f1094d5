/*
 * Turns a desktop drop into items and folders of the tree. ImportDrop checks the target folder,
 * reads the options, then sends a dropped file to ImportFileEx and a dropped folder to
 * ImportFolderRecursive, which calls both itself and ImportFileEx for what it finds. Two members
 * tie the walk together: m_walked holds the folders currently being descended through, and
 * m_stopped, once set by a refused write, ends the loops at every depth.
 */
#include "exchange/ShellDrop.h"

#include "exchange/ComponentFile.h"
#include "exchange/ItemTypes.h"
#include "platform/basic/Path.h"
#include "platform/dao/DaoError.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

namespace vx::exchange {
namespace {

// Device and inode number of what the path leads to. stat follows links, so a link and its target
// give the same pair, which is how ImportFolderRecursive recognises a loop.
std::optional<std::pair<quint64, quint64>> IdentityOf(const QString& path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return std::pair<quint64, quint64>(static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino));
}

} // namespace

QStringList DroppedPaths(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths.append(url.toLocalFile());
    }
    return paths;
}

ShellDrop::ShellDrop(services::AppContext& context, ImportTarget& target)
    : m_context(context)
    , m_target(target)
{
}

bool ShellDrop::ImportDrop(const QString& folderKey, const QStringList& paths)
{
    if (folderKey.isEmpty())
        return false;
    // Starts as true so that a lookup ending in an error counts as a library and the drop is
    // refused.
    bool library = true;
    services::Guarded(&m_context.ErrorReport, QStringLiteral("ctlNavigator.tvwCode_OLEDragDrop"),
        [&] { library = m_target.IsLibraryFolder(folderKey); });
    if (library)
        return false;
    m_options = ReadImportOptions(m_context.AppSettings);
    m_stopped = false;
    for (const QString& path : paths) {
        if (m_stopped)
            break;
        m_walked.clear();
        // Guarded per path: an error in one dropped folder ends the walk of that folder, and the
        // loop goes on with the next path unless m_stopped was set.
        services::Guarded(&m_context.ErrorReport, QStringLiteral("ctlNavigator.tvwCode_OLEDragDrop"), [&] {
            if (QFileInfo(path).isDir()) {
                // cleanPath drops a trailing slash, so "/home/forms/" is named "forms" and not
                // left without a name.
                if (const auto made
                    = ImportFolderRecursive(folderKey, FileNameOf(QDir::cleanPath(path)), path))
                    m_lastFolder = *made;
            } else
                ImportFileEx(folderKey, path);
        });
    }
    return true;
}

bool ShellDrop::ImportFileEx(const QString& folderKey, const QString& fileName)
{
    if (folderKey.isEmpty() || fileName.trimmed().isEmpty())
        return false;
    const int type = GetTypeFromExtension(ExtensionOf(fileName));
    if (type == CodeType::Generic || m_stopped)
        return false;
    bool written = false;
    services::Guarded(&m_context.ErrorReport, QStringLiteral("ctlNavigator.ImportFileEx"), [&] {
        m_context.Progress.StartProgress(2);
        // A destructor stops the progress, so it also ends when the import below throws.
        struct StopAtEnd {
            services::mGlobals::Progress& progress;
            ~StopAtEnd() { progress.StopProgress(false); }
        } stop { m_context.Progress };
        m_context.Progress.SetValue(1);
        m_context.Progress.SetStatusText(QStringLiteral("Importing ") + fileName);
        const std::optional<ImportedItem> item = ReadComponentFile(fileName, type, &m_context.ErrorReport);
        if (item) {
            // Opened after the file has been read, so a file that gives no item starts no
            // transaction.
            ImportTransaction transaction(m_target);
            try {
                written = m_target.AddCodeItem(folderKey, *item);
                m_context.Progress.SetStatusText(QStringLiteral("Flushing to disk..."));
                transaction.Commit();
            } catch (const Error& error) {
                // AddCodeItem may have set this to true before Commit threw; nothing counts as
                // written without the commit.
                written = false;
                if (m_target.TransactionLost() || dao::IsWriteRefused(error.Number()))
                    m_stopped = true;
                throw;
            }
        }
        m_context.Progress.SetValue(2);
        LetMessagesRun();
    });
    return written;
}

std::optional<QString> ShellDrop::ImportFolderRecursive(
    const QString& parentKey, const QString& name, const QString& path)
{
    if (name.trimmed().isEmpty() || name == u"." || name == u"..")
        return std::nullopt;
    const auto identity = IdentityOf(path);
    // A link back to a folder above would never end; one to a folder beside
    // is walked again, as the file system shows it twice.
    if (!identity || m_walked.contains(*identity))
        return std::nullopt;
    std::optional<QString> folder;
    // Not guarded here: the error travels up through the recursion to ImportDrop, with m_stopped
    // already set if the write was refused.
    try {
        folder = m_target.NewFolder(parentKey, name, m_options.ReuseSameNamedFolders());
    } catch (const Error& error) {
        if (dao::IsWriteRefused(error.Number()))
            m_stopped = true;
        throw;
    }
    if (!folder) {
        m_stopped = m_stopped || m_target.FolderRefused();
        return std::nullopt;
    }
    m_walked.insert(*identity);
    // Takes the folder off the walk on return or exception, so m_walked holds ancestors and not
    // everything visited.
    struct Leave {
        QSet<std::pair<quint64, quint64>>& walked;
        std::pair<quint64, quint64> identity;
        ~Leave() { walked.remove(identity); }
    } leave { m_walked, *identity };
    // Hidden and System also list dot files, broken links and devices; the isDir and isFile tests
    // below sort out what is neither.
    const QFileInfoList entries = QDir(path).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (m_stopped)
            break;
        if (entry.isDir())
            ImportFolderRecursive(*folder, entry.fileName(), entry.filePath());
        else if (entry.isFile() && IsValidExtension(ExtensionOf(entry.fileName())))
            ImportFileEx(*folder, entry.filePath());
        LetMessagesRun();
    }
    return folder;
}

} // namespace vx::exchange
