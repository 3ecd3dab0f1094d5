// Stored notes, examples and colour caches are read as RTF. Whatever the
// input, reading must end without a fault, the document the reader fills must
// come back through the writer and the reader with the same text, and coloured
// code must keep its runs inside its text and show that text exactly.
#include "FuzzSupport.h"

#include "platform/richtext/ColouredCode.h"
#include "platform/richtext/ExactText.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>

namespace vx::fuzz {

bool NeedsGui()
{
    return true;
}

void WriteSeeds(const QString& folder)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("A note with "));
    cursor.insertText(QStringLiteral("bold {braces} \\ and \u00e9\u20ac\u4e2d"), bold);
    cursor.insertBlock();
    QTextBlockFormat indented;
    indented.setIndent(2);
    indented.setAlignment(Qt::AlignRight);
    cursor.insertBlock(indented);
    cursor.insertText(QStringLiteral("right\tand tabbed"));
    QFile file(folder + QStringLiteral("note.rtf"));
    if (file.open(QIODevice::WriteOnly))
        file.write(richtext::WriteRtf(document).toUtf8());
    // A cache that is not RTF, and RTF, holding the units a document has no place for.
    QFile separators(folder + QStringLiteral("separators.txt"));
    if (separators.open(QIODevice::WriteOnly))
        separators.write(QStringLiteral("Sub A()\u2028x\u2029End Sub\uFDD0\uFDD1").toUtf8());
    QFile escaped(folder + QStringLiteral("separators.rtf"));
    if (escaped.open(QIODevice::WriteOnly))
        escaped.write(QByteArrayLiteral("{\\rtf1 a\\u8232?b\\u8233?c\\u-560?\xe2\x80\xa8}"));
}

} // namespace vx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vx;
    const QString rtf = fuzz::Text(fuzz::Bytes(data, size));

    QTextDocument document;
    richtext::ReadRtf(document, rtf);
    const QString text = richtext::ExactText(document);
    QTextDocument again;
    richtext::ReadRtf(again, richtext::WriteRtf(document));
    if (richtext::ExactText(again) != text)
        fuzz::Fail("written RTF does not read back to the same text", text);

    // A paste into the middle of a selection.
    QTextCursor cursor(&document);
    cursor.setPosition(document.characterCount() / 3);
    cursor.setPosition(document.characterCount() / 2, QTextCursor::KeepAnchor);
    richtext::InsertRtf(cursor, rtf);

    const richtext::ColouredCode code = richtext::ReadColouredCode(rtf);
    qsizetype end = 0;
    for (const richtext::ColourRun& run : code.runs) {
        if (run.start < end || run.length < 0 || run.start + run.length > code.text.size())
            fuzz::Fail("a colour run lies outside its text or overlaps another", code.text);
        for (qsizetype i = run.start; i < run.start + run.length; ++i) {
            if (code.text[i] == u'\r' || code.text[i] == u'\n')
                fuzz::Fail("a colour run holds a line end", code.text);
        }
        end = run.start + run.length;
    }
    QTextDocument pane;
    richtext::ShowColouredCode(pane, code);
    if (richtext::ExactText(pane) != code.text)
        fuzz::Fail("the code pane does not show the code exactly", code.text);
    return 0;
}
