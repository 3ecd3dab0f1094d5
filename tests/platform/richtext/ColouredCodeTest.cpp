/*
 * Reads coloured-code RTF with ReadColouredCode, checks the text, runs, font and size it gives,
 * then shows the result in a QTextDocument and checks the text and colours again there. Where the
 * fixture builds the RTF from a known string, that string and ColoursOf supply the expected
 * values. Text positions count CR LF as two and document positions count it as one, so a text
 * position is converted before ColourAt gets it.
 */
#include "CodeRtfFixture.h"
#include "RichTextTestSupport.h"

#include "platform/basic/Text.h"
#include "platform/richtext/ColouredCode.h"
#include "platform/richtext/ExactText.h"
#include "platform/richtext/RtfReader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <vector>

using namespace vx::richtext;
using namespace vx::test;

namespace {

const QString kModule = QString::fromUtf16(
    u"Option Explicit\r\n"
    u"' Caf\u00e9 costs 5 \u20ac, paths like C:\\Temp\\{x}\r\n"
    u"Public Sub T\u00ebst(ByVal s As String)\r\n"
    u"\tDim t As String\r\n"
    u"\tt = \"braces {} and \\ backslash\"\t' tab, then comment\r\n"
    u"\tIf s = \"a\u00a0b\" Then t = \"\u4e2d\" ' no-break space and a character outside the code page\r\n"
    u"\tt = \"unclosed\r\n"
    u"End Sub\r\n");

// A cursor's charFormat is that of the character before it, so the cursor goes one past position.
// An invalid QColor means the character has no foreground of its own. QTextCursor needs a
// non-const document, hence the cast; the cursor only reads.
QColor ColourAt(const QTextDocument& document, int position)
{
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position + 1);
    const QTextCharFormat format = cursor.charFormat();
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
}

} // namespace

TEST(ColouredCode, HeaderAndBodyGiveBackTheCodeByteForByte)
{
    const ColouredCode code = ReadColouredCode(ColouredCodeDocument(kModule));
    EXPECT_EQ(code.text, kModule);
    EXPECT_EQ(vx::ToCp1252(code.text), vx::ToCp1252(kModule));
    EXPECT_EQ(code.fontName, QStringLiteral("Courier New"));
    EXPECT_EQ(code.pointSize, 9);

    // Runs are in text positions and carry the header's colours.
    const QList<int> expected = ColoursOf(kModule);
    // In the order of CodeHeader's colour table, which ColoursOf indexes. Red is the low byte
    // there, so keyword 0x800000 is qRgb(0, 0, 128).
    const QList<QRgb> table
        = { qRgb(0, 0, 0), qRgb(0, 0, 128), qRgb(0, 128, 0), qRgb(128, 128, 128), qRgb(255, 0, 0) };
    qsizetype covered = 0;
    for (const ColourRun& run : code.runs) {
        ASSERT_TRUE(run.colour.has_value());
        for (qsizetype i = run.start; i < run.start + run.length; ++i)
            EXPECT_EQ(*run.colour, table[expected[i]]) << "at " << i;
        covered += run.length;
    }
    // Runs leave out line ends, two characters for each CR LF. The loop above cannot see a
    // character that no run covers; this sum would come out short.
    EXPECT_EQ(covered, kModule.size() - 2 * kModule.count(u"\r\n"));

    QTextDocument document;
    ShowColouredCode(document, code);
    EXPECT_EQ(ExactText(document), kModule);
    // "Sub" is at text position 66 but document position 64, as two CR LF pairs come before it.
    const int sub = DocumentPositionOf(document, kModule.indexOf(u"Sub"));
    EXPECT_EQ(ColourAt(document, sub), QColor(0, 0, 128));
    const int unclosed = DocumentPositionOf(document, kModule.indexOf(u"\"unclosed"));
    EXPECT_EQ(ColourAt(document, unclosed), QColor(255, 0, 0));
    EXPECT_EQ(document.blockCount(), kModule.count(u"\r\n") + 1);

    // The general reader gives the same text from the same document.
    QTextDocument general;
    ReadRtf(general, ColouredCodeDocument(kModule));
    EXPECT_EQ(ExactText(general), kModule);
}

