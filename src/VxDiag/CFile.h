// One file by path, as the diagnosis tool handles it: the explorer's CFile is a
// stateless helper that reports and goes on, this one holds PathFileName and
// raises its numbered errors to the caller. Both share the file operations of
// services/CFile.h.
#pragma once

#include <QString>

namespace vx::diag {

class CFile {
public:
    const QString& PathFileName() const { return m_path; }
    void SetPathFileName(const QString& path); // 17002 for ""
    void Init(const QString& pathFileName) { m_path = pathFileName; } // the path is not checked

    // Same text, or same length and bytes.
    bool IdenticalWith(const QString& referenceFileName) const;
    // Replaces NewFileName, which must exist already (17004); the copy is
    // written beside it and renamed over it, so a library in use stays intact.
    void Copy(const QString& newFileName) const;
    void Delete() const;
    bool Exists() const; // the path may hold wildcards
    long Attributes() const;
    long Size() const;
    bool ReadOnly() const;
    // Same tests as Copy; the file is then moved over NewFileName.
    void Move(const QString& newFileName) const;
    // Every line preceded by CR LF. Writing creates or replaces the file with
    // the text and a final CR LF. Code page 1252.
    QString Contents() const;
    void SetContents(const QString& text) const;
    QString ShortFileName() const; // there is no short form here: the path
    QString Directory() const;
    QString FileName() const;

private:
    void NeedPath() const;
    QString ExistingPath() const; // 17001 when missing
    QString ExistingParameter(const QString& name) const; // 17003, 17004

    QString m_path;
};

} // namespace vx::diag
