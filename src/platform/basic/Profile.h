// INI files as the Windows profile-string functions keep them: sections in
// brackets, "key=value" lines, names compared without regard to case, code page
// 1252 with CR LF. A write changes only its own line and keeps every other
// entry, comment and blank line as it was. VxSetup, the diagnosis tool and the
// development environment's stand-in share this one reader and writer.
#pragma once

#include "platform/basic/System.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vx {

class ProfileFile {
public:
    explicit ProfileFile(QString path)
        : m_path(std::move(path))
    {
    }

    const QString& Path() const { return m_path; }
    bool Exists() const;

    // Nothing when the file, the section or the key is missing. Blanks around
    // the value are dropped, and one pair of quotes around it.
    std::optional<QString> ReadString(const QString& section, const QString& key) const;
    QStringList Sections() const; // in file order, empty names skipped
    QStringList Keys(const QString& section) const;

    // Each creates the file and the section as needed and replaces the file as
    // a whole. False when it cannot be written: a file without write access is
    // refused even where the folder would let it be replaced.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool DeleteKey(const QString& section, const QString& key);
    bool DeleteSection(const QString& section);

private:
    QStringList ReadLines() const;
    bool WriteLines(const QStringList& lines);

    QString m_path;
};

} // namespace vx
