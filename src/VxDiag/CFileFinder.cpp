/*
 * Walks a folder tree depth first and matches each entry's bare name against the pattern. The
 * setters describe the search; FindFiles resets the results, compiles the pattern and starts
 * Search, which calls itself for each subfolder. m_finished guards the results: Count and Files
 * raise until a walk has run to its end, and a changed setting closes them again. Cancel only sets
 * a flag, which the walk tests at each entry and before each subfolder.
 */
#include "VxDiag/CFileFinder.h"

#include "VxDiag/CDrive.h"
#include "VxDiag/DiagError.h"

#include <QFile>
#include <QRegularExpression>
#include <dirent.h>
#include <sys/stat.h>

namespace vx::diag {
namespace {

const char kClass[] = "CFileFinder";

// Closes the folder on every way out of a walk.
struct FolderHandle {
    explicit FolderHandle(const QString& path)
        : dir(::opendir(QFile::encodeName(path).constData()))
    {
    }
    ~FolderHandle()
    {
        if (dir)
            ::closedir(dir);
    }
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    DIR* dir;
};

} // namespace

QRegularExpression PatternExpression(const QString& pattern)
{
    // As a plain wildcard "*.*" would ask for a dot and miss a name such as README.
    if (pattern == QStringLiteral("*.*"))
        return QRegularExpression(QStringLiteral("^.*$"));
    return QRegularExpression(
        QRegularExpression::wildcardToRegularExpression(pattern), QRegularExpression::CaseInsensitiveOption);
}

bool MatchesPattern(const QString& name, const QString& pattern)
{
    return PatternExpression(pattern).match(name).hasMatch();
}

void CFileFinder::Init(
    const QString& filePattern, const QString& startPath, bool includeSubfolders, long outputStyle)
{
    // The setters raise one at a time: a bad style leaves the three settings before it changed.
    SetFilePattern(filePattern);
    SetStartPath(startPath);
    SetIncludeSubfolders(includeSubfolders);
    SetOutputStyle(outputStyle);
}

void CFileFinder::SetFilePattern(const QString& pattern)
{
    if (pattern.isEmpty())
        Raise(kClass, 17441, "Invalid file pattern");
    // Setting the same pattern again keeps the results of the last search.
    if (pattern != m_pattern)
        Unfinish();
    m_pattern = pattern;
}

void CFileFinder::SetStartPath(const QString& path)
{
    if (path.isEmpty())
        Raise(kClass, 17442, "Invalid start path");
    if (path != m_startPath)
        Unfinish();
    m_startPath = path;
}

void CFileFinder::SetIncludeSubfolders(bool include)
{
    if (include != m_subfolders)
        Unfinish();
    m_subfolders = include;
}

void CFileFinder::SetOutputStyle(long style)
{
    if (style != 0 && style != 1)
        Raise(kClass, 17443, "Invalid output style");
    if (style != m_style)
        Unfinish();
    m_style = style;
}

long CFileFinder::Count() const
{
    if (!m_finished)
        Raise(kClass, 17446, "FindFiles was not called or is still executing");
    return m_count;
}

QString CFileFinder::Files(long index) const
{
    if (!m_finished)
        Raise(kClass, 17446, "FindFiles was not called or is still executing");
    if (m_style != 1)
        Raise(kClass, 17445, "Files collection not available for the current output style");
    if (index < 1 || index > m_files.size())
        Raise(kClass, 17444, "Subscript out of range");
    return m_files[index - 1];
}

void CFileFinder::FindFiles()
{
    if (m_pattern.isEmpty() || m_startPath.isEmpty())
        Raise(kClass, 17447, "Object not initialized - please set FilePattern and StartPath");
    m_count = 0;
    m_files.clear();
    // Cleared before the walk, so Count and Files raise when called from a callback, and stay
    // closed if the walk is cancelled or throws.
    m_finished = false;
    m_cancelled = false;
    m_depth = 0;
    m_matcher = PatternExpression(m_pattern);
    const auto start = NativeDrivePath(m_startPath);
    struct stat info { };
    // stat follows a link, so the start folder itself may be one. A start that is missing or no
    // folder skips the walk and still finishes, with a count of 0.
    if (start && ::stat(QFile::encodeName(*start).constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
        // A callback's own error goes to the caller as it is; anything else
        // that breaks the walk is the class's failure.
        Translated(kClass, 17448, "CFileFinder component failure",
            [&] { Search(*start, static_cast<unsigned long long>(info.st_dev)); });
    }
    if (m_cancelled)
        return;
    m_finished = true;
    if (m_style == 0 && Finished)
        Finished();
}

void CFileFinder::Search(const QString& path, unsigned long long device)
{
    const QString folder = path.endsWith(u'/') ? path : path + u'/';
    if (m_style == 1) {
        if (Yield)
            Yield();
    } else {
        if (SearchingDirectory)
            SearchingDirectory(folder);
        ++m_depth;
    }
    // The callback or the message loop's turn just above may have called Cancel; the folder is
    // then not opened at all.
    if (m_cancelled)
        return;
    QStringList subfolders;
    {
        FolderHandle handle(folder);
        if (!handle.dir)
            return; // unreadable: nothing to see, and no reason to stop the walk
        while (const dirent* entry = ::readdir(handle.dir)) {
            if (m_cancelled)
                return;
            const QString name = QFile::decodeName(entry->d_name);
            // The name is tested before the kind of entry, so folders that match are counted too.
            if (m_matcher.match(name).hasMatch()) {
                ++m_count;
                if (m_style == 1)
                    m_files.append(folder + name);
                else if (FoundFile)
                    FoundFile(folder + name);
            }
            // This also drops "." and "..", which would lead the walk back into folders it has
            // already been in.
            if (!m_subfolders || name.startsWith(u'.'))
                continue;
            struct stat info { };
            // lstat: a link to a folder is never followed.
            if (::lstat(QFile::encodeName(folder + name).constData(), &info) == 0 && S_ISDIR(info.st_mode)
                && static_cast<unsigned long long>(info.st_dev) == device)
                subfolders.append(folder + name);
        }
    }
    // Subfolders are entered only after the handle is closed, so a deep tree keeps no more than
    // one folder open per walk.
    for (const QString& subfolder : subfolders) {
        if (m_cancelled)
            return;
        Search(subfolder, device);
        if (m_style == 0)
            --m_depth;
    }
}

} // namespace vx::diag
