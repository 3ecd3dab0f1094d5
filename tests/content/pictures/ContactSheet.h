// Renders the picture set for looking at: every picture at 16, 32 and 64 pixels
// on a light and a dark ground, one cell each, with its name.
#pragma once

#include <QImage>
#include <QSize>
#include <string_view>

namespace vx::pictures::test {

// The light and dark grounds: a common window colour of each palette.
inline constexpr unsigned LightGround = 0xFFF3F3F3;
inline constexpr unsigned DarkGround = 0xFF2A2D31;

// The picture fitted into size, keeping its proportions; transparent around it.
// A null image when the picture does not load.
QImage RenderPicture(std::string_view name, QSize size);

QImage RenderContactSheet();

} // namespace vx::pictures::test
