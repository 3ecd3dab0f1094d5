// Search of a folder, and optionally its subfolders, for a file pattern. Style
// 0 reports each match and folder through the callbacks as it goes; style 1
// collects full paths for Files and gives the caller's message loop a turn per
// folder. A walk follows no folder links, stays on the start folder's mount,
// skips unreadable folders and folders whose name begins with ".", and stops
// at Cancel. Start paths may name a drive ("C:\"), mapped by CDrive.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

namespace vx::diag {

class CFileFinder {
public:
    void Init(const QString& filePattern, const QString& startPath, bool includeSubfolders, long outputStyle);

    const QString& FilePattern() const { return m_pattern; }
    void SetFilePattern(const QString& pattern); // 17441 for ""
    const QString& StartPath() const { return m_startPath; }
    void SetStartPath(const QString& path); // 17442 for ""
    bool IncludeSubfolders() const { return m_subfolders; }
    void SetIncludeSubfolders(bool include);
    long OutputStyle() const { return m_style; }
    void SetOutputStyle(long style); // 17443 for anything but 0 and 1

    long Count() const; // 17446 before a finished search
    QString Files(long index) const; // 1-based; 17446, 17445 with style 0, 17444

    // 17447 without a pattern or a start path. A cancelled search is not finished.
    void FindFiles();
    // Asks a running search to stop after the entry it is at; callable from a
    // callback or from the message loop's turn.
    void Cancel() { m_cancelled = true; }
    bool Cancelled() const { return m_cancelled; }

    // Style 0's events.
    std::function<void(const QString& path)> FoundFile;
    std::function<void(const QString& path)> SearchingDirectory;
    std::function<void()> Finished;
    // Style 1's turn of the message loop.
    std::function<void()> Yield;

private:
    void Search(const QString& folder, unsigned long long device);
    void Unfinish() { m_finished = false; }

    QString m_pattern;
    QString m_startPath;
    bool m_subfolders = false;
    long m_style = 0;
    long m_count = 0;
    QStringList m_files;
    bool m_finished = false;
    int m_depth = 0;
    std::atomic<bool> m_cancelled = false;
    QRegularExpression m_matcher; // the pattern, compiled once per search
};

// A pattern with "*" and "?" as the file finder matches it: without regard to
// case, and "*.*" for every name, dotted or not.
bool MatchesPattern(const QString& name, const QString& pattern);
QRegularExpression PatternExpression(const QString& pattern);

} // namespace vx::diag
