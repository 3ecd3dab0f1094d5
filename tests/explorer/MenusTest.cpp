/*
 * Checks which commands the navigator offers for each kind of node, and that the same limits hold
 * when a command comes by key, by the edit menu or directly by its id. The fixture makes a
 * database with one folder, one item and one routine, and opens the branches so that their nodes
 * exist. Tests then prepare a menu or click a node, and read the result from the tool states, the
 * label editor, the recorded main window calls or the database.
 */
#include "ExplorerFixture.h"

#include "explorer/ui/NavigatorMenus.h"
#include "explorer/ui/NodeSelection.h"
#include "platform/controls/ToolSet.h"
#include "platform/controls/TreeView.h"
#include "services/NodeKeys.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace vx::test {
namespace {

using namespace services::mGlobals;

class MenusTest : public ExplorerTest {
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        db = NewDatabase(QStringLiteral("Lib.vxb"));
        tools = AddFolder(db, QStringLiteral("Tools"));
        codeId = AddItem(db, QStringLiteral("Strings"), tools, 2);
        // The member row is what gives the item a routine node once the item is expanded.
        AddMember(db, codeId, QStringLiteral("Run"), QStringLiteral("Sub"), QStringLiteral("A"), 3, 1,
            QStringLiteral("Public Sub Run()\r\nEnd Sub"));
        // The rows were added after the database was opened, so the nodes appear only when their
        // parents are expanded, from the top down.
        Expand(DatabaseKey(db));
        Expand(FolderNodeKey(db, tools));
    }
    controls::ToolSet& Tools() { return navigator->Menus().atbNavigator(); }
    // Returns the captions of the enabled entries in menu order, so a comparison checks the order
    // too. Separators are left out.
    QStringList Enabled(const QString& menu)
    {
        QStringList enabled;
        for (const QString& id : Tools().Entries(menu)) {
            if (id != controls::ToolSet::Separator && Tools().IsEnabled(id))
                enabled.append(Tools().Caption(id));
        }
        return enabled;
    }

    int db = 0;
    qint32 tools = 0;
    qint32 codeId = 0;
};

TEST_F(MenusTest, MenuStatesByNodeKind)
{
    // The library cases must stay at the end: the loop turns the database into a library at the
    // first of them and does not turn it back.
    struct Case {
        bool library;
        QString key;
        QString menu;
        QStringList enabled;
    };
    const QString folder = FolderNodeKey(db, tools);
    const QString item = CodeNodeKey(db, codeId);
    Expand(item);
    const QString routine = RoutineNodeKey(1, item);
    const QList<Case> cases {
        { false, folder, "ID_FolderNode",
            { "New &folder", "&New item...", "&Delete", "Rena&me", "Prope&rties" } },
        { false, item, "ID_CodeNode", { "&Export item", "&Delete", "Rena&me", "Prope&rties" } },
        { false, routine, "ID_CodeNode", { "&Export item" } },
        { false, DatabaseKey(db), "ID_DatabaseNode",
            { "New &folder", "&Compact Database", "&Close", "Rena&me", "Prope&rties" } },
        { true, folder, "ID_FolderNode", { "Prope&rties" } },
        { true, item, "ID_CodeNode", { "&Export item", "Prope&rties" } },
        { true, DatabaseKey(db), "ID_DatabaseNode", { "&Compact Database", "&Close", "Prope&rties" } },
    };
    bool library = false;
    for (const Case& c : cases) {
        if (c.library && !library) {
            MakeLibrary(db);
            library = true;
        }
        EXPECT_EQ(navigator->Menus().PrepareNodeMenu(c.key), c.menu);
        EXPECT_EQ(Enabled(c.menu), c.enabled) << c.key.toStdString() << (c.library ? " in the library" : "");
    }
    // The flag lifts the library's limits, but the states are worked out in PrepareNodeMenu, so
    // the menu has to be prepared again.
    flags.LibraryEditable = true;
    navigator->Menus().PrepareNodeMenu(folder);
    EXPECT_TRUE(Tools().IsEnabled(QStringLiteral("ID_Delete")));
}

