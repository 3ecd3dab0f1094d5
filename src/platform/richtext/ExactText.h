// Text of a QTextDocument exactly as it was loaded. QTextDocument keeps one
// separator between paragraphs, and toPlainText changes no-break spaces and
// line separators; stored code and notes must come back byte for byte. So each
// block remembers how its line ended (CR LF unless marked otherwise), a
// vertical tab is held as U+2028 and shown as a line break, and positions can
// be converted between the document (one per line end) and the text (CR LF
// counts two).
#pragma once

#include "platform/richtext/RtfParser.h"

#include <QString>
#include <QStringView>
#include <QTextBlock>
#include <QTextCharFormat>

class QTextCursor;
class QTextDocument;

namespace vx::richtext {

// How the block's line ends; the line ends the user types are CR LF. Only
// meaningful for a block that has a next one.
LineEnd LineEndOf(const QTextBlock& block);
void SetLineEnd(const QTextBlock& block, LineEnd end);

// Inserts text at the cursor with format; CR LF, lone CR and lone LF each
// make a paragraph end of their own kind.
void InsertExactText(QTextCursor& cursor, QStringView text, const QTextCharFormat& format = {});

// Replaces the document's content by text, in the document's default format.
void SetExactText(QTextDocument& document, QStringView text);

// The document's text from document position from up to to (-1: the end),
// with each line end as it was loaded.
QString ExactText(const QTextDocument& document, int from = 0, int to = -1);

// Document position (one per line end) to position in the exact text, and back.
// A text position inside a CR LF maps to the end of its line.
qsizetype TextPositionOf(const QTextDocument& document, int documentPosition);
int DocumentPositionOf(const QTextDocument& document, qsizetype textPosition);

// The same conversions against the text itself, without a document.
qsizetype TextPositionOf(QStringView text, int documentPosition);
int DocumentPositionOf(QStringView text, qsizetype textPosition);

} // namespace vx::richtext
