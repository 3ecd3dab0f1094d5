/*
 * Checks the helpers behind the main windows on real widgets: the depth and collapsing of tree
 * nodes, the loading of text into panes, and the menu of recent files. The tree tests share one
 * tree built in SetUp and address its nodes by key. The pane test also watches the load from
 * inside, through a document signal and a pointer hook, because the order of steps within the call
 * matters. The menu test changes the list, asks for a new display and compares what is visible.
 */
#include "ServicesFixture.h"
#include "platform/controls/TreeView.h"
#include "platform/richtext/ui/CodePane.h"
#include "platform/richtext/ui/RichTextBox.h"
#include "services/CMruList.h"
#include "services/NodeKeys.h"
#include "services/TreeLevel.h"
#include "services/ui/CMruMenu.h"
#include "services/ui/RichTextLoad.h"
#include "services/ui/TreeHelpers.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

namespace vx::test {
namespace {

using namespace services::mGlobals;

// DB001 > "A\B" > "C\D\E" > item; DB001 > "Plain"; DB002 alone.
class TreeHelpersTest : public ServicesTest {
protected:
    // Parents are added before their children, since a child names its parent by key. Several
    // names hold backslashes, so counting separators in a full path would give a wrong level.
    void SetUp() override
    {
        ServicesTest::SetUp();
        auto& nodes = tree.Nodes();
        nodes.Add({}, controls::Relation::Last, DatabaseKey(1), QStringLiteral("Library"));
        nodes.Add(DatabaseKey(1), controls::Relation::Child, FolderNodeKey(1, 1), QStringLiteral("A\\B"));
        nodes.Add(
            FolderNodeKey(1, 1), controls::Relation::Child, FolderNodeKey(1, 2), QStringLiteral("C\\D\\E"));
        nodes.Add(
            FolderNodeKey(1, 2), controls::Relation::Child, CodeNodeKey(1, 7), QStringLiteral("Tool\\s"));
        nodes.Add(DatabaseKey(1), controls::Relation::Child, FolderNodeKey(1, 3), QStringLiteral("Plain"));
        nodes.Add({}, controls::Relation::Last, DatabaseKey(2), QStringLiteral("Other"));
        nodes.Add({}, controls::Relation::Last, QStringLiteral("Loose"), QStringLiteral("Loose"));
        nodes.Add(QStringLiteral("Loose"), controls::Relation::Child, QStringLiteral("Leaf"),
            QStringLiteral("Leaf"));
    }
    controls::TreeView tree;
};

TEST_F(TreeHelpersTest, LevelsCountAncestorsWhateverTheNamesHold)
{
    const auto& nodes = tree.Nodes();
    EXPECT_EQ(GetLevel(nodes, DatabaseKey(1)), 0);
    EXPECT_EQ(GetLevel(nodes, FolderNodeKey(1, 1)), 1);
    EXPECT_EQ(GetLevel(nodes, FolderNodeKey(1, 2)), 2);
    EXPECT_EQ(GetLevel(nodes, CodeNodeKey(1, 7)), 3);
    // Three separators join the four names, and the names bring 1, 2 and 1 of their own, which
    // makes 7 where the level is 3.
    EXPECT_EQ(nodes.FullPath(CodeNodeKey(1, 7)).count(u'\\'), 7);

    // An unknown key gives 0, the same as a top node, so only the error box tells them apart. It
    // has to be expected before the call that raises it.
    boxes->Expect({ { QStringLiteral("mGlobals.GetLevel") } });
    EXPECT_EQ(GetLevel(nodes, QStringLiteral("DB009"), &context->ErrorReport), 0);
}

TEST_F(TreeHelpersTest, TheTopFolderHoldingTheLastItemCollapses)
{
    // Making the item visible expands the nodes above it. The asserts make sure that there is
    // something to collapse.
    tree.EnsureVisible(CodeNodeKey(1, 7));
    ASSERT_TRUE(tree.IsExpanded(FolderNodeKey(1, 1)));
    ASSERT_TRUE(tree.IsExpanded(FolderNodeKey(1, 2)));

    ColapseLastParentNode(tree, CodeNodeKey(1, 7), &context->ErrorReport);
    // Only the folder right below the database closes. The inner folder keeps its expanded state
    // although it is now out of sight.
    EXPECT_FALSE(tree.IsExpanded(FolderNodeKey(1, 1)));
    EXPECT_TRUE(tree.IsExpanded(FolderNodeKey(1, 2)));
    EXPECT_TRUE(tree.IsExpanded(DatabaseKey(1)));

    tree.EnsureVisible(QStringLiteral("Leaf"));
    // Leaf hangs directly from a top node with no folder between them, and that node must stay
    // open.
    ColapseLastParentNode(tree, QStringLiteral("Leaf"), &context->ErrorReport);
    EXPECT_TRUE(tree.IsExpanded(QStringLiteral("Loose")));
}

TEST_F(ServicesTest, LoadingAPaneLeavesItShownUntaggedAndWithTheNormalPointer)
{
    QWidget window;
    auto* notes = new richtext::ui::RichTextBox(&window);
    auto* code = new richtext::ui::CodePane(&window);
    code->setObjectName(CodePaneName);
    auto* hiddenNotes = new richtext::ui::RichTextBox(&window);
    // Hidden explicitly before the window is shown, this box stays hidden when its parent appears.
    // The load must not show it at the end.
    hiddenNotes->hide();
    window.show();

    QStringList tagsDuringLoad;
    // Tag and visibility are sampled while the text changes, since both are back to normal after
    // the call. The first sample shows that the box was tagged and hidden before its text went in.
    QObject::connect(notes->document(), &QTextDocument::contentsChanged, [&] {
        tagsDuringLoad << BoxTag(*notes)
                + (notes->isVisible() ? QStringLiteral("+shown") : QStringLiteral("+hidden"));
    });
    QList<int> pointers;
    // Records each pointer value in the order applied. One load must leave exactly two, the last
    // being 0.
    context->MousePointer.SetApplyHook([&](int pointer) { pointers << pointer; });
    // Filling the box from code must not count as an edit by the user, so this spy has to stay
    // empty.
    QSignalSpy edits(notes, &richtext::ui::RichTextBox::Edited);

    // With true the text is read as RTF, and only "Hello" remains. With false, as below, it is
    // taken as plain text and its line end is kept.
    SetRTBContents(*notes, QStringLiteral("{\\rtf1\\ansi Hello}"), true, context->MousePointer);
    EXPECT_EQ(notes->Text(), QStringLiteral("Hello"));
    ASSERT_FALSE(tagsDuringLoad.isEmpty());
    EXPECT_EQ(tagsDuringLoad.first(), QStringLiteral("Busy+hidden"));
    EXPECT_EQ(BoxTag(*notes), QString());
    EXPECT_TRUE(notes->isVisible());
    EXPECT_EQ(pointers, (QList<int> { 11, 0 }));
    EXPECT_EQ(edits.count(), 0);

    // The line has over 400 characters, so a wrapping pane would be likely to break it. Its CR LF
    // must also come back unchanged.
    const QString line = QStringLiteral("Public Sub A() ' ") + QString(400, u'x') + QStringLiteral("\r\n");
    SetRTBContents(*code, line, false, context->MousePointer);
    EXPECT_EQ(code->Code(), line);
    EXPECT_EQ(code->lineWrapMode(), QPlainTextEdit::NoWrap);

    SetRTBContents(*hiddenNotes, QStringLiteral("plain\r\n"), false, context->MousePointer);
    EXPECT_EQ(hiddenNotes->Text(), QStringLiteral("plain\r\n"));
    EXPECT_TRUE(hiddenNotes->isHidden());
    EXPECT_EQ(context->MousePointer.BusyDepth(), 0);
    // The hook refers to a local list but hangs on the context's pointer, so it is removed before
    // the list goes out of scope.
    context->MousePointer.SetApplyHook({});
}

TEST(MruMenuTest, TheMenuShowsTheEntriesBetweenSeparatorsAndItemsFindTheirFiles)
{
    services::CMruList list;
    QMenu menu;
    menu.addAction(QStringLiteral("&Open"));
    QAction* first = menu.addAction(QString());
    QAction* exit = menu.addAction(QStringLiteral("E&xit"));
    services::ui::CMruMenu mru(list);
    mru.MenuMRU(first);
    // The given action becomes item 0 and six more are inserted after it: 3 actions plus 6 make 9,
    // with Exit still last.
    ASSERT_EQ(mru.ItemCount(), 7);
    EXPECT_EQ(menu.actions().size(), 9);
    EXPECT_EQ(menu.actions().last(), exit);

    // Items not in use stay in the menu but are hidden, so the comparison must look at visible
    // actions only. Separators are written as "-".
    auto visible = [&] {
        QStringList shown;
        for (QAction* action : menu.actions())
            if (action->isVisible())
                shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return shown;
    };
    mru.DisplayMenuItems();
    EXPECT_EQ(visible(), (QStringList { "&Open", "E&xit" }));

    list.AddFile(QStringLiteral("/data/a.vxb"));
    list.AddFile(QStringLiteral("/data/b.vxb"));
    mru.DisplayMenuItems();
    EXPECT_EQ(visible(), (QStringList { "&Open", "-", "&1 /data/b.vxb", "&2 /data/a.vxb", "-", "E&xit" }));
    // Item 0 is the top separator, so item 2 is the second file. Its data holds the index into the
    // list, which makes the lookup independent of the caption.
    EXPECT_EQ(list.File(mru.Item(2)->data().toInt()), QStringLiteral("/data/a.vxb"));

    list.RemoveFile(QStringLiteral("/data/b.vxb"));
    list.SetTopSeparator(false);
    mru.DisplayMenuItems();
    EXPECT_EQ(visible(), (QStringList { "&Open", "&1 /data/a.vxb", "-", "E&xit" }));
    // Without the top separator the files start at item 0. The data still leads to the right
    // entry, so callers need not know about the shift.
    EXPECT_EQ(list.File(mru.Item(0)->data().toInt()), QStringLiteral("/data/a.vxb"));
}

} // namespace
} // namespace vx::test
