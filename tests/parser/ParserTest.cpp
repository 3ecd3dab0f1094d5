#include "parser/RoutineScanner.h"
#include "parser/VBRoutineParser.h"
#include "parser/WaitCursor.h"

#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace vx::parser;

namespace {

// name, type and position of one record, as the scanner must write it
struct Expected {
    const char* name;
    const char* type;
    qint64 position;
};

QString Module(std::initializer_list<const char*> lines)
{
    QStringList list;
    for (const char* line : lines)
        list.append(QString::fromUtf8(line));
    return list.join(QStringLiteral("\r\n"));
}

QString Records(const QString& text, qint32 defaultPublic = 0)
{
    VBRoutineParser parser;
    parser.SetDefaultPublic(defaultPublic);
    parser.SetTextIn(text);
    return parser.TextOut();
}

void ExpectRecords(const QString& text, const std::vector<Expected>& expected, qint32 defaultPublic = 0)
{
    const QString out = Records(text, defaultPublic);
    EXPECT_EQ(out.size() % RoutineRecordLength, 0) << "records are 285 characters each";
    const QList<RoutineRecord> found = ReadRoutineRecords(out);
    ASSERT_EQ(static_cast<size_t>(found.size()), expected.size()) << text.toStdString();
    for (qsizetype i = 0; i < found.size(); ++i) {
        const Expected& want = expected[static_cast<size_t>(i)];
        EXPECT_EQ(found[i].name, QString::fromUtf8(want.name))
            << "record " << i << " of " << text.toStdString();
        EXPECT_EQ(found[i].type, QString::fromUtf8(want.type))
            << "record " << i << " of " << text.toStdString();
        EXPECT_EQ(found[i].position, want.position) << "record " << i << " of " << text.toStdString();
    }
}

} // namespace

