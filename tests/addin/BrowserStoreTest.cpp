/*
 * Stores code items through AddCodeItemToDb in a new database on disk, then reads the CodeChunks
 * and Members tables back with SQL, so the checks rest on stored rows and not on the browser's own
 * state. The fixture registers two COM server libraries once for the suite and gives each test its
 * own registry, context, message boxes, browser and target folder. Tests that expect an error box
 * script it before the store call.
 */
#include "addin/BrowserStore.h"
#include "ScriptedBoxes.h"
#include "TestEnvironment.h"
#include "addin/BrowserDatabases.h"
#include "addin/TreeKeys.h"
#include "platform/com/Creation.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/registry/Registry.h"
#include "store/CodeDatabaseFile.h"

#include <gtest/gtest.h>
#include <memory>

namespace vx::addin {
namespace {

class StoreItemTest : public testing::Test {
protected:
    // Runs once, before the first test of the suite. A library that does not register ends the
    // loop at once, and the failure message names it.
    static void SetUpTestSuite()
    {
        for (const char* server : { "libQmSourceColEx.so", "libQmRoutineParser.so" }) {
            const com::ServerLibrary library
                = com::ServerLibrary::Load(test::BuildBinFolder() + QString::fromLatin1(server));
            ASSERT_EQ(library.RegisterServer(), com::Result::Ok) << server;
        }
    }
    // A fatal failure in here keeps the test body from running, so the tests can rely on an open
    // database in slot 1 and on target without checking again.
    void SetUp() override
    {
        folder = test::NewFolder(QStringLiteral("store-item"));
        registry = std::make_unique<registry::Registry>(folder + QStringLiteral("Registry"));
        app = std::make_unique<services::AppContext>(*registry, folder);
        app->UseVorlexBranch();
        boxes = std::make_unique<test::ScriptedBoxes>(*app);
        browser = std::make_unique<BrowserDatabases>(*app, tree, folder);
        const QString path = folder + QStringLiteral("a.vxb");
        ASSERT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(browser->Store(), path));
        ASSERT_TRUE(browser->CodeDatabaseOpen(path, false, false));
        target = browser->OnNewFolder(QStringLiteral("DB001"), QStringLiteral("Target"));
    }
    // Slot 1 holds the database opened in SetUp, the one whose tree key is DB001.
    dao::Database& Db() { return *browser->Store().OpenDatabases.OpenDbDatabase(1); }
    std::unique_ptr<dao::Recordset> Rows(const QString& sql) { return Db().OpenQuery(sql); }

