#include "ChmDirectory.h"

#include <QString>
#include <cstdint>

namespace vx::test {

// The names in the directory of a compiled help file. The directory is stored uncompressed
// as listing chunks ("PMGL") after an "ITSP" header, whose place the "ITSF" header gives.
// Every read is checked against the file's length, so a truncated file gives nothing.
std::optional<QStringList> ChmDirectory(const QByteArray& data)
{
    const auto u32 = [&](qint64 at) -> std::optional<std::uint32_t> {
        if (at < 0 || at + 4 > data.size())
            return std::nullopt;
        const auto* p = reinterpret_cast<const unsigned char*>(data.constData() + at);
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
            | std::uint32_t(p[3]) << 24;
    };
    const auto u64 = [&](qint64 at) -> std::optional<std::uint64_t> {
        const auto low = u32(at);
        const auto high = u32(at + 4);
        if (!low || !high)
            return std::nullopt;
        return std::uint64_t(*high) << 32 | *low;
    };
    if (!data.startsWith("ITSF"))
        return std::nullopt;
    const auto directoryAt = u64(0x48);
    if (!directoryAt || *directoryAt > std::uint64_t(data.size()))
        return std::nullopt;
    const qint64 itsp = qint64(*directoryAt);
    if (data.mid(itsp, 4) != "ITSP")
        return std::nullopt;
    const auto headerLength = u32(itsp + 8);
    const auto chunkSize = u32(itsp + 0x10);
    const auto firstListing = u32(itsp + 0x20);
    const auto chunkCount = u32(itsp + 0x2C);
    if (!headerLength || !chunkSize || !firstListing || !chunkCount || *chunkSize < 0x14)
        return std::nullopt;

    QStringList names;
    std::uint32_t chunk = *firstListing;
    for (std::uint32_t visited = 0; chunk != 0xFFFFFFFFu; ++visited) {
        if (chunk >= *chunkCount || visited > *chunkCount)
            return std::nullopt;
        const qint64 start = itsp + *headerLength + qint64(chunk) * *chunkSize;
        if (data.mid(start, 4) != "PMGL")
            return std::nullopt;
        const auto freeSpace = u32(start + 4);
        const auto next = u32(start + 0x10);
        if (!freeSpace || !next || *freeSpace > *chunkSize - 0x14)
            return std::nullopt;
        const qint64 end = start + *chunkSize - *freeSpace;
        if (end > data.size())
            return std::nullopt;
        qint64 at = start + 0x14;
        // ENCINT: seven bits a byte, most significant first, high bit set on all but the last.
        const auto encint = [&]() -> std::optional<std::uint64_t> {
            std::uint64_t value = 0;
            for (int i = 0; i < 9 && at < end; ++i) {
                const auto byte = static_cast<unsigned char>(data[at++]);
                value = value << 7 | (byte & 0x7Fu);
                if (!(byte & 0x80u))
                    return value;
            }
            return std::nullopt;
        };
        while (at < end) {
            const auto length = encint();
            if (!length || *length > std::uint64_t(end - at))
                return std::nullopt;
            names << QString::fromUtf8(data.mid(at, qint64(*length)));
            at += qint64(*length);
            if (!encint() || !encint() || !encint())
                return std::nullopt;
        }
        chunk = *next;
    }
    return names;
}

} // namespace vx::test
