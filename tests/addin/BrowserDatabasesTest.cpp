/*
 * Runs BrowserDatabases against real database files and checks both sides of its work, the nodes
 * in the tree model and the rows in the file. The fixture makes files, opens them into slots and
 * inserts rows by plain SQL, which the tree doesn't show until BuildTreeDatabase reads them. Slots
 * count from 1 and go into the node keys, so the number returned by Open leads to the keys and to
 * the database behind them. The last test brings its own workspace source and a second browser to
 * show that several browsers share one workspace.
 */
#include "addin/BrowserDatabases.h"
#include "ScriptedBoxes.h"
#include "TestEnvironment.h"
#include "addin/TreeKeys.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/registry/Registry.h"
#include "store/CodeDatabaseFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace vx::addin {
namespace {

// Gives every test its own registry, context, scripted boxes and browser, all working in one
// folder.
class BrowserTest : public testing::Test {
protected:
    // The order matters: the context is built on the registry, and both the boxes and the browser
    // are built on the context.
    void SetUp() override
    {
        folder = test::NewFolder(QStringLiteral("browser"));
        registry = std::make_unique<registry::Registry>(folder + QStringLiteral("Registry"));
        app = std::make_unique<services::AppContext>(*registry, folder);
        app->UseVorlexBranch();
        boxes = std::make_unique<test::ScriptedBoxes>(*app);
        browser = std::make_unique<BrowserDatabases>(*app, tree, folder);
    }

    // Makes the file without opening it in the browser. The friendly name is written through a
    // separate workspace that is gone before the path is returned, so a later open finds it
    // already stored.
    QString NewDatabase(const QString& name, const QString& friendly = {})
    {
        const QString path = folder + name;
        EXPECT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(browser->Store(), path));
        if (!friendly.isEmpty()) {
            dao::Workspace workspace;
            auto db = workspace.OpenDatabase(path);
            db->Execute(QStringLiteral("INSERT INTO QmSysDb (Name, Value) VALUES ('FriendlyName', ?)"),
                { Variant(friendly) });
        }
        return path;
    }

    // The slot count serves as the new slot's number, which holds because slots are added at the
    // end and closed ones aren't reused. If the open fails, the test is marked failed but the old
    // count still comes back.
    int Open(const QString& path)
    {
        EXPECT_TRUE(browser->CodeDatabaseOpen(path, false, true)) << path.toStdString();
        return browser->SlotCount();
    }

    // Dereferences without a check, so the slot must hold an open database.
    dao::Database& Db(int slot) { return *browser->Store().OpenDatabases.OpenDbDatabase(slot); }

    // Returns the new row's number. SQLite keeps last_insert_rowid per connection, so it has to be
    // asked on the same database object that ran the insert, with no other insert between.
    qint32 Insert(int slot, const QString& sql, const QList<Variant>& values)
    {
        Db(slot).Execute(sql, values);
        return static_cast<qint32>(Db(slot)
                                       .OpenQuery(QStringLiteral("SELECT last_insert_rowid() AS Id"))
                                       ->Value(QStringLiteral("Id"))
                                       .ToLong());
    }
    // Parent 0 with level 0 makes a top folder. For a nested one the caller passes both values,
    // and nothing here checks that they agree.
    qint32 Folder(int slot, const QString& name, qint32 parent = 0, int level = 0)
    {
        return Insert(slot, QStringLiteral("INSERT INTO Categories (Name, Parent, Level) VALUES (?, ?, ?)"),
            { Variant(name), Variant(parent), Variant(level) });
    }
    qint32 Item(int slot, const QString& name, qint32 categ, int type)
    {
        return Insert(slot,
            QStringLiteral("INSERT INTO CodeChunks (Categ, Name, Type, Code) VALUES (?, ?, ?, '')"),
            { Variant(categ), Variant(name), Variant(type) });
    }
    // Direct children only, in the order the tree holds them, which makes it fit for checking sort
    // order.
    QStringList Texts(const QString& key) const
    {
        QStringList texts;
        for (const QString& child : tree.Children(key))
            texts.append(tree.Text(child));
        return texts;
    }
    // The query must name its result column N.
    qint64 Count(int slot, const QString& sql, const QList<Variant>& values = {})
    {
        return Db(slot).OpenQuery(sql, values)->Value(QStringLiteral("N")).ToLong();
    }

