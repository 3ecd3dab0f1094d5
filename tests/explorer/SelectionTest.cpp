/*
 * Drives the explorer's tree by clicks, keys and selection from code, and checks which node is
 * shown, when, and what enters the history. The fixture starts each test with one expanded folder
 * of seven items, so that arrow keys can step through them. Results are read from the ordered
 * events list, the history and the key of the viewed node. Where only later steps matter, a test
 * clears events first. Showing a node after a key step is deferred, so those tests wait before
 * they check.
 */
#include "ExplorerFixture.h"

#include "explorer/ui/BranchOperations.h"
#include "explorer/ui/NodeSelection.h"
#include "platform/controls/TreeView.h"
#include "services/NodeKeys.h"

#include <QElapsedTimer>
#include <QTest>

namespace vx::test {
namespace {

using namespace services::mGlobals;

class SelectionTest : public ExplorerTest {
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        db = NewDatabase(QStringLiteral("Select.vxb"));
        tools = AddFolder(db, QStringLiteral("Tools"));
        for (const char* name : { "A", "B", "C", "D", "E", "F", "G" })
            ids.append(AddItem(db, QString::fromLatin1(name), tools, 2,
                QStringLiteral("' code of ") + QString::fromLatin1(name)));
        // Parent first: expanding the database builds the folder's node, which the next line
        // expands.
        Expand(DatabaseKey(db));
        Expand(FolderNodeKey(db, tools));
    }
    // The index follows the order of SetUp: 0 is item A, 6 is item G.
    QString ItemKey(int i) { return CodeNodeKey(db, ids.at(i)); }
    qsizetype Count(const QString& event) { return events.count(event); }
    void WaitForDeferred()
    {
        // Runs the event loop while it waits. A timeout fails the test but returns only from this
        // helper, so the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !navigator->Selection().DeferredPending(); }, 3000));
    }

