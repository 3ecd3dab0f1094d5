// Which installed system package a file belongs to, read from the package
// manager's own lists of installed files: one "NAME.list" per package, one
// path a line. A file that a package owns is mended by reinstalling that
// package, never by copying some other file over it.
#pragma once

#include <QString>
#include <optional>

namespace vx::diag {

inline const QString kSystemPackageLists = QStringLiteral("/var/lib/dpkg/info/");

class SystemPackages {
public:
    explicit SystemPackages(QString listFolder = kSystemPackageLists);

    // The package that installed the file at path, which need not exist any
    // more; nothing when no package did. A list names a path as the package
    // laid it out ("/lib/..." where "/lib" now leads to "/usr/lib"), so the
    // folders are compared where they really are.
    std::optional<QString> OwnerOf(const QString& path) const;

private:
    QString m_listFolder;
};

} // namespace vx::diag
