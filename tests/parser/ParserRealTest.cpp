// The routine lists of code written as real Visual Basic 6 and VBA projects
// write it: one short case of each shape that users meet, with the rows
// expected, beside the plain declarations.
#include "RecordExpectations.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

using namespace vx::parser;
using namespace vx::parser::test;

namespace {

// One source line with the records it must give. An empty list is a case too: the line must be
// passed over without a record.
struct LineCase {
    const char* line;
    // Each record is a name, a type and a position. The position is 1 in every row of the table,
    // since the line opens the module and positions count from 1.
    std::vector<Expected> records; // for the line placed first in a module
};

// Adds nothing to gtest's base; it gives the table of lines a test name of its own, apart from
// that of the whole modules below.
class DeclarationLine : public testing::TestWithParam<LineCase> { };

// The scope of a record never hangs on DefaultPublic: a module-level Dim is
// Private and a procedure without a scope word Public in every kind of module.
TEST_P(DeclarationLine, GivesItsRecordsWhateverTheKindOfModule)
{
    // Runs each line under both values with the same expected records, so a scope that began to
    // follow the argument would fail under one of them.
    for (const qint32 defaultPublic : { 0, 1 })
        ExpectRecords(QString::fromUtf8(GetParam().line), GetParam().records, defaultPublic);
}

// A type is the scope followed by the kind, and the scope alone for a variable. Without a scope
// word, Sub, Declare and Event count as Public and Const as Private; Global counts as Public.
// Properties keep their accessor in the name, as in "Get Value". Keywords are matched by case, so
// "private sub x()" gives nothing, but Rem is known in any case. For SEP and TAB_WIDTH the line
// holds three commas: the one inside the string and the one in the comment part nothing, so two
// records come out.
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
        LineCase { "Private Type Point", { { "Point", "PrivateType", 1 } } },
        LineCase { "Public Enum Colors", { { "Colors", "PublicEnum", 1 } } },
        LineCase { "Public Event Changed(ByVal NewValue As Long)", { { "Changed", "PublicEvent", 1 } } },
        LineCase { "Event Changed()", { { "Changed", "PublicEvent", 1 } } },
        LineCase { "Private m_Count As Long", { { "m_Count", "Private", 1 } } },
        LineCase { "Global g_Count As Long", { { "g_Count", "Public", 1 } } },
        LineCase { "Friend m_X As Long", { { "m_X", "Friend", 1 } } },
        LineCase { "Option Explicit", { { "Explicit", "Option", 1 } } },
        LineCase { "Option Compare Text", { { "Compare", "Option", 1 } } },
        LineCase { "    Public Sub Indented()", { { "Indented", "PublicSub", 1 } } },
        LineCase { "\tSub Tabbed()", { { "Tabbed", "PublicSub", 1 } } },
        LineCase { "Sub NoParenthesis", { { "NoParenthesis", "PublicSub", 1 } } },
        LineCase { "Implements IFoo", {} }, LineCase { "Attribute VB_Name = \"Module1\"", {} },
        LineCase { "' Public Sub Commented()", {} }, LineCase { "Rem Public Sub Commented()", {} },
        LineCase { "private sub x()", {} }, LineCase { "#If Win64 Then", {} },
        LineCase { "#Const DEBUG_MODE = 1", {} }, LineCase { "", {} }, LineCase { "Sub", {} },
        // Declare PtrSafe, as 64-bit Office writes it.
        LineCase { "Private Declare PtrSafe Function GetTickCount Lib \"kernel32\" () As Long",
            { { "GetTickCount", "PrivateDeclare", 1 } } },
        LineCase { "Declare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal ms As Long)",
            { { "Sleep", "PublicDeclare", 1 } } },
        // Declaration lists: every name, at the line of the list.
        LineCase { "Private Const A = 0, B = 1, C = 2",
            { { "A", "PrivateConst", 1 }, { "B", "PrivateConst", 1 }, { "C", "PrivateConst", 1 } } },
        LineCase { "Dim x As Long, y As Long", { { "x", "Private", 1 }, { "y", "Private", 1 } } },
        LineCase { "Private Const SEP = \", \", TAB_WIDTH = 8 ' a, b",
            { { "SEP", "PrivateConst", 1 }, { "TAB_WIDTH", "PrivateConst", 1 } } },
        // Global Const and WithEvents.
        LineCase { "Global Const X = 1", { { "X", "PublicConst", 1 } } },
        LineCase { "Private WithEvents Button As CommandButton", { { "Button", "Private", 1 } } },
        LineCase { "Public WithEvents m_Obj As Foo, m_Count As Long",
            { { "m_Obj", "Public", 1 }, { "m_Count", "Public", 1 } } },
        // Arrays are named without their bounds, also inside a list.
        LineCase { "Private Items() As Variant", { { "Items", "Private", 1 } } },
        LineCase { "Dim Grid(1 To 9, 1 To 9) As Long, Cell As Long",
            { { "Grid", "Private", 1 }, { "Cell", "Private", 1 } } },
        // A trailing comment is no part of a Type or Enum name.
        LineCase { "Public Type Point ' a place", { { "Point", "PublicType", 1 } } },
        LineCase { "Private Enum Kind 'of item", { { "Kind", "PrivateEnum", 1 } } },
        // A module-level Dim is Private, also in a standard module.
        LineCase { "Dim m_Count As Long", { { "m_Count", "Private", 1 } } },
        // Static procedures.
        LineCase { "Static Sub Tick()", { { "Tick", "PublicSub", 1 } } },
        LineCase { "Private Static Property Get Count() As Long", { { "Get Count", "PrivateProperty", 1 } } },
        // Words are parted by any run of blanks and tabs; a name ends where a
        // name character does.
        LineCase { "Private  Sub X()", { { "X", "PrivateSub", 1 } } },
        LineCase { "Public\tFunction\tF$(ByVal s$)", { { "F", "PublicFunction", 1 } } },
        LineCase { "Public Property  Let\tValue(ByVal v As Long)", { { "Let Value", "PublicProperty", 1 } } },
        LineCase { "Const MAX=10", { { "MAX", "PrivateConst", 1 } } },
        LineCase { "Dim s$, n%", { { "s", "Private", 1 }, { "n", "Private", 1 } } },
        LineCase {
            "Public Property Get [_NewEnum]() As IUnknown", { { "Get [_NewEnum]", "PublicProperty", 1 } } },
        // Every scope before the kinds it may stand with, and the words that
        // may stand between them.
        LineCase { "Friend Property Set Obj(ByVal o As Object)", { { "Set Obj", "FriendProperty", 1 } } },
        LineCase { "Public Declare PtrSafe Function F Lib \"k\" Alias \"G\" (ByVal a As LongPtr, ByVal b "
                   "As Long) As Long",
            { { "F", "PublicDeclare", 1 } } },
        LineCase { "Global WithEvents App As Application", { { "App", "Public", 1 } } },
        LineCase { "Global Const A = 1, B = 2", { { "A", "PublicConst", 1 }, { "B", "PublicConst", 1 } } },
        // Keywords in places that the language does not allow give nothing,
        // never a variable named by the keyword.
        LineCase { "Private Event Changed()", {} }, LineCase { "Friend Event Changed()", {} },
        LineCase { "Public Static Event E()", {} }, LineCase { "Dim Const X = 1", {} },
        LineCase { "Global Sub G()", {} }, LineCase { "Dim Type T", {} },
        LineCase { "Private Declare Foo Lib \"x\" ()", {} }, LineCase { "Static m_Count As Long", {} },
        LineCase { "Private Static m_X As Long", {} }, LineCase { "10 Sub Numbered()", {} },
        // A Rem comment runs to the end of its line, colons included, in any
        // letter case; a word that only begins with Rem is no comment.
        LineCase { "Rem note: Sub Hidden()", {} }, LineCase { "REM note: Sub Hidden()", {} },
        LineCase { "Dim Remains As Long: Rem x: Sub Hidden()", { { "Remains", "Private", 1 } } },
        // A colon inside a date literal parts nothing; a "#" that is a type
        // sign opens no literal.
        LineCase { "Private Const T = #12:00:00 AM#, U = 1",
            { { "T", "PrivateConst", 1 }, { "U", "PrivateConst", 1 } } },
        LineCase { "Public Const Start = #1/1/2000 6:30:00 PM#, Count = 1",
            { { "Start", "PublicConst", 1 }, { "Count", "PublicConst", 1 } } },
        LineCase { "Const A = 1#: Private Const B = 2#",
            { { "A", "PrivateConst", 1 }, { "B", "PrivateConst", 1 } } },
        // Option names its option by a plain word.
        LineCase { "Option [x]", {} }));

