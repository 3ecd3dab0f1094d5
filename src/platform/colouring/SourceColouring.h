// Turns Visual Basic source into the colour body that the code pane shows
// after the program's rich-text header, and that the code database keeps as
// an item's cache. Pure text in, text out; the VBSourceCol object wraps it.
#pragma once

#include <QString>
#include <QStringView>
#include <functional>

namespace vx::colouring {

// Indices into the header's colour table; stored bodies depend on them.
enum class ColourIndex : int { Normal = 0, Keyword = 1, Comment = 2, String = 3, Error = 4 };

using ProgressHandler = std::function<void(int percent)>;

// The body: runs of "\cfN " and text in font 0, "\par" and a line break for
// each CR LF, "\tab " for a tab, "\\", "\{" and "\}" escaped, other characters
// outside printable ASCII as "\'hh" in code page 1252 or else "\uN?" (a lone
// CR or LF, too, so that it comes back as itself). It always begins with a
// control word, because the header ends in a bare "\fs18", and has no closing
// brace. A line whose string is not closed is coloured as an error whole.
// progress, when given, hears the percentage done, from 0 to 100, rising.
QString ColourBody(QStringView source, const ProgressHandler& progress = {});

} // namespace vx::colouring
