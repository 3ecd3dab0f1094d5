// One file, named by PathFileName: name parts, size, attributes, contents,
// copy, move, delete and comparison. Unlike CFile it raises its errors:
// ObjectError(17421...17427) with Source "<program>.CFile".
#pragma once

#include <QString>

namespace vx::services {

namespace CFileErrors {
inline constexpr long NotInitialized = 17421;
inline constexpr long InvalidFileName = 17422;
inline constexpr long FileNotFound = 17423;
inline constexpr long CopyFailed = 17424;
inline constexpr long MoveFailed = 17425;
inline constexpr long DeleteFailed = 17426;
inline constexpr long ComponentFailure = 17427;
} // namespace CFileErrors

class CFileEx {
public:
    void Init(const QString& pathFileName);

    long Attributes() const;
    // The file as text without its final line end; writing adds CR LF.
    QString Contents() const;
    void SetContents(const QString& text);
    // The name without folder and last extension ("Lib.backup" of
    // "C:\Data\Lib.backup.vxb").
    QString FileName() const;
    QString FileExt() const; // without the dot; "" when the name has none
    QString FilePath() const; // the folder with its trailing separator
    const QString& PathFileName() const { return m_pathFileName; }
    void SetPathFileName(const QString& pathFileName);
    bool ReadOnly() const;
    // Names here have no short form: the full name.
    QString ShortFileName() const;
    long Size() const;

    void Copy(const QString& newFileName) const;
    // PathFileName keeps the old name afterwards.
    void Move(const QString& newFileName) const;
    void Delete() const;
    bool Exists() const;
    // The same file (by device and inode), or two files of equal bytes.
    bool IdenticalWith(const QString& referenceFileName) const;

private:
    void RequireName() const;
    QString Found() const; // the existing file, or "File not found"

    QString m_pathFileName;
};

} // namespace vx::services
