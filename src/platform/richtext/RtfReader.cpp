/*
 * Turns RTF into QTextDocument content: the parser pushes text runs and paragraph ends into a
 * sink, which writes them at a cursor. Input that does not look like RTF skips the parser and goes
 * in as exact text. A load empties the target and fills it directly, whereas an insertion reads
 * into a scratch document first and carries the result over as a fragment.
 */
#include "platform/richtext/RtfReader.h"

#include "platform/basic/Twips.h"
#include "platform/richtext/ExactText.h"
#include "platform/richtext/RtfParser.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

namespace vx::richtext {
namespace {

// Divides as double, so an indent that is no whole number of pixels keeps its fraction and the
// writer can round back to the same twips.
double TwipsToDocument(int twips)
{
    return static_cast<double>(twips) / TwipsPerPixel;
}

QTextCharFormat ToCharFormat(const RtfCharacter& character)
{
    QTextCharFormat format;
    if (!character.fontName.isEmpty())
        format.setFontFamilies(QStringList { character.fontName });
    // Half points allow sizes such as 25, which becomes 12.5 pt.
    format.setFontPointSize(character.halfPoints / 2.0);
    // An automatic colour sets no foreground at all, which the writer in turn saves as colour 0.
    if (character.colour)
        format.setForeground(QColor(*character.colour));
    format.setFontWeight(character.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(character.italic);
    format.setFontUnderline(character.underline);
    format.setFontStrikeOut(character.strike);
    return format;
}

QTextBlockFormat ToBlockFormat(const RtfParagraph& paragraph)
{
    QTextBlockFormat format;
    switch (paragraph.alignment) {
    case Alignment::Left:
        break;
    case Alignment::Centre:
        format.setAlignment(Qt::AlignHCenter);
        break;
    case Alignment::Right:
        format.setAlignment(Qt::AlignRight);
        break;
    case Alignment::Justify:
        format.setAlignment(Qt::AlignJustify);
        break;
    }
    if (paragraph.leftIndent != 0)
        format.setLeftMargin(TwipsToDocument(paragraph.leftIndent));
    if (paragraph.firstIndent != 0)
        format.setTextIndent(TwipsToDocument(paragraph.firstIndent));
    if (paragraph.rightIndent != 0)
        format.setRightMargin(TwipsToDocument(paragraph.rightIndent));
    return format;
}

// Writes through a cursor; paragraph formatting is known only at the
// paragraph's end, so each block is formatted when it is closed.
class DocumentSink : public RtfSink {
public:
    explicit DocumentSink(QTextCursor& cursor)
        : m_cursor(cursor)
    {
    }

    void Text(QStringView text, const RtfCharacter& character) override
    {
        // Consecutive runs often share a format, so the converted one is kept. m_haveFormat is
        // needed because a first run with default formatting equals the initial m_character
        // although m_format has not been built yet.
        if (!m_haveFormat || !(character == m_character)) {
            m_character = character;
            m_format = ToCharFormat(character);
            m_haveFormat = true;
        }
        InsertExactText(m_cursor, text, m_format);
    }

    void ParagraphEnd(const RtfParagraph& paragraph, LineEnd end) override
    {
        // The order matters: formatting acts on the cursor's current block, and insertBlock moves
        // the cursor on to the next. The ended block is therefore formatted first and held in a
        // variable for its line end. The new block starts with an empty format, so it does not
        // take over this one's alignment, margins or list.
        FormatBlock(paragraph);
        QTextBlock ended = m_cursor.block();
        m_cursor.insertBlock(QTextBlockFormat(), m_haveFormat ? m_format : QTextCharFormat());
        SetLineEnd(ended, end);
    }

    // Formats the last block without opening another, which would add an empty paragraph to the
    // text.
    void DocumentEnd(const RtfParagraph& paragraph) override { FormatBlock(paragraph); }

private:
    void FormatBlock(const RtfParagraph& paragraph)
    {
        m_cursor.setBlockFormat(ToBlockFormat(paragraph));
        // Adjacent bullet paragraphs share one list; a paragraph without a bullet ends it, so the
        // next bullet starts a new list.
        if (!paragraph.bullet) {
            m_list = nullptr;
            return;
        }
        if (m_list) {
            m_list->add(m_cursor.block());
        } else {
            QTextListFormat list;
            list.setStyle(QTextListFormat::ListDisc);
            list.setIndent(0); // the block's own margins place it
            m_list = m_cursor.createList(list);
        }
    }

    QTextCursor& m_cursor;
    RtfCharacter m_character;
    QTextCharFormat m_format;
    bool m_haveFormat = false;
    QTextList* m_list = nullptr;
};

void Read(QTextCursor& cursor, QStringView rtf)
{
    if (!LooksLikeRtf(rtf)) {
        InsertExactText(cursor, rtf);
        return;
    }
    DocumentSink sink(cursor);
    RtfParser parser(sink);
    parser.Parse(rtf);
}

} // namespace

void ReadRtf(QTextDocument& document, QStringView rtf)
{
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    Read(cursor, rtf);
    cursor.endEditBlock();
}

void InsertRtf(QTextCursor& cursor, QStringView rtf)
{
    // ReadRtf clears the document it is given, so pasted RTF is read into a temporary one and the
    // target keeps its other text.
    QTextDocument pasted;
    ReadRtf(pasted, rtf);
    cursor.insertFragment(QTextDocumentFragment(&pasted));
}

} // namespace vx::richtext
