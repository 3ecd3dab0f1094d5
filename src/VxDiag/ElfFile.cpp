#include "VxDiag/ElfFile.h"

#include <QFile>
#include <QRegularExpression>

namespace vx::diag {
namespace {

// Any read past the end of the file; caught where a reading begins.
struct OutOfRange { };

constexpr std::uint32_t kSectionNote = 7;
constexpr std::uint32_t kSectionDynamicSymbols = 11;
constexpr std::uint32_t kSectionVersionDefinitions = 0x6ffffffd;
constexpr std::uint32_t kSegmentLoad = 1;
constexpr std::uint32_t kSegmentDynamic = 2;
constexpr std::uint32_t kSegmentNote = 4;
constexpr std::uint64_t kTagNeeded = 1;
constexpr std::uint64_t kTagStringTable = 5;
constexpr std::uint64_t kTagSoName = 14;
constexpr std::uint64_t kTagRunPathOld = 15;
constexpr std::uint64_t kTagRunPath = 29;
constexpr std::uint16_t kVersionBase = 1;
constexpr qint64 kLargestFile = qint64(1) << 30;

// This program's own class, byte order and machine, which a library must share to be loaded.
struct Identity {
    unsigned char elfClass = 0;
    unsigned char byteOrder = 0;
    std::uint16_t machine = 0;
};

Identity IdentityOf(const QByteArray& header)
{
    Identity identity;
    if (header.size() < 20)
        return identity;
    identity.elfClass = static_cast<unsigned char>(header[4]);
    identity.byteOrder = static_cast<unsigned char>(header[5]);
    const auto byte
        = [&](int i) { return static_cast<std::uint16_t>(static_cast<unsigned char>(header[i])); };
    identity.machine = identity.byteOrder == 1 ? static_cast<std::uint16_t>(byte(18) | (byte(19) << 8))
                                               : static_cast<std::uint16_t>((byte(18) << 8) | byte(19));
    return identity;
}

const Identity& OwnIdentity()
{
    static const Identity identity = [] {
        QFile self(QStringLiteral("/proc/self/exe"));
        return self.open(QIODevice::ReadOnly) ? IdentityOf(self.read(20)) : Identity {};
    }();
    return identity;
}

FixedVersion FromParts(const std::array<std::uint16_t, 4>& parts)
{
    FixedVersion version;
    version.file = parts;
    version.product = parts;
    return version;
}

} // namespace

std::optional<std::array<std::uint16_t, 4>> NumericVersion(const QString& text)
{
    static const QRegularExpression numeric(QStringLiteral("^[0-9]+(\\.[0-9]+){0,3}$"));
    if (!numeric.match(text).hasMatch())
        return std::nullopt;
    std::array<std::uint16_t, 4> parts {};
    const QStringList pieces = text.split(u'.');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        bool ok = false;
        const uint value = pieces[i].toUInt(&ok);
        if (!ok || value > 0xFFFF)
            return std::nullopt;
        parts[static_cast<size_t>(i)] = static_cast<std::uint16_t>(value);
    }
    return parts;
}

ElfFile::ElfFile(QByteArray data)
    : m_data(std::move(data))
{
}

std::optional<ElfFile> ElfFile::Open(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 64 || file.size() > kLargestFile)
        return std::nullopt;
    ElfFile elf(file.readAll());
    if (!elf.Parse())
        return std::nullopt;
    return elf;
}

std::uint8_t ElfFile::U8(std::uint64_t at) const
{
    if (at >= static_cast<std::uint64_t>(m_data.size()))
        throw OutOfRange {};
    return static_cast<std::uint8_t>(m_data[static_cast<qsizetype>(at)]);
}