    QString folder;
    std::unique_ptr<registry::Registry> registry;
    std::unique_ptr<services::AppContext> app;
    std::unique_ptr<test::ScriptedBoxes> boxes;
    // Members are destroyed in reverse order, so the browser goes before the tree it was given,
    // and the context and registry go last. Keep the browser below them.
    controls::TreeModel tree;
    std::unique_ptr<BrowserDatabases> browser;
};

TEST_F(BrowserTest, SameDisplayNamesAreMadeUniqueInExactCase)
{
    const int first = Open(NewDatabase(QStringLiteral("a.vxb"), QStringLiteral("Samples")));
    const int second = Open(NewDatabase(QStringLiteral("b.vxb"), QStringLiteral("Samples")));
    const int third = Open(NewDatabase(QStringLiteral("c.vxb"), QStringLiteral("samples")));

    // The second 'Samples' gets a number, while 'samples' differs in case and passes as a name of
    // its own.
    EXPECT_EQ(tree.Text(DatabaseKey(first)), QStringLiteral("Samples"));
    EXPECT_EQ(tree.Text(DatabaseKey(second)), QStringLiteral("Samples 1"));
    EXPECT_EQ(tree.Text(DatabaseKey(third)), QStringLiteral("samples"));
    // The new name is also written back to the file, so it isn't just a label in the tree.
    EXPECT_EQ(Db(second)
                  .OpenQuery(QStringLiteral("SELECT Value FROM QmSysDb WHERE Name = 'FriendlyName'"))
                  ->Value(QStringLiteral("Value"))
                  .SafeString(),
        QStringLiteral("Samples 1"));
}

TEST_F(BrowserTest, RefusesAPathAlreadyOpenInOtherCaseAndABareNameMeansTheLibraryFolder)
{
    NewDatabase(QStringLiteral("Samples.vxb"));
    // Without a folder the name is looked up in the folder given to the browser's constructor.
    EXPECT_TRUE(browser->CodeDatabaseOpen(QStringLiteral("Samples.vxb"), false, true));
    boxes->Expect({ { QStringLiteral("Database already opened in the Vorlex add-in.") } });
    // Paths are compared without regard to case, so this counts as the file already open. Neither
    // this refusal nor the failed open after it takes a slot.
    EXPECT_FALSE(browser->CodeDatabaseOpen(folder + QStringLiteral("SAMPLES.vxb"), false, true));
    boxes->Expect({ { QStringLiteral("Could not open database"), QStringLiteral("&Close") } });
    EXPECT_FALSE(browser->CodeDatabaseOpen(folder + QStringLiteral("missing.vxb"), false, true));
    EXPECT_EQ(browser->SlotCount(), 1);
}

TEST_F(BrowserTest, ADatabaseWithAnotherOpenDatabasesIdGetsANewOne)
{
    const QString a = NewDatabase(QStringLiteral("a.vxb"));
    const int first = Open(a);
    const QString id = store::mDatabaseSupport::GetQmCodeDatabaseID(browser->Store(), first);
    const QString b = NewDatabase(QStringLiteral("b.vxb"));
    {
        dao::Workspace workspace;
        // Giving b the ID of a imitates a copied file. It has to happen before b is opened, since
        // the clash is settled during the open.
        workspace.OpenDatabase(b)->Execute(
            QStringLiteral("UPDATE QmSysDb SET Value = ? WHERE Name = 'ID'"), { Variant(id) });
    }
    // The new ID contains the time, so the clock is set before the open: 6 May 2024, 7:08:09 turns
    // into 05/06/2024/07:08:09, month first and zero padded.
    browser->Store().Clock = [] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); };
    const int second = Open(b);
    EXPECT_EQ(store::mDatabaseSupport::GetQmCodeDatabaseID(browser->Store(), second),
        QStringLiteral("QuilmarID/05/06/2024/07:08:09"));
}

