/*
 * Runs Visual Basic source texts through VBRoutineParser and checks the records that come out,
 * either as raw text or read back by ReadRoutineRecords. A record is 285 characters wide: 255 for
 * the name, 20 for the type and 10 for the position, which counts from 1 and names the start of
 * the declaring line. The helpers Records and ExpectRecords build a new parser for each text, so
 * no state passes between their calls. The wait cursor hook outlives a parser, so the case that
 * sets it also clears it.
 */
#include "RecordExpectations.h"
#include "parser/WaitCursor.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace vx::parser;
using namespace vx::parser::test;

TEST(RoutineRecords, ThreeLineModuleGivesTwoFixedWidthRecords)
{
    // The first line has 15 characters and its CR LF adds two, so the second declaration starts at
    // character 18. End Sub closes the routine without a record of its own, which leaves two
    // records.
    const QString out = Records(Module({ "Option Explicit", "Public Sub A()", "End Sub" }));
    ASSERT_EQ(out.size(), 570);
    const QString expected = QStringLiteral("Explicit").leftJustified(255)
        + QStringLiteral("Option").leftJustified(20) + QStringLiteral("1").leftJustified(10)
        + QStringLiteral("A").leftJustified(255) + QStringLiteral("PublicSub").leftJustified(20)
        + QStringLiteral("18").leftJustified(10);
    EXPECT_EQ(out, expected);
}

TEST(RoutineRecords, FirstLineRecordIsPaddedFieldByField)
{
    const QString out = Records(QStringLiteral("Private Sub Form_Load()\r\nEnd Sub"));
    ASSERT_EQ(out.size(), RoutineRecordLength);
    EXPECT_EQ(out.first(255), QStringLiteral("Form_Load") + QString(246, u' '));
    EXPECT_EQ(out.sliced(255, 20), QStringLiteral("PrivateSub") + QString(10, u' '));
    EXPECT_EQ(out.sliced(275), QStringLiteral("1") + QString(9, u' '));
}

TEST(RoutineRecords, ClosingTextIsComparedOverItsLengthOnly)
{
    // "End Subroutine" begins with "End Sub" and so closes A. The lines before B take 9 and 16
    // characters, hence 26.
    ExpectRecords(Module({ "Sub A()", "End Subroutine", "Sub B()" }),
        { { "A", "PublicSub", 1 }, { "B", "PublicSub", 26 } });
    // The closing text is matched with its case: "end sub" leaves A open, and B counts as part of
    // its body.
    ExpectRecords(Module({ "Sub A()", "end sub", "Sub B()" }), { { "A", "PublicSub", 1 } });
}

TEST(RoutineRecords, LoneCrEndsNoLine)
{
    // The first End Sub stands behind a lone CR, still inside the line of A, so A stays open and
    // swallows Hidden. The second End Sub closes it; 17 + 14 + 9 characters precede B.
    ExpectRecords(QStringLiteral("Sub A()\rEnd Sub\r\nSub Hidden()\r\nEnd Sub\r\nSub B()"),
        { { "A", "PublicSub", 1 }, { "B", "PublicSub", 41 } });
    // A lone LF ends the line it closes; the empty line after it holds nothing.
    ExpectRecords(QStringLiteral("' x\r\n\nSub C()"), { { "C", "PublicSub", 7 } });
}

TEST(RoutineRecords, PositionCountsLeadingBlanksAndCharactersOutsideAscii)
{
    QString text = QString(100, u'x');
    text[0] = u'\x20ac'; // one byte in code page 1252
    text[1] = QChar(0x4E2D); // not in the code page: one "?"
    text += QStringLiteral("    Sub S()");
    // The two x's cut out make room for the CR LF, so 100 characters precede the last line. The
    // expected 101 is that line's start, not the S four blanks later.
    ExpectRecords(text.first(98) + QStringLiteral("\r\n") + text.sliced(100), { { "S", "PublicSub", 101 } });
}

TEST(RoutineRecords, NonAsciiNamesComeBackUnchanged)
{
    const QString out = Records(QStringLiteral("' \u20ac\r\nPublic Sub \u00c9t\u00e9\u20ac()"));
    const QList<RoutineRecord> records = ReadRoutineRecords(out);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].name, QStringLiteral("\u00c9t\u00e9\u20ac"));
    EXPECT_EQ(records[0].position, 6);
}

TEST(RoutineRecords, LongNameIsCutTo255)
{
    const QString name(300, u'n');
    // The cut must keep the record at its full width, or the fields behind the name would shift.
    const QString out = Records(QStringLiteral("Dim ") + name + QStringLiteral(" As Long"));
    ASSERT_EQ(out.size(), RoutineRecordLength);
    EXPECT_EQ(out.first(255), name.first(255));
}