TEST(RoutineRecords, ThreeLineModuleGivesTwoFixedWidthRecords)
{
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

struct LineCase {
    const char* line;
    std::vector<Expected> records; // for the line placed first in a module
};

class DeclarationLine : public testing::TestWithParam<LineCase> { };

TEST_P(DeclarationLine, GivesItsRecord)
{
    ExpectRecords(QString::fromUtf8(GetParam().line), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(RoutineRecords, DeclarationLine,
    testing::Values(LineCase { "Sub Main()", { { "Main", "PublicSub", 1 } } },
        LineCase { "Friend Function F(x)", { { "F", "FriendFunction", 1 } } },
        LineCase { "Public Function Sum(a, b) As Long", { { "Sum", "PublicFunction", 1 } } },
        LineCase { "Public Property Get Value() As Long", { { "Get Value", "PublicProperty", 1 } } },
        LineCase { "Private Declare Function GetTickCount Lib \"kernel32\" () As Long",
            { { "GetTickCount", "PrivateDeclare", 1 } } },
        LineCase {
            "Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)", { { "Sleep", "PublicDeclare", 1 } } },
        LineCase { "Const MAX = 10", { { "MAX", "PrivateConst", 1 } } },
        LineCase { "Public Const MAX As Long = 10", { { "MAX", "PublicConst", 1 } } },
        LineCase { "Friend Const F = 1", { { "F", "FriendConst", 1 } } },
        LineCase { "Const MAX=10", { { "MAX=10", "PrivateConst", 1 } } },
        LineCase { "Private Type Point ' x and y", { { "Point ' x and y", "PrivateType", 1 } } },
        LineCase { "Public Enum Colors", { { "Colors", "PublicEnum", 1 } } },
        LineCase { "Public Event Changed(ByVal NewValue As Long)", { { "Changed", "PublicEvent", 1 } } },
        LineCase { "Event Changed()", { { "Changed", "PublicEvent", 1 } } },
        LineCase { "Private m_Count As Long", { { "m_Count", "Private", 1 } } },
        LineCase { "Global g_Count As Long", { { "g_Count", "Public", 1 } } },
        LineCase { "Friend m_X As Long", { { "m_X", "Friend", 1 } } },
        LineCase { "Option Explicit", { { "Explicit", "Option", 1 } } },
        LineCase { "Option Compare Text", { { "Compare", "Option", 1 } } },
        // The scan is textual: these keep what the leading words give.
        LineCase { "Global Const X = 1", { { "Const", "Public", 1 } } },
        LineCase { "Public WithEvents m_Obj As Foo", { { "WithEvents", "Public", 1 } } },
        LineCase { "Private  Sub X()", { { "", "Private", 1 } } },
        LineCase { "Private Declare PtrSafe Function GetTickCount Lib \"kernel32\" () As Long",
            { { "Declare", "Private", 1 } } },
        LineCase { "    Public Sub Indented()", { { "Indented", "PublicSub", 1 } } },
        LineCase { "\tSub Tabbed()", { { "Tabbed", "PublicSub", 1 } } },
        LineCase { "Sub NoParenthesis", { { "NoParenthesis", "PublicSub", 1 } } },
        LineCase { "Static Sub S()", {} }, LineCase { "Implements IFoo", {} },
        LineCase { "Attribute VB_Name = \"Module1\"", {} }, LineCase { "' Public Sub Commented()", {} },
        LineCase { "private sub x()", {} }, LineCase { "10 Sub Numbered()", {} },
        LineCase { "#If Win64 Then", {} }, LineCase { "", {} }, LineCase { "Sub", {} }));

TEST(RoutineRecords, PublicStaticFunctionOpensNoBody)
{
    ExpectRecords(Module({ "Public Static Function F()", "Dim i As Long", "End Function" }),
        { { "Static", "Public", 1 }, { "i", "Private", 29 } });
}

TEST(RoutineRecords, BodiesHideTheirLinesUntilTheirOwnClosingText)
{
    ExpectRecords(
        Module({ "Private Sub Form_Load()", "Dim i As Long", "End Function", "    End Sub ' done",
            "Public Property Get Value() As Long", "End Property",
            "Public Property Let Value(ByVal v As Long)", "End Property", "Private Type Point", "X As Long",
            "End Type", "Public Enum Colors", "Red", "End Enum", "Dim m_After As Long" }),
        { { "Form_Load", "PrivateSub", 1 }, { "Get Value", "PublicProperty", 75 },
            { "Let Value", "PublicProperty", 126 }, { "Point", "PrivateType", 184 },
            { "Colors", "PublicEnum", 225 }, { "m_After", "Private", 260 } });
}

TEST(RoutineRecords, OneLineBodySwallowsUpToTheNextEndSub)
{
    ExpectRecords(
        Module({ "Sub X(): End Sub", "Public Sub Hidden()", "Const Y = 1", "End Sub", "Sub Seen()" }),
        { { "X", "PublicSub", 1 }, { "Seen", "PublicSub", 62 } });
}

TEST(RoutineRecords, ClosingTextIsComparedOverItsLengthOnly)
{
    ExpectRecords(Module({ "Sub A()", "End Subroutine", "Sub B()" }),
        { { "A", "PublicSub", 1 }, { "B", "PublicSub", 26 } });
    ExpectRecords(Module({ "Sub A()", "end sub", "Sub B()" }), { { "A", "PublicSub", 1 } });
}

TEST(RoutineRecords, DimScopeFollowsDefaultPublic)
{
    const QString text = Module({ "Dim m_Count As Long", "Sub Bare()", "End Sub", "Const C = 1" });
    ExpectRecords(
        text, { { "m_Count", "Public", 1 }, { "Bare", "PublicSub", 22 }, { "C", "PrivateConst", 43 } }, 1);
    ExpectRecords(
        text, { { "m_Count", "Private", 1 }, { "Bare", "PublicSub", 22 }, { "C", "PrivateConst", 43 } }, 0);
    ExpectRecords(
        text, { { "m_Count", "Public", 1 }, { "Bare", "PublicSub", 22 }, { "C", "PrivateConst", 43 } }, -7);
}

TEST(RoutineRecords, OnlyCrLfEndsALine)
{
    // An LF-only file is one line: its first declaration, named up to the first blank.
    ExpectRecords(QStringLiteral("Option Explicit\nPublic Sub A()\nEnd Sub\n"),
        { { "Explicit\nPublic", "Option", 1 } });
    ExpectRecords(QStringLiteral("Sub A()\rEnd Sub\r\nSub Hidden()\r\nEnd Sub\r\nSub B()"),
        { { "A", "PublicSub", 1 }, { "B", "PublicSub", 41 } });
    // A lone LF is leading white space of the line it starts.
    ExpectRecords(QStringLiteral("' x\r\n\nSub C()"), { { "C", "PublicSub", 6 } });
}

TEST(RoutineRecords, ContinuedDeclarationIsCutFromItsFirstLine)
{
    ExpectRecords(Module({ "Public Declare Function GetTickCount _", "    Lib \"kernel32\" () As Long",
                      "Public Function F( _", "    ByVal a As Long) As Long", "End Function" }),
        { { "GetTickCount", "PublicDeclare", 1 }, { "F", "PublicFunction", 72 } });
}

TEST(RoutineRecords, PositionCountsLeadingBlanksAndCharactersOutsideAscii)
{
    QString text = QString(100, u'x');
    text[0] = u'\x20ac'; // one byte in code page 1252
    text[1] = QChar(0x4E2D); // not in the code page: one "?"
    text += QStringLiteral("    Sub S()");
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
    SetWaitCursorHook([&](bool busy) { calls.push_back(busy); });
    VBRoutineParser parser;
    parser.SetTextIn(QStringLiteral("Sub A()"));
    parser.TextOut();
    EXPECT_EQ(calls, (std::vector<bool> { true, false }));

    calls.clear();
    try {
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
    const QList<RoutineRecord> records = ReadRoutineRecords(bad + good + good.first(100));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].name, QStringLiteral("A"));
    EXPECT_EQ(records[0].type, QStringLiteral("PublicSub"));
    EXPECT_EQ(records[0].position, 18);
}

TEST(RoutineRecords, EveryRecordOfAnyTextPointsAtALineStart)
{
    const char* pieces[] = { "Sub A()", "End Sub", "Public Function F(", "End Function", "Private Type T",
        "End Type", "Dim d", "Const C = 1", "Option Explicit", "Public Event E(", "    ", "\t", "\r\n", "\r",
        "\n", "'", " _", "\xc3\xa9", "\xe4\xb8\xad", "Private  Sub X()", "End Property", "Property Get P(" };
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
                ASSERT_GT(record.position, previous);
                ASSERT_TRUE(record.position == 1 || text.sliced(record.position - 3, 2) == u"\r\n");
                previous = record.position;
            }
        }
    }
}
