/*
 * Checks reading, writing and exact-text conversion of rich text by passing strings through a
 * QTextDocument and comparing what comes out. ReadRtf fills a document from a string, WriteRtf
 * turns a document or a range of it back into a string, and ExactText gives the text with its own
 * kinds of line end. Describe serves as the comparison key for formatting, so the round-trip tests
 * compare both it and the exact text. Table-driven cases print their input on failure, and the
 * last test feeds generated input through the same path.
 */
#include "RichTextTestSupport.h"

#include "platform/richtext/ExactText.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

using namespace vx::richtext;
using vx::test::Describe;

namespace {

// Reads into a fresh document, so no formatting or text of an earlier case can reach the next, and
// returns the text with line ends as ExactText reports them.
QString TextOf(QStringView rtf)
{
    QTextDocument document;
    ReadRtf(document, rtf);
    return ExactText(document);
}

// Notes as a user makes them with the toolbar, built without the reader.
void BuildFormattedNotes(QTextDocument& document)
{
    QTextCursor cursor(&document);
    QTextCharFormat plain;
    plain.setFontFamilies({ QStringLiteral("Tahoma") });
    plain.setFontPointSize(9);

    // The first block already exists in an empty document, so its format is set in place;
    // inserting a block here would leave an empty paragraph above the title.
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    QTextCharFormat title = plain;
    title.setFontWeight(QFont::Bold);
    title.setFontPointSize(14);
    title.setForeground(QColor(0x80, 0, 0)); // "Dark Red"
    // Braces and backslashes are RTF's own syntax. The title has them so that a writer that failed
    // to escape them would lose text or unbalance the groups.
    cursor.insertText(QStringLiteral("Title {with} \\braces\\"), title);

    // The explicit default format ends the centring. insertBlock() without an argument would carry
    // the title's alignment into this paragraph.
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(QStringLiteral("Plain,\tthen "), plain);
    QTextCharFormat italic = plain;
    italic.setFontItalic(true);
    italic.setFontUnderline(true);
    cursor.insertText(QStringLiteral("italic underlined"), italic);
    QTextCharFormat other = plain;
    other.setFontFamilies({ QStringLiteral("Courier New") });
    // RTF sizes count half points, so 10.5 is written as 21; a size cut to whole points would show
    // up here.
    other.setFontPointSize(10.5);
    other.setFontStrikeOut(true);
    // Mixes the ways a character can be written: é and € have a byte in code page 1252, U+4E2D has
    // none, U+1F600 takes two UTF-16 units, and the no-break space must not turn into a plain one.
    cursor.insertText(QString::fromUtf16(u" caf\u00e9 \u20ac \u4e2d\U0001F600 a\u00a0b"), other);

    QTextBlockFormat bullet;
    // The margins are in pixels at 96 to the inch, RTF's in twips at 1440 to the inch, so one
    // pixel is 15 twips: 48 becomes 720 and -24 becomes -360, which leaves no rounding to spoil
    // the comparison.
    bullet.setLeftMargin(48);
    bullet.setTextIndent(-24);
    cursor.insertBlock(bullet);
    QTextListFormat list;
    list.setStyle(QTextListFormat::ListDisc);
    // A list format indents by one level by default. Zero leaves the block's own margin as the
    // whole indentation.
    list.setIndent(0);
    cursor.createList(list);
    cursor.insertText(QStringLiteral("first bullet"), plain);
    cursor.insertBlock(); // stays in the list
    cursor.insertText(QStringLiteral("second bullet"), plain);

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    right.setLeftMargin(28);
    right.setRightMargin(10);
    cursor.insertBlock(right);
    cursor.insertText(QStringLiteral("right, indented"), plain);
    // The notes end in an empty paragraph, so a writer or reader that dropped the last line end
    // would be noticed.
    cursor.insertBlock(QTextBlockFormat());
}

} // namespace

TEST(RtfRoundTrip, FormattedTextSurvivesRtfDocumentRtfDocument)
{
    QTextDocument original;
    BuildFormattedNotes(original);
    // The third block must really be a list item; if the builder lost the list, the comparisons
    // below could agree without testing lists at all.
    ASSERT_TRUE(original.begin().next().next().textList());

    const QString rtf = WriteRtf(original);
    QTextDocument first;
    ReadRtf(first, rtf);
    // The expected side was built without the reader, so a loss in the writer or the reader shows
    // here instead of cancelling out.
    EXPECT_EQ(Describe(first), Describe(original));
    EXPECT_EQ(ExactText(first), ExactText(original));

    const QString again = WriteRtf(first);
    // Writing what was read gives the identical string, so repeated loading and saving does not
    // let the stored text drift.
    EXPECT_EQ(again, rtf);
    QTextDocument second;
    ReadRtf(second, again);
    EXPECT_EQ(Describe(second), Describe(original));
}

