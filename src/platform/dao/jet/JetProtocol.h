// The byte stream that VxJetReader writes on its standard output and JetFile
// reads. Plain C++ on both sides, so the reader program needs nothing but
// libmdb. Every message is a one-byte tag, a four-byte little-endian length
// and that many bytes. Values travel as the file holds them; JetFile turns
// them into Variants, so the child does as little as possible with bytes a
// damaged file may have garbled.
#pragma once

#include <cstdint>
#include <string_view>

namespace vx::dao::jet::protocol {

// First bytes of every stream: anything else is not our reader talking.
inline constexpr std::string_view Magic = "VXJET01\n";

enum class Tag : std::uint8_t {
    Database = 'D',  // u8 Jet version (3 or 4), u16 code page
    Table = 'T',     // u32 row count, u16 column count, name (UTF-8)
    Column = 'C',    // u8 type, u16 size, u8 flags, u8 precision, u8 scale, name (UTF-8)
    Row = 'R',       // empty; one value message per column follows
    Null = 'N',      // empty
    Value = 'V',     // the field's bytes; a boolean is one byte 0 or 1
    LongBegin = 'L', // u32 length the file gives; LongPart messages and one LongEnd follow
    LongPart = 'P',  // a piece of a memo or long binary
    LongEnd = 'F',   // empty
    Failure = 'E',   // what went wrong (UTF-8); the stream ends here
    End = 'Z',       // empty; everything asked for was sent
};

enum ColumnFlag : std::uint8_t {
    AutoNumber = 1,
    FixedLength = 2,
};

// No message is longer: long values come in parts, one per page of the file.
inline constexpr std::uint32_t MaxMessage = 1u << 16;

} // namespace vx::dao::jet::protocol