TEST_F(BrowserTest, TheLibraryIsRefusedWhereStoringIsMeant)
{
    const QString path = NewDatabase(QStringLiteral("lib.vxb"));
    {
        dao::Workspace workspace;
        workspace.OpenDatabase(path)->Execute(
            QStringLiteral("INSERT INTO QmSysDb (Name, Value) VALUES ('Special1', 'IsLibrary')"));
    }
    // One box is scripted for two refusals. The two calls differ just in their last argument, and
    // the one passing false is refused without a message.
    boxes->Expect(
        { { QStringLiteral("You cannot store components to the Vorlex Library"), QStringLiteral("&OK") } });
    EXPECT_FALSE(browser->CodeDatabaseOpen(path, true, true));
    EXPECT_FALSE(browser->CodeDatabaseOpen(path, true, false));
    // With the second argument false the same file opens normally. The tree then has a single
    // node, so the refusals left nothing behind.
    EXPECT_TRUE(browser->CodeDatabaseOpen(path, false, false));
    EXPECT_TRUE(browser->IsVXLib(browser->SlotCount()));
    EXPECT_EQ(tree.Count(), 1);
}

TEST_F(BrowserTest, AFileWithoutTheSystemTableIsReportedBeforeItIsRefused)
{
    const QString path = folder + QStringLiteral("plain.vxb");
    // A database created and closed with no tables in it. The library check fails on it first and
    // reports its own error, then comes the message that the file isn't valid, so two boxes are
    // scripted.
    dao::Workspace().CreateDatabase(path)->Close();
    boxes->Expect({ { QStringLiteral("mOperations.IsVXLibFromDb") },
        { QStringLiteral("' is not a valid Vorlex 2000 database file."), QStringLiteral("&Close") } });
    EXPECT_FALSE(browser->CodeDatabaseOpen(path, true, true));
    EXPECT_EQ(browser->SlotCount(), 0);
    EXPECT_EQ(tree.Count(), 0);
}

TEST_F(BrowserTest, BranchShowsFoldersFirstThenItemsGroupedByTypeAndLeavesOutOtherTypes)
{
    const int slot = Open(NewDatabase(QStringLiteral("a.vxb")));
    const qint32 tools = Folder(slot, QStringLiteral("Tools"));
    const qint32 sub = Folder(slot, QStringLiteral("zeta"), tools, 1);
    Folder(slot, QStringLiteral("Alpha"));
    Item(slot, QStringLiteral("aModule"), tools, store::CodeType::Module);
    Item(slot, QStringLiteral("bForm"), tools, store::CodeType::Form);
    Item(slot, QStringLiteral("Widget"), tools, store::CodeType::ClassModule);
    Item(slot, QStringLiteral("Generic"), tools, store::CodeType::Generic);
    Item(slot, QStringLiteral("Page"), tools, store::CodeType::AspPage);
    Item(slot, QStringLiteral("Doc"), tools, store::CodeType::Document);
    const qint32 nested = Item(slot, QStringLiteral("Deep"), sub, store::CodeType::Designer);
    // A placeholder child under the database node. The build has to remove it, or 'Fake' would
    // turn up in the list of top folders.
    tree.Add(DatabaseKey(slot), controls::Relation::Child, DatabaseKey(slot) + QStringLiteral("_Fake"),
        QStringLiteral("Fake"));

    browser->BuildTreeDatabase(slot);

    const QString toolsKey = DatabaseKey(slot) + u'A' + QString::number(tools);
    EXPECT_EQ(Texts(DatabaseKey(slot)), (QStringList { QStringLiteral("Alpha"), QStringLiteral("Tools") }));
    // The subfolder leads although its name sorts last. Class module, form and module follow in
    // that order, whatever their names, and the generic item, the page and the document don't
    // appear.
    EXPECT_EQ(Texts(toolsKey),
        (QStringList { QStringLiteral("zeta"), QStringLiteral("Widget"), QStringLiteral("bForm"),
            QStringLiteral("aModule") }));
    const QString deep = DatabaseKey(slot) + u'B' + QString::number(nested);
    ASSERT_TRUE(tree.Exists(deep));
    EXPECT_EQ(tree.Tag(deep), QStringLiteral("0006000000"));
    EXPECT_EQ(tree.Data(deep).Check, controls::CheckMark::Unchecked);

    browser->ShowCodeItems = false;
    // Removing the database node takes the whole built branch along. A bare node is put back, so
    // the second build starts from nothing and what it shows is its own work.
    tree.Remove(DatabaseKey(slot));
    tree.Add({}, controls::Relation::Last, DatabaseKey(slot), QStringLiteral("a"));
    browser->BuildTreeDatabase(slot);
    EXPECT_EQ(Texts(toolsKey), QStringList { QStringLiteral("zeta") });
}