// An empty document still yields an RTF header, which lets a stored empty note be told from a
// missing text.
TEST(RtfRoundTrip, TheWriterNeverGivesAnEmptyText)
{
    QTextDocument empty;
    const QString rtf = WriteRtf(empty);
    ASSERT_TRUE(rtf.startsWith(u"{\\rtf1"));
    QTextDocument back;
    // The old text proves that reading replaces the content: had ReadRtf appended or returned
    // early, "old" would remain.
    back.setPlainText(QStringLiteral("old"));
    ReadRtf(back, rtf);
    EXPECT_EQ(ExactText(back), QString());
}

TEST(RtfRoundTrip, ARangeIsWrittenAsItsOwnDocument)
{
    QTextDocument document;
    ReadRtf(document, u"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 one \\b two\\par three\\b0  four}");
    // The sizes serve as document positions, where a paragraph end counts one: from is 5, after
    // "one t", and to is 11, after "thr". The range therefore begins inside the bold run and
    // crosses a paragraph end.
    const int from = static_cast<int>(QStringLiteral("one t").size());
    const int to = static_cast<int>(QStringLiteral("one two\nthr").size());
    QTextDocument part;
    ReadRtf(part, WriteRtf(document, from, to));
    // The paragraph end inside the range took one position but comes back as CR LF, the form that
    // \par gives.
    EXPECT_EQ(ExactText(part), QStringLiteral("wo\r\nthr"));
    // \b stands before the range in the source, so the writer has to state the formatting in force
    // at its start.
    EXPECT_EQ(part.begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST(RtfReader, ReadsWhatAWordProcessorWrites)
{
    // Bullets written as numbering groups with a rendered bullet text, a
    // style sheet, a picture with raw binary, an unknown optional group, and
    // a field whose result is the text.
    const QString rtf = QString::fromLatin1(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
        "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\froman Times New Roman{\\*\\panose "
        "02020603050405020304};}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
        "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Hidden title}}"
        "{\\*\\generator Writer 5;}\\viewkind4\\uc1\\pard\\qc\\b\\f0\\fs28 Heading\\b0\\par\r\n"
        "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-"
        "360\\li720\\cf1\\fs20 one\\par\r\n"
        "{\\pntext\\f1\\'B7\\tab}two\\par\r\n"
        "\\pard\\cf2\\i\\f2 {\\pict\\wmetafile8\\picw10\\pich10\\bin6 {}{}\\}0102ff}after"
        "{\\*\\unknownthing {nested} junk}\\i0 "
        "{\\field{\\*\\fldinst{HYPERLINK \"x\"}}{\\fldrslt link}}\\par\r\n"
        "}");
    QTextDocument document;
    ReadRtf(document, rtf);
    // The rendered bullets, the info title, the picture, the unknown group and the field
    // instruction leave no text, and the raw line ends of the source add no paragraphs. The last
    // CR LF comes from the final \par.
    EXPECT_EQ(ExactText(document), QStringLiteral("Heading\r\none\r\ntwo\r\nafterlink\r\n"));

    const QTextBlock heading = document.begin();
    EXPECT_EQ(heading.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat headingFormat = heading.begin().fragment().charFormat();
    EXPECT_EQ(headingFormat.fontWeight(), QFont::Bold);
    // \fs28 counts half points, which makes 14.
    EXPECT_EQ(headingFormat.fontPointSize(), 14);
    EXPECT_EQ(headingFormat.fontFamilies().toStringList(), QStringList { QStringLiteral("Arial") });
    // No \cf precedes the heading, so no colour may be set at all; an explicit black would not
    // follow the palette.
    EXPECT_FALSE(headingFormat.hasProperty(QTextFormat::ForegroundBrush));

    const QTextBlock one = heading.next();
    const QTextBlock two = one.next();
    ASSERT_TRUE(one.textList());
    // Both paragraphs must share one list object. Two lists of one item each would look alike but
    // number and edit differently.
    EXPECT_EQ(one.textList(), two.textList());
    EXPECT_EQ(one.textList()->format().style(), QTextListFormat::ListDisc);
    // \li720 is 720 of 1440 twips to the inch, half an inch, or 48 pixels at 96 to the inch;
    // \fi-360 gives -24 the same way.
    EXPECT_DOUBLE_EQ(one.blockFormat().leftMargin(), 48);
    EXPECT_DOUBLE_EQ(one.blockFormat().textIndent(), -24);
    EXPECT_EQ(one.begin().fragment().charFormat().foreground().color(), QColor(255, 0, 0));

    const QTextBlock after = two.next();
    // \pard resets the paragraph, which also ends the bullet list.
    EXPECT_FALSE(after.textList());
    const QTextCharFormat afterFormat = after.begin().fragment().charFormat();
    EXPECT_TRUE(afterFormat.fontItalic());
    // The font entry holds a nested \panose group, whose digits must not become part of the name.
    EXPECT_EQ(afterFormat.fontFamilies().toStringList(), QStringList { QStringLiteral("Times New Roman") });
    // The table opens with an empty entry, index 0, so \cf2 is the second colour written out.
    EXPECT_EQ(afterFormat.foreground().color(), QColor(0, 0, 128));
}

TEST(RtfReader, ColourTablesWithAndWithoutAnAutomaticEntry)
{
    struct Case {
        const char* rtf;
        // No value means that the foreground property must be absent, not that it is black.
        std::optional<QRgb> colour;
    };
    // An empty first entry makes index 0 the automatic colour; without one, index 0 is a real
    // colour. Words match in either case, an index past the table sets nothing, and components are
    // held to 0..255, so 300 becomes 255 and -5 becomes 0.
    const Case cases[] = {
        { "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf0 x}", std::nullopt },
        { "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 x}", qRgb(255, 0, 0) },
        { "{\\rtf1{\\colortbl\\Red0\\Green0\\Blue128;\\Red255\\Green0\\Blue0;}\\cf0 x}", qRgb(0, 0, 128) },
        { "{\\rtf1{\\colortbl\\Red0\\Green0\\Blue128;\\Red255\\Green0\\Blue0;}\\cf1 x}", qRgb(255, 0, 0) },
        { "{\\rtf1{\\colortbl ;\\red0\\green128\\blue0;}\\cf1 x}", qRgb(0, 128, 0) },
        { "{\\rtf1{\\colortbl ;\\red0\\green128\\blue0;}\\cf9 x}", std::nullopt }, // past the table
        { "{\\rtf1{\\colortbl\\red300\\green-5\\blue7;}\\cf0 x}", qRgb(255, 0, 7) },
    };
    for (const Case& c : cases) {
        QTextDocument document;
        ReadRtf(document, QString::fromLatin1(c.rtf));
        const QTextCharFormat format = document.begin().begin().fragment().charFormat();
        const bool hasColour = format.hasProperty(QTextFormat::ForegroundBrush);
        EXPECT_EQ(hasColour, c.colour.has_value()) << c.rtf;
        // EXPECT_EQ lets the test go on after a mismatch, so this keeps an empty optional from
        // being dereferenced.
        if (hasColour && c.colour) {
            EXPECT_EQ(format.foreground().color().rgb(), *c.colour) << c.rtf;
        }
    }
}

TEST(RtfReader, CharactersEscapesAndUnicodeFallbacks)
{
    struct Case {
        const char* rtf;
        const char16_t* text;
    };
    const Case cases[] = {
        { "{\\rtf1 caf\\'e9 \\'80 \\'81}", u"caf\u00e9 \u20ac \u0081" },
        { "{\\rtf1 \\\\ \\{ \\}}", u"\\ { }" },
        { "{\\rtf1 a\\tab b\\~c\\line d}", u"a\tb\u00a0c\vd" },
        { "{\\rtf1 \\u8364?x}", u"\u20acx" },
        { "{\\rtf1 \\u8364\\'80x}", u"\u20acx" },
        { "{\\rtf1\\uc2 \\u8364??x}", u"\u20acx" },
        { "{\\rtf1\\uc0 \\u8364 x}", u"\u20acx" },
        { "{\\rtf1 \\u-10179?\\u-8704?}", u"\U0001F600" },
        { "{\\rtf1 \\u20013\\'3f{\\b x}}", u"\u4e2dx" },
        { "{\\rtf1 raw\r\nline\rends\n}", u"rawlineends" },
        { "{\\rtf1 a\\par b\\'0ac\\'0dd\\'0d\\'0ae}", u"a\r\nb\nc\rd\r\ne" },
        { "{\\rtf1 a\\\r\nb}", u"a\r\nb" },
        { "{\\rtf1 \\emdash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\-}",
            u"\u2014\u2018\u2019\u201c\u201d\u2022" },
        { "{\\rtf1 shown{\\v hidden}\\v0  again}", u"shown again" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextOf(QString::fromLatin1(c.rtf)), QString::fromUtf16(c.text)) << c.rtf;
}

TEST(RtfReader, TextThatIsNotRtfLoadsExactly)
{
    // Without the RTF header the string is taken literally: leading blanks, braces, and each kind
    // of line end come back unchanged.
    const QString text = QString::fromUtf16(u"  plain {not rtf}\r\nb\nc\rd\te\u00a0f\r\n");
    EXPECT_EQ(TextOf(text), text);
}

TEST(RtfReader, MalformedInputShowsWhatCanBeRead)
{
    // A hundred thousand groups that never close: depth must not exhaust the stack, and the text
    // inside is still shown.
    const QString deep = QStringLiteral("{\\rtf1 a") + QString(100000, u'{') + QStringLiteral("deep");
    // Closing braces have to be counted at any depth. The brace that closes the outermost group
    // ends the document, so a miscount would lose the "c".
    const QString closedDeep = QStringLiteral("{\\rtf1 a") + QString(300, u'{') + QStringLiteral("b")
        + QString(300, u'}') + QStringLiteral("c}");
    const QString longWord = QStringLiteral("{\\rtf1 \\") + QString(5000, u'x') + QStringLiteral(" y}");
    struct Case {
        QString rtf;
        QString text;
    };
    const Case cases[] = {
        { QStringLiteral("{\\rtf1 never closed {\\b bold"), QStringLiteral("never closed bold") },
        { QStringLiteral("{\\rtf1 ends} text after the end}"), QStringLiteral("ends") },
        { QStringLiteral("  {\\rtf1 blanks before}"), QStringLiteral("blanks before") },
        { deep, QStringLiteral("adeep") },
        { closedDeep, QStringLiteral("abc") },
        { longWord, QStringLiteral("y") },
        { QStringLiteral("{\\rtf1 \\fs99999999999999999999999 big}"), QStringLiteral("big") },
        { QStringLiteral("{\\rtf1 \\li-99999999999999\\fi99999999999 x\\par}"), QStringLiteral("x\r\n") },
        { QStringLiteral("{\\rtf1 \\u99999999999?y}"), QString::fromUtf16(u"\ufffdy") },
        { QStringLiteral("{\\rtf1\\uc99999999 \\u65 abcdefghijklmnopq}"), QStringLiteral("Aq") },
        { QStringLiteral("{\\rtf1 \\cf99999999999 \\f-5 c}"), QStringLiteral("c") },
        { QStringLiteral("{\\rtf1 \\bin99999999999 gone}"), QString() },
        { QStringLiteral("{\\rtf1 \\bin-4 kept}"), QStringLiteral("kept") },
        { QStringLiteral("{\\rtf1 cut\\'4"), QStringLiteral("cut") },
        { QStringLiteral("{\\rtf1 cut\\'"), QStringLiteral("cut") },
        { QStringLiteral("{\\rtf1 cut\\"), QStringLiteral("cut") },
        { QStringLiteral("{\\rtf1 cut\\u"), QStringLiteral("cut") },
        { QStringLiteral("{\\rtf1 {\\fonttbl{\\f0 Arial"), QString() },
        { QStringLiteral("{\\rtf1 {\\colortbl\\red1"), QString() },
        { QStringLiteral("{\\rtf"), QString() },
        { QStringLiteral("{\\rtf1 a\\'zzb\x01\x02 c}"), QStringLiteral("azzb c") },
        { QString(), QString() },
    };
    for (const Case& c : cases) {
        QTextDocument document;
        ReadRtf(document, c.rtf);
        // Two of the inputs are thousands of characters long, so the message shows just the
        // beginning.
        EXPECT_EQ(ExactText(document), c.text) << c.rtf.left(60).toStdString();
        WriteRtf(document); // whatever was read can be written again
    }
    QTextDocument document;
    ReadRtf(document, u"{\\rtf1 \\fs99999999999 big}");
    // The text comparison above cannot see the size, so its upper limit is checked here.
    EXPECT_LE(document.begin().begin().fragment().charFormat().fontPointSize(), 1638);
}

TEST(ExactText, LineEndsOfEveryKindSurviveTheWriter)
{
    QTextDocument document;
    const QString text = QString::fromUtf16(u"a\nb\rc\r\nd\u00a0\te\vf\r\n");
    SetExactText(document, text);
    EXPECT_EQ(ExactText(document), text);
    // LF, CR and two CR LF make four line ends and thus five blocks; the vertical tab is a line
    // break inside its block.
    EXPECT_EQ(document.blockCount(), 5);

    QTextDocument back;
    // The kind of each line end has to travel through the RTF too, or the lone LF and CR would
    // come back as CR LF.
    ReadRtf(back, WriteRtf(document));
    EXPECT_EQ(ExactText(back), text);
}

TEST(ExactText, PositionsCountCrLfAsTwo)
{
    // Document positions:  a b | c d | | e      (one per line end)
    // Text positions:      a b CR LF c d CR LF CR LF e
    const QString text = QStringLiteral("ab\r\ncd\r\n\r\ne");
    QTextDocument document;
    SetExactText(document, text);
    struct Case {
        int document;
        qsizetype text;
    };
    // For example, document position 3 is the start of "cd": a, b and one line end. In the text
    // that is 4, because CR LF takes two places.
    const Case cases[] = { { 0, 0 }, { 2, 2 }, { 3, 4 }, { 5, 6 }, { 6, 8 }, { 7, 10 }, { 8, 11 } };
    for (const Case& c : cases) {
        // The conversions accept a document or its plain text, and both forms have to agree.
        EXPECT_EQ(TextPositionOf(document, c.document), c.text) << c.document;
        EXPECT_EQ(TextPositionOf(text, c.document), c.text) << c.document;
        EXPECT_EQ(DocumentPositionOf(document, c.text), c.document) << c.text;
        EXPECT_EQ(DocumentPositionOf(text, c.text), c.document) << c.text;
    }
    // Between CR and LF is the end of the line; beyond the end is the end.
    EXPECT_EQ(DocumentPositionOf(document, 3), 2);
    EXPECT_EQ(DocumentPositionOf(text, 3), 2);
    EXPECT_EQ(DocumentPositionOf(document, 99), 8);
    EXPECT_EQ(TextPositionOf(document, 99), 11);

    // Lone line ends count one in both.
    QTextDocument mixed;
    SetExactText(mixed, u"a\nb\rc\r\nd");
    for (int position = 0; position <= 7; ++position)
        EXPECT_EQ(DocumentPositionOf(mixed, TextPositionOf(mixed, position)), position);
    // Before "d" stand a, LF, b, CR, c and CR LF: six document positions but seven text
    // characters.
    EXPECT_EQ(TextPositionOf(mixed, 6), 7);
    EXPECT_EQ(ExactText(mixed, 1, 5), QStringLiteral("\nb\rc"));
}

TEST(RtfRoundTrip, WhateverIsReadIsWrittenAndReadBackTheSame)
{
    // Random mixtures of the words the reader knows, balanced or not: every
    // document read from them must survive the writer unchanged.
    const char* const tokens[] = {
        "{",
        "}",
        "\\b ",
        "\\b0 ",
        "\\i ",
        "\\i0 ",
        "\\ul ",
        "\\ulnone ",
        "\\strike ",
        "\\plain ",
        "\\par ",
        "\\pard ",
        "\\qc ",
        "\\qr ",
        "\\qj ",
        "\\li720 ",
        "\\fi-360 ",
        "\\ri100 ",
        "\\ls1 ",
        "\\cf1 ",
        "\\cf2 ",
        "\\cf0 ",
        "\\fs28 ",
        "\\fs17 ",
        "\\f1 ",
        "\\f0 ",
        "\\'e9",
        "\\'0a",
        "\\'0d",
        "\\u8364?",
        "\\u-10179?\\u-8704?",
        "\\tab ",
        "\\line ",
        "\\~",
        "\\\\",
        "\\{",
        "\\}",
        "text",
        " ",
        "{\\*\\unknown junk}",
        "{\\pntext \\'95\\tab}",
        "{\\*\\pn\\pnlvlblt}",
        "\t",
        "\r\n",
    };
    // The fixed tables give \f0, \f1 and \cf0 to \cf2 something to select. The outer group is left
    // open here, and the tokens may or may not close it.
    const QString head
        = QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times New "
                         "Roman;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}");
    // A constant seed repeats the same inputs on each run, so a failing round can be reproduced.
    quint32 seed = 12345;
    const auto next = [&seed] {
        // The unsigned product wraps by definition. The result uses bits 16 to 30, 0 to 32767,
        // since the low bits of such a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 400; ++round) {
        QString rtf = head;
        // Between 5 and 64 tokens.
        const int count = 5 + static_cast<int>(next() % 60);
        for (int i = 0; i < count; ++i)
            rtf += QString::fromLatin1(tokens[next() % std::size(tokens)]);
        QTextDocument first;
        ReadRtf(first, rtf);
        QTextDocument second;
        ReadRtf(second, WriteRtf(first));
        // Random input has no expected document, so the first reading is the reference and just
        // the write and second read are judged. ASSERT stops at the first failing round with its
        // whole input printed.
        ASSERT_EQ(Describe(second), Describe(first)) << rtf.toStdString();
        ASSERT_EQ(ExactText(second), ExactText(first)) << rtf.toStdString();
    }
}