std::uint16_t ElfFile::U16(std::uint64_t at) const
{
    if (at + 2 > static_cast<std::uint64_t>(m_data.size()) || at + 2 < at)
        throw OutOfRange {};
    const auto* p = reinterpret_cast<const unsigned char*>(m_data.constData()) + at;
    return m_little ? static_cast<std::uint16_t>(p[0] | (p[1] << 8))
                    : static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint32_t ElfFile::U32(std::uint64_t at) const
{
    const std::uint32_t a = U16(at);
    const std::uint32_t b = U16(at + 2);
    return m_little ? a | (b << 16) : (a << 16) | b;
}

std::uint64_t ElfFile::U64(std::uint64_t at) const
{
    const std::uint64_t a = U32(at);
    const std::uint64_t b = U32(at + 4);
    return m_little ? a | (b << 32) : (a << 32) | b;
}

std::uint64_t ElfFile::Word(std::uint64_t at) const
{
    return m_64 ? U64(at) : U32(at);
}

QByteArray ElfFile::CString(std::uint64_t at, std::uint64_t limit) const
{
    if (at >= static_cast<std::uint64_t>(m_data.size()))
        throw OutOfRange {};
    const std::uint64_t end = std::min<std::uint64_t>(static_cast<std::uint64_t>(m_data.size()), at + limit);
    const qsizetype nul = m_data.indexOf('\0', static_cast<qsizetype>(at));
    if (nul < 0 || static_cast<std::uint64_t>(nul) >= end)
        throw OutOfRange {};
    return m_data.mid(static_cast<qsizetype>(at), nul - static_cast<qsizetype>(at));
}

bool ElfFile::Parse()
{
    if (!m_data.startsWith("\x7f"
                           "ELF"))
        return false;
    const Identity identity = IdentityOf(m_data);
    const Identity& own = OwnIdentity();
    if (identity.elfClass != own.elfClass || identity.byteOrder != own.byteOrder
        || identity.machine != own.machine)
        return false;
    m_64 = identity.elfClass == 2;
    m_little = identity.byteOrder == 1;
    try {
        m_fileType = U16(16);
        const std::uint64_t programHeaders = m_64 ? U64(32) : U32(28);
        const std::uint64_t sectionHeaders = m_64 ? U64(40) : U32(32);
        const std::uint16_t programSize = U16(m_64 ? 54 : 42);
        const std::uint16_t programCount = U16(m_64 ? 56 : 44);
        const std::uint16_t sectionSize = U16(m_64 ? 58 : 46);
        const std::uint16_t sectionCount = U16(m_64 ? 60 : 48);
        if ((programCount && programSize < (m_64 ? 56 : 32))
            || (sectionCount && sectionSize < (m_64 ? 64 : 40)))
            return false;
        for (std::uint16_t i = 0; i < programCount; ++i) {
            const std::uint64_t at = programHeaders + std::uint64_t(i) * programSize;
            Segment segment;
            segment.type = U32(at);
            segment.offset = m_64 ? U64(at + 8) : U32(at + 4);
            segment.address = m_64 ? U64(at + 16) : U32(at + 8);
            segment.fileSize = m_64 ? U64(at + 32) : U32(at + 16);
            m_segments.push_back(segment);
        }
        for (std::uint16_t i = 0; i < sectionCount; ++i) {
            const std::uint64_t at = sectionHeaders + std::uint64_t(i) * sectionSize;
            Section section;
            section.name = U32(at);
            section.type = U32(at + 4);
            section.address = m_64 ? U64(at + 16) : U32(at + 12);
            section.offset = m_64 ? U64(at + 24) : U32(at + 16);
            section.size = m_64 ? U64(at + 32) : U32(at + 20);
            section.link = U32(m_64 ? at + 40 : at + 24);
            section.info = U32(m_64 ? at + 44 : at + 28);
            m_sections.push_back(section);
        }
        // The dynamic entries, from the segment the loader itself reads.
        for (const Segment& segment : m_segments) {
            if (segment.type != kSegmentDynamic)
                continue;
            const std::uint64_t entrySize = m_64 ? 16 : 8;
            for (std::uint64_t at = segment.offset; at + entrySize <= segment.offset + segment.fileSize;
                 at += entrySize) {
                const Dynamic entry { Word(at), Word(at + entrySize / 2) };
                if (entry.tag == 0)
                    break;
                m_dynamic.push_back(entry);
            }
        }
        for (const Dynamic& entry : m_dynamic) {
            if (entry.tag == kTagStringTable)
                m_dynamicStrings = OffsetOfAddress(entry.value);
        }
    } catch (const OutOfRange&) {
        return false;
    }
    return true;
}

std::optional<std::uint64_t> ElfFile::OffsetOfAddress(std::uint64_t address) const
{
    for (const Segment& segment : m_segments) {
        if (segment.type == kSegmentLoad && address >= segment.address
            && address - segment.address < segment.fileSize)
            return segment.offset + (address - segment.address);
    }
    return std::nullopt;
}

QByteArray ElfFile::DynamicString(std::uint64_t offset) const
{
    if (!m_dynamicStrings)
        throw OutOfRange {};
    return CString(*m_dynamicStrings + offset);
}

template <class Visit> void ElfFile::EachNote(Visit&& visit) const
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> areas;
    for (const Segment& segment : m_segments) {
        if (segment.type == kSegmentNote)
            areas.emplace_back(segment.offset, segment.fileSize);
    }
    // A file without program headers (an object file) still has its note sections.
    if (areas.empty()) {
        for (const Section& section : m_sections) {
            if (section.type == kSectionNote)
                areas.emplace_back(section.offset, section.size);
        }
    }
    for (const auto& [start, size] : areas) {
        std::uint64_t at = start;
        while (at + 12 <= start + size) {
            const std::uint32_t nameSize = U32(at);
            const std::uint32_t descriptionSize = U32(at + 4);
            const std::uint32_t type = U32(at + 8);
            const std::uint64_t nameAt = at + 12;
            const std::uint64_t descriptionAt = nameAt + ((std::uint64_t(nameSize) + 3) & ~std::uint64_t(3));
            const std::uint64_t next
                = descriptionAt + ((std::uint64_t(descriptionSize) + 3) & ~std::uint64_t(3));
            if (next > start + size
                || descriptionAt + descriptionSize > static_cast<std::uint64_t>(m_data.size()))
                break;
            const QByteArray name
                = nameSize ? m_data.mid(static_cast<qsizetype>(nameAt), nameSize) : QByteArray();
            visit(name, type, descriptionAt, std::uint64_t(descriptionSize));
            at = next;
        }
    }
}

