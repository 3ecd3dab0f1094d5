// Stateless file utilities: existence, attributes, size, move, copy, delete,
// whole-file text. They never raise: a failure goes to the error report as
// "CFile.<member>" and the member answers False, -1 or "". Names may use "\"
// and the wrong letter case: the exact name is tried first, then case-blind.
#pragma once

#include "services/ErrorSink.h"

#include <QFileInfo>
#include <QString>
#include <optional>

namespace vx::services {

// File attributes as Windows numbers them.
namespace FileAttributes {
inline constexpr long ReadOnly = 1; // the owner may not write
inline constexpr long Directory = 16;
} // namespace FileAttributes

// The entry a find-first search for name finds: the file or folder itself, or
// the first match of a pattern with "*" or "?" in its last part.
std::optional<QFileInfo> FindFirst(const QString& name);
long AttributesOf(const QFileInfo& entry);

// A move that never replaces a target (unless asked) and works across file
// systems; a copy that replaces.
bool MoveEntry(const QString& from, const QString& to, bool replace);
bool CopyFile(const QString& from, const QString& to);

class CFile {
public:
    explicit CFile(ErrorSink* errors = nullptr)
        : m_errors(errors)
    {
    }

    // True for a file, a folder, and a pattern that matches.
    bool FileExists(const QString& fileName);
    bool GetFileAttributes(const QString& fileName, long attributes);
    long GetFileSize(const QString& fileName); // -1 when missing
    long IsFileReadOnly(const QString& fileName); // 1, 0, or -1 when missing
    bool Move(const QString& existingFileName, const QString& newFileName);
    bool MoveAndReplace(const QString& existingFileName, const QString& newFileName);
    bool Copy(const QString& existingFileName, const QString& newFileName);
    bool Delete(const QString& existingFileName);
    // The whole file as code page 1252 text, line ends as they are.
    QString ReadTextFileInString(const QString& fileName);
    // Afterwards the file holds exactly the text's code page 1252 bytes.
    void WriteFromString(const QString& fileName, const QString& contents);

private:
    ErrorSink* m_errors;
};

} // namespace vx::services
