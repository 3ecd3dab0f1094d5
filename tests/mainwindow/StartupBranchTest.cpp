// The start-up shows the last session's expanded library with its first
// level only and adds the rest of the branch afterwards. Through the real
// window: the node the session ended on, the Search and Index tabs and the
// idle additions must all see the whole branch.
#include "MainWindowFixture.h"

#include "explorer/TreeBuilder.h"
#include "explorer/ui/IndexList.h"
#include "explorer/ui/IndexPane.h"
#include "explorer/ui/ItemList.h"
#include "explorer/ui/SearchPane.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "platform/richtext/ui/CodePane.h"
#include "store/StoreHost.h"
#include "store/mDatabaseSupport.h"
#include "viewer/ui/ctlView.h"

#include <QComboBox>
#include <QTest>
#include <QTreeWidgetItem>

namespace vx::test {
namespace {

class StartupBranchTest : public MainWindowTest {
protected:
    // A library whose top folder holds a folder two levels down with an
    // item whose code has a word no other item has.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        SetSetting("Settings", "FirstRun", "False");
        path = MakeDatabase(folder + QStringLiteral("lib.vxb"), { false, { "Alpha", "Beta" } });
        registry::Registry makerRegistry(folder + QStringLiteral("MakerRegistry"));
        services::AppContext app(makerRegistry, program);
        controls::TreeModel tree;
        store::QuietStoreHost host(0);
        store::StoreContext maker(app, tree, host);
        ASSERT_TRUE(store::mDatabaseSupport::CodeDatabaseOpen(maker, path, false, false));
        dao::Database& database = *maker.OpenDatabases.OpenDbDatabase(1);
        dao::Transaction transaction(maker.JetWorkspace);
        auto last = [&](const char* table, const char* id) {
            return database
                .OpenQuery(QStringLiteral("SELECT max(%1) AS Id FROM %2")
                               .arg(QString::fromLatin1(id), QString::fromLatin1(table)))
                ->Value(QStringLiteral("Id"))
                .ToLong();
        };
        database.Execute(QStringLiteral("INSERT INTO Categories (Name, Parent, Level) "
                                        "SELECT 'Inner', Categ, 1 FROM Categories WHERE Name = 'Alpha'"),
            {});
        database.Execute(
            QStringLiteral("INSERT INTO Categories (Name, Parent, Level) VALUES ('Deepest', ?, 2)"),
            { Variant(last("Categories", "Categ")) });
        database.Execute(
            QStringLiteral("INSERT INTO CodeChunks (Categ, Name, Type, Code) VALUES (?, ?, 2, ?)"),
            { Variant(last("Categories", "Categ")), Variant(QStringLiteral("Deep Item")),
                Variant(QStringLiteral("Attribute VB_Name = \"D\"\r\n' Quokka lives here\r\n")) });
        deepId = last("CodeChunks", "CodeId");
        transaction.Commit();
        store::mDatabaseSupport::CloseAllCodeDatabases(maker);
    }

    explorer::ui::ctlNavigator& Navigator() { return window->ctlNavigator1(); }
    controls::TreeModel& Nodes() { return Navigator().CodeTree(); }
    QString DeepKey() const { return QStringLiteral("DB001B%1").arg(deepId); }

    // A session that ends with the library open and expanded and the node
    // selected; the next one starts from it.
    void EndSessionOn(const QString& text)
    {
        Navigator().BuildTreeDatabase(1);
        Navigator().tvwCode().SetExpanded(QStringLiteral("DB001"), true);
        Select(text.isEmpty() ? QStringLiteral("DB001") : KeyOf(text));
        Restart();
    }

    QString path;
    qint32 deepId = 0;
};

TEST_F(StartupBranchTest, TheNodeTheSessionEndedOnIsSelectedAndShownFromDeepInTheBranch)
{
    Start({ path });
    EndSessionOn(QStringLiteral("Deep Item"));

    EXPECT_EQ(Selected(), DeepKey());
    EXPECT_TRUE(Navigator().tvwCode().IsExpanded(QStringLiteral("DB001")));
    EXPECT_TRUE(window->ctlView1().CodePane().Code().contains(QStringLiteral("Quokka lives here")));
}

TEST_F(StartupBranchTest, SearchIndexAndTheIdleAdditionsFindTheWholeBranch)
{
    Start({ path });
    Navigator().BuildTreeDatabase(1);
    QStringList keys = Nodes().Keys();
    keys.sort();
    Navigator().BuildTreeDatabase(1);
    Navigator().tvwCode().SetExpanded(QStringLiteral("DB001"), true);
    Select(QStringLiteral("DB001"));
    Exit();

    // The window is made with the first level of the library only: what its
    // first paint shows.
    context = std::make_unique<mainwindow::ExplorerContext>(*registry, program, QStringList {});
    boxes = std::make_unique<ScriptedBoxes>(context->App);
    context->LoadSettings();
    window = std::make_unique<mainwindow::fMain>(*context);
    const QString alpha = Nodes().FirstChild(QStringLiteral("DB001"));
    ASSERT_EQ(Nodes().Text(alpha), QStringLiteral("Alpha"));
    EXPECT_TRUE(Nodes().IsDeferred(alpha));
    EXPECT_EQ(Nodes().rowCount(Nodes().IndexOf(alpha)), 0);
    window->Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Started(); }, 10000));
    ASSERT_EQ(Selected(), QStringLiteral("DB001"));

    Click(QStringLiteral("ID_Search"));
    Navigator().Search().cmbSearch().setEditText(QStringLiteral("quokka"));
    Navigator().Search().cmdSearch_Click();
    explorer::ui::ItemList& hits = Navigator().Search().lstSearch();
    ASSERT_EQ(hits.topLevelItemCount(), 1);
    EXPECT_EQ(hits.KeyOf(hits.topLevelItem(0)), DeepKey());
    EXPECT_TRUE(hits.topLevelItem(0)->text(1).contains(QStringLiteral("Deepest")));

    Click(QStringLiteral("ID_ViewIndex"));
    explorer::ui::IndexList& index = Navigator().Index().lstCode();
    EXPECT_EQ(index.RowCount(), 3);
    const int deep = index.FindPrefix(QStringLiteral("Deep Item"));
    ASSERT_GE(deep, 0);
    EXPECT_EQ(index.KeyAt(deep), DeepKey());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !Navigator().Builder().HasDeferred(); }, 5000));
    QStringList after = Nodes().Keys();
    after.sort();
    EXPECT_EQ(after, keys);
}

} // namespace
} // namespace vx::test
