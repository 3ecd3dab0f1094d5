// The fixed version information of one file and the comparison of version
// texts. Here the information comes out of the ELF file (ElfFile); nothing is
// run. Made by the diagnosis steps for each file they examine.
#pragma once

#include <QString>
#include <array>

namespace vx::diag {

class CFileVersion {
public:
    // False for a missing, truncated or foreign file and for one that holds no
    // version; the fields are then unset.
    bool ExtractInfo(const QString& fileName = {});

    // 1 when the file's version is lower than the base, 0 higher, 2 equal.
    // CompareType 0 the file version, 1 the product version. Raises 15003
    // before an extraction, 15002 for an empty base, 15001 for another type.
    long Compare(const QString& baseVersionAsText, long compareType) const;
    // The same between two texts: 1 when the second is lower than the first.
    static long CompareVersions(const QString& baseVersionAsText, const QString& fileVersionAsText);

    const QString& FileName() const { return m_fileName; }
    long FileType() const { return m_fileType; }
    long FileFlags() const { return m_fileFlags; }
    long TargetPlatform() const { return m_targetPlatform; }
    long DriverType() const { return m_driverType; }
    long FontType() const { return m_fontType; }
    QString FileVersion() const; // "" before an extraction
    QString ProductVersion() const;

private:
    QString m_fileName;
    bool m_extracted = false;
    std::array<QString, 4> m_file;
    std::array<QString, 4> m_product;
    long m_fileType = -1;
    long m_fileFlags = -1;
    long m_targetPlatform = -1;
    long m_driverType = -1;
    long m_fontType = -1;
};

} // namespace vx::diag