std::optional<FixedVersion> ElfFile::FromOwnNote() const
{
    std::optional<FixedVersion> found;
    EachNote([&](const QByteArray& name, std::uint32_t type, std::uint64_t at, std::uint64_t size) {
        if (found || type != 1 || name != QByteArray("Quilmar\0", 8) || size < 44 || U32(at) != 1)
            return;
        FixedVersion version;
        for (int i = 0; i < 4; ++i) {
            version.file[static_cast<size_t>(i)] = U16(at + 4 + 2 * std::uint64_t(i));
            version.product[static_cast<size_t>(i)] = U16(at + 12 + 2 * std::uint64_t(i));
        }
        version.flags = U32(at + 24) & U32(at + 20);
        version.os = U32(at + 28);
        version.type = U32(at + 32);
        version.subtype = U32(at + 36);
        found = version;
    });
    return found;
}

std::optional<std::uint64_t> ElfFile::DataSymbol(const QByteArray& wanted) const
{
    const QByteArray withNul = wanted + '\0';
    for (const Section& symbols : m_sections) {
        if (symbols.type != kSectionDynamicSymbols || symbols.link >= m_sections.size())
            continue;
        const Section& strings = m_sections[symbols.link];
        const std::uint64_t entrySize = m_64 ? 24 : 16;
        for (std::uint64_t at = symbols.offset; at + entrySize <= symbols.offset + symbols.size;
             at += entrySize) {
            const std::uint32_t name = U32(at);
            // A symbol table that runs past the end of the file ends the search there.
            const unsigned info = U8(m_64 ? at + 4 : at + 12);
            const std::uint16_t index = U16(m_64 ? at + 6 : at + 14);
            if (name == 0 || index == 0 || (info & 0xF) != 1 || name >= strings.size)
                continue;
            const std::uint64_t text = strings.offset + name;
            if (text + static_cast<std::uint64_t>(withNul.size()) > static_cast<std::uint64_t>(m_data.size())
                || m_data.mid(static_cast<qsizetype>(text), withNul.size()) != withNul)
                continue;
            return OffsetOfAddress(m_64 ? U64(at + 8) : U32(at + 4));
        }
    }
    return std::nullopt;
}

std::optional<FixedVersion> ElfFile::FromSqliteSymbol() const
{
    const auto offset = DataSymbol("sqlite3_version");
    if (!offset)
        return std::nullopt;
    const auto parts = NumericVersion(QString::fromLatin1(CString(*offset, 32)));
    return parts ? std::optional<FixedVersion>(FromParts(*parts)) : std::nullopt;
}