    int db = 0;
    qint32 tools = 0;
    QList<qint32> ids;
};

TEST_F(SelectionTest, AnItemMovedWithinItsDatabaseIsShownAfreshButNotVisitedAgain)
{
    const QString other = navigator->OnNewFolderEx2(DatabaseKey(db), QStringLiteral("Other"));
    ASSERT_FALSE(other.isEmpty());
    Click(ItemKey(0));
    events.clear();
    const int historyBefore = history.Count();
    ASSERT_TRUE(navigator->Operations().DoMove(ItemKey(0), other));
    navigator->SyncSelected(true);
    EXPECT_EQ(Nodes().Parent(ItemKey(0)), other);
    // The move changes the node's parent but not its key, so the item is shown again under the
    // same key, with no RefreshHistory.
    EXPECT_EQ(events, QStringList({ QStringLiteral("OnShowStyle 3 ") + ItemKey(0) }));
    EXPECT_EQ(history.Count(), historyBefore);
    Click(ItemKey(1));
    EXPECT_EQ(history.Count(), historyBefore + 1) << "the next visit enters the history again";
}

TEST_F(SelectionTest, QuickDownKeysLoadOnlyTheLastNodeAfterTheDelay)
{
    Click(ItemKey(0));
    events.clear();
    const int historyBefore = history.Count();
    QElapsedTimer sinceLastKey;
    // Five steps down from A end on F, index 5. The clock restarts at every key, so it measures
    // from the last one.
    for (int i = 0; i < 5; ++i) {
        Key(Qt::Key_Down);
        sinceLastKey.start();
        QTest::qWait(60);
    }
    EXPECT_TRUE(events.isEmpty()) << events.join(u'|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.isEmpty(); }, 3000));
    const qint64 waited = sinceLastKey.elapsed();
    // A delay counted from the first key would end about 240 ms sooner on this clock, as four
    // waits of 60 ms lie between the first and the last key.
    EXPECT_GE(waited, 450);
    // Leaves time for a late second load, which the exact comparison of the list would then catch.
    QTest::qWait(100);
    EXPECT_EQ(events, (QStringList { "RefreshHistory", QStringLiteral("OnShowStyle 3 ") + ItemKey(5) }));
    EXPECT_EQ(history.Count(), historyBefore + 1);
    EXPECT_EQ(history.CurrentItemTag(), ItemKey(5));
    EXPECT_EQ(store->ViewedNodeKey, ItemKey(5));
}

TEST_F(SelectionTest, ClickAfterKeyboardStepShowsTheClickedItemAndSavesIntoIt)
{
    SetExportable(false);
    Click(ItemKey(0));
    ASSERT_EQ(shownItem, ItemKey(0));
    Key(Qt::Key_Down);
    WaitForDeferred();
    ASSERT_EQ(shownItem, ItemKey(1));
    Click(ItemKey(0));
    EXPECT_EQ(shownItem, ItemKey(0));
    EXPECT_EQ(store->ViewedNodeKey, ItemKey(0));

    // The viewer's edit, then the save that a change of node would make.
    host.code += QStringLiteral("\r\n' changed");
    // The edit is recorded against the viewed key. Had that stayed on B after the click, A's text
    // would be saved into B, which is why both rows are read back.
    store->PendingEdits.Record(store::EditedPane::Code, store->ViewedNodeKey, Tree().SelectedKey());
    ASSERT_TRUE(store::mDatabaseSupport::SaveIfDirty(*store));
    EXPECT_EQ(
        Field(db, QStringLiteral("CodeChunks"), QStringLiteral("CodeId"), ids[0], QStringLiteral("Code"))
            .SafeString(),
        QStringLiteral("' code of A\r\n' changed"));
    EXPECT_EQ(
        Field(db, QStringLiteral("CodeChunks"), QStringLiteral("CodeId"), ids[1], QStringLiteral("Code"))
            .SafeString(),
        QStringLiteral("' code of B"));
}

TEST_F(SelectionTest, SecondClickShowsNothingAgain)
{
    const QString folder = FolderNodeKey(db, tools);
    Click(folder);
    Click(folder);
    Click(ItemKey(2));
    Click(ItemKey(2));
    EXPECT_EQ(Count(QStringLiteral("OnShowStyle 2 ") + folder), 1);
    EXPECT_EQ(Count(QStringLiteral("OnShowStyle 3 ") + ItemKey(2)), 1);
    // Four clicks but two visits: the repeated click on the same node adds no entry.
    EXPECT_EQ(Count(QStringLiteral("RefreshHistory")), 2);
}

TEST_F(SelectionTest, ItemAfterItsRoutineReloadsWithoutNewTabs)
{
    SetExportable(false);
    AddMember(db, ids[3], QStringLiteral("Run"), QStringLiteral("Sub"), QStringLiteral("A"), 3, 1,
        QStringLiteral("Public Sub Run()\r\nEnd Sub"));
    // Drops the member nodes, then expands again from the folder down, so that the routine added
    // to the table gets its node.
    navigator->ClearAllMemberNodes();
    Expand(FolderNodeKey(db, tools));
    Expand(ItemKey(3));
    const QString routine = RoutineNodeKey(1, ItemKey(3));
    ASSERT_TRUE(Nodes().Exists(routine));
    Click(routine);
    events.clear();
    Click(ItemKey(3));
    // Coming from its own routine, the item reloads its code only; a visit from elsewhere gives
    // OnShowStyle 3 instead.
    EXPECT_EQ(events, (QStringList { "RefreshHistory", "ShowCodeWithoutSettingStyle" }));
}

TEST_F(SelectionTest, RoutineGoneOffersARefresh)
{
    SetExportable(true);
    AddMember(db, ids[3], QStringLiteral("Run"), QStringLiteral("Sub"), QStringLiteral("A"), 3, 1,
        QStringLiteral("Public Sub Run()\r\nEnd Sub"));
    navigator->ClearAllMemberNodes();
    Expand(FolderNodeKey(db, tools));
    Expand(ItemKey(3));
    const QString routine = RoutineNodeKey(1, ItemKey(3));
    // Only the table changes. The tree still has the node for Run, so the click looks for a member
    // that is no longer there.
    Execute(db, QStringLiteral("UPDATE Members SET Name = 'Walk'"));
    // The answer must be waiting before the click that raises the box. Yes leads to one refresh of
    // this database.
    boxes->Expect({ QStringLiteral("Error opening member"), QStringLiteral("&Yes") });
    Click(routine);
    EXPECT_EQ(mainWindow.refreshed, QList<int> { db });
    EXPECT_FALSE(events.contains(QStringLiteral("OnShowStyle 3 ") + ItemKey(3)));
}

TEST_F(SelectionTest, SyncWithoutSelectionClearsTheHistory)
{
    Click(ItemKey(0));
    ASSERT_GT(history.Count(), 0);
    // An empty key leaves no node selected.
    Tree().Select(QString());
    navigator->SyncSelected();
    EXPECT_EQ(history.Count(), 0);
    EXPECT_EQ(events.last(), QStringLiteral("OnNoValidSelection"));
}

TEST_F(SelectionTest, HistoryNavigationAddsNothingOnce)
{
    Click(ItemKey(0));
    const int before = history.Count();
    // Holds for one visit: C is shown without an entry, then E is entered although nothing sets
    // the flag back.
    navigator->SetAddToHistory(false);
    Tree().Select(ItemKey(2));
    navigator->SyncSelected();
    // Each selection is waited out before the next, so that the two stay separate visits.
    WaitForDeferred();
    EXPECT_EQ(history.Count(), before);
    EXPECT_EQ(shownItem, ItemKey(2));
    Tree().Select(ItemKey(4));
    navigator->SyncSelected();
    WaitForDeferred();
    EXPECT_EQ(history.Count(), before + 1);
}

TEST_F(SelectionTest, ProgrammaticSelectionAndExpansion)
{
    // Selecting by code raises no node click; expanding by code builds.
    const int other = NewDatabase(QStringLiteral("Other.vxb"));
    const qint32 folder = AddFolder(other, QStringLiteral("Misc"));
    events.clear();
    Tree().Select(DatabaseKey(other));
    // Gives a deferred show the time to turn up, so an empty list means that none was started.
    QTest::qWait(600);
    EXPECT_TRUE(events.isEmpty()) << events.join(u'|').toStdString();
    Expand(DatabaseKey(other)); // by code, through SetExpanded
    EXPECT_TRUE(Nodes().Exists(FolderNodeKey(other, folder)));

    navigator->SimulateNodeClickEx(FolderNodeKey(other, folder));
    EXPECT_EQ(events.last(), QStringLiteral("OnShowStyle 2 ") + FolderNodeKey(other, folder));
    EXPECT_TRUE(flags.NavigatingFromTree);
}

TEST_F(SelectionTest, EnterOnAFolderTogglesItAndOnAnItemFocusesTheViewer)
{
    int focusRequests = 0;
    // Counts over the whole test, so the final 1 also proves that Return on the folder asked for
    // no focus.
    QObject::connect(
        navigator.get(), &explorer::ui::ctlNavigator::OnFocusItem, navigator.get(), [&] { ++focusRequests; });
    const QString folder = FolderNodeKey(db, tools);
    Click(folder);
    // SetUp left the folder expanded, so the first Return closes it. The second opens it again,
    // which brings item A back for the click below.
    Key(Qt::Key_Return);
    EXPECT_FALSE(Tree().IsExpanded(folder));
    Key(Qt::Key_Return);
    EXPECT_TRUE(Tree().IsExpanded(folder));
    Click(ItemKey(0));
    Key(Qt::Key_Return);
    EXPECT_EQ(focusRequests, 1);
}

} // namespace
} // namespace vx::test