TEST(RoutineParserObject, EmptyNullAndUnknownTextsGiveNothing)
{
    VBRoutineParser parser;
    EXPECT_EQ(parser.TextOut(), QString());
    parser.SetTextIn(QString());
    EXPECT_EQ(parser.TextOut(), QString());
    parser.SetTextIn(QStringLiteral("x = 1\r\n' Sub A()\r\n"));
    EXPECT_EQ(parser.TextOut(), QString());
}

TEST(RoutineParserObject, DoParseChangesNothingAndTextOutRepeats)
{
    VBRoutineParser parser;
    parser.SetTextIn(QStringLiteral("Sub A()"));
    // The text handed to DoParse must not replace the one set before: the record still names A.
    parser.DoParse(QStringLiteral("Sub B()"));
    const QString first = parser.TextOut();
    EXPECT_EQ(ReadRoutineRecords(first).value(0).name, QStringLiteral("A"));
    EXPECT_EQ(parser.TextOut(), first);
}

TEST(RoutineParserObject, TextInEndsAtTheFirstNul)
{
    VBRoutineParser parser;
    parser.SetTextIn(QStringLiteral("Sub A()\r\n") + QChar(u'\0') + QStringLiteral("\r\nSub B()"));
    EXPECT_EQ(ReadRoutineRecords(parser.TextOut()).size(), 1);
}

TEST(RoutineParserObject, WaitCursorShowsForTheScanAndReturns)
{
    std::vector<bool> calls;
    // The hook holds a reference to the local vector, so it has to be removed before this test
    // returns.
    SetWaitCursorHook([&](bool busy) { calls.push_back(busy); });
    VBRoutineParser parser;
    parser.SetTextIn(QStringLiteral("Sub A()"));
    parser.TextOut();
    EXPECT_EQ(calls, (std::vector<bool> { true, false }));

    calls.clear();
    try {
        // Unwinding destroys this object before the handler runs, which is what reports the false.
        const WaitCursor busy;
        throw std::runtime_error("left early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(calls, (std::vector<bool> { true, false }));
    SetWaitCursorHook({});
}

TEST(RoutineRecordReader, SkipsShortAndNonNumericPieces)
{
    const QString good = QStringLiteral("A").leftJustified(255)
        + QStringLiteral("PublicSub").leftJustified(20) + QStringLiteral("18").leftJustified(10);
    const QString bad = QStringLiteral("B").leftJustified(255) + QStringLiteral("PublicSub").leftJustified(20)
        + QStringLiteral("x").leftJustified(10);
    // The bad record has full width but no number as its position. Skipping it must move on by
    // exactly one record, or the good one behind it would be read out of step.
    const QList<RoutineRecord> records = ReadRoutineRecords(bad + good + good.first(100));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].name, QStringLiteral("A"));
    EXPECT_EQ(records[0].type, QStringLiteral("PublicSub"));
    EXPECT_EQ(records[0].position, 18);
}

TEST(RoutineRecords, EveryRecordOfAnyTextPointsAtALineStart)
{
    const char* pieces[] = { "Sub A()", "End Sub", "Public Function F(", "End Function", "Private Type T",
        "End Type", "Dim d, e", "Const C = 1, D = 2", "Option Explicit", "Public Event E(", "    ", "\t",
        "\r\n", "\r", "\n", "'", " _", "\xc3\xa9", "\xe4\xb8\xad", "Private  Sub X()", "End Property",
        "Property Get P(", ": End Sub", "\"", "Static ", "(1, 2)" };
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(4105);
    for (int round = 0; round < 2000; ++round) {
        QString text;
        const int count = random.bounded(1, 40);
        for (int i = 0; i < count; ++i)
            text += QString::fromUtf8(pieces[random.bounded(static_cast<int>(std::size(pieces)))]);
        for (const bool defaultPublic : { false, true }) {
            const QString out = Records(text, defaultPublic ? 1 : 0);
            ASSERT_EQ(out.size() % RoutineRecordLength, 0);
            const QList<RoutineRecord> records = ReadRoutineRecords(out);
            ASSERT_EQ(records.size(), out.size() / RoutineRecordLength) << "every record is readable";
            qint64 previous = 0;
            for (const RoutineRecord& record : records) {
                // Names of one declaration list share their line.
                ASSERT_GE(record.position, previous);
                // Position p is index p - 1 in the text, so the character before the line is at p
                // - 2.
                ASSERT_TRUE(record.position == 1 || text.at(record.position - 2) == u'\n');
                ASSERT_FALSE(record.name.isEmpty());
                previous = record.position;
            }
        }
    }
}
