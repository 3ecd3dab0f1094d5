// Where the loader would find a library for a program: the run path of old
// style (DT_RPATH, when there is no DT_RUNPATH), LD_LIBRARY_PATH, the program's
// DT_RUNPATH with $ORIGIN, the loader cache, then the system's default folders.
// The first file of the name wins, as it does for the loader, unless it is an
// ELF file for another machine; so a text file first on the library path is
// what the program would get, and what the diagnosis must examine.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vx::diag {

class LibraryResolver {
public:
    // program: the file whose run path counts; when it does not exist, the run
    // path our build gives every program ($ORIGIN) is taken for its folder.
    explicit LibraryResolver(const QString& program = {});

    std::optional<QString> Resolve(const QString& soName) const;
    // The folders in search order, the cache aside.
    QStringList SearchFolders() const;
    // The loader's default folders, the system folder first.
    static QStringList DefaultFolders();

private:
    std::optional<QString> FirstIn(const QStringList& folders, const QString& soName) const;

    QStringList m_oldRunPath;
    QStringList m_runPath;
};

// The loader cache's entries for a name, in the cache's order.
QStringList CachedLibraries(
    const QString& soName, const QString& cacheFile = QStringLiteral("/etc/ld.so.cache"));

} // namespace vx::diag
