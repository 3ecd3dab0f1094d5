/*
 * Serialises a range of a document by walking its blocks and their fragments. The body is built
 * first, because the font and colour tables are filled as runs refer to them; the header with the
 * finished tables is put in front at the end. Paragraph formatting is written afresh for each
 * block, while character formatting is written only where it differs from the previous run. The
 * tables, the body and the last run's state build up in the writer's members, so each call to
 * WriteRtf uses a new writer.
 */
#include "platform/richtext/RtfWriter.h"

#include "platform/basic/Text.h"
#include "platform/basic/Twips.h"
#include "platform/richtext/ExactText.h"

#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace vx::richtext {
namespace {

// Rounds to the nearest twip instead of truncating, so a length the reader divided comes back
// unchanged despite floating-point error.
int DocumentToTwips(double length)
{
    return static_cast<int>(std::lround(length * TwipsPerPixel));
}

// The character state last written to the body. The -1 values match no real font, size or colour,
// so the first run writes all three; the flags start at RTF's default of off and are written only
// once they change.
struct RunState {
    int font = -1;
    int halfPoints = -1;
    int colour = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
};

class Writer {
public:
    explicit Writer(const QTextDocument& document)
        : m_document(document)
    {
        const QFont font = document.defaultFont();
        m_defaultFamily = font.family();
        // pointSizeF() is not positive for a font sized in pixels; 18 half points, or 9 pt, stands
        // in then. Otherwise the size is rounded to half points: 8.25 pt gives 16.5 and is stored
        // as 17.
        m_defaultHalfPoints
            = font.pointSizeF() > 0 ? static_cast<int>(std::lround(font.pointSizeF() * 2)) : 18;
    }

    QString Write(int from, int to)
    {
        // characterCount() includes the final block's separator, so an empty document has a count
        // of 1 and an end of 0.
        const int end = m_document.characterCount() - 1;
        if (to < 0 || to > end)
            to = end;
        from = std::clamp(from, 0, end);
        // Registered before any run, so that the default family gets index 0, the font \deff0
        // names.
        FontIndex(m_defaultFamily);

        bool firstBlock = true;
        for (QTextBlock block = m_document.findBlock(from); block.isValid() && block.position() <= to;
             block = block.next()) {
            const int blockStart = block.position();
            // A block's length includes its separator. With "ab" and "cd" as two blocks, the first
            // has position 0, length 3 and separator 2, and the second starts at 3. A range of 0
            // to 2 writes no line end; 0 to 3 writes it, and also the second block's paragraph
            // formatting.
            const int separator = blockStart + block.length() - 1;
            if (!firstBlock && blockStart > to)
                break;
            firstBlock = false;
            Paragraph(block);
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Clips the fragment to the range: one at position 10 with length 5, in a range of
                // 12 to 14, gives start 12 and stop 14, hence two characters from offset 2.
                // Fragments outside the range are skipped before Run, so their fonts and colours
                // do not enter the tables.
                const int start = std::max(fragment.position(), from);
                const int stop = std::min(fragment.position() + fragment.length(), to);
                if (stop <= start)
                    continue;
                Run(fragment.charFormat());
                Text(QStringView(fragment.text()).sliced(start - fragment.position(), stop - start));
            }
            // The last block gets no line end; a reader learns its formatting when the document
            // ends.
            if (separator >= to)
                break;
            if (separator >= from)
                LineEnd(LineEndOf(block));
        }

        QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            rtf += QStringLiteral("{\\f%1\\fnil\\fcharset0 ").arg(i);
            AppendEscaped(rtf, m_fonts[i], true);
            rtf += u";}";
        }
        rtf += u"}{\\colortbl ;"; // entry 0 is the automatic colour
        for (const QRgb colour : m_colours)
            rtf += QStringLiteral("\\red%1\\green%2\\blue%3;")
                       .arg(qRed(colour))
                       .arg(qGreen(colour))
                       .arg(qBlue(colour));
        rtf += u"}\r\n\\viewkind4\\uc1";
        rtf += m_body;
        rtf += u"}\r\n";
        return rtf;
    }