// A whole module and its expected records. Rows give line numbers, which are easier to keep right
// than character positions; the test turns them into positions. An edit that adds or removes a
// line in a case must renumber the rows after it.
struct ModuleCase {
    // Printed with a failure, to tell which shape broke.
    const char* shape;
    // The lines without their ends; the test joins them with lineEnd.
    std::vector<const char*> lines;
    // The parts are split at "|", so a name must not contain that character.
    std::vector<const char*> names; // the records expected, in order: "name|type|line number"
    // Put last with a default, so a case may leave it out; the case of bare LF is the one that
    // sets it.
    const char* lineEnd = "\r\n";
};

// Separate from DeclarationLine because the parameter differs: here the lines around a declaration
// decide whether it is listed.
class ModuleText : public testing::TestWithParam<ModuleCase> { };

// Joins the case's lines into a module, turns each row into an expected record and compares the
// whole list. A body line listed by mistake therefore fails the case just as a missing declaration
// does.
TEST_P(ModuleText, ListsEachDeclarationOnce)
{
    const ModuleCase& shape = GetParam();
    QStringList lines;
    for (const char* line : shape.lines)
        lines.append(QString::fromUtf8(line));
    const QString lineEnd = QString::fromLatin1(shape.lineEnd);
    // Where each line starts, 1-based, for the line numbers of the cases.
    std::vector<qint64> starts { 1 };
    for (const QString& line : lines)
        starts.push_back(starts.back() + line.size() + lineEnd.size());
    std::vector<Expected> expected;
    // Owns the bytes of the names and types. The expected records merely point into them, so this
    // list has to live until ExpectRecords has returned.
    std::vector<QByteArray> texts;
    for (const char* row : shape.names) {
        // "Get Value|PublicProperty|5" gives the three parts "Get Value", "PublicProperty" and
        // "5".
        const QList<QByteArray> parts = QByteArray(row).split('|');
        // Name and type go in as a pair, so row i finds its name at 2 * i and its type at 2 * i +
        // 1.
        texts.push_back(parts[0]);
        texts.push_back(parts[1]);
        expected.push_back({ nullptr, nullptr, starts[static_cast<size_t>(parts[2].toInt() - 1)] });
    }
    // A second pass, run once `texts` has its full size, so that no pointer is taken while the
    // list can still grow and move its elements.
    for (size_t i = 0; i < expected.size(); ++i) {
        expected[i].name = texts[2 * i].constData();
        expected[i].type = texts[2 * i + 1].constData();
    }
    // gtest numbers the cases of a table, so without this a failure would show an index in place
    // of the shape.
    SCOPED_TRACE(shape.shape);
    // Leaves out the DefaultPublic argument that the single lines vary; the cases here are about
    // bodies, positions and line joins.
    ExpectRecords(lines.join(lineEnd), expected);
}

