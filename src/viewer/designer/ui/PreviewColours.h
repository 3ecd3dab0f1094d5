// Colour numbers of designer text as the preview paints them: &H00BBGGRR& is a
// plain colour, and a number with its high bit set names a system colour by its
// low byte, which comes from the palette so that the copy follows the desktop.
#pragma once

#include <QColor>
#include <QPalette>

namespace vx::viewer::designer {

// The system colours that forms use most, by their numbers.
namespace SystemColours {
inline constexpr qint32 WindowBackground = static_cast<qint32>(0x80000005u);
inline constexpr qint32 WindowText = static_cast<qint32>(0x80000008u);
inline constexpr qint32 ButtonFace = static_cast<qint32>(0x8000000Fu);
inline constexpr qint32 ButtonText = static_cast<qint32>(0x80000012u);
} // namespace SystemColours

QColor ColourFromNumber(qint32 number, const QPalette& palette);

} // namespace vx::viewer::designer