TEST_F(BrowserTest, ItemsTakeTheirPlaceByKindAndNameWhateverOrderTheFileGivesThem)
{
    const int slot = Open(NewDatabase(QStringLiteral("order.vxb")));
    const qint32 tools = Folder(slot, QStringLiteral("Tools"));
    // Names alike but for case keep the order they were read in.
    for (const char* name : { "b", "Zed", "B", "\xc3\x84rger", "zap", "able", "a" })
        Item(slot, QString::fromUtf8(name), tools,
            name[0] == 'Z' || name[0] == 'z' ? store::CodeType::ClassModule : store::CodeType::Module);
    Folder(slot, QStringLiteral("sub"), tools, 1);

    browser->BuildTreeDatabase(slot);

    const QString toolsKey = DatabaseKey(slot) + u'A' + QString::number(tools);
    const QStringList built = Texts(toolsKey);
    // Class modules come first, zap before Zed because case is ignored. Among the modules b stays
    // ahead of B, as it was read first, and the accented name goes after the plain letters instead
    // of next to a.
    EXPECT_EQ(built,
        (QStringList { "sub", "zap", "Zed", "a", "able", "b", "B", QString::fromUtf8("\xc3\x84rger") }));
    // The order the tree keeps when it orders a folder again.
    browser->InsureNodeIsOrdered(toolsKey);
    // Build and reordering must agree, otherwise a folder's items would jump about the first time
    // it was ordered again.
    EXPECT_EQ(Texts(toolsKey), built);
}

TEST_F(BrowserTest, NewFoldersTakeParentAndLevelAndAFreeName)
{
    const int slot = Open(NewDatabase(QStringLiteral("a.vxb")));
    const QString db = DatabaseKey(slot);
    // An empty name asks for the default one. The second call finds that taken among its siblings
    // and gets the number 1 appended.
    const QString first = browser->OnNewFolder(db, {});
    const QString second = browser->OnNewFolder(db, {});
    const QString inner = browser->OnNewFolder(first, QStringLiteral("Inner"));

    EXPECT_EQ(tree.Text(first), QStringLiteral("New category"));
    EXPECT_EQ(tree.Text(second), QStringLiteral("New category 1"));
    EXPECT_EQ(tree.Parent(inner), first);
    // The two default folders sit at the top with parent 0 and level 0. Inner takes its parent
    // number from the first folder's key and a level one higher.
    EXPECT_EQ(
        Count(slot, QStringLiteral("SELECT count(*) AS N FROM Categories WHERE Parent = 0 AND Level = 0")),
        2);
    EXPECT_EQ(
        Count(slot,
            QStringLiteral(
                "SELECT count(*) AS N FROM Categories WHERE Parent = ? AND Level = 1 AND Name = 'Inner'"),
            { Variant(KeyNumber(first)) }),
        1);
    // A row the tree does not show still blocks its name, whatever its case.
    Folder(slot, QStringLiteral("TAKEN"));
    EXPECT_EQ(browser->ValidateUniqueCategoryInDB(db, QStringLiteral("Taken")), QStringLiteral("Taken 1"));
    // An apostrophe must get through the database lookup unharmed and come back unchanged.
    EXPECT_EQ(browser->ValidateUniqueCategoryInDB(db, QStringLiteral("O'Brien")), QStringLiteral("O'Brien"));
}

