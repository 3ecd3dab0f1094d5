// A branch read ahead at start-up goes into the tree with its first level
// only; the rest comes when something needs it or while the program is idle.
// Whatever asks, it must find the same tree as a branch built at once.
#include "ExplorerFixture.h"

#include "explorer/TreeBuilder.h"
#include "platform/basic/Error.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/Database.h"
#include "services/NodeKeys.h"

#include <functional>

namespace vx::test {
namespace {

using namespace services::mGlobals;

class DeferredBranchTest : public ExplorerTest {
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        db = NewDatabase(QStringLiteral("Deferred.vxb"));
        tools = AddFolder(db, QStringLiteral("Tools"));
        zeta = AddFolder(db, QStringLiteral("Zeta"), tools, 1);
        deep = AddFolder(db, QStringLiteral("Deep"), zeta, 2);
        empty = AddFolder(db, QStringLiteral("Empty"));
        apps = AddFolder(db, QStringLiteral("apps"));
        AddItem(db, QStringLiteral("Helper"), tools, 2);
        AddItem(db, QStringLiteral("Form"), tools, 1);
        bottom = AddItem(db, QStringLiteral("Bottom"), deep, 3);
        AddItem(db, QStringLiteral("Start"), apps, 2);
        AddItem(db, QStringLiteral("Loose"), 0, 2);
        Expand(DatabaseKey(db));
        built = BranchShape(DatabaseKey(db));
        ASSERT_EQ(built.size(), 10);
    }

    // The branch taken down and its read ahead started, as the start-up
    // does for the last session's databases.
    void StartReadAhead()
    {
        for (const QString& child : Nodes().Children(DatabaseKey(db)))
            Nodes().Remove(child);
        Nodes().SetTag(DatabaseKey(db), explorer::kNotScannedTag);
        explorer::BranchReadAheads reads;
        reads.Start(store->OpenDatabases.OpenDbDatabase(db)->Name(), db);
        navigator->Builder().TakeReadAheads(std::move(reads));
    }
    void BuildFromReadAhead()
    {
        StartReadAhead();
        navigator->BuildTreeDatabase(db);
    }

    // Rows the view has for a node, without asking for the rest.
    int ShownRows(const QString& key) { return Nodes().rowCount(Nodes().IndexOf(key)); }

    // Without tags: opening a folder marks it scanned, as it does anyway.
    QStringList BranchShape(const QString& key, bool tags = true)
    {
        QStringList shape;
        for (const QString& child : Nodes().Children(key)) {
            const controls::NodeData node = Nodes().Data(child);
            shape << node.Key + u' ' + node.Text + u' ' + node.Image + u' ' + node.ExpandedImage + u' '
                    + (tags ? node.Tag : QString()) + u' ' + Nodes().Parent(child);
            shape << BranchShape(child, tags);
        }
        return shape;
    }

