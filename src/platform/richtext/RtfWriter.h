// Writing a QTextDocument, or a range of it, as RTF: stored notes and the
// clipboard. The result is never "" and reads back through ReadRtf to the same
// text and formatting. docs/richtext.md lists what is written.
#pragma once

#include <QString>

class QTextDocument;

namespace vx::richtext {

// The document from document position from up to to (-1: the end).
QString WriteRtf(const QTextDocument& document, int from = 0, int to = -1);

} // namespace vx::richtext
