/*
 * Checks that Visual Basic source becomes a rich-text body with the right colours and without
 * losing a character. Bodies from ColourBody go through Decode, a small reader that rebuilds the
 * text with one colour per character. Runs folds that into a short bracketed notation for the
 * colour tests, while the round-trip tests compare the text alone. Further tests compare raw
 * bodies exactly, watch the progress calls, and drive the stateful VBSourceCol, which colours
 * between StartUp and ShutDown.
 */
#include "platform/basic/Error.h"
#include "platform/basic/Text.h"
#include "platform/colouring/Keywords.h"
#include "platform/colouring/SourceColouring.h"
#include "platform/colouring/VBSourceCol.h"

#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

using namespace vx::colouring;

// gtest finds this printer by argument-dependent lookup. That searches the global namespace, where
// QString lives, but does not look through the unnamed namespace below, so the function has to
// stand outside it.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Both members must keep the same length, because Runs uses one index for the two of them.
struct Decoded {
    QString text;
    std::vector<int> colours; // one per character of text
};

// Reads back the body the way a rich-text reader does: control words set the
// colour or stand for a character, CR and LF in the body are layout only.
Decoded Decode(const QString& body)
{
    Decoded out;
    // Stays -1 until the first \cf, so text ahead of any colour command can be told from colour 0.
    int colour = -1;
    auto put = [&](QChar c) {
        out.text += c;
        out.colours.push_back(colour);
    };
    for (qsizetype i = 0; i < body.size();) {
        const QChar c = body[i];
        // Since \par alone already yields CR and LF, the raw pair written after it must not count
        // again. A lone CR or LF in the source therefore has to arrive as an escape to survive the
        // round trip.
        if (c == u'\r' || c == u'\n') {
            ++i;
            continue;
        }
        if (c == u'{' || c == u'}') {
            ADD_FAILURE() << "unescaped brace at " << i;
            ++i;
            continue;
        }
        if (c != u'\\') {
            put(c);
            ++i;
            continue;
        }
        // A backslash at the very end gives a null character here, which falls through to the last
        // branch and is reported there as an empty control word.
        const QChar next = i + 1 < body.size() ? body[i + 1] : QChar();
        if (next == u'\\' || next == u'{' || next == u'}') {
            put(next);
            i += 2;
        } else if (next == u'\'') {
            // The escape is four characters long: backslash, apostrophe and two hex digits. \'e9
            // gives the byte E9 and so one character, which is why one colour is added and the
            // index moves by four.
            const QByteArray byte = QByteArray::fromHex(body.sliced(i + 2, 2).toLatin1());
            out.text += vx::FromCp1252(byte);
            out.colours.push_back(colour);
            i += 4;
        } else {
            // A control word is letters, an optional signed number and at most one space that
            // belongs to it. In "\cf1 Dim" j stops after cf, k after the 1, and the space is
            // swallowed, so the text goes on with D.
            qsizetype j = i + 1;
            while (j < body.size() && body[j].isLetter())
                ++j;
            const QString word = body.sliced(i + 1, j - i - 1);
            qsizetype k = j;
            if (k < body.size() && body[k] == u'-')
                ++k;
            while (k < body.size() && body[k].isDigit())
                ++k;
            const int parameter = body.sliced(j, k - j).toInt();
            if (k < body.size() && body[k] == u' ')
                ++k;
            // \par adds two characters at once and so needs two colours to keep the lists in step.
            if (word == u"cf")
                colour = parameter;
            else if (word == u"par")
                out.text += QStringLiteral("\r\n"), out.colours.insert(out.colours.end(), 2, colour);
            else if (word == u"tab")
                put(u'\t');
            else if (word == u"u") {
                put(QChar(static_cast<char16_t>(parameter)));
                ++k; // the fallback character
            } else
                ADD_FAILURE() << "unexpected control word " << word.toStdString();
            i = k;
        }
    }
    return out;
}

