// The code-text service: the header, colour bodies and the Cache, the
// designer part of a source, and the routine table.
#include "StoreFixture.h"

#include "DbPartner.h"
#include "RootPage.h"
#include "platform/com/Creation.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/richtext/ColouredCode.h"

namespace vx::test {
namespace {

using namespace store;
using namespace store::mDatabaseSupport;

// Joins the lines with CR LF and puts none after the last, so a text that should end in a line
// break needs an empty last entry: "a" and "" give "a\r\n". The entries are read as UTF-8, which
// makes the two bytes \xc3\xa9 one accented letter.
QString Lines(std::initializer_list<const char*> lines)
{
    QStringList list;
    for (const char* line : lines)
        list.append(QString::fromUtf8(line));
    return list.join(QStringLiteral("\r\n"));
}

// A row of Members as the tests compare it. The defaulted comparison covers the five fields, so
// comparing two vectors also checks the number of rows and their order.
struct MemberRow {
    QString name, type, subType;
    int scope;
    QString code;
    bool operator==(const MemberRow&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MemberRow. Without it a failed comparison would print the rows as raw bytes.
void PrintTo(const MemberRow& row, std::ostream* os)
{
    *os << row.name.toStdString() << '/' << row.type.toStdString() << '/' << row.subType.toStdString() << '/'
        << row.scope << '/' << row.code.toStdString();
}

class CodeTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        path = NewDatabase(QStringLiteral("Code.vxb"));
        index = Open(path);
    }

    // Reads the rows through the database the store has open, in the order of Line, so that
    // expected lists can follow the order of the source text. An item without rows gives an empty
    // vector.
    std::vector<MemberRow> Members(qint32 codeId)
    {
        auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
            QStringLiteral(
                "SELECT Name, Type, SubType, Scope, Code FROM Members WHERE CodeId = ? ORDER BY Line"),
            { Variant(codeId) });
        std::vector<MemberRow> members;
        for (; !rows->IsEOF(); rows->MoveNext())
            members.push_back({ rows->Value(QStringLiteral("Name")).SafeString(),
                rows->Value(QStringLiteral("Type")).SafeString(),
                rows->Value(QStringLiteral("SubType")).SafeString(),
                static_cast<int>(rows->Value(QStringLiteral("Scope")).ToLong()),
                rows->Value(QStringLiteral("Code")).SafeString() });
        return members;
    }

    // Makes the item's row current in the recordset the store hands out for this database; the
    // tests do this right before each LoadCodeInRTF. A miss is a fatal failure, but ASSERT_TRUE
    // returns from this helper and the calling test runs on.
    void Position(qint32 codeId)
    {
        dao::Recordset* code = store->OpenDatabases.OpenDbCodeChunks(index);
        // Seek looks its key up in the current index, so the index has to be chosen first.
        code->SetIndex(QStringLiteral("PrimaryKey"));
        ASSERT_TRUE(code->Seek(QStringLiteral("="), { Variant(codeId) }));
    }