TEST(ColouredCode, OtherColoursAndTheOptionsPreviewHeader)
{
    CodeColours colours;
    colours.keyword = 0x0000FF; // red keywords
    const ColouredCode recoloured = ReadColouredCode(ColouredCodeDocument(kModule, colours));
    EXPECT_EQ(recoloured.text, kModule);
    const qsizetype sub = kModule.indexOf(u"Sub");
    const auto run = std::find_if(recoloured.runs.begin(), recoloured.runs.end(),
        [&](const ColourRun& r) { return r.start <= sub && sub < r.start + r.length; });
    ASSERT_NE(run, recoloured.runs.end());
    EXPECT_EQ(run->colour, qRgb(255, 0, 0));

    // The options dialog's preview: an automatic entry first, colours counted from 1.
    const QString preview = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier "
        "New;}}"
        "{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue128;\\red0\\green128\\blue0;}"
        "\\fs18\\cf2 Private Sub\\cf1  Foo()\\par\r\n\\tab\\cf3 ' Comment line\\par\r\n}");
    const ColouredCode code = ReadColouredCode(preview);
    EXPECT_EQ(code.text, QStringLiteral("Private Sub Foo()\r\n\t' Comment line\r\n"));
    // Three \cf words give four runs, because the line end splits \cf1 into " Foo()" before it and
    // the tab after it.
    ASSERT_EQ(code.runs.size(), 4);
    EXPECT_EQ(code.runs[0].colour, qRgb(0, 0, 128));
    EXPECT_EQ(code.runs[1].colour, qRgb(0, 0, 0));
    EXPECT_EQ(code.runs[3].colour, qRgb(0, 128, 0));
    EXPECT_EQ(code.pointSize, 9);
}

TEST(ColouredCode, EveryLineEndAndEmptyCodeSurvive)
{
    // Code with no character to colour, empty or only CR LF, gets its \cf0 from the end of
    // CodeBody. The long mix puts a lone CR right after a CR LF and a lone LF right before one, so
    // a wrong pairing shows up.
    const QString cases[] = {
        QString(),
        QStringLiteral("x"),
        QStringLiteral("a\r\n"),
        QStringLiteral("\r\n\r\n"),
        QStringLiteral("a\nb\n"),
        QStringLiteral("a\rb\r"),
        QStringLiteral("a\r\n\rb\n\r\nc"),
        QStringLiteral("' only a comment"),
        QStringLiteral("\"\\{}\"\r\n"),
        QString::fromUtf16(u"\u00a0\t\u00a0\r\n"),
        QStringLiteral("a\vb"),
    };
    for (const QString& text : cases) {
        const ColouredCode code = ReadColouredCode(ColouredCodeDocument(text));
        EXPECT_EQ(code.text, text);
        QTextDocument document;
        ShowColouredCode(document, code);
        EXPECT_EQ(ExactText(document), text);
    }
    // Cache "0" or plain code that is not RTF is the code itself.
    EXPECT_EQ(ReadColouredCode(u"Dim a\r\n").text, QStringLiteral("Dim a\r\n"));
    EXPECT_TRUE(ReadColouredCode(u"Dim a\r\n").runs.isEmpty());
    EXPECT_EQ(ReadColouredCode(CodeHeader() + QChar(u'}')).fontName, QStringLiteral("Courier New"));
}

TEST(ColouredCode, ALargeModuleComesBackExactly)
{
    QString module;
    for (int i = 0; i < 10000; ++i) { // 20,000 lines
        module += QStringLiteral(
            "Public Sub Routine%1(ByVal s As String) ' comment \\ { } \u00e9\r\n\tx = \"text\"\r\n")
                      .arg(i);
    }
    const QString rtf = ColouredCodeDocument(module);
    const ColouredCode code = ReadColouredCode(rtf);
    QTextDocument document;
    ShowColouredCode(document, code);
    EXPECT_EQ(code.text, module);
    EXPECT_EQ(ExactText(document), module);
    EXPECT_EQ(document.blockCount(), 20001);
    // Every run keeps its colour, also where it lies across the pieces the
    // text goes into the document by.
    std::vector<int> documentPosition(static_cast<size_t>(module.size()) + 1);
    // Maps text positions to document positions. CR does not move the position on, so it shares
    // one with its LF: "a\r\nb" gives 0, 1, 1, 2, and 3 for the end. This relies on the module
    // having no lone CR.
    for (qsizetype at = 0, position = 0; at <= module.size(); ++at) {
        documentPosition[static_cast<size_t>(at)] = static_cast<int>(position);
        if (!(at < module.size() && module[at] == u'\r'))
            ++position; // CR LF is one block end
    }
    ASSERT_GT(code.runs.size(), 20000);
    for (const ColourRun& run : code.runs) {
        const QColor want = run.colour ? QColor(*run.colour) : QColor();
        // When a run crosses a join between pieces, its first and last characters lie on either
        // side of it.
        for (const qsizetype at : { run.start, run.start + run.length - 1 }) {
            ASSERT_EQ(ColourAt(document, documentPosition[static_cast<size_t>(at)]), want) << "at " << at;
        }
    }
}
