// Paths as the rest of Vorlex meets them. Paths read from projects and
// databases may use "\" and the wrong letter case; the file system here is
// case-sensitive and uses "/". Registry keys and tree paths keep "\".
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace vx {

// "\" becomes "/"; nothing else changes.
QString NativePath(QStringView path);

// The last component, split at either separator.
QString FileNameOf(QStringView path);

// The folder part with its trailing separator, split at either separator.
QString FolderOf(QStringView path);

// A name from a database (an item's, an attachment's) proposed as the name
// of one file in a folder: each "/", "\" and control character becomes "_",
// each ".." becomes "__", and a name that is "." becomes "_". Empty stays
// empty.
QString ProposedFileName(QStringView name);

// A file name taken from a database or a designer text that may carry a
// folder: only the text after the last "\" or "/", made one file name as
// ProposedFileName does. Empty when that is "", "." or "..", which the
// caller must report and skip.
QString SafeLeafName(QStringView name);

// Finds an existing file or folder: relative paths are taken from base, "\"
// and ".." are understood, and each component is tried by its exact name
// first, then case-blind. Nothing when no such entry exists.
std::optional<QString> FindPath(QStringView path, QStringView base = {});

// FindPath, or the plain native form of the joined path when nothing exists.
QString ResolvePath(QStringView path, QStringView base = {});

// Why an entry that exists cannot be read as a file, from its st_mode: "it
// is a folder, not a file", "it is a pipe (FIFO), not a file", "it is a
// device, not a file". Empty for a regular file.
QString NotAFileReason(unsigned mode);
// The same for a path, looked at without opening it (opening a FIFO waits
// for a writer). Empty for a regular file, a link to one, and a path that
// names nothing, which the caller's open then reports.
QString NotAFileReason(const QString& path);

// The same device and inode; false when either does not exist.
bool SameFile(const QString& a, const QString& b);

// Where Windows names a program file ("Vorlex.exe", "QmRoutineParser.dll"),
// this gives ours ("Vorlex", "libQmRoutineParser.so"). Other names pass.
QString ProgramFileName(QStringView windowsName);

// The folder of the running program, with a trailing "/".
QString ProgramFolder();

// The folder of the binary (program or shared library) that holds address.
QString BinaryFolderOf(const void* address);

} // namespace vx
