/*
 * Reads a file's version numbers and compares them, part by part, with a version given as text.
 * ExtractInfo has to succeed before Compare, which turns the stored parts into text and back into
 * numbers through Parts. In the type and platform codes, -1 means not set and 100 a value without
 * a code of its own. CompareVersions works on two texts and needs no file.
 */
#include "VxDiag/CFileVersion.h"

#include "VxDiag/DiagError.h"
#include "VxDiag/ElfFile.h"

namespace vx::diag {
namespace {

const char kClass[] = "CFileVersion";

// Up to four numbers: the text is cut at its first three "."; the fourth part
// is all that follows the third. A missing part or one that is no number is 0.
std::array<unsigned long, 4> Parts(const QString& text)
{
    std::array<unsigned long, 4> parts {};
    qsizetype start = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The last part takes the whole rest: in "1.2.3.4.5" it is "4.5", which is no number and
        // so becomes 0.
        const qsizetype dot = i < 3 ? text.indexOf(u'.', start) : -1;
        const QString piece = dot < 0 ? text.mid(start) : text.mid(start, dot - start);
        bool ok = false;
        const unsigned long value = piece.trimmed().toULong(&ok);
        parts[i] = ok ? value : 0;
        if (dot < 0)
            break;
        start = dot + 1;
    }
    return parts;
}

long CompareParts(const std::array<unsigned long, 4>& base, const std::array<unsigned long, 4>& file)
{
    for (size_t i = 0; i < 4; ++i) {
        if (file[i] != base[i])
            return file[i] < base[i] ? 1 : 0;
    }
    return 2;
}

long TypeOf(std::uint32_t type)
{
    switch (type) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    case 5:
        return 4;
    case 7:
        return 5;
    default:
        return 100;
    }
}

long PlatformOf(std::uint32_t os)
{
    switch (os) {
    case 0x10001:
        return 0;
    case 0x10004:
        return 1;
    case 0x20002:
        return 2;
    case 0x30003:
        return 3;
    case 0x40004:
        return 4;
    default:
        return 100;
    }
}

// The parts joined by ".", up to the first empty one.
QString Joined(const std::array<QString, 4>& parts)
{
    QStringList texts;
    for (const QString& part : parts) {
        // ExtractInfo stores no empty part, so this leaves the text empty until a first extraction
        // succeeds.
        if (part.isEmpty())
            break;
        texts.append(part);
    }
    return texts.join(u'.');
}

} // namespace

bool CFileVersion::ExtractInfo(const QString& fileName)
{
    m_fileType = m_fileFlags = m_targetPlatform = m_driverType = m_fontType = -1;
    // An empty name reads the file of the last call again.
    if (!fileName.isEmpty())
        m_fileName = fileName;
    // Cleared before the file is opened, so that Compare raises after a failed extraction.
    m_extracted = false;
    const auto elf = ElfFile::Open(m_fileName);
    const auto version = elf ? elf->Version() : std::nullopt;
    if (!version)
        return false;
    for (size_t i = 0; i < 4; ++i) {
        m_file[i] = QString::number(version->file[i]);
        m_product[i] = QString::number(version->product[i]);
    }
    m_fileFlags = static_cast<long>(version->flags & 0x3F);
    m_targetPlatform = PlatformOf(version->os);
    m_fileType = TypeOf(version->type);
    // Subtypes count from 1 in the file and from 0 here: for type 3, 1 to 10 become 0 to 9 and 11
    // becomes 100. Other types leave the field at -1.
    if (version->type == 3)
        m_driverType
            = version->subtype >= 1 && version->subtype <= 10 ? static_cast<long>(version->subtype) - 1 : 100;
    if (version->type == 4)
        m_fontType
            = version->subtype >= 1 && version->subtype <= 3 ? static_cast<long>(version->subtype) - 1 : 100;
    m_extracted = true;
    return true;
}

long CFileVersion::Compare(const QString& baseVersionAsText, long compareType) const
{
    if (!m_extracted)
        Raise(kClass, 15003, "Data was not set, use ExtractVersionInfo method to set it.");
    if (baseVersionAsText.isEmpty())
        Raise(kClass, 15002, "Empty base version in comparison.");
    if (compareType != 0 && compareType != 1)
        Raise(kClass, 15001, "The CompareType value is not in the accepted range.");
    const auto base = Parts(baseVersionAsText);
    if (compareType == 0)
        return CompareParts(base, Parts(FileVersion()));
    const auto product = Parts(ProductVersion());
    for (size_t i = 0; i < 2; ++i) {
        if (product[i] != base[i])
            return product[i] < base[i] ? 1 : 0;
    }
    // The product's build and revision read as one number: 81 and 76 give 8176.
    const unsigned long joined = (m_product[2] + m_product[3]).toULong();
    if (joined == base[2])
        return 2;
    return joined < base[2] ? 1 : 0;
}

long CFileVersion::CompareVersions(const QString& baseVersionAsText, const QString& fileVersionAsText)
{
    if (baseVersionAsText.isEmpty())
        Raise(kClass, 15002, "Empty base version in comparison.");
    return CompareParts(Parts(baseVersionAsText), Parts(fileVersionAsText));
}

QString CFileVersion::FileVersion() const
{
    return Joined(m_file);
}

QString CFileVersion::ProductVersion() const
{
    return Joined(m_product);
}

} // namespace vx::diag
