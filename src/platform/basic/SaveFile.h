// Writers of whole files. Both write beside the final name and rename into
// place, so a disk that refuses the bytes leaves the old file as it was.
//
// OpenSaveFile opens a QSaveFile unbuffered: Qt keeps what is written in a
// buffer of its own, and when the disk refuses it only as commit() flushes
// it, commit() still renames the shortened file over the old one. Each write
// reaches the disk at once, so a refused one fails there and commit() gives
// false. QSaveFile follows a symbolic link at its name and writes where the
// link points.
//
// ReplacingFile is for files written into a folder the user picked, with
// names that come from a database: it never follows a link at the final
// name. The new file is made with O_EXCL (so no link or other file can stand
// in for it) and renamed over the name, which replaces a link itself, never
// what it points at. A file it replaces keeps its permissions.
#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace vx {

bool OpenSaveFile(QSaveFile& file);

class ReplacingFile {
public:
    explicit ReplacingFile(QString path);
    ~ReplacingFile(); // an uncommitted file is removed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False when the name is taken by something that is neither a regular
    // file nor a link (a folder, a FIFO, a device), or the folder refuses.
    bool Open();
    bool Write(const QByteArray& bytes);
    // Synced to the disk, then renamed into place.
    bool Commit();
    QString ErrorString() const { return m_error; }

private:
    bool Fail(const QString& what, int number);
    void Discard();

    QString m_path;
    QByteArray m_temporary;
    int m_descriptor = -1;
    bool m_failed = false;
    QString m_error;
};

// Writes bytes as the whole file at path through ReplacingFile.
bool ReplaceFileWith(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace vx