TEST_F(BrowserTest, RenameRefusesTheOwnTextAndStoresACaseChange)
{
    const int slot = Open(NewDatabase(QStringLiteral("a.vxb")));
    const QString tools = browser->OnNewFolder(DatabaseKey(slot), QStringLiteral("Tools"));

    boxes->Expect({ { QStringLiteral("Duplicate name. Could not save the new name.") } });
    EXPECT_FALSE(browser->RenameFolder(tools, QStringLiteral("Tools")));
    // A change of case is accepted even though the folder's own old name matches it when case is
    // ignored; the folder doesn't count as its own duplicate. Exactly the same text, as above, is
    // refused with a message.
    EXPECT_TRUE(browser->RenameFolder(tools, QStringLiteral("tools")));
    EXPECT_EQ(tree.Text(tools), QStringLiteral("tools"));
    EXPECT_EQ(Count(slot, QStringLiteral("SELECT count(*) AS N FROM Categories WHERE Name = 'tools'")), 1);
    // The key of a database node is no folder, so the call returns false.
    EXPECT_FALSE(browser->RenameFolder(DatabaseKey(slot), QStringLiteral("Other")));
}

TEST_F(BrowserTest, DeleteRemovesTheBranchsFolderRowsButKeepsItsItems)
{
    const int slot = Open(NewDatabase(QStringLiteral("a.vxb")));
    const qint32 tools = Folder(slot, QStringLiteral("Tools"));
    const qint32 sub = Folder(slot, QStringLiteral("Sub"), tools, 1);
    Folder(slot, QStringLiteral("Other"));
    Item(slot, QStringLiteral("Kept"), sub, store::CodeType::Module);
    browser->BuildTreeDatabase(slot);

    QDir(folder).mkpath(QStringLiteral("Logs"));
    browser->DoDelete(DatabaseKey(slot) + u'A' + QString::number(tools));

    // Tools and Sub are gone and Other is the one row left. The item inside Sub keeps its row in
    // CodeChunks although its folder no longer exists.
    EXPECT_EQ(Count(slot, QStringLiteral("SELECT count(*) AS N FROM Categories")), 1);
    EXPECT_EQ(Count(slot, QStringLiteral("SELECT count(*) AS N FROM CodeChunks WHERE Name = 'Kept'")), 1);
    QFile log(app->ErrorReport.LogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString lines = QString::fromLatin1(log.readAll());
    // The item met on the way down is logged instead of deleted. The text is matched up to the B
    // of its key, so the test doesn't depend on the item's number.
    EXPECT_TRUE(lines.contains(QStringLiteral("Unknown node delete was requested in DoDelete, DB001B")));
    EXPECT_TRUE(lines.contains(QStringLiteral(" / Kept, ")));
}

TEST_F(BrowserTest, ClosedSlotsAreNotReusedAndTheSelectionIsApplied)
{
    const QString a = NewDatabase(QStringLiteral("a.vxb"));
    const QString b = NewDatabase(QStringLiteral("b.vxb"));
    const QString c = NewDatabase(QStringLiteral("c.vxb"));
    const QString d = NewDatabase(QStringLiteral("d.vxb"));
    Open(a);
    Open(b);
    Open(c);
    browser->SaveOpenList();
    int changes = 0;
    browser->TreeChanged = [&] { ++changes; };

    // The first list names what should be open, the second what should be closed. Here a is open
    // already and never.vxb isn't open at all, so just d and b lead to work. The upper-case path
    // shows that b is found whatever its case.
    browser->UpdateTreeContets({ a, d }, { b.toUpper(), folder + QStringLiteral("never.vxb") });
    browser->SaveOpenList();

    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(tree.Exists(QStringLiteral("DB002")));
    // With slot 2 free again, d still gets slot 4: keys of closed databases never come to mean
    // another file.
    EXPECT_TRUE(tree.Exists(QStringLiteral("DB004")));
    EXPECT_EQ(browser->SlotPath(4), d);
    // b was closed here but stays in the shared list for the explorer.
    EXPECT_EQ(SectionPaths(app->AppSettings, kOpenList), (QStringList { a, c, d, b }));
}

// The IDE engine's way: its named workspace until the first open, then its
// default one for every browser.
class EngineWorkspaces : public WorkspaceSource {
public:
    // The method is const yet hands out pointers that can be written through, hence the mutable
    // members below.
    dao::Workspace* CurrentWorkspace() const override { return used ? &fallback : &named; }
    dao::Workspace* WorkspaceForOpen() override
    {
        // The switch goes one way. From the first open on, CurrentWorkspace answers with the
        // fallback too, so browsers created later start on it.
        used = true;
        return &fallback;
    }
    mutable dao::Workspace named;
    mutable dao::Workspace fallback;
    bool used = false;
};

TEST_F(BrowserTest, AnAddinsBrowsersOpenTheirDatabasesInTheEnginesWorkspace)
{
    const QString a = NewDatabase(QStringLiteral("a.vxb"));
    const QString b = NewDatabase(QStringLiteral("b.vxb"));
    EngineWorkspaces engine;
    controls::TreeModel otherTree;
    // Held by pointer so that it can be destroyed before the second browser. The engine is
    // declared earlier and outlives both.
    auto first = std::make_unique<BrowserDatabases>(*app, tree, folder, &engine);
    // Addresses are compared because it must be the very same workspace object, not an equal one.
    EXPECT_EQ(&first->Store().JetWorkspace, &engine.named);
    ASSERT_TRUE(first->CodeDatabaseOpen(a, false, true));
    EXPECT_EQ(&first->Store().JetWorkspace, &engine.fallback);
    BrowserDatabases second(*app, otherTree, folder, &engine);
    ASSERT_TRUE(second.CodeDatabaseOpen(b, false, true));
    EXPECT_EQ(&second.Store().JetWorkspace, &engine.fallback);

    // One transaction of the engine's workspace covers both browsers' files.
    const auto rows = [](BrowserDatabases& browser) {
        return browser.Store()
            .OpenDatabases.OpenDbDatabase(1)
            ->OpenQuery(QStringLiteral("SELECT COUNT(*) AS N FROM Categories"))
            ->Value(QStringLiteral("N"))
            .ToLong();
    };
    // The sum covers both files. Had one browser used a workspace of its own, its row would
    // survive the rollback and the sum would be one higher.
    const long before = rows(*first) + rows(second);
    engine.fallback.BeginTrans();
    for (BrowserDatabases* browser : { first.get(), &second })
        browser->Store().OpenDatabases.OpenDbDatabase(1)->Execute(
            QStringLiteral("INSERT INTO Categories (Name, Parent, Level) VALUES ('x', 0, 0)"));
    engine.fallback.Rollback();
    EXPECT_EQ(rows(*first) + rows(second), before);

    // Closing everything keeps the browser on the engine's workspace.
    first->Cleanup();
    EXPECT_EQ(&first->Store().JetWorkspace, &engine.fallback);
    first.reset();
    // The end of one browser must leave the engine's workspace usable for the others, so the
    // second now opens the file the first had open.
    EXPECT_TRUE(second.CodeDatabaseOpen(a, false, true));
}

} // namespace
} // namespace vx::addin