TEST_F(MenusTest, RightClickOpensTheNodesMenuAndRunsItsCommand)
{
    const QString folder = FolderNodeKey(db, tools);
    // Armed before the click because the menu is served while Click is still running; the checks
    // after it expect the command to have run. A failed ASSERT in here leaves only the lambda.
    QTimer::singleShot(200, [&] {
        QMenu* menu = Tools().Menu(QStringLiteral("ID_FolderNode"));
        ASSERT_TRUE(menu && menu->isVisible());
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("Prope&rties"))
                menu->setActiveAction(action);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    Click(folder, Qt::RightButton);
    EXPECT_EQ(mainWindow.properties, QStringList { folder });
    EXPECT_FALSE(navigator->Selection().PopupPositionSet);
    EXPECT_FALSE(navigator->Selection().MousePressed);
}

TEST_F(MenusTest, LibraryRefusesRenameAndDeleteByKeyAndEditMenu)
{
    MakeLibrary(db);
    const QString folder = FolderNodeKey(db, tools);
    // Tries four routes: F2, the Delete key, the edit menu and the tool command. No box is
    // scripted, so even a question before deleting would fail the test.
    Click(folder);
    Key(Qt::Key_F2);
    EXPECT_FALSE(Tree().IsEditingLabel());
    Key(Qt::Key_Delete);
    navigator->EditAction(explorer::ui::EditActions::Delete);
    navigator->Menus().atbNavigator_ToolClick(QStringLiteral("ID_Rename"));
    EXPECT_FALSE(Tree().IsEditingLabel());
    EXPECT_TRUE(Nodes().Exists(folder));
    EXPECT_EQ(Field(db, QStringLiteral("Categories"), QStringLiteral("Categ"), tools, QStringLiteral("Name"))
                  .SafeString(),
        QStringLiteral("Tools"));
}

TEST_F(MenusTest, F2NeverEditsARoutineNode)
{
    // With library editing allowed, a refusal can come only from the kind of node. The same key on
    // the item below does open the editor.
    flags.LibraryEditable = true;
    const QString item = CodeNodeKey(db, codeId);
    Expand(item);
    Click(RoutineNodeKey(1, item));
    Key(Qt::Key_F2);
    EXPECT_FALSE(Tree().IsEditingLabel());
    Click(item);
    Key(Qt::Key_F2);
    EXPECT_TRUE(Tree().IsEditingLabel());
}

TEST_F(MenusTest, EditMenuWorksOnTheLabelEditor)
{
    Click(CodeNodeKey(db, codeId));
    Key(Qt::Key_F2);
    // The editor need not exist as soon as the key is handled, so the test waits up to two
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Tree().LabelEditor() != nullptr; }, 2000));
    QLineEdit* editor = Tree().LabelEditor();
    // Moving the cursor also drops the selection, so Delete removes one letter, Strings becoming
    // trings, and not the whole name.
    editor->setCursorPosition(0);
    navigator->EditAction(explorer::ui::EditActions::Delete);
    EXPECT_EQ(editor->text(), QStringLiteral("trings"));
    EXPECT_TRUE(navigator->ATextIsVisible());
    QTest::keyClick(editor, Qt::Key_Escape);
    // While a label is edited, Delete belongs to its text; the item itself must survive.
    EXPECT_TRUE(Nodes().Exists(CodeNodeKey(db, codeId)));
}

TEST_F(MenusTest, TabsSwitchAndReportTheirCaption)
{
    QList<int> changes;
    QObject::connect(navigator.get(), &explorer::ui::ctlNavigator::ActiveTabChanged, navigator.get(),
        [&](int tab) { changes.append(tab); });
    const int other = NewDatabase(QStringLiteral("Unbuilt.vxb"));
    AddFolder(other, QStringLiteral("Misc"));
    navigator->SelectTabItem(explorer::ui::Tabs::Search);
    EXPECT_EQ(navigator->ActiveTabCaption(), QStringLiteral("Search"));
    EXPECT_EQ(navigator->CurrentTab(), explorer::ui::Tabs::Search);
    // Another tab runs the change twice; the Search tab builds every branch.
    EXPECT_EQ(changes, (QList<int> { 3, 3 }));
    // The second database has not been expanded, so only the tab change can have built its branch
    // and cleared its tag.
    EXPECT_EQ(Nodes().Tag(DatabaseKey(other)), QString());
    EXPECT_FALSE(Tree().isVisible());
    navigator->SelectTabItem(explorer::ui::Tabs::Contents);
    EXPECT_TRUE(Tree().isVisible());
    EXPECT_EQ(navigator->PaneLeft, 30);
    // The pane's measures are in twips, 15 to a pixel: a width of 320 pixels gives 320 * 15 - 60 =
    // 4740.
    EXPECT_EQ(navigator->PaneWidth, navigator->width() * 15 - 60);
}

} // namespace
} // namespace vx::test