// The colours as runs: "1[Private Sub ]0[Foo]". Blanks and line ends join the
// run before them whatever their colour, since they look the same in any.
QString Runs(const QString& source)
{
    const Decoded decoded = Decode(ColourBody(source));
    // A mismatch is recorded but does not end the function, since gtest's ASSERT macros cannot be
    // used in a function that returns a value.
    EXPECT_EQ(decoded.text, source);
    QString out;
    int current = -1;
    for (qsizetype i = 0; i < decoded.text.size(); ++i) {
        const QChar c = decoded.text[i];
        const bool blank = c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
        const int colour = decoded.colours[static_cast<size_t>(i)];
        // A blank neither opens nor closes a run. In "x = 1 ' note" the space before the
        // apostrophe stays in run 0 and the apostrophe opens run 2, giving 0[x = 1 ]2[' note].
        if (!blank && colour != current) {
            if (current >= 0)
                out += u']';
            out += QString::number(colour) + u'[';
            current = colour;
        }
        // CR is dropped and LF shown as a bar, so a CR LF pair leaves a single mark.
        out += c == u'\r' ? QString() : c == u'\n' ? QStringLiteral("|") : QString(c);
    }
    if (current >= 0)
        out += u']';
    return out;
}

// The break goes between lines and not after the last, so the sample ends without one.
QString Lines(std::initializer_list<const char*> lines)
{
    QStringList list;
    for (const char* line : lines)
        list.append(QString::fromUtf8(line));
    return list.join(QStringLiteral("\r\n"));
}

} // namespace

// The sample holds a line with an unclosed string, ElseIf Text ="Guest. All of that line takes
// colour 4, its keyword included, and the next line starts afresh.
TEST(Colouring, OptionsSampleGetsTheColoursItShows)
{
    const QString sample = Lines({ "Private Sub Foo(Text As String)", "\t' Comment line",
        "\tIf Text = \"User\" Then", "\t\t' Code block 1 here", "\tElseIf Text =\"Guest",
        "\t\t' Code block 2 here", "\tEndIf", "End Sub" });
    EXPECT_EQ(Runs(sample),
        QStringLiteral(
            "1[Private Sub ]0[Foo(Text ]1[As String]0[)|\t]2[' Comment line|\t]1[If ]0[Text = ]3[\"User\" ]"
            "1[Then|\t\t]2[' Code block 1 here|\t]4[ElseIf Text =\"Guest|\t\t]2[' Code block 2 here|\t]"
            "1[EndIf|End Sub]"));
}

// In the expected runs 0 is plain code, 1 a keyword, 2 a comment, 3 a string and 4 a line whose
// string is not closed. Both members are read as UTF-8.
struct RunCase {
    const char* source;
    const char* runs;
};

class ColourRuns : public testing::TestWithParam<RunCase> { };

TEST_P(ColourRuns, AreAsExpected)
{
    EXPECT_EQ(Runs(QString::fromUtf8(GetParam().source)), QString::fromUtf8(GetParam().runs));
}

