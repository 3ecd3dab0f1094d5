// A window's style and extended style as 32-bit values with the old bit meanings, read from
// and written to Qt's window flags, frame shapes and states. Bits that have no Qt counterpart
// are kept with the widget, so that what is written reads back.
#pragma once

#include <QWidget>
#include <cstdint>

namespace vx::components {

enum class StyleKind { Style, ExStyle };

namespace WindowStyleBit {
inline constexpr std::int32_t MaximizeBox = 0x00010000;
inline constexpr std::int32_t MinimizeBox = 0x00020000;
inline constexpr std::int32_t ThickFrame = 0x00040000;
inline constexpr std::int32_t SysMenu = 0x00080000;
inline constexpr std::int32_t DlgFrame = 0x00400000;
inline constexpr std::int32_t Border = 0x00800000;
inline constexpr std::int32_t Caption = 0x00C00000;
inline constexpr std::int32_t Disabled = 0x08000000;
inline constexpr std::int32_t Visible = 0x10000000;
inline constexpr std::int32_t Child = 0x40000000;

inline constexpr std::int32_t ExTopmost = 0x00000008;
inline constexpr std::int32_t ExTransparent = 0x00000020;
inline constexpr std::int32_t ExToolWindow = 0x00000080;
inline constexpr std::int32_t ExClientEdge = 0x00000200;
inline constexpr std::int32_t ExContextHelp = 0x00000400;
} // namespace WindowStyleBit

// Both throw Error 1400 "Invalid window handle" without a widget. Setting returns the value
// before. A visible window whose flags change is shown again where it was, not activated.
std::int32_t GetWindowStyle(const QWidget* window, StyleKind kind);
std::int32_t SetWindowStyle(QWidget* window, StyleKind kind, std::int32_t value);

} // namespace vx::components