    int db = 0;
    qint32 tools = 0, zeta = 0, deep = 0, empty = 0, apps = 0, bottom = 0;
    QStringList built;
};

TEST_F(DeferredBranchTest, TheFirstLevelGoesInAtOnceWithTheRestMarked)
{
    BuildFromReadAhead();
    EXPECT_EQ(Nodes().Tag(DatabaseKey(db)), QString());
    EXPECT_TRUE(host.statusTexts.contains(QStringLiteral("Scanning database 'Deferred' - done.")));
    // Folders, then the item in no folder, in the tree's order.
    EXPECT_EQ(ShownRows(DatabaseKey(db)), 4);
    EXPECT_EQ(Nodes().Text(Nodes().FirstChild(DatabaseKey(db))), QStringLiteral("apps"));
    // A folder with something inside shows its button before its children
    // are in; an empty one shows none.
    const QString toolsKey = FolderNodeKey(db, tools);
    EXPECT_TRUE(Nodes().IsDeferred(toolsKey));
    EXPECT_EQ(ShownRows(toolsKey), 0);
    EXPECT_TRUE(Nodes().hasChildren(Nodes().IndexOf(toolsKey)));
    EXPECT_FALSE(Nodes().IsDeferred(FolderNodeKey(db, empty)));
    EXPECT_FALSE(Nodes().hasChildren(Nodes().IndexOf(FolderNodeKey(db, empty))));
    EXPECT_TRUE(navigator->Builder().HasDeferred());
}

TEST_F(DeferredBranchTest, EveryWayOfLookingANodeUpFindsTheWholeBranch)
{
    const QString toolsKey = FolderNodeKey(db, tools);
    const QString bottomKey = CodeNodeKey(db, bottom);
    const std::pair<const char*, std::function<bool()>> lookups[] = {
        { "a key below the first level", [&] { return Nodes().Exists(bottomKey); } },
        { "the text of such a key", [&] { return Nodes().Text(bottomKey) == QStringLiteral("Bottom"); } },
        { "the children of a folder",
            [&] {
                // Zeta, then the form before the module.
                return Nodes().Children(toolsKey)
                    == QStringList { FolderNodeKey(db, zeta), CodeNodeKey(db, bottom - 1),
                           CodeNodeKey(db, bottom - 2) };
            } },
        { "the first child", [&] { return Nodes().FirstChild(toolsKey) == FolderNodeKey(db, zeta); } },
        { "every key", [&] { return Nodes().Keys().contains(bottomKey); } },
        { "the count", [&] { return Nodes().Count() == 11; } },
        { "an index for the view", [&] { return Nodes().IndexOf(bottomKey).isValid(); } },
        { "selecting and showing it",
            [&] {
                Tree().EnsureVisible(bottomKey);
                Tree().Select(bottomKey);
                return Tree().SelectedKey() == bottomKey && Tree().IsExpanded(FolderNodeKey(db, deep));
            } },
        { "opening a folder by code",
            [&] {
                Tree().SetExpanded(toolsKey, true);
                return ShownRows(toolsKey) == 3 && Tree().IsExpanded(toolsKey);
            } },
        { "opening a folder at its button",
            [&] {
                Tree().expand(Nodes().IndexOf(toolsKey));
                return ShownRows(toolsKey) == 3;
            } },
    };
    const QStringList whole = BranchShape(DatabaseKey(db), false);
    for (const auto& [what, lookup] : lookups) {
        SCOPED_TRACE(what);
        BuildFromReadAhead();
        ASSERT_TRUE(Nodes().IsDeferred(toolsKey));
        EXPECT_TRUE(lookup());
        EXPECT_EQ(BranchShape(DatabaseKey(db), false), whole);
        Tree().SetExpanded(toolsKey, false);
    }
}

TEST_F(DeferredBranchTest, IdleAdditionsEndInTheBranchABuildMakesAtOnce)
{
    BuildFromReadAhead();
    int slices = 0;
    while (navigator->Builder().AddSomeDeferred(std::chrono::milliseconds(0)))
        ASSERT_LT(++slices, 100);
    EXPECT_FALSE(Nodes().HasDeferred());
    // In the view's own rows, before any look-up could have added them.
    EXPECT_EQ(ShownRows(FolderNodeKey(db, deep)), 1);
    EXPECT_EQ(BranchShape(DatabaseKey(db)), built);
}

TEST_F(DeferredBranchTest, AFileChangedSinceTheReadIsReadAgainAndNothingComesTwice)
{
    StartReadAhead();
    // Written after the read began: the read no longer holds.
    const qint32 later = AddItem(db, QStringLiteral("Later"), deep, 2);
    const qint32 top = AddFolder(db, QStringLiteral("Top"));
    navigator->BuildTreeDatabase(db);
    EXPECT_TRUE(Nodes().Exists(CodeNodeKey(db, later)));
    EXPECT_TRUE(Nodes().Exists(FolderNodeKey(db, top)));
    QStringList shape = BranchShape(DatabaseKey(db));
    EXPECT_EQ(shape.size(), built.size() + 2);
    EXPECT_EQ(shape.removeDuplicates(), 0);
}

TEST_F(DeferredBranchTest, NodesAddedUnderAMarkedFolderComeAfterItsOwn)
{
    BuildFromReadAhead();
    const QString toolsKey = FolderNodeKey(db, tools);
    // A key of the branch not added yet is taken.
    EXPECT_THROW(
        Nodes().Add(toolsKey, controls::Relation::Child, CodeNodeKey(db, bottom), QStringLiteral("x")),
        Error);
    BuildFromReadAhead();
    Nodes().Add(toolsKey, controls::Relation::Child, CodeNodeKey(db, 9999), QStringLiteral("New"));
    EXPECT_EQ(Nodes().ChildCount(toolsKey), 4);
    EXPECT_EQ(Nodes().LastChild(toolsKey), CodeNodeKey(db, 9999));
}

TEST_F(DeferredBranchTest, RemovingANodeWithMarksBelowLeavesNothingToComeBack)
{
    BuildFromReadAhead();
    Nodes().Remove(FolderNodeKey(db, tools));
    EXPECT_FALSE(Nodes().Exists(CodeNodeKey(db, bottom)));
    EXPECT_EQ(ChildTexts(FolderNodeKey(db, apps)), QStringList { "Start" });

    BuildFromReadAhead();
    Nodes().Remove(DatabaseKey(db));
    EXPECT_FALSE(Nodes().HasDeferred());
    EXPECT_FALSE(navigator->Builder().HasDeferred());
    EXPECT_FALSE(Nodes().Exists(CodeNodeKey(db, bottom)));
    EXPECT_FALSE(Nodes().Exists(FolderNodeKey(db, tools)));
}

} // namespace
} // namespace vx::test
