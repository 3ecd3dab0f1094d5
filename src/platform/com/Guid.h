// A 128-bit class, interface or library id, written "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in
// the registry. Ids of our own classes are constants made at compile time with Guid::Literal.
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vx::com {

struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4 {};

    // The registry form, with or without braces, hex digits in either case.
    static constexpr std::optional<Guid> FromText(std::string_view text);
    static std::optional<Guid> FromText(QStringView text);
    // As FromText, but a malformed id throws Error 5.
    static Guid Parse(QStringView text);
    // For constants: a malformed literal does not compile.
    static consteval Guid Literal(std::string_view text)
    {
        const auto guid = FromText(text);
        if (!guid)
            throw "malformed GUID literal";
        return *guid;
    }

    // Upper case with braces, as the registry keys are written.
    QString ToString() const;
    bool IsNull() const { return *this == Guid {}; }

    auto operator<=>(const Guid&) const = default;
    bool operator==(const Guid&) const = default;
};

constexpr std::optional<Guid> Guid::FromText(std::string_view text)
{
    if (text.size() == 38 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, 36);
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    std::array<std::uint8_t, 16> bytes {};
    std::size_t count = 0;
    int high = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            continue;
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        if (high < 0) {
            high = digit;
        } else {
            bytes[count++] = static_cast<std::uint8_t>(high * 16 + digit);
            high = -1;
        }
    }
    Guid guid;
    guid.data1 = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16)
        | (std::uint32_t(bytes[2]) << 8) | bytes[3];
    guid.data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    guid.data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    for (std::size_t i = 0; i < 8; ++i)
        guid.data4[i] = bytes[8 + i];
    return guid;
}

} // namespace vx::com