std::optional<FixedVersion> ElfFile::FromGlibSymbols() const
{
    // GLib keeps its version in three numbers of its own; its SONAME says only 0.
    std::array<std::uint16_t, 4> parts {};
    const char* const names[] = { "glib_major_version", "glib_minor_version", "glib_micro_version" };
    for (size_t i = 0; i < 3; ++i) {
        const auto offset = DataSymbol(names[i]);
        if (!offset)
            return std::nullopt;
        const std::uint32_t value = U32(*offset);
        if (value > 0xFFFF)
            return std::nullopt;
        parts[i] = static_cast<std::uint16_t>(value);
    }
    return FromParts(parts);
}

std::optional<FixedVersion> ElfFile::FromVersionDefinitions() const
{
    std::optional<std::array<std::uint16_t, 4>> best;
    for (const Section& definitions : m_sections) {
        if (definitions.type != kSectionVersionDefinitions || definitions.link >= m_sections.size())
            continue;
        const Section& strings = m_sections[definitions.link];
        std::uint64_t at = definitions.offset;
        for (std::uint32_t i = 0; i < definitions.info && i < 4096; ++i) {
            const std::uint16_t flags = U16(at + 2);
            const std::uint32_t auxiliary = U32(at + 12);
            const std::uint32_t next = U32(at + 16);
            if (!(flags & kVersionBase)) {
                const std::uint32_t name = U32(at + auxiliary);
                if (name < strings.size) {
                    const QString text = QString::fromLatin1(CString(strings.offset + name));
                    const auto parts = NumericVersion(text.mid(text.lastIndexOf(u'_') + 1));
                    if (text.contains(u'_') && parts && (!best || *parts > *best))
                        best = parts;
                }
            }
            if (next == 0)
                break;
            at += next;
        }
    }
    return best ? std::optional<FixedVersion>(FromParts(*best)) : std::nullopt;
}

std::optional<FixedVersion> ElfFile::FromSoName() const
{
    const QString name = SoName();
    const qsizetype at = name.lastIndexOf(QStringLiteral(".so."));
    if (at < 0)
        return std::nullopt;
    const auto parts = NumericVersion(name.mid(at + 4));
    return parts ? std::optional<FixedVersion>(FromParts(*parts)) : std::nullopt;
}

std::optional<FixedVersion> ElfFile::FromQtPluginNote() const
{
    std::optional<FixedVersion> found;
    EachNote([&](const QByteArray& name, std::uint32_t type, std::uint64_t at, std::uint64_t size) {
        if (found || type != 0x74510001 || !name.startsWith("qt-project!") || size < 4)
            return;
        const auto byte = [&](std::uint64_t i) { return static_cast<std::uint16_t>(U8(at + i)); };
        found = FromParts({ byte(1), byte(2), 0, 0 });
    });
    return found;
}

std::optional<FixedVersion> ElfFile::Version() const
{
    try {
        std::optional<FixedVersion> version = FromOwnNote();
        if (!version)
            version = FromSqliteSymbol();
        if (!version)
            version = FromGlibSymbols();
        if (!version)
            version = FromVersionDefinitions();
        if (!version)
            version = FromSoName();
        if (!version)
            version = FromQtPluginNote();
        if (version && version->type == 0)
            version->type = m_fileType == 2 ? 1 : 2; // an executable is a program, anything else a library
        return version;
    } catch (const OutOfRange&) {
        return std::nullopt;
    }
}

QStringList ElfFile::Needed() const
{
    QStringList names;
    try {
        for (const Dynamic& entry : m_dynamic) {
            if (entry.tag == kTagNeeded)
                names.append(QFile::decodeName(DynamicString(entry.value)));
        }
    } catch (const OutOfRange&) {
    }
    return names;
}

bool ElfFile::HasRunPath() const
{
    return std::any_of(
        m_dynamic.begin(), m_dynamic.end(), [](const Dynamic& d) { return d.tag == kTagRunPath; });
}

QStringList ElfFile::RunPath() const
{
    const std::uint64_t wanted = HasRunPath() ? kTagRunPath : kTagRunPathOld;
    try {
        for (const Dynamic& entry : m_dynamic) {
            if (entry.tag == wanted)
                return QFile::decodeName(DynamicString(entry.value)).split(u':', Qt::SkipEmptyParts);
        }
    } catch (const OutOfRange&) {
    }
    return {};
}

QString ElfFile::SoName() const
{
    try {
        for (const Dynamic& entry : m_dynamic) {
            if (entry.tag == kTagSoName)
                return QFile::decodeName(DynamicString(entry.value));
        }
    } catch (const OutOfRange&) {
    }
    return {};
}

} // namespace vx::diag
