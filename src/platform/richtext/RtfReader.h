// Reading RTF into a QTextDocument: the notes and example panes, pasted rich
// text. Fonts, sizes, colours, bold, italic, underline, strike-out, alignment,
// bullets, indents and line ends survive; pictures, objects and other unknown
// groups are left out. docs/richtext.md lists what is read.
#pragma once

#include <QStringView>

class QTextCursor;
class QTextDocument;

namespace vx::richtext {

// Replaces the document's content. Text that is not RTF at all is loaded as
// plain text, exactly. Malformed RTF gives what could be read; never throws.
void ReadRtf(QTextDocument& document, QStringView rtf);

// Inserts rtf at the cursor, replacing its selection, as a paste does.
void InsertRtf(QTextCursor& cursor, QStringView rtf);

} // namespace vx::richtext