// Several cases sit on a boundary. "' a_" has no blank before the underscore, so the comment ends
// with its line, while "' a _" carries on. Rem after a continued expression is a keyword, not a
// comment, as no statement starts there. In "a""" the doubled quote is content and the last one
// closes the string, but "a"" Then leaves it open and turns the line to 4. A # before a date stays
// plain.
INSTANTIATE_TEST_SUITE_P(Colouring, ColourRuns,
    testing::Values(
        // keywords ignore case; members and escaped names are not keywords
        RunCase { "dim x as long", "1[dim ]0[x ]1[as long]" },
        RunCase { "Set rs.Type = obj!Name", "1[Set ]0[rs.Type = obj!Name]" },
        RunCase { "[Type] = Nothing", "0[[Type] = ]1[Nothing]" },
        RunCase { "Option Compare Text", "1[Option Compare Text]" },
        RunCase { "Text = Binary", "0[Text = Binary]" },
        RunCase { "Private Declare PtrSafe Function F Lib \"k\" () As LongPtr",
            "1[Private Declare PtrSafe Function ]0[F ]1[Lib ]3[\"k\" ]0[() ]1[As LongPtr]" },
        RunCase { "Friend Property Get \u00c9t\u00e9() As Long",
            "1[Friend Property Get ]0[\u00c9t\u00e9() ]1[As Long]" },
        // comments, Rem and continued comments
        RunCase { "x = 1 ' note", "0[x = 1 ]2[' note]" },
        RunCase { "Rem note _\r\nDim x", "2[Rem note _|Dim x]" },
        RunCase { "x = 1: rem note", "0[x = 1: ]2[rem note]" }, RunCase { "Remark = 1", "0[Remark = 1]" },
        RunCase { "10 Rem numbered", "0[10 ]2[Rem numbered]" },
        RunCase { "' a _\r\n  b \"c\r\nDim y", "2[' a _|  b \"c|]1[Dim ]0[y]" },
        RunCase { "' a_\r\nDim y", "2[' a_|]1[Dim ]0[y]" },
        RunCase { "x = a + _\r\n    Rem", "0[x = a + _|    ]1[Rem]" },
        // strings, doubled quotes and unclosed strings
        RunCase { "s = \"a \"\"b\"\" ' c\" & t", "0[s = ]3[\"a \"\"b\"\" ' c\" ]0[& t]" },
        RunCase { "If s = \"a\"\"\" Then", "1[If ]0[s = ]3[\"a\"\"\" ]1[Then]" },
        RunCase { "s = \"a\"\" Then\r\nEnd", "4[s = \"a\"\" Then|]1[End]" },
        RunCase { "x = \"{\\}\"", "0[x = ]3[\"{\\}\"]" },
        // conditional compilation and date literals
        RunCase { "#If Win64 Then\r\n#Else\r\n#End If", "1[#If ]0[Win64 ]1[Then|#Else|#End If]" },
        RunCase { "#Const Debugging = 1", "1[#Const ]0[Debugging = 1]" },
        RunCase { "d = #1/2/2003#", "0[d = #1/2/2003#]" }));

TEST(Colouring, CodeComesBackCharacterForCharacter)
{
    const QString cases[] = {
        QString(),
        QStringLiteral("\r\n"),
        QStringLiteral("Sub A()\r\n\tx = 1\r\nEnd Sub\r\n"),
        QStringLiteral("Sub A()\r\nEnd Sub"),
        QStringLiteral("Option Explicit\nSub A()\rEnd Sub\n\r"),
        QStringLiteral("s = \"{braces} \\back\\ \u00e9 \u20ac \u00a0\" ' \u4e2d \U0001F600"),
        QStringLiteral("x = 1") + QChar(u'\0') + QChar(0x7F) + QChar(0x81) + QChar(0x1B)
            + QStringLiteral("\f\r\n"),
        QStringLiteral("  \t  \r\n\r\n"),
        QStringLiteral("Rem"),
        QStringLiteral("'"),
        QStringLiteral("\""),
    };
    for (const QString& source : cases) {
        const QString body = ColourBody(source);
        // Even an empty source must yield a control word first. The header put before the body
        // ends in \fs18 without a space, so plain text at the start would run into that word.
        EXPECT_TRUE(body.startsWith(u'\\') && body.size() > 1 && body[1].isLetter()) << body.toStdString();
        // ASCII reads the same in any of the usual 8-bit encodings, so the body does not depend on
        // how it is stored.
        for (QChar c : body)
            EXPECT_LT(c.unicode(), 0x80) << "the body is plain ASCII";
        EXPECT_EQ(Decode(body).text, source) << body.toStdString();
    }
}