private:
    int FontIndex(const QString& family)
    {
        const qsizetype index = m_fonts.indexOf(family);
        if (index >= 0)
            return static_cast<int>(index);
        m_fonts.append(family);
        return static_cast<int>(m_fonts.size() - 1);
    }

    // Returns 0 for the automatic colour and otherwise the list position plus one, so the first
    // colour stored is \cf1. The alpha byte is masked off, so that colours are compared by red,
    // green and blue alone.
    int ColourIndex(const QTextCharFormat& format)
    {
        if (!format.hasProperty(QTextFormat::ForegroundBrush) || format.foreground().style() == Qt::NoBrush)
            return 0;
        const QRgb colour = format.foreground().color().rgb() & 0xFFFFFF;
        qsizetype index = m_colours.indexOf(colour);
        if (index < 0) {
            m_colours.append(colour);
            index = m_colours.size() - 1;
        }
        return static_cast<int>(index + 1);
    }

    // Leaves the delimiter pending instead of writing it: another control word needs none, but
    // text does. Without the space, \b followed by "old" would be read as the word \bold.
    void Word(QStringView word, std::optional<int> parameter = {})
    {
        m_body += u'\\';
        m_body += word;
        if (parameter)
            m_body += QString::number(*parameter);
        m_delimit = true;
    }

    // \pard resets the paragraph, so only values that differ from the defaults follow it; left
    // alignment needs no word.
    void Paragraph(const QTextBlock& block)
    {
        const QTextBlockFormat format = block.blockFormat();
        Word(u"pard");
        const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & Qt::AlignHCenter)
            Word(u"qc");
        else if (alignment & Qt::AlignRight)
            Word(u"qr");
        else if (alignment & Qt::AlignJustify)
            Word(u"qj");
        if (const int left = DocumentToTwips(format.leftMargin()); left != 0)
            Word(u"li", left);
        if (const int first = DocumentToTwips(format.textIndent()); first != 0)
            Word(u"fi", first);
        if (const int right = DocumentToTwips(format.rightMargin()); right != 0)
            Word(u"ri", right);
        if (block.textList()) {
            // The rendered bullet for readers that know no numbering, then the numbering.
            m_body += u"{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'95}}";
            // The closing brace already ends the last control word, so a space here would become
            // part of the text.
            m_delimit = false;
        }
    }

    // Writes the differences from the previous run: after a bold run, a plain one gives \b0. The
    // comparison carries on across paragraphs, because \pard leaves character formatting alone.
    void Run(const QTextCharFormat& format)
    {
        RunState state;
        const QStringList families = format.fontFamilies().toStringList();
        state.font = FontIndex(families.isEmpty() ? m_defaultFamily : families.first());
        state.halfPoints = format.hasProperty(QTextFormat::FontPointSize)
            ? static_cast<int>(std::lround(format.fontPointSize() * 2))
            : m_defaultHalfPoints;
        state.colour = ColourIndex(format);
        // RTF has only bold or not bold, so weights from DemiBold up are saved as bold and read
        // back as QFont::Bold.
        state.bold = format.fontWeight() >= QFont::DemiBold;
        state.italic = format.fontItalic();
        state.underline = format.fontUnderline();
        state.strike = format.fontStrikeOut();

        if (state.font != m_run.font)
            Word(u"f", state.font);
        if (state.halfPoints != m_run.halfPoints)
            Word(u"fs", state.halfPoints);
        if (state.colour != m_run.colour)
            Word(u"cf", state.colour);
        if (state.bold != m_run.bold)
            Word(state.bold ? u"b" : u"b0");
        if (state.italic != m_run.italic)
            Word(state.italic ? u"i" : u"i0");
        if (state.underline != m_run.underline)
            Word(state.underline ? u"ul" : u"ulnone");
        if (state.strike != m_run.strike)
            Word(state.strike ? u"strike" : u"strike0");
        m_run = state;
    }

    // The parameter's type is qualified because this method's name hides the enum inside the
    // class. In the case labels the name stands before "::", where functions are not considered.
    void LineEnd(vx::richtext::LineEnd end)
    {
        switch (end) {
        case LineEnd::CrLf:
            // The raw CR LF only ends the control word and breaks the line in the RTF source; \par
            // alone is the paragraph mark. A lone CR or LF must be written as a hex escape, since
            // a raw one would be ignored. None of the three forms needs a space before text.
            m_body += u"\\par\r\n";
            break;
        case LineEnd::Cr:
            m_body += u"\\'0d";
            break;
        case LineEnd::Lf:
            m_body += u"\\'0a";
            break;
        }
        m_delimit = false;
    }

    void Text(QStringView text)
    {
        if (m_delimit && !text.isEmpty()) {
            m_body += u' ';
            m_delimit = false;
        }
        AppendEscaped(m_body, text, false);
    }

    // Turns text into pure ASCII RTF. In a font table ";" ends the entry, so there it is written
    // as a hex escape. The space after \tab and \line belongs to the control word and is not text.
    static void AppendEscaped(QString& out, QStringView text, bool inTable)
    {
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u == u'\\' || u == u'{' || u == u'}') {
                out += u'\\';
                out += c;
            } else if (u == u';' && inTable) {
                out += u"\\'3b";
            } else if (u == u'\t') {
                out += u"\\tab ";
            } else if (u == 0x2028) {
                out += u"\\line ";
            } else if (u >= 0x20 && u < 0x7F) {
                out += c;
            } else if (FitsCp1252(QStringView(&c, 1))) {
                // Bytes of code page 1252, so that older readers see the same characters.
                const auto byte = static_cast<unsigned char>(ToCp1252(QStringView(&c, 1))[0]);
                // Two digits, padded with zero: U+00E9 becomes \'e9.
                out += QStringLiteral("\\'%1").arg(byte, 2, 16, QChar(u'0'));
            } else {
                out += QStringLiteral("\\u%1?").arg(static_cast<qint16>(u));
            }
        }
    }

    const QTextDocument& m_document;
    QString m_defaultFamily;
    int m_defaultHalfPoints = 18;
    QStringList m_fonts;
    QList<QRgb> m_colours;
    QString m_body;
    RunState m_run;
    bool m_delimit = false;
};

} // namespace

QString WriteRtf(const QTextDocument& document, int from, int to)
{
    return Writer(document).Write(from, to);
}

} // namespace vx::richtext