INSTANTIATE_TEST_SUITE_P(RoutineRecords, ModuleText,
    testing::Values(
        ModuleCase { "a body hides its lines up to its own closing text",
            { "Private Sub Form_Load()", "Dim i As Long", "End Function", "    End Sub ' done",
                "Public Property Get Value() As Long", "End Property",
                "Public Property Let Value(ByVal v As Long)", "End Property", "Private Type Point",
                "X As Long", "End Type", "Public Enum Colors", "Red", "End Enum", "Dim m_After As Long" },
            { "Form_Load|PrivateSub|1", "Get Value|PublicProperty|5", "Let Value|PublicProperty|7",
                "Point|PrivateType|9", "Colors|PublicEnum|12", "m_After|Private|15" } },
        ModuleCase { "both halves of a Declare pair under #If VBA7",
            { "#If VBA7 Then",
                "    Private Declare PtrSafe Function GetTickCount Lib \"kernel32\" () As Long", "#Else",
                "    Private Declare Function GetTickCount Lib \"kernel32\" () As Long", "#End If",
                "Private Const Ready = 1" },
            { "GetTickCount|PrivateDeclare|2", "GetTickCount|PrivateDeclare|4", "Ready|PrivateConst|6" } },
        ModuleCase { "one-line bodies close at once",
            { "Public Sub Render(ByVal Device As Object): End Sub",
                "Property Get Name() As String: End Property",
                "Public Function Area() As Double: Area = 0: End Function",
                "Public Sub Say(Optional ByVal s As String = \"x: End Sub\"): End Sub", "Public Sub Resize()",
                "End Sub" },
            { "Render|PublicSub|1", "Get Name|PublicProperty|2", "Area|PublicFunction|3", "Say|PublicSub|4",
                "Resize|PublicSub|5" } },
        ModuleCase { "a Static function opens its body",
            { "Public Static Function Count() As Long", "    Dim Calls As Long", "End Function",
                "Private m_After As Long" },
            { "Count|PublicFunction|1", "m_After|Private|4" } },
        ModuleCase { "a continued list or header is read whole, at its first line",
            { "Private Const A = 1, _", "    B = 2", "Public Function F( _", "    ByVal a As Long) As Long",
                "End Function", "Public Declare Function GetTickCount _", "    Lib \"kernel32\" () As Long" },
            { "A|PrivateConst|1", "B|PrivateConst|1", "F|PublicFunction|3",
                "GetTickCount|PublicDeclare|6" } },
        ModuleCase { "a comment continued with _ hides the header below it",
            { "' The old entry point, kept for reference: _", "Public Sub Old()", "Public Sub Current()",
                "End Sub" },
            { "Current|PublicSub|3" } },
        ModuleCase { "#If around two headers of one body lists the routine once",
            { "#If Win64 Then", "Public Function Handle() As LongLong", "#Else",
                "Public Function Handle() As Long", "#End If", "    Handle = 0", "End Function",
                "Public Sub Next_()", "End Sub" },
            { "Handle|PublicFunction|2", "Next_|PublicSub|8" } },
        ModuleCase { "Attribute lines inside a routine and after a declaration",
            { "Public Property Get Item(ByVal Index As Long) As Variant", "Attribute Item.VB_UserMemId = 0",
                "End Property", "Public Caption As String", "Attribute Caption.VB_VarUserMemId = 1" },
            { "Get Item|PublicProperty|1", "Caption|Public|4" } },
        ModuleCase { "commented-out and indented headers",
            { "'Public Sub Old()", "'End Sub", "    Private Sub Indented()", "    End Sub", "Sub After()" },
            { "Indented|PrivateSub|3", "After|PublicSub|5" } },
        ModuleCase { "line numbers and labels inside a body",
            { "Sub A()", "10  Dim i As Long", "20  Const Hidden = 1", "Done: End Sub", "Sub B()",
                "100 End Sub", "Sub C()" },
            { "A|PublicSub|1", "B|PublicSub|5", "C|PublicSub|7" } },
        ModuleCase { "a Rem comment inside a body closes nothing",
            { "Sub A()", "    Rem TODO: End Sub belongs below", "10  rem note: End Sub",
                "    Dim Local As Long", "End Sub", "Private m_After As Long" },
            { "A|PublicSub|1", "m_After|Private|6" } },
        ModuleCase { "file numbers and directives are no date literals",
            { "#If Win64 Then", "Sub Log(ByVal s As String): Print #1, s: Close #1: End Sub", "#End If",
                "Private Const Noon = #12:00:00 PM#, Later = 2" },
            { "Log|PublicSub|2", "Noon|PrivateConst|4", "Later|PrivateConst|4" } },
        ModuleCase { "the bare End statement closes nothing",
            { "Sub A()", "    If Quit Then End", "    End", "    Dim Hidden As Long", "End Sub", "Sub B()" },
            { "A|PublicSub|1", "B|PublicSub|6" } },
        ModuleCase { "lines that end in LF alone",
            { "Option Explicit", "Public Sub A()", "End Sub", "Private m_B As Long" },
            { "Explicit|Option|1", "A|PublicSub|2", "m_B|Private|4" }, "\n" }));

// Stands apart from the table because a ModuleCase has one line end for all its lines and cannot
// mix them.
TEST(RoutineRecords, MixedLineEndsKeepPositionsAtLineStarts)
{
    // LF adds one to the position and CRLF two, with seven characters in each of the first four
    // lines. The starts are 1, then 1 + 7 + 1 = 9, 9 + 7 + 2 = 18 for B, 18 + 7 + 2 = 27 and 27 +
    // 7 + 1 = 35 for C. Counting every end as one or as two characters would miss B or C.
    ExpectRecords(QStringLiteral("Sub A()\nEnd Sub\r\nSub B()\r\nEnd Sub\nPublic C As Long"),
        { { "A", "PublicSub", 1 }, { "B", "PublicSub", 18 }, { "C", "Public", 35 } });
}

} // namespace
