// What the diagnosis tool reads out of an ELF program or library: the version
// that stands for the file's fixed version information, its needed libraries
// and its run path. Reading runs nothing; the file is read into memory and every
// offset checked, so a truncated, damaged or foreign file only gives nothing.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vx::diag {

// The fixed version fields, as our own version note holds them
// (docs/version-note.md) and as the other sources are mapped onto.
struct FixedVersion {
    std::array<std::uint16_t, 4> file {};
    std::array<std::uint16_t, 4> product {};
    std::uint32_t flags = 0;
    std::uint32_t os = 0;
    std::uint32_t type = 0;
    std::uint32_t subtype = 0;
};

class ElfFile {
public:
    // Nothing when the file cannot be read, is no ELF file, or was built for
    // another class, byte order or machine than this program.
    static std::optional<ElfFile> Open(const QString& path);

    // In this order: our version note; the data symbol sqlite3_version; GLib's
    // three version numbers; the highest numeric version definition
    // ("GLIBC_2.36"); the number after ".so." in the SONAME; the Qt version of
    // a Qt plug-in's metadata note.
    std::optional<FixedVersion> Version() const;

    QStringList Needed() const; // DT_NEEDED, in order
    QStringList RunPath() const; // DT_RUNPATH, else DT_RPATH, split at ":"
    bool HasRunPath() const; // DT_RUNPATH rather than the older DT_RPATH
    QString SoName() const;

private:
    struct Section {
        std::uint32_t name;
        std::uint32_t type;
        std::uint64_t address;
        std::uint64_t offset;
        std::uint64_t size;
        std::uint32_t link;
        std::uint32_t info;
    };
    struct Segment {
        std::uint32_t type;
        std::uint64_t offset;
        std::uint64_t address;
        std::uint64_t fileSize;
    };
    struct Dynamic {
        std::uint64_t tag;
        std::uint64_t value;
    };

    explicit ElfFile(QByteArray data);
    bool Parse();

    // Each throws when the bytes asked for are not all inside the file.
    std::uint8_t U8(std::uint64_t at) const;
    std::uint16_t U16(std::uint64_t at) const;
    std::uint32_t U32(std::uint64_t at) const;
    std::uint64_t U64(std::uint64_t at) const;
    std::uint64_t Word(std::uint64_t at) const; // 32 or 64 bits by class
    QByteArray CString(std::uint64_t at, std::uint64_t limit = 4096) const;
    std::optional<std::uint64_t> OffsetOfAddress(std::uint64_t address) const;
    QByteArray DynamicString(std::uint64_t offset) const;

    std::optional<FixedVersion> FromOwnNote() const;
    // The file offset of a defined data symbol's value.
    std::optional<std::uint64_t> DataSymbol(const QByteArray& name) const;
    std::optional<FixedVersion> FromSqliteSymbol() const;
    std::optional<FixedVersion> FromGlibSymbols() const;
    std::optional<FixedVersion> FromVersionDefinitions() const;
    std::optional<FixedVersion> FromSoName() const;
    std::optional<FixedVersion> FromQtPluginNote() const;

    // Calls visit(name, type, descriptionOffset, descriptionSize) for every note.
    template <class Visit> void EachNote(Visit&& visit) const;

    QByteArray m_data;
    bool m_64 = true;
    bool m_little = true;
    std::uint16_t m_fileType = 0;
    std::vector<Section> m_sections;
    std::vector<Segment> m_segments;
    std::vector<Dynamic> m_dynamic;
    std::optional<std::uint64_t> m_dynamicStrings; // file offset of the dynamic string table
};

// Version parts read from a text like "2.36" or "3.40.1": up to four numbers.
std::optional<std::array<std::uint16_t, 4>> NumericVersion(const QString& text);

} // namespace vx::diag