    // Members are destroyed in reverse order, so the browser goes before the tree, the boxes, the
    // context and the registry it was built on. Declare a new member below those it is built from.
    QString folder;
    std::unique_ptr<registry::Registry> registry;
    std::unique_ptr<services::AppContext> app;
    std::unique_ptr<test::ScriptedBoxes> boxes;
    controls::TreeModel tree;
    std::unique_ptr<BrowserDatabases> browser;
    QString target;
};

TEST_F(StoreItemTest, AClassStoredTwiceGetsAFreeNameTheExactHeaderACacheAndRoutines)
{
    const QString code
        = QStringLiteral("Option Explicit\r\n\r\n' Adds\r\nPublic Function Add(a, b)\r\nEnd Function\r\n");
    // Both calls pass the same name and the same target. The first row keeps Widget, and the
    // second gets the first free name, Widget 1.
    AddCodeItemToDb(
        *browser, target, { QStringLiteral("Widget"), store::CodeType::ClassModule, false, code });
    AddCodeItemToDb(
        *browser, target, { QStringLiteral("Widget"), store::CodeType::ClassModule, false, code });

    auto rows
        = Rows(QStringLiteral("SELECT CodeID, Name, DesignerString, Cache FROM CodeChunks ORDER BY CodeID"));
    ASSERT_FALSE(rows->IsEOF());
    EXPECT_EQ(rows->Value(QStringLiteral("Name")).SafeString(), QStringLiteral("Widget"));
    rows->MoveNext();
    EXPECT_EQ(rows->Value(QStringLiteral("Name")).SafeString(), QStringLiteral("Widget 1"));
    // The header is compared whole because the item came as bare code. VB_Name has to carry the
    // name finally given, Widget 1, and not the one asked for.
    EXPECT_EQ(rows->Value(QStringLiteral("DesignerString")).SafeString(),
        QStringLiteral("VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = 0  'False\r\nEnd\r\nAttribute "
                       "VB_Name=\"Widget 1\"\r\n"));
    EXPECT_FALSE(rows->Value(QStringLiteral("Cache")).SafeString().isEmpty());
    EXPECT_NE(rows->Value(QStringLiteral("Cache")).SafeString(), QStringLiteral("0"));
    auto members = Rows(QStringLiteral("SELECT Name, Type, Scope, Code FROM Members WHERE Name = 'Add'"));
    ASSERT_FALSE(members->IsEOF());
    EXPECT_EQ(members->Value(QStringLiteral("Type")).SafeString(), QStringLiteral("Sub"));
    EXPECT_EQ(members->Value(QStringLiteral("Scope")).ToLong(), 3);
}

TEST_F(StoreItemTest, AFormFileIsSplitNamedByItsLastPathPartAndKeepsItsCompanion)
{
    // The name has two dots. Main is what stands before the first one, and it is also the VB_Name
    // value in the text.
    const QString form = folder + QStringLiteral("Main.Form.frm");
    test::WriteFile(form,
        "VERSION 5.00\r\nBegin VB.Form Main \r\nEnd\r\nAttribute VB_Name = \"Main\"\r\nAttribute VB_Exposed "
        "= False\r\nPrivate Sub Form_Load()\r\nEnd Sub\r\n");
    const QString frx = folder + QStringLiteral("Main.frx");
    // 16385 is 16 * 1024 + 1, so a copy that dropped or padded an uneven tail would fail the Size
    // check below.
    test::WriteFile(frx, QByteArray(16385, 'x'));

    // With the third value true the first one is a path, and the code is read from that file, so
    // the code text is left empty here.
    AddCodeItemToDb(*browser, target,
        { form, store::CodeType::Form, true, {}, frx, QStringLiteral("Alpha"), QStringLiteral("Grid") });

    auto rows = Rows(QStringLiteral("SELECT Name, Code, DesignerString, DesignerFileName, length(Designer) "
                                    "AS Size, Special1, Dependencies FROM CodeChunks"));
    ASSERT_FALSE(rows->IsEOF());
    EXPECT_EQ(rows->Value(QStringLiteral("Name")).SafeString(), QStringLiteral("Main"));
    // The split falls after the last Attribute line: everything up to VB_Exposed is the designer
    // part, and Code starts at Form_Load.
    EXPECT_TRUE(rows->Value(QStringLiteral("DesignerString"))
                    .SafeString()
                    .endsWith(QStringLiteral("VB_Exposed = False\r\n")));
    EXPECT_EQ(rows->Value(QStringLiteral("Code")).SafeString(),
        QStringLiteral("Private Sub Form_Load()\r\nEnd Sub\r\n"));
    EXPECT_EQ(rows->Value(QStringLiteral("DesignerFileName")).SafeString(), QStringLiteral("Main.frx"));
    EXPECT_EQ(rows->Value(QStringLiteral("Size")).ToLong(), 16385);
    EXPECT_EQ(rows->Value(QStringLiteral("Special1")).SafeString(), QStringLiteral("Alpha"));
    EXPECT_EQ(rows->Value(QStringLiteral("Dependencies")).SafeString(), QStringLiteral("Grid"));
}

TEST_F(StoreItemTest, AMissingCompanionIsReportedAndLeavesBothFieldsEmpty)
{
    // The box is scripted before the call that raises it. The item is still stored, only without
    // its companion.
    boxes->Expect({ { QStringLiteral("Application error") } });
    AddCodeItemToDb(*browser, target,
        { QStringLiteral("Gone"), store::CodeType::UserControl, false, QStringLiteral("' x"),
            folder + QStringLiteral("gone.ctx") });
    auto rows = Rows(QStringLiteral("SELECT Name, DesignerFileName, Designer FROM CodeChunks"));
    ASSERT_FALSE(rows->IsEOF());
    EXPECT_EQ(rows->Value(QStringLiteral("Name")).SafeString(), QStringLiteral("Gone"));
    EXPECT_TRUE(rows->Value(QStringLiteral("DesignerFileName")).SafeString().isEmpty());
    // Designer has to be a real NULL, while DesignerFileName need only read as empty text.
    EXPECT_TRUE(rows->Value(QStringLiteral("Designer")).IsNull());
}

TEST_F(StoreItemTest, AComponentFileThatCannotBeReadIsReportedAndStoresNothing)
{
    // The companion is missing too, yet only the component file is reported. The code text passed
    // along does not stand in for the unread file.
    boxes->Expect({ { QStringLiteral("File not found: ") + folder + QStringLiteral("Gone.frm") } });
    AddCodeItemToDb(*browser, target,
        { folder + QStringLiteral("Gone.frm"), store::CodeType::Form, true, QStringLiteral("' x"),
            folder + QStringLiteral("Gone.frx") });
    EXPECT_TRUE(Rows(QStringLiteral("SELECT Name FROM CodeChunks"))->IsEOF());
}

TEST_F(StoreItemTest, NothingIsStoredOutsideAFolder)
{
    // DB001 is the key of the database itself, not of a folder below it. No box is scripted, and
    // no row may appear.
    AddCodeItemToDb(*browser, QStringLiteral("DB001"),
        { QStringLiteral("M"), store::CodeType::Module, false, QStringLiteral("' x") });
    EXPECT_TRUE(Rows(QStringLiteral("SELECT Name FROM CodeChunks"))->IsEOF());
}

} // namespace
} // namespace vx::addin