    QString path;
    // Index of the open database in OpenDatabases. A test that closes the file and opens it again
    // must store the new index here.
    int index = 0;
};

TEST_F(CodeTest, TheHeaderFollowsTheSettings)
{
    // With no settings saved the header has five colours and Courier New. RTF counts font sizes in
    // half points, so \fs18 is 9 points.
    EXPECT_EQ(store->CodeGetter->sColRTF,
        QStringLiteral(
            "{\\rtf1\\ansi\\deff0{\\colortbl\\Red0\\Green0\\Blue0;\\Red0\\Green0\\Blue128;"
            "\\Red0\\Green128\\Blue0;"
            "\\Red128\\Green128\\Blue128;\\Red255\\Green0\\Blue0;}{\\fonttbl{\\f0\\f Courier New;}}"
            "\\viewkind4\\uc1\\pard\\lang1033\\f0\\fs18"));
    // The low byte of a colour setting is red and the high byte blue: 0x123456 becomes red 0x56 =
    // 86, green 0x34 = 52, blue 0x12 = 18. Col3 fills the first entry of the colour table, so the
    // number in the setting's name is not the position in the table.
    app->AppSettings.SaveSetting(
        QStringLiteral("Settings\\SyntaxColor"), QStringLiteral("Col3"), Variant(0x123456));
    app->AppSettings.SaveSetting(
        QStringLiteral("Settings\\Fonts"), QStringLiteral("FontName"), Variant(QStringLiteral("Arial")));
    // The size is saved as text and in points; "10" has to come out doubled, as \fs20.
    app->AppSettings.SaveSetting(
        QStringLiteral("Settings\\Fonts"), QStringLiteral("FontSize"), Variant(QStringLiteral("10")));
    store->CodeGetter->BuildRTFHeader();
    EXPECT_TRUE(store->CodeGetter->sColRTF.startsWith(
        QStringLiteral("{\\rtf1\\ansi\\deff0{\\colortbl\\Red86\\Green52\\Blue18;")));
    EXPECT_TRUE(store->CodeGetter->sColRTF.endsWith(
        QStringLiteral("{\\f0\\f Arial;}}\\viewkind4\\uc1\\pard\\lang1033\\f0\\fs20")));
}

TEST_F(CodeTest, TheFirstViewStoresTheCacheAndTheCodeReadsBackExactly)
{
    // The accented letter, the braces and the backslash need escaping in RTF, and the empty last
    // line gives the code a final line break. Each would be lost or changed by a careless round
    // trip.
    const QString code = Lines({ "' Adds two numbers \xc3\xa9", "Public Function Sum(a, b)",
        "    Sum = a + b ' {x} \\ \"\xc3\xa9\"", "End Function", "" });
    const qint32 id = AddItem(index, QStringLiteral("Maths"), 0, CodeType::Module, code);
    Position(id);
    store->CodeGetter->LoadCodeInRTF(index, id, false, true, false);
    const QString cache
        = Field(index, QStringLiteral("CodeChunks"), QStringLiteral("CodeId"), id, QStringLiteral("Cache"))
              .SafeString();
    // "0" is what the Cache column holds while no coloured text has been stored, so another value
    // shows that the view wrote it.
    ASSERT_NE(cache, QStringLiteral("0"));
    EXPECT_TRUE(host.paneIsRtf);
    // The Cache holds the body alone. The header in front and the closing brace are added at
    // display time, which is what lets a change of colours leave stored bodies valid.
    EXPECT_EQ(host.pane, store->CodeGetter->sColRTF + cache + u'}');
    EXPECT_EQ(richtext::ReadColouredCode(host.pane).text, code) << "coloured code reads back as the code";
    EXPECT_TRUE(host.statusTexts.contains(QStringLiteral("Storing to cache...")));
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Getting code item - done."));

    // A later view shows the same document from the Cache; a new header
    // colours it anew without the Cache changing.
    const QString first = host.pane;
    Position(id);
    store->CodeGetter->LoadCodeInRTF(index, id, false, true, false);
    EXPECT_EQ(host.pane, first);
    // 0xFF0000 has its set bits in the high byte, so it is pure blue and must show up as \Blue255
    // once the header is rebuilt.
    app->AppSettings.SaveSetting(
        QStringLiteral("Settings\\SyntaxColor"), QStringLiteral("Col2"), Variant(0xFF0000));
    store->CodeGetter->BuildRTFHeader();
    Position(id);
    store->CodeGetter->LoadCodeInRTF(index, id, false, true, false);
    EXPECT_TRUE(host.pane.contains(QStringLiteral("\\Red0\\Green0\\Blue255;")));
    EXPECT_EQ(
        Field(index, QStringLiteral("CodeChunks"), QStringLiteral("CodeId"), id, QStringLiteral("Cache"))
            .SafeString(),
        cache);

    // Without colour the code is shown as it is; a quiet load keeps the status.
    store->QuietNextLoad = true;
    // Emptied here so that the check below sees the texts of this load and not those of the
    // earlier views.
    host.statusTexts.clear();
    Position(id);
    store->CodeGetter->LoadCodeInRTF(index, id, false, false, false);
    EXPECT_EQ(host.pane, code);
    EXPECT_FALSE(host.paneIsRtf);
    EXPECT_TRUE(host.statusTexts.isEmpty());
    // The flag holds for a single load: LoadCodeInRTF clears it, and the next load reports its
    // status again.
    EXPECT_FALSE(store->QuietNextLoad);
}

TEST_F(CodeTest, AFailingColouriserLeavesTheCacheToBeMadeAndShowsPlainCode)
{
    const qint32 id = AddItem(index, QStringLiteral("A"), 0, CodeType::Module, QStringLiteral("Dim x"));
    // The library is loaded by path to reach its own register and unregister functions. While it
    // is unregistered the colouriser can't be created, which is the failure this test needs.
    const com::ServerLibrary colouring
        = com::ServerLibrary::Load(BuildBinFolder() + QStringLiteral("libQmSourceColEx.so"));
    ASSERT_EQ(colouring.UnregisterServer(), com::Result::Ok);
    boxes->Expect({ { QStringLiteral("Application error") } });
    Position(id);
    store->CodeGetter->LoadCodeInRTF(index, id, false, true, false);
    // Registered again before the results are checked, so a failed check can't leave the
    // colouriser missing for the tests that follow.
    ASSERT_EQ(colouring.RegisterServer(), com::Result::Ok);
    // The Cache keeps its "0" mark rather than the plain text, so the item does not pass for one
    // that has been coloured.
    EXPECT_EQ(
        Field(index, QStringLiteral("CodeChunks"), QStringLiteral("CodeId"), id, QStringLiteral("Cache"))
            .SafeString(),
        QStringLiteral("0"));
    EXPECT_EQ(host.pane, QStringLiteral("Dim x"));
    EXPECT_FALSE(host.paneIsRtf);
}

TEST_F(CodeTest, ACacheThatCannotBeWrittenStillShowsTheColouredCode)
{
    const qint32 id = AddItem(index, QStringLiteral("A"), 0, CodeType::Module, QStringLiteral("Dim x"));
    // Limits how long the write waits for the other user's lock before it gives up and the box
    // appears.
    store->JetWorkspace.SetLockWait(200);
    // The partner acts as a second user of the same file. Its UPDATE inside an open transaction
    // holds the write lock until the rollback below, so the Cache write during the load is bound
    // to meet it.
    DbPartner partner;
    partner.Expect(QStringLiteral("open ") + path);
    partner.Expect(QStringLiteral("begin"));
    partner.Expect(QStringLiteral("exec UPDATE CodeChunks SET Name = 'B'"));
    // The lock is the other user's doing: its own box, not the error box.
    boxes->Expect({ { QStringLiteral("Could not save the record because it is locked") } });
    Position(id);
    store->CodeGetter->LoadCodeInRTF(index, id, false, true, false);
    EXPECT_TRUE(host.paneIsRtf);
    EXPECT_EQ(richtext::ReadColouredCode(host.pane).text, QStringLiteral("Dim x"));
    // Ends the partner's transaction before the Cache is read back; the item must still carry "0",
    // as the refused write left nothing behind.
    partner.Expect(QStringLiteral("rollback"));
    EXPECT_EQ(
        Field(index, QStringLiteral("CodeChunks"), QStringLiteral("CodeId"), id, QStringLiteral("Cache"))
            .SafeString(),
        QStringLiteral("0"));
}

// Two items' cells swapped on the items' page: every item still reads, but
// writing would rearrange a tree out of order. The first Cache write is refused
// and reported; later views skip the Cache without a word; the file is kept.
TEST_F(CodeTest, ADamagedFileShowsColouredCodeAndTakesNoCache)
{
    QList<qint32> ids;
    for (const char* name : { "A", "B", "C", "D" })
        ids << AddItem(index, QString::fromLatin1(name), 0, CodeType::Module, QStringLiteral("Dim x"));
    // The file is edited byte by byte below, so the store must let go of it first; an open
    // connection could go on using pages it has already read.
    CodeDatabaseClose(*store, index);
    const QList<int> root
        = RootPages(path, "SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = 'CodeChunks'");
    ASSERT_EQ(root.size(), 1);
    QByteArray bytes = ReadFile(path);
    // SQLite keeps the page size at offset 16 as two bytes, high byte first: 0x10 0x00 is 4096.
    // The casts stop a byte above 0x7F from being taken as negative.
    const int pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    // Pages are numbered from 1, so root page 5 at 4096 bytes starts at 4 * 4096 = 16384.
    const qsizetype page = qsizetype(root[0] - 1) * pageSize;
    // 0x0D marks a leaf page of a table. On an inner page the offsets used below would point at
    // other data.
    ASSERT_EQ(bytes[page], '\x0D') << "the items fit on one leaf";
    // The number of cells is a two-byte value at offset 3; its low byte must be 4, one cell for
    // each item added.
    ASSERT_EQ(bytes[page + 4], '\x04');
    // On a leaf the cell pointers start at offset 8 and take two bytes each, so those of C and D
    // lie at 12 and 14. Swapping them leaves the cells intact but puts their ids out of order.
    bytes.replace(page + 12, 4, bytes.mid(page + 14, 2) + bytes.mid(page + 12, 2));
    WriteFile(path, bytes);
    index = Open(path);

    boxes->Expect({ { QStringLiteral("Application error") } });
    // Three loads against one expected box. The first item comes round again to show that an item
    // already refused once stays quiet too.
    for (const qint32 id : { ids[0], ids[1], ids[0] }) {
        Position(id);
        // Cleared so that the text of the previous round can't satisfy the checks.
        host.pane.clear();
        store->CodeGetter->LoadCodeInRTF(index, id, false, true, false);
        EXPECT_TRUE(host.paneIsRtf);
        EXPECT_EQ(richtext::ReadColouredCode(host.pane).text, QStringLiteral("Dim x"));
    }
    EXPECT_TRUE(store->OpenDatabases.OpenDbDatabase(index)->IsDamaged());
    CodeDatabaseClose(*store, index);
    // Compared after the close, when pending writes would have reached the file: neither opening
    // nor viewing may alter a damaged database.
    EXPECT_EQ(ReadFile(path), bytes);
}

TEST_F(CodeTest, TheProgressEventOnlyRaisesTheBar)
{
    host.bar.value = 40;
    // From 40, the value 120 is dropped and not cut down to 100, 30 would move the bar back, and
    // 40 changes nothing.
    for (int percent : { 120, 30, 40 })
        store->CodeGetter->oVBSourceCol_OnProgress(percent);
    EXPECT_EQ(host.bar.value, 40);
    store->CodeGetter->oVBSourceCol_OnProgress(55);
    EXPECT_EQ(host.bar.value, 55);
}

TEST_F(CodeTest, TheDesignerPartEndsAfterItsHeader)
{
    struct Case {
        const char* source;
        const char* designer;
    };
    // The designer part runs through the End of a form or the last Attribute line of the header,
    // including its line break if there is one. A Begin without its End, like a source with no
    // header, gives an empty designer part, and the whole text then counts as code.
    const Case cases[] = {
        { "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n", "Attribute VB_Name = \"Module1\"\r\n" },
        { "VERSION 1.0 CLASS\r\nBEGIN\r\nEND\r\nAttribute VB_Name = \"C\"\r\nAttribute VB_Exposed = "
          "False\r\nDim x",
            "VERSION 1.0 CLASS\r\nBEGIN\r\nEND\r\nAttribute VB_Name = \"C\"\r\nAttribute VB_Exposed = "
            "False\r\n" },
        { "Attribute VB_Name = \"M\"", "Attribute VB_Name = \"M\"" },
        { "VERSION 5.00\r\nBegin VB.Form F \r\n   Caption = \"x\"\r\nEnd\r\nOption Explicit",
            "VERSION 5.00\r\nBegin VB.Form F \r\n   Caption = \"x\"\r\nEnd\r\n" },
        { "VERSION 5.00\r\nBegin VB.Form F \r\n", "" },
        { "Option Explicit\r\n", "" },
    };
    for (const Case& c : cases) {
        const QString source = QString::fromLatin1(c.source);
        EXPECT_EQ(CGetCode::GetDesignerString(source), QString::fromLatin1(c.designer)) << c.source;
        // The two functions must cut at the same place: no character may be lost or appear in both
        // parts.
        EXPECT_EQ(CGetCode::GetDesignerString(source) + CGetCode::GetCodeString(source), source);
    }
}

TEST_F(CodeTest, RoutinesAreStoredWithTheirKindScopeAndCommentBlock)
{
    // The item itself has no code. SendRoutinesToTable works on the text it is given, not on the
    // stored one.
    const qint32 id = AddItem(index, QStringLiteral("M"), 0, CodeType::Module, QString());
    const QString text = Lines({ "Option Explicit", "Public m_X As Long", "Public Function Sum(a, b)",
        "End Function", "Private Property Let Value(v)", "End Property", "Private Sub A()", "End Sub",
        "' note", "Public Sub B()", "End Sub", "", "Public Sub C()", "End Sub" });
    store->CodeGetter->SendRoutinesToTable(text, id, index, false, nullptr);
    store->CodeGetter->SendRoutinesToTable(text, id, index, false, nullptr);
    const std::vector<MemberRow> expected {
        { QStringLiteral("Explicit"), QStringLiteral("Option"), QStringLiteral("A"), 2, QString() },
        { QStringLiteral("m_X"), QStringLiteral("Dim"), QStringLiteral("A"), 3, QString() },
        { QStringLiteral("Sum"), QStringLiteral("Sub"), QStringLiteral("A"), 3,
            QStringLiteral("\r\nPublic Function Sum(a, b)\r\nEnd Function") },
        { QStringLiteral("Value"), QStringLiteral("Property"), QStringLiteral("Let"), 2, QString() },
        { QStringLiteral("A"), QStringLiteral("Sub"), QStringLiteral("A"), 2, QString() },
        { QStringLiteral("B"), QStringLiteral("Sub"), QStringLiteral("A"), 3,
            QStringLiteral("\r\n' note\r\nPublic Sub B()\r\nEnd Sub\r\n") },
        { QStringLiteral("C"), QStringLiteral("Sub"), QStringLiteral("A"), 3,
            QStringLiteral("Public Sub C()\r\nEnd Sub") },
    };
    EXPECT_EQ(Members(id), expected) << "a second call leaves only its own rows";

    // A comment block cut off by an empty line stays out of the routine below
    // (it ends the routine above); one on the first line never belongs to one.
    store->CodeGetter->SendRoutinesToTable(Lines({ "' first line", "Public Sub D()", "End Sub", "' far", "",
                                               "' near", "Public Sub E()", "End Sub" }),
        id, index, false, nullptr);
    const std::vector<MemberRow> blocks {
        { QStringLiteral("D"), QStringLiteral("Sub"), QStringLiteral("A"), 3,
            QStringLiteral("\r\nPublic Sub D()\r\nEnd Sub\r\n' far\r\n") },
        { QStringLiteral("E"), QStringLiteral("Sub"), QStringLiteral("A"), 3,
            QStringLiteral("' near\r\nPublic Sub E()\r\nEnd Sub") },
    };
    // Two rows in place of the earlier seven, as the new text replaces the item's whole list. Of
    // the two line breaks around the empty line, the first stays with D and the second is in
    // neither text, so E starts at its comment.
    EXPECT_EQ(Members(id), blocks);
}

TEST_F(CodeTest, WithoutTheParserTheRoutinesStayAndTheFailureIsReported)
{
    const qint32 id = AddItem(index, QStringLiteral("M"), 0, CodeType::Module, QString());
    store->CodeGetter->SendRoutinesToTable(
        QStringLiteral("Public Sub A()\r\nEnd Sub"), id, index, false, nullptr);
    ASSERT_EQ(Members(id).size(), 1u);
    // The first context has already parsed a text above. This one has not, so its call depends on
    // the parser library being registered.
    auto other = std::make_unique<StoreContext>(*app, *tree, host);
    const com::ServerLibrary parser
        = com::ServerLibrary::Load(BuildBinFolder() + QStringLiteral("libQmRoutineParser.so"));
    ASSERT_EQ(parser.UnregisterServer(), com::Result::Ok);
    boxes->Expect({ { QStringLiteral("Application error") } });
    // The new context has no database open, so the call passes index 0 and hands over the first
    // context's database as the last argument.
    other->CodeGetter->SendRoutinesToTable(QStringLiteral("Public Sub A()\r\nEnd Sub"), id, 0, false,
        store->OpenDatabases.OpenDbDatabase(index));
    ASSERT_EQ(parser.RegisterServer(), com::Result::Ok);
    // The row from the first call is still there, so the old rows are not deleted before the
    // parser is known to work.
    EXPECT_EQ(Members(id).size(), 1u);
}

} // namespace
} // namespace vx::test
