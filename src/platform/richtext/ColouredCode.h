// The fast path for coloured code. A cached colour body wrapped in its header
// is read into the exact code text and a list of colour runs, and shown in a
// plain-text document (the code pane) without the general reader's work on
// paragraphs and fonts. The text read back from the document is the code,
// byte for byte.
#pragma once

#include "platform/richtext/RtfParser.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

class QTextDocument;

namespace vx::richtext {

struct ColourRun {
    qsizetype start = 0; // position in the text; CR LF counts two
    qsizetype length = 0;
    std::optional<QRgb> colour; // nothing: automatic, the pane's text colour
};

struct ColouredCode {
    QString text; // exactly the code
    QList<ColourRun> runs; // in order, never overlapping, never holding a line end
    QString fontName; // the font of the first text, or of the default font
    double pointSize = 0; // 0 when the document gave no size and held no text
};

// Reads coloured code. Text that is not RTF is taken as the code itself, with no runs;
// U+2028, U+2029, U+FDD0 and U+FDD1 in it come as the pane holds them (a vertical tab,
// CR LF and U+FFFD twice), as they do from RTF.
ColouredCode ReadColouredCode(QStringView rtf);

// Replaces the document's content by the code, each run in its colour. The
// document's default font is left to the caller.
void ShowColouredCode(QTextDocument& document, const ColouredCode& code);

} // namespace vx::richtext