TEST(Colouring, EscapesUseCodePageBytesThenUnicode)
{
    // Characters with a Windows-1252 byte use it, so the euro sign becomes \'80. Others are
    // written per UTF-16 unit as a signed decimal with ? as fallback: 4E2D is 20013, while units
    // above 32767 come out negative.
    EXPECT_EQ(ColourBody(u"\u00e9\u20ac\\\t\u4e2d\U0001F600"),
        QStringLiteral("\\cf0 \\'e9\\'80\\\\\\tab \\u20013?\\u-10179?\\u-8704?"));
    // The raw line break after \par also ends the control word, so no space is needed before b.
    EXPECT_EQ(ColourBody(u"a\r\nb"), QStringLiteral("\\cf0 a\\par\r\nb"));
    EXPECT_EQ(ColourBody(u""), QStringLiteral("\\cf0 "));
}

// Plain stretches are copied several characters at a time: a character that
// needs escaping at any place of comments of any length around them.
TEST(Colouring, EscapesAnywhereInALongStretchOfPlainText)
{
    const std::pair<QStringView, QStringView> escapes[]
        = { { u"{", u"\\{" }, { u"}", u"\\}" }, { u"\\", u"\\\\" }, { u"\t", u"\\tab " },
              { u"\u00e9", u"\\'e9" }, { u"\u4e2d", u"\\u20013?" }, { u"\x7f", u"\\'7f" } };
    for (const auto& [character, escaped] : escapes) {
        // Covers 1 + 2 + ... + 40 = 820 positions for each of the seven characters, so whatever
        // width a stretch is copied in, the escape falls at its start, middle, end and just past
        // it.
        for (int length = 1; length <= 40; ++length) {
            for (int at = 0; at < length; ++at) {
                const QString before(at, u'a');
                // The filler b is both a letter and a hex digit. It would merge with \tab if the
                // space after that word were missing, and it must not be taken for part of \'e9.
                const QString after(length - at - 1, u'b');
                const QString body
                    = ColourBody(u'\'' + before + character.toString() + after + QStringLiteral("\r\n"));
                ASSERT_EQ(body,
                    QStringLiteral("\\cf2 '") + before + escaped.toString() + after
                        + QStringLiteral("\\par\r\n"))
                    << length << " " << at;
            }
        }
    }
}

