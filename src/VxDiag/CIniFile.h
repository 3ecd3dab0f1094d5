// One INI file by name, with the errors the diagnosis tool's callers expect; the
// reading and writing is the platform's profile file (platform/basic/Profile.h).
#pragma once

#include <QString>
#include <QStringList>

namespace vx::diag {

class CIniFile {
public:
    CIniFile(); // the program's folder + "MyFileSettings.ini"

    void Init(const QString& fileName) { SetFileName(fileName); }
    const QString& FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName); // 15001 for ""

    // At most 255 characters, "" when missing; 15002 when the file is missing.
    QString GetStringValue(const QString& section, const QString& key) const;
    // Creates the file and the section; 15006 when the file cannot be written.
    void SaveStringValue(const QString& section, const QString& key, const QString& text);
    int GetNumericValue(const QString& section, const QString& key) const; // -1 when missing
    void SaveNumericValue(const QString& section, const QString& key, int data);
    bool DeleteKey(const QString& section, const QString& key); // 15004, 15005
    bool DeleteSection(const QString& section);
    long EnumerateAllKeys(const QString& section, QStringList& keys) const;
    long EnumerateAllSections(QStringList& sections) const;

private:
    void NeedFile() const; // 15003, 15002

    QString m_fileName;
};

} // namespace vx::diag
