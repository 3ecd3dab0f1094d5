// Hands out new, unique, empty temporary files in a folder: each read of
// FileName makes one, named by the prefix, a hexadecimal number and ".TMP",
// created exclusively. Delete removes the last one handed out; the caller
// deletes its files itself, since releasing the object deletes nothing.
#pragma once

#include "services/ErrorSink.h"

#include <QString>

namespace vx::services {

class CTempFile {
public:
    explicit CTempFile(ErrorSink* errors = nullptr);

    const QString& NamePrefix() const { return m_prefix; }
    void SetNamePrefix(const QString& prefix); // keeps the first three characters

    // A new empty file; "" when the folder is missing or not writable.
    QString FileName();

    const QString& Path() const { return m_path; }
    // A folder that does not exist falls back to the default temporary folder.
    void SetPath(const QString& path);

    void Delete();

    // The system's temporary folder with its trailing separator.
    static QString GetDefaultTempPath();

private:
    QString GetTmpFileName();

    ErrorSink* m_errors;
    QString m_path;
    QString m_prefix = QStringLiteral("???");
    QString m_last;
};

} // namespace vx::services