TEST(Colouring, ProgressRisesFromZeroToHundred)
{
    QString source;
    for (int i = 0; i < 5000; ++i)
        source += QStringLiteral("Dim x%1 As Long\r\n").arg(i);
    std::vector<int> seen;
    ColourBody(source, [&](int percent) { seen.push_back(percent); });
    // Has to be an ASSERT, because front and back below need a vector that is not empty.
    ASSERT_GT(seen.size(), 10u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    // Strictly rising means no percentage is reported twice, which limits even a huge source to
    // 101 calls.
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GT(seen[i], seen[i - 1]);

    seen.clear();
    ColourBody(u"", [&](int percent) { seen.push_back(percent); });
    EXPECT_EQ(seen, (std::vector<int> { 0, 100 }));
}

// Text is refused because it counts as a keyword after Option alone, which is what IsOptionWord is
// for. Dims rules out matching by prefix, and the accented i shows that case folding does not blur
// letters.
TEST(Colouring, KeywordLookUpIgnoresCaseOnly)
{
    EXPECT_TRUE(IsKeyword(u"ParamArray"));
    EXPECT_TRUE(IsKeyword(u"WITHEVENTS"));
    EXPECT_FALSE(IsKeyword(u"Text"));
    EXPECT_FALSE(IsKeyword(u"Dims"));
    EXPECT_FALSE(IsKeyword(u"D\u00efm"));
    EXPECT_FALSE(IsKeyword(u"AddressOfAddressOf"));
    EXPECT_TRUE(IsOptionWord(u"explicit"));
}

TEST(SourceColObject, ColoursOnlyOnceStarted)
{
    VBSourceCol colouriser;
    colouriser.SetSourceText(QStringLiteral("Dim x"));
    // The refused call must leave the result empty, yet the source text set before it is still
    // there for the successful run below.
    EXPECT_THROW(colouriser.Colorize(), vx::Error);
    EXPECT_TRUE(colouriser.RtfText().isEmpty());

    std::vector<int> seen;
    colouriser.SetProgressHandler([&](int percent) { seen.push_back(percent); });
    colouriser.StartUp();
    colouriser.Colorize();
    EXPECT_EQ(colouriser.RtfText(), QStringLiteral("\\cf1 Dim \\cf0 x"));
    EXPECT_EQ(seen.back(), 100);

    colouriser.SetSourceText(QStringLiteral("' c"));
    EXPECT_EQ(colouriser.RtfText(), QStringLiteral("\\cf1 Dim \\cf0 x"))
        << "the body changes only by Colorize";
    colouriser.Colorize();
    EXPECT_EQ(colouriser.RtfText(), QStringLiteral("\\cf2 ' c"));

    colouriser.ShutDown();
    EXPECT_THROW(colouriser.Colorize(), vx::Error);
}

TEST(Colouring, AnyTextComesBackUnchanged)
{
    // Pieces that steer the colouriser between its states, mixed at random.
    const QStringView pieces[] = { u"\"", u"\"\"", u"'", u" _", u"_", u"\r\n", u"\r", u"\n", u"\t", u" ",
        u"Rem ", u"rem", u":", u":=", u"#If ", u"#", u"[", u"]", u"{", u"}", u"\\", u"Dim", u"x.Type", u"!",
        u"Option ", u"Text", u"10", u"\u00e9", u"\u20ac", u"\u4e2d", u"\U0001F600", QStringView(u"\0x", 2),
        u"\x7f" };
    // The fixed seed builds the same texts on each run, so the round number in a failure names a
    // case that can be repeated.
    QRandomGenerator random(20240607);
    for (int round = 0; round < 2000; ++round) {
        QString source;
        // The upper bound is exclusive, giving 1 to 39 pieces. The piece with a null character is
        // given its length explicitly, as a view made from the bare literal would stop at the
        // null.
        const int count = random.bounded(1, 40);
        for (int i = 0; i < count; ++i)
            source += pieces[random.bounded(static_cast<int>(std::size(pieces)))];
        const QString body = ColourBody(source);
        ASSERT_EQ(Decode(body).text, source) << "round " << round;
    }
}

TEST(Colouring, HeaderBodyAndBraceMakeOneClosedDocument)
{
    // The code pane's header with default settings: it opens two groups' worth
    // of tables and leaves the document's own group open.
    const QString header = QStringLiteral(
        "{\\rtf1\\ansi\\deff0{\\colortbl\\Red0\\Green0\\Blue0;\\Red0\\Green0\\Blue128;"
        "\\Red0\\Green128\\Blue0;"
        "\\Red128\\Green128\\Blue128;\\Red255\\Green0\\Blue0;}{\\fonttbl{\\f0\\f Courier New;}}"
        "\\viewkind4\\uc1\\pard\\lang1033\\f0\\fs18");
    // The added brace closes the group the header leaves open. The source has braces in a string
    // and in a comment, which would upset the count if they were not escaped.
    const QString document = header + ColourBody(u"x = \"}{\" ' {\r\n") + u'}';
    int depth = 0;
    for (qsizetype i = 0; i < document.size(); ++i) {
        // Skipping the character after a backslash keeps \{ and \} out of the count.
        if (document[i] == u'\\')
            ++i;
        else if (document[i] == u'{')
            ++depth;
        else if (document[i] == u'}') {
            // The comparison sees the depth before the decrement, so a closing brace at depth 0
            // fails at once.
            ASSERT_GT(depth--, 0) << "closed too early at " << i;
        }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_TRUE(document.contains(QStringLiteral("\\fs18\\cf0 ")));
}
