// Reading designer text: every trait of real form, user form, designer and
// class headers, values of every kind, damaged and truncated texts, and the
// registry look-up of the control libraries a form names.
#include "TestEnvironment.h"

#include "platform/basic/Text.h"
#include "platform/registry/Registry.h"
#include "services/ErrorSink.h"
#include "viewer/designer/ControlLibraries.h"
#include "viewer/designer/DesignerText.h"
#include "viewer/designer/cStringParser.h"

#include <QFile>
#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

using namespace vx;
using namespace vx::viewer::designer;

namespace {

// Reads the file as raw bytes and decodes them as Windows-1252, so line ends reach the parser as
// they are stored. If the file does not open, the failure is recorded and an empty text returned,
// because an ASSERT cannot be used in a function with a return value.
QString Fixture(const QString& name)
{
    QFile file(QStringLiteral(DESIGNER_FIXTURES "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return FromCp1252(file.readAll());
}

// Looks at direct children only. The index counts blocks of the same name in file order, not by
// their Index property: for index 1 the first match lowers it to 0 and the second is returned.
// Other names leave it alone, as the countdown runs only after the name matches. The pointer is
// valid as long as the parent's children are.
const DesignerObject* Child(const DesignerObject& parent, const QString& name, int index = 0)
{
    for (const DesignerObject& child : parent.children) {
        if (child.name == name && index-- == 0)
            return &child;
    }
    return nullptr;
}

// A missing property is recorded as a failure and an empty value is returned, so the test can go
// on to its other checks. That value is static because the function hands out a reference.
const DesignerValue& Value(const DesignerObject& object, const QString& name)
{
    static const DesignerValue none;
    const DesignerProperty* property = object.Find(name);
    EXPECT_NE(property, nullptr) << object.name.toStdString() << "." << name.toStdString();
    return property ? property->value : none;
}

// Every block of the tree, depth first, with its depth (the top block is 1).
void Walk(
    const DesignerObject& object, int depth, const std::function<void(const DesignerObject&, int)>& visit)
{
    // The block itself comes before its children, and each level adds one to the depth. The
    // visitor is passed on by reference, so captured state such as a running maximum is shared by
    // the whole walk.
    visit(object, depth);
    for (const DesignerObject& child : object.children)
        Walk(child, depth + 1, visit);
}

// Collects errors as "location number description" so that a test can check both the place and the
// number by the start of one string. The third argument has no name and is not recorded.
class RecordingSink : public services::ErrorSink {
public:
    void ProcessError(const QString& description, const QString& location, long, long number) override
    {
        reports.append(QStringLiteral("%1 %2 %3").arg(location).arg(number).arg(description));
    }
    QStringList reports;
};

} // namespace

TEST(DesignerText, ReadsAFormWithItsControlsMenusAndLibraries)
{
    const DesignerDocument document = ParseDesignerText(Fixture(QStringLiteral("Orders.frm")));

    EXPECT_TRUE(document.problems.isEmpty()) << document.problems.value(0).message.toStdString();
    EXPECT_TRUE(document.HasFormVersion());
    ASSERT_EQ(document.libraries.size(), 1);
    EXPECT_EQ(document.libraries[0].libraryId, QStringLiteral("{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}"));
    EXPECT_EQ(document.libraries[0].version, QStringLiteral("2.0"));
    EXPECT_EQ(document.libraries[0].locale, QStringLiteral("0"));
    EXPECT_EQ(document.libraries[0].fileName, QStringLiteral("MSCOMCTL.OCX"));

    ASSERT_TRUE(document.top);
    const DesignerObject& form = *document.top;
    EXPECT_EQ(form.type, QStringLiteral("VB.Form"));
    EXPECT_EQ(form.name, QStringLiteral("frmOrders")); // the Begin line's trailing blank is not part of it
    // The caption holds an apostrophe, quotes and an equals sign. Outside a string the apostrophe
    // starts a comment and the equals sign ends a key; within the quotes all three belong to the
    // text.
    EXPECT_EQ(Value(form, QStringLiteral("Caption")).text,
        QStringLiteral("Orders - Client's \"Spring\" list = open"));
    EXPECT_EQ(Value(form, QStringLiteral("ClientWidth")).number, 4680 + 2880);
    // The remark after the value's apostrophe is kept apart from the value, so the number and its
    // readable name are both at hand.
    EXPECT_EQ(Value(form, QStringLiteral("BorderStyle")).comment, QStringLiteral("Fixed Single"));
    ASSERT_NE(form.FindBlock(QStringLiteral("Font")), nullptr);
    EXPECT_EQ(form.FindBlock(QStringLiteral("Font"))->Find(QStringLiteral("Name"))->value.text,
        QStringLiteral("Tahoma"));

    // The text after the top block's End (Attribute lines, code) is no block.
    EXPECT_EQ(form.children.size(), 15u);
    const DesignerObject* customer = Child(form, QStringLiteral("fraCustomer"));
    ASSERT_NE(customer, nullptr);
    const DesignerObject* name = Child(*customer, QStringLiteral("txtName"));
    ASSERT_NE(name, nullptr);
    // The umlauts show that the code page's bytes were decoded before parsing and that the string
    // came through unchanged.
    EXPECT_EQ(Value(*name, QStringLiteral("Text")).text, QStringLiteral("M\u00FCller & S\u00F6hne"));
    EXPECT_EQ(Value(*customer, QStringLiteral("ForeColor")).ToInt(), 0x800000);

    // A control array repeats its name with an Index.
    const DesignerObject* payment = Child(form, QStringLiteral("fraPayment"));
    ASSERT_NE(payment, nullptr);
    ASSERT_NE(Child(*payment, QStringLiteral("optPay"), 1), nullptr);
    // The first optPay block in the file has Index 1, so the blocks are kept in file order and not
    // sorted by Index. Code looking for a certain element of a control array has to read that
    // property.
    EXPECT_EQ(Value(*Child(*payment, QStringLiteral("optPay"), 0), QStringLiteral("Index")).ToInt(), 1);
    EXPECT_EQ(Value(*Child(*payment, QStringLiteral("optPay"), 1), QStringLiteral("Value")).ToInt(), -1);

    // Submenus stay nested under their menu.
    const DesignerObject* help = Child(form, QStringLiteral("mnuHelp"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->type, QStringLiteral("VB.Menu"));
    ASSERT_EQ(help->children.size(), 1u);
    EXPECT_EQ(help->children[0].children[0].name, QStringLiteral("mnuHelpIndex"));

    // A control of a project's own user control.
    const DesignerObject* totals = Child(form, QStringLiteral("ctlTotals1"));
    ASSERT_NE(totals, nullptr);
    // The type is split into the part before the dot and the class name after it:
    // OrdersProject.ctlTotals gives OrdersProject and ctlTotals. No Object line is needed for
    // that, since the libraries listed above hold a single entry for another file.
    EXPECT_EQ(totals->Library(), QStringLiteral("OrdersProject"));
    EXPECT_EQ(totals->ClassName(), QStringLiteral("ctlTotals"));
}

TEST(DesignerText, ReadsPropertyBlocksThreeDeepWithTheirClassIds)
{
    const DesignerDocument document = ParseDesignerText(Fixture(QStringLiteral("Orders.frm")));
    ASSERT_TRUE(document.top);
    const DesignerObject* status = Child(*document.top, QStringLiteral("sbStatus"));
    ASSERT_NE(status, nullptr);
    // Follows one chain of property blocks: Panels, then Panel1, then Font. Each level is a block
    // within its parent's blocks, while the controls of a form are kept apart as children.
    const PropertyBlock* panels = status->FindBlock(QStringLiteral("Panels"));
    ASSERT_NE(panels, nullptr);
    EXPECT_EQ(panels->classId, QStringLiteral("{8E3867A5-8586-11D1-B16A-00C0F0283628}"));
    ASSERT_EQ(panels->blocks.size(), 2u);
    const PropertyBlock& panel = panels->blocks[0];
    EXPECT_EQ(panel.name, QStringLiteral("Panel1"));
    // The dot belongs to the key. Object.Width is looked up as one name and is not taken for a
    // property of a nested object.
    EXPECT_EQ(panel.Find(QStringLiteral("Object.Width"))->value.number, 10160);
    ASSERT_EQ(panel.blocks.size(), 1u);
    EXPECT_EQ(panel.blocks[0].name, QStringLiteral("Font"));
    EXPECT_EQ(panel.blocks[0].Find(QStringLiteral("Size"))->value.number, 8.25);
    EXPECT_EQ(panels->blocks[1].Find(QStringLiteral("TextSave"))->value.text, QStringLiteral("29.12.2026"));
    // The block's own properties carry on after the nested blocks.
    EXPECT_EQ(status->Find(QStringLiteral("_Version"))->value.number, 393216);
}

TEST(DesignerText, ReadsTheTraitsOfOtherProjects)
{
    // LF only, no final line end, "," decimals, keys with dots and parentheses
    // that touch the "=", hidden pages, companions in another case and with "$".
    const DesignerDocument document = ParseDesignerText(Fixture(QStringLiteral("Traits.frm")));
    EXPECT_TRUE(document.problems.isEmpty()) << document.problems.value(0).message.toStdString();
    ASSERT_TRUE(document.top);
    const DesignerObject& form = *document.top;
    ASSERT_EQ(document.libraries.size(), 3);
    // A library line may name a project file instead of a registered control. It then has no
    // library id, but still takes its place in the list with the file name as written, relative
    // path included.
    EXPECT_TRUE(document.libraries[2].libraryId.isEmpty());
    EXPECT_EQ(document.libraries[2].fileName, QStringLiteral("..\\Gauge\\Gauge.vbp"));
    EXPECT_DOUBLE_EQ(Value(form, QStringLiteral("ClientHeight")).number, 8748.001);
    EXPECT_TRUE(Value(form, QStringLiteral("BackColor")).IsSystemColour());
    const PropertyBlock* font = form.FindBlock(QStringLiteral("Font"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Find(QStringLiteral("Size"))->value.number, 8.25);
    EXPECT_EQ(font->Find(QStringLiteral("Italic"))->value.ToInt(), -1);

    const DesignerValue& icon = Value(form, QStringLiteral("Icon"));
    // A value that points into the form's binary file is split into file name and offset. The
    // offset stays text with its leading zeros, "0000" here, and the name keeps the case it was
    // written in.
    EXPECT_EQ(icon.kind, DesignerValue::Kind::Companion);
    EXPECT_EQ(icon.companionFile, QStringLiteral("TRAITS.FRX"));
    EXPECT_EQ(icon.companionOffset, QStringLiteral("0000"));

    const DesignerObject* tabs = Child(form, QStringLiteral("tabMain"));
    ASSERT_NE(tabs, nullptr);
    // Tab(0).Control(0) and Tab(0).Control(0).Enabled are two separate keys, each with its own
    // value. Dots and parentheses are part of the name, so a look-up must give the whole key.
    EXPECT_EQ(Value(*tabs, QStringLiteral("Tab(0).Control(0)")).text, QStringLiteral("fraOuter"));
    EXPECT_EQ(Value(*tabs, QStringLiteral("Tab(0).Control(0).Enabled")).ToInt(), 0);
    EXPECT_EQ(Value(*tabs, QStringLiteral("Tab(1).ControlCount")).ToInt(), 1);
    EXPECT_EQ(Value(*tabs, QStringLiteral("TabCaption(1)")).text, QStringLiteral("Hidden"));
    const DesignerObject* hidden = Child(*tabs, QStringLiteral("txtHidden"));
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(Value(*hidden, QStringLiteral("Left")).ToInt(), -74880);
    EXPECT_EQ(Value(*hidden, QStringLiteral("Text")).text, QStringLiteral("It's \"quoted\" and a=b"));

    const DesignerObject* names = Child(form, QStringLiteral("lstNames"));
    ASSERT_NE(names, nullptr);
    const DesignerValue& list = Value(*names, QStringLiteral("List"));
    EXPECT_EQ(list.kind, DesignerValue::Kind::Companion);
    EXPECT_TRUE(list.companionListed);
    EXPECT_EQ(list.companionOffset, QStringLiteral("0460"));
    EXPECT_EQ(Value(*names, QStringLiteral("ItemData")).companionFile, QStringLiteral("frmtraits.frx"));

    int deepest = 0;
    // The form counts as depth 1 and tabMain as 2. Through fraOuter, picLevel3, fraLevel4 and
    // picLevel5 the path reaches the cmdDeep buttons at 7, the depth expected below.
    Walk(form, 1, [&](const DesignerObject&, int depth) { deepest = std::max(deepest, depth); });
    EXPECT_EQ(deepest, 7);
    const DesignerObject* level5
        = Child(*Child(*Child(*Child(*tabs, QStringLiteral("fraOuter")), QStringLiteral("picLevel3")),
                    QStringLiteral("fraLevel4")),
            QStringLiteral("picLevel5"));
    ASSERT_NE(level5, nullptr);
    EXPECT_EQ(Value(*Child(*level5, QStringLiteral("cmdDeep"), 1), QStringLiteral("Caption")).text,
        QStringLiteral("Deeper"));
}

TEST(DesignerText, ReadsUserFormsDesignersAndClassHeaders)
{
    const DesignerDocument userForm = ParseDesignerText(Fixture(QStringLiteral("UserForm1.frm")));
    EXPECT_TRUE(userForm.problems.isEmpty());
    ASSERT_TRUE(userForm.top);
    EXPECT_EQ(userForm.top->type, QStringLiteral("{C62A69F0-16DC-11CE-9E98-00AA00574A4F}"));
    EXPECT_EQ(userForm.top->name, QStringLiteral("UserForm1"));
    // A user form's type is a bare class id without a dot. There is no library part to split off,
    // so Library() gives back the whole type.
    EXPECT_EQ(userForm.top->Library(), userForm.top->type);
    EXPECT_EQ(
        Value(*userForm.top, QStringLiteral("OleObjectBlob")).companionFile, QStringLiteral("UserForm1.frx"));
    EXPECT_EQ(Value(*userForm.top, QStringLiteral("StartUpPosition")).comment, QStringLiteral("CenterOwner"));

    const DesignerDocument designer = ParseDesignerText(Fixture(QStringLiteral("deOrders.Dsr")));
    EXPECT_TRUE(designer.problems.isEmpty());
    ASSERT_TRUE(designer.top);
    const PropertyBlock* recordset = designer.top->FindBlock(QStringLiteral("Recordset1"));
    ASSERT_NE(recordset, nullptr);
    // Inside double quotes, doubled apostrophes are ordinary text and stay doubled. Only a doubled
    // double quote stands for one character.
    EXPECT_EQ(recordset->Find(QStringLiteral("CommandText"))->value.text,
        QStringLiteral("SELECT * FROM Orders WHERE Name = 'O''Brien'"));
    EXPECT_EQ(
        recordset->Find(QStringLiteral("ActiveConnectionName"))->value.text, QStringLiteral("cnOrders"));
    ASSERT_EQ(recordset->blocks.size(), 1u);
    EXPECT_EQ(recordset->blocks[0].Find(QStringLiteral("Name"))->value.text, QStringLiteral("OrderID"));

    const DesignerDocument header = ParseDesignerText(Fixture(QStringLiteral("cOrder.cls")));
    EXPECT_TRUE(header.problems.isEmpty());
    EXPECT_EQ(header.versionLine, QStringLiteral("VERSION 1.0 CLASS"));
    EXPECT_FALSE(header.HasFormVersion());
    ASSERT_TRUE(header.top);
    // A class header's top block has neither type nor name to go by, yet its properties are read
    // like those of a form. HasFormVersion is false for it although the VERSION line was read
    // without a problem.
    EXPECT_TRUE(header.top->type.isEmpty());
    EXPECT_EQ(header.top->Find(QStringLiteral("MultiUse"))->value.ToInt(), -1);
    EXPECT_EQ(
        header.top->Find(QStringLiteral("DataSourceBehavior"))->value.comment, QStringLiteral("vbNone"));
}

TEST(DesignerText, ReadsValuesOfEveryKind)
{
    using Kind = DesignerValue::Kind;
    struct Case {
        const char* raw;
        Kind kind;
        double number;
        const char* text;
        const char* comment;
    };
    // The text expected is the raw value without surrounding blanks and remark; for strings it is
    // without quotes and with doubled quotes made single. The number is 0 for every kind but
    // Number.
    const Case cases[] = {
        { "   -1  'True", Kind::Number, -1, "-1", "True" },
        { "   &H8000000F&", Kind::Number, -2147483633.0, "&H8000000F&", "" },
        { "&HFF&", Kind::Number, 255, "&HFF&", "" },
        { "&h00C0C0C0", Kind::Number, 0xC0C0C0, "&h00C0C0C0", "" },
        { "8748.001", Kind::Number, 8748.001, "8748.001", "" },
        { "8,25", Kind::Number, 8.25, "8,25", "" },
        { ".5", Kind::Number, 0.5, ".5", "" },
        { "1E+3", Kind::Number, 1000, "1E+3", "" },
        { "   \"It's \"\"so\"\" = that\"", Kind::String, 0, "It's \"so\" = that", "" },
        { "\"\"", Kind::String, 0, "", "" },
        { "\"a\"   'note", Kind::String, 0, "a", "note" },
        { "{0BE35203-8F91-11CE-9DE3-00AA004BB851}#2.0#0", Kind::Other, 0,
            "{0BE35203-8F91-11CE-9DE3-00AA004BB851}#2.0#0", "" },
        { "^O", Kind::Other, 0, "^O", "" },
        { "1,2,3", Kind::Other, 0, "1,2,3", "" },
        { "&H123456789&", Kind::Other, 0, "&H123456789&", "" },
        { "", Kind::Empty, 0, "", "" },
    };
    // Two rows show the limits of a number. &H8000000F& is read as a signed 32-bit value:
    // 2147483663 less 4294967296 gives -2147483633. &H123456789& has nine digits, does not fit in
    // 32 bits, and is kept as text of kind Other. Likewise one comma is a decimal sign, but
    // "1,2,3" is no number.
    for (const Case& c : cases) {
        const DesignerValue value = ParseDesignerValue(QString::fromUtf8(c.raw));
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(value.kind, c.kind);
        EXPECT_DOUBLE_EQ(value.number, c.number);
        EXPECT_EQ(value.text, QString::fromUtf8(c.text));
        EXPECT_EQ(value.comment, QString::fromUtf8(c.comment));
    }
    // Values with the highest bit set are system colours, plain RGB values are not. &H80000012&
    // and &H00FFFFFF& stand for the two sides.
    EXPECT_TRUE(ParseDesignerValue(QStringLiteral("&H80000012&")).IsSystemColour());
    EXPECT_FALSE(ParseDesignerValue(QStringLiteral("&H00FFFFFF&")).IsSystemColour());
    EXPECT_EQ(ParseDesignerValue(QStringLiteral("2.5")).ToInt(), 2); // halves to even
    // A number beyond the 32-bit range is held at the largest value and does not wrap round: 1E+12
    // becomes 2147483647.
    EXPECT_EQ(ParseDesignerValue(QStringLiteral("1E+12")).ToInt(), std::numeric_limits<qint32>::max());
}

TEST(DesignerText, DamagedTextGivesWhatCouldBeReadAndItsProblems)
{
    struct Case {
        const char* name;
        const char* text;
        int children; // of the top block
        int problemLine;
    };
    const Case cases[] = {
        { "block never ends", "VERSION 5.00\nBegin VB.Form F \n   Begin VB.Label L \n      Caption = \"x\"\n",
            1, 4 },
        { "EndProperty missing",
            "VERSION 5.00\nBegin VB.Form F \n   BeginProperty Font \n      Name = \"Arial\"\n   Begin "
            "VB.Label L \n   End\nEnd\n",
            1, 5 },
        { "stray EndProperty",
            "VERSION 5.00\nBegin VB.Form F \n   EndProperty\n   Begin VB.Label L \n   End\nEnd\n", 1, 3 },
        { "unterminated string",
            "VERSION 5.00\nBegin VB.Form F \n   Caption = \"open\n   Begin VB.Label L \n   End\nEnd\n", 1,
            3 },
        { "unreadable Object line", "VERSION 5.00\nObject = garbage\nBegin VB.Form F \nEnd\n", 0, 2 },
        { "no VERSION line", "Begin VB.Form F \n   Begin VB.Label L \n   End\nEnd\n", 1, 1 },
        { "line without =", "VERSION 5.00\nBegin VB.Form F \n   nonsense here\nEnd\n", 0, 3 },
        { "empty text", "", 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DesignerDocument document = ParseDesignerText(QString::fromUtf8(c.text));
        ASSERT_FALSE(document.problems.isEmpty());
        // Only the first problem is compared, as one fault may lead to others further down.
        EXPECT_EQ(document.problems[0].line, c.problemLine) << document.problems[0].message.toStdString();
        // Rows with 0 are checked for their problem line alone, because a text may be too short to
        // give a top block at all.
        if (c.children > 0) {
            ASSERT_TRUE(document.top);
            EXPECT_EQ(static_cast<int>(document.top->children.size()), c.children);
        }
    }
    // The value read as far as it goes.
    const DesignerDocument open
        = ParseDesignerText(QStringLiteral("VERSION 5.00\nBegin VB.Form F \n   Caption = \"open\nEnd\n"));
    ASSERT_TRUE(open.top);
    EXPECT_EQ(open.top->Find(QStringLiteral("Caption"))->value.text, QStringLiteral("open"));
}

TEST(DesignerText, TruncatedFormKeepsEveryControlBeforeTheCut)
{
    const QString text = Fixture(QStringLiteral("Orders.frm"));
    const qsizetype cut = text.indexOf(QStringLiteral("Begin VB.HScrollBar"));
    // indexOf gives -1 when the text is not found, and the cut below would then fall near the
    // start of the file and test something else.
    ASSERT_GT(cut, 0);
    // Twelve characters further on the text ends in "Begin VB.HSc", in the middle of a type name.
    // The controls before it must still be there.
    const DesignerDocument document = ParseDesignerText(text.left(cut + 12));
    ASSERT_TRUE(document.top);
    EXPECT_NE(Child(*document.top, QStringLiteral("ctlTotals1")), nullptr);
    EXPECT_NE(Child(*document.top, QStringLiteral("fraCustomer")), nullptr);
    EXPECT_FALSE(document.problems.isEmpty());
    // The form's own End is lost with the rest of the text. The problem that names the form comes
    // last, after those of the damaged line and anything nested in it.
    EXPECT_TRUE(document.problems.last().message.contains(QStringLiteral("frmOrders")));
}

TEST(DesignerText, NestingBeyondTheLimitIsSkippedNotFollowed)
{
    QString text = QStringLiteral("VERSION 5.00\n");
    // Far more levels than the parser is to keep. A parser that went down one call for each block
    // could run out of stack here, so the blocks beyond the limit must be passed over without
    // following them.
    const int levels = 5000;
    for (int i = 0; i < levels; ++i)
        text += QStringLiteral("Begin VB.PictureBox P%1 \n").arg(i);
    for (int i = 0; i < levels; ++i)
        text += QStringLiteral("End\n");
    const DesignerDocument document = ParseDesignerText(text);
    ASSERT_TRUE(document.top);
    int deepest = 0;
    Walk(*document.top, 1, [&](const DesignerObject&, int depth) { deepest = std::max(deepest, depth); });
    // Blocks are kept right up to the limit and none below it. A single problem for all the
    // skipped levels also shows that their End lines were matched: otherwise some would be
    // reported as stray or the outer blocks as never closed.
    EXPECT_EQ(deepest, MaximumDesignerDepth);
    ASSERT_EQ(document.problems.size(), 1);
    EXPECT_TRUE(document.problems[0].message.contains(QStringLiteral("too deep")));
}

// Random damage to real texts: whatever comes out, reading ends, the tree stays
// within the depth limit, and every problem names a line of the text.
TEST(DesignerText, SurvivesRandomDamage)
{
    const QStringList sources { Fixture(QStringLiteral("Orders.frm")), Fixture(QStringLiteral("Traits.frm")),
        Fixture(QStringLiteral("deOrders.Dsr")) };
    // The fixed seed makes the damage the same in each run, so a failing round can be repeated.
    // Changing the order or number of the random calls below changes all the texts that follow.
    QRandomGenerator random(20261229);
    const QString pieces[]
        = { QStringLiteral("Begin "), QStringLiteral("End"), QStringLiteral("BeginProperty "),
              QStringLiteral("EndProperty"), QStringLiteral("\""), QStringLiteral("="), QStringLiteral("\r"),
              QStringLiteral("\n"), QStringLiteral("&H"), QStringLiteral("'"), QStringLiteral("$\"") };
    // The rounds take the three sources in turn, 500 times each, and always start from the
    // undamaged text. Between one and eight edits are then made on top of each other.
    for (int round = 0; round < 1500; ++round) {
        QString text = sources[round % sources.size()];
        const int edits = 1 + static_cast<int>(random.bounded(8));
        for (int e = 0; e < edits && !text.isEmpty(); ++e) {
            // The position lies between 0 and the last character, so an insertion never lands
            // behind the end. The loop stops on an empty text, which the removing and cutting
            // edits can leave, because no position could be drawn from it.
            const auto at = static_cast<qsizetype>(random.bounded(static_cast<quint32>(text.size())));
            switch (random.bounded(5)) {
            case 0:
                text.remove(at, 1 + random.bounded(40));
                break;
            case 1:
                // These pieces are words and signs that carry structure: block starts and ends,
                // quotes, single halves of a line end. Put in at random they unbalance the nesting
                // much more often than random characters would.
                text.insert(at, pieces[random.bounded(static_cast<quint32>(std::size(pieces)))]);
                break;
            case 2:
                // The upper bound is not included, so characters from 1 to 0x2FE are drawn. Zero
                // is left out, and values above 255 bring in characters that decoding the fixtures
                // would seldom give.
                text[at] = QChar(static_cast<char16_t>(random.bounded(1, 0x2FF)));
                break;
            case 3:
                text.truncate(at);
                break;
            default:
                // Copies up to 60 characters from one place to another, which repeats whole Begin
                // or End lines and so yields blocks opened twice or closed too often.
                text.insert(at, text.mid(random.bounded(static_cast<quint32>(text.size())), 60));
                break;
            }
        }
        const DesignerDocument document = ParseDesignerText(text);
        // Counts both characters of a line end, so "a\r\nb" gives 3 for two lines. That makes it
        // an upper bound which holds whether the parser takes a lone CR as a line end or not.
        const auto lines = static_cast<int>(text.count(u'\n') + text.count(u'\r')) + 1;
        for (const DesignerProblem& problem : document.problems) {
            ASSERT_GE(problem.line, 1);
            ASSERT_LE(problem.line, lines);
        }
        if (document.top)
            Walk(*document.top, 1,
                [&](const DesignerObject&, int depth) { ASSERT_LE(depth, MaximumDesignerDepth); });
    }
}

TEST(StringParser, CutsAtTheSeparatorAndDropsEmptyFields)
{
    struct Case {
        const char* text;
        const char* separator;
        QStringList fields;
    };
    // Separators side by side, at the start or at the end leave no empty field between them: "a  b
    // " cut at blanks gives "a" and "b". A separator of two characters is matched as a whole.
    const Case cases[] = {
        { "VERSION 5.00\r\nObject = x\r\nB", "\r\n", { "VERSION 5.00", "Object = x", "B" } },
        { "\r\n\r\na\r\n\r\nb\r\n", "\r\n", { "a", "b" } },
        { "", "\r\n", { "" } },
        { "a b", "", { "a b" } },
        { "a  b ", " ", { "a", "b" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cStringParser parser;
        parser.SetParseSeparator(QString::fromUtf8(c.separator));
        parser.Parse(QString::fromUtf8(c.text));
        ASSERT_EQ(parser.NumberOfFields(), c.fields.size());
        // Fields are numbered from 1 and the expected list from 0, hence the shift by one.
        // NumberOfFields is therefore also the last valid field number.
        for (int i = 0; i < parser.NumberOfFields(); ++i)
            EXPECT_EQ(parser.Field(i + 1), c.fields[i]);
    }
    RecordingSink sink;
    cStringParser parser(&sink);
    parser.Parse(QStringLiteral("one"));
    // One field was parsed, so 2 lies above the range and 0 below it. Both calls return an empty
    // string and go on, and each leaves one report with error number 9 in the sink; the parsers
    // above were made without a sink.
    EXPECT_EQ(parser.Field(2), QString());
    EXPECT_EQ(parser.Field(0), QString());
    ASSERT_EQ(sink.reports.size(), 2);
    EXPECT_TRUE(sink.reports[0].startsWith(QStringLiteral("cStringParser.Field 9")));
}

namespace {

// A control library as its server registers it: the type library's file for
// its version and locale, and its classes naming it.
void RegisterLibrary(registry::Registry& registry, const QString& libraryId, const QString& file,
    const QList<std::pair<QString, QString>>& classes)
{
    using registry::Root;
    using registry::Value;
    // The version 2.0 and the locale 0 are fixed parts of this key. A form asking for another
    // version of the same library id finds nothing under it, which the test below relies on.
    registry.SetValue(Root::ClassesRoot, QStringLiteral("TypeLib\\%1\\2.0\\0\\win32").arg(libraryId),
        QString(), Value::String(file));
    // Each class points back to its library through its TypeLib key, as the library's own key does
    // not list its classes. The ProgID carries the version ".1" and the independent one does not,
    // so a test can tell which of them a look-up returned.
    for (const auto& [classId, progId] : classes) {
        const QString key = QStringLiteral("CLSID\\") + classId;
        registry.SetValue(
            Root::ClassesRoot, key + QStringLiteral("\\TypeLib"), QString(), Value::String(libraryId));
        registry.SetValue(Root::ClassesRoot, key + QStringLiteral("\\ProgID"), QString(),
            Value::String(progId + QStringLiteral(".1")));
        registry.SetValue(Root::ClassesRoot, key + QStringLiteral("\\VersionIndependentProgID"), QString(),
            Value::String(progId));
    }
}

} // namespace

TEST(ControlLibraries, FindsRegisteredClassesByLibraryAndClassName)
{
    const QString folder = test::NewFolder(QStringLiteral("libraries"));
    // The registry lives in a file in the test's own new folder, so the result does not depend on
    // what is registered on the machine.
    registry::Registry registry(folder + QStringLiteral("Registry"));
    const QString file = folder + QStringLiteral("comctl.so");
    // The contents do not matter, but the file has to exist: the last part of the test removes it,
    // and the library then no longer loads.
    test::WriteFile(file, "library");
    const QString libraryId = QStringLiteral("{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}");
    RegisterLibrary(registry, libraryId, file,
        { { QStringLiteral("{C74190B6-8589-11D1-B16A-00C0F0283628}"),
              QStringLiteral("MSComctlLib.TreeCtrl") },
            { QStringLiteral("{8E3867A3-8586-11D1-B16A-00C0F0283628}"),
                QStringLiteral("MSComctlLib.SBarCtrl") } });
    // Registered under a version the form does not ask for.
    RegisterLibrary(registry, QStringLiteral("{BDC217C8-ED16-11CD-956C-0000C04E4C0A}"), file,
        { { QStringLiteral("{BDC217C5-ED16-11CD-956C-0000C04E4C0A}"), QStringLiteral("TabDlg.SSTab") } });

    ControlLibraries libraries(registry);
    const DesignerDocument document = ParseDesignerText(
        QStringLiteral("VERSION 5.00\r\n"
                       "Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"\r\n"
                       "Object = \"{BDC217C8-ED16-11CD-956C-0000C04E4C0A}#1.1#0\"; \"TABCTL32.OCX\"\r\n"
                       "Object = \"{00000000-0000-0000-0000-000000000001}#1.0#0\"; \"NONE.OCX\"\r\n"
                       "Begin VB.Form F \r\nEnd\r\n"));
    libraries.Load(document.libraries);

    // Libraries that cannot be found keep their place, so entry numbers, counted from 1, match the
    // form's Object lines. Entry 2 is null because the form asks for 1.1 and 2.0 is registered,
    // entry 3 because its id is not registered at all.
    ASSERT_EQ(libraries.Count(), 3);
    ASSERT_NE(libraries.Entry(1), nullptr);
    EXPECT_EQ(libraries.Entry(1)->name, QStringLiteral("MSComctlLib"));
    EXPECT_EQ(libraries.Entry(1)->classes.size(), 2);
    EXPECT_EQ(libraries.Entry(2), nullptr);
    EXPECT_EQ(libraries.Entry(3), nullptr);
    // The name is put together from library and class, but the answer is the registered ProgID
    // with its version. The library's name must match in case, so "mscomctllib" finds nothing, and
    // neither does a class that is not registered.
    EXPECT_EQ(libraries.FindProgId(QStringLiteral("MSComctlLib"), QStringLiteral("SBarCtrl")),
        QStringLiteral("MSComctlLib.SBarCtrl.1"));
    EXPECT_EQ(libraries.FindProgId(QStringLiteral("mscomctllib"), QStringLiteral("SBarCtrl")), QString());
    EXPECT_EQ(libraries.FindProgId(QStringLiteral("MSComctlLib"), QStringLiteral("ListViewCtrl")), QString());
    EXPECT_EQ(libraries.FindProgId(QStringLiteral("TabDlg"), QStringLiteral("SSTab")), QString());

    // The registered file is gone: the library cannot be loaded.
    QFile::remove(file);
    // Loading the same list again replaces the earlier result. The registry still names the file,
    // yet the entry becomes null and its classes can no longer be found, so nothing is carried
    // over from the first load.
    libraries.Load(document.libraries);
    EXPECT_EQ(libraries.Entry(1), nullptr);
    EXPECT_EQ(libraries.FindProgId(QStringLiteral("MSComctlLib"), QStringLiteral("SBarCtrl")), QString());
}
