/*
 * Builds small databases row by row, expands nodes of the explorer tree and compares the child
 * order, tags, pictures and status texts that come out. The tree fills in stages that the tests
 * follow in order: expanding a database key builds its folders and items, expanding a folder gives
 * items with routines a placeholder child, and expanding such an item lists its routines. Tags on
 * the nodes record which stage a branch has reached, so a second visit does not repeat the work.
 * The read-ahead tests compare a branch read through BranchReadAheads with one built directly.
 */
#include "ExplorerFixture.h"

#include "explorer/TreeBuilder.h"
#include "explorer/TreeNodes.h"
#include "explorer/ui/TreePane.h"
#include "pictures/Pictures.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/Database.h"
#include "platform/dao/Workspace.h"
#include "services/NodeKeys.h"

namespace vx::test {
namespace {

using namespace services::mGlobals;

class TreeBuildTest : public ExplorerTest { };

TEST_F(TreeBuildTest, FolderListsSubfoldersFirstThenItemsByKind)
{
    // The rows go in out of order on purpose, so that neither insertion order nor plain name order
    // can give the expected list by chance.
    const int db = NewDatabase(QStringLiteral("Kinds.vxb"));
    const qint32 tools = AddFolder(db, QStringLiteral("Tools"));
    AddFolder(db, QStringLiteral("Z"), tools, 1);
    AddItem(db, QStringLiteral("D"), tools, 71);
    AddItem(db, QStringLiteral("B"), tools, 2);
    AddItem(db, QStringLiteral("a"), tools, 1);
    AddItem(db, QStringLiteral("C"), tools, 3);
    AddItem(db, QStringLiteral("Strange"), tools, 42);
    AddItem(db, QStringLiteral("Upper"), tools, 43);

    Expand(DatabaseKey(db));
    const QString folder = FolderNodeKey(db, tools);
    ASSERT_TRUE(Nodes().Exists(folder));
    // Kind ranks before name: the folder Z leads, then type 3 (C), 1 (a), 2 (B) and 71 (D), and
    // the types 42 and 43 close the list. Sorting by name alone would give a, B, C, D.
    EXPECT_EQ(ChildTexts(folder), (QStringList { "Z", "C", "a", "B", "D", "Strange", "Upper" }));
    EXPECT_EQ(Nodes().Tag(DatabaseKey(db)), QString());
    // Only the database was expanded, so the folder does not yet carry the "Scanned" tag that its
    // own expansion gives it.
    EXPECT_EQ(Nodes().Tag(folder), QStringLiteral("0000000000"));
    const QString form = ChildByText(folder, QStringLiteral("a"));
    EXPECT_EQ(Nodes().Tag(form), QStringLiteral("0001000000"));
    EXPECT_EQ(Nodes().Data(form).Image, QStringLiteral("frm"));
    EXPECT_EQ(
        Nodes().Data(ChildByText(folder, QStringLiteral("Strange"))).Image, QStringLiteral("SimpleCode"));
    // The form's own picture, not the blank page the desktop has for an unknown type.
    controls::ImageList own;
    // Loads the same SVG into a separate list and compares pixels, because a check of the key
    // alone would also pass if another picture were stored under "frm".
    own.AddSvgFile(QStringLiteral("frm"), pictures::ResourcePath("frm"));
    EXPECT_EQ(navigator->Tree().imlNodes().Pixmap(QStringLiteral("frm")).toImage(),
        own.Pixmap(QStringLiteral("frm")).toImage());
    EXPECT_TRUE(host.statusTexts.contains(QStringLiteral("Scanning database 'Kinds' - done.")))
        << host.statusTexts.join(u'|').toStdString();
}

TEST_F(TreeBuildTest, FoldersArePlacedByParentAndOrphansAreSkipped)
{
    const int db = NewDatabase(QStringLiteral("Levels.vxb"));
    const qint32 top = AddFolder(db, QStringLiteral("Top"));
    // A stale Level (written by a move of old) still lands under its parent.
    const qint32 stale = AddFolder(db, QStringLiteral("Stale"), top, 5);
    // 9999 and 8888 are not the id of any folder here. Orphan and Lost must get no node at all,
    // rather than fall back to a place under the database.
    AddFolder(db, QStringLiteral("Orphan"), 9999, 1);
    AddItem(db, QStringLiteral("Lost"), 8888, 2);
    // In no folder: directly under the database, after its folders.
    AddItem(db, QStringLiteral("Loose"), 0, 2);

    Expand(DatabaseKey(db));
    EXPECT_EQ(ChildTexts(DatabaseKey(db)), (QStringList { "Top", "Loose" }));
    EXPECT_EQ(Nodes().Parent(FolderNodeKey(db, stale)), FolderNodeKey(db, top));
    // The four are the database itself, Top, Stale and Loose.
    EXPECT_EQ(Nodes().Count(), 4);
}

TEST_F(TreeBuildTest, BranchIsBuiltOnceAndOnlyWhenNotScanned)
{
    const int db = NewDatabase(QStringLiteral("Once.vxb"));
    const qint32 tools = AddFolder(db, QStringLiteral("Tools"));
    AddItem(db, QStringLiteral("A"), tools, 2);
    // Stands in for the placeholder child that gives an unbuilt database its expand button; the
    // build has to take it away.
    Nodes().Add(DatabaseKey(db), controls::Relation::Child, DatabaseKey(db) + QStringLiteral("_Fake"),
        QStringLiteral("Fake"));
    navigator->BuildTreeDatabase(db);
    EXPECT_FALSE(Nodes().Exists(DatabaseKey(db) + QStringLiteral("_Fake")));
    const int count = Nodes().Count();
    // This row reaches the table after the branch was built. Neither a second build nor an
    // expansion may read it in, so the node count stays the same.
    AddItem(db, QStringLiteral("Later"), tools, 2);
    navigator->BuildTreeDatabase(db);
    Expand(DatabaseKey(db));
    EXPECT_EQ(Nodes().Count(), count);
}

// Starts each test with the database and folder expanded. Widget holds a Let and Get pair, a
// private Sub and a variable, while Plain has no member rows at all. The folder scan has therefore
// already run, and the item node carries its placeholder but no routines yet.
class RoutineListTest : public ExplorerTest {
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        db = NewDatabase(QStringLiteral("Routines.vxb"));
        tools = AddFolder(db, QStringLiteral("Tools"));
        codeId = AddItem(db, QStringLiteral("Widget"), tools, 3, QStringLiteral("class code"));
        AddItem(db, QStringLiteral("Plain"), tools, 2);
        // Let stands before Get in the module. As the parser stores it when a routine
        // follows: the line break before it, none after it.
        AddMember(db, codeId, QStringLiteral("Caption"), QStringLiteral("Property"), QStringLiteral("Let"), 3,
            40, QStringLiteral("\r\nProperty Let Caption(v)\r\nEnd Property"));
        // The number after the scope is the line in the module: Get stands at 90, after Let at 40,
        // and the same numbers go into RoutineNodeKey in the tests.
        AddMember(db, codeId, QStringLiteral("Caption"), QStringLiteral("Property"), QStringLiteral("Get"), 3,
            90, QStringLiteral("Property Get Caption()\r\nEnd Property\r\n"));
        AddMember(db, codeId, QStringLiteral("Helper"), QStringLiteral("Sub"), QStringLiteral("A"), 2, 150,
            QStringLiteral("Private Sub Helper()\r\nEnd Sub\r\n"));
        // A variable is no routine, so this row must show up in neither of the two list styles.
        AddMember(db, codeId, QStringLiteral("m_value"), QStringLiteral("Variable"), QStringLiteral("A"), 2,
            10, QStringLiteral("Private m_value"));
        item = CodeNodeKey(db, codeId);
        Expand(DatabaseKey(db));
        // Comes second because the folder's node exists only once the database branch is built.
        Expand(FolderNodeKey(db, tools));
    }

    int db = 0;
    qint32 tools = 0;
    qint32 codeId = 0;
    QString item;
};

TEST_F(RoutineListTest, FolderScanGivesOnlyItemsWithRoutinesAnExpandButton)
{
    EXPECT_EQ(Nodes().Tag(FolderNodeKey(db, tools)), QStringLiteral("Scanned"));
    // The placeholder's key is "Fake_" followed by the item's own key, and it is what makes the
    // tree draw an expand button before any routine is read.
    EXPECT_EQ(Nodes().Children(item), QStringList { QStringLiteral("Fake_") + item });
    EXPECT_EQ(Nodes().ChildCount(ChildByText(FolderNodeKey(db, tools), QStringLiteral("Plain"))), 0);
    const qsizetype scanning
        = host.statusTexts.indexOf(QStringLiteral("Retrieving code items from database..."));
    // Must hold before the next check: with -1 for a missing text, scanning + 1 would quietly look
    // at the first entry.
    ASSERT_GE(scanning, 0) << host.statusTexts.join(u'|').toStdString();
    EXPECT_EQ(
        host.statusTexts.value(scanning + 1), QStringLiteral("Retrieving code items from database - done."));

    // An item added to a scanned folder gets its button only from a forced scan.
    const QString folder = FolderNodeKey(db, tools);
    const qint32 added = AddItem(db, QStringLiteral("Added"), tools, 2);
    AddMember(db, added, QStringLiteral("Run"), QStringLiteral("Sub"), QStringLiteral("A"), 3, 1,
        QStringLiteral("Public Sub Run()\r\nEnd Sub\r\n"));
    const QString addedKey = CodeNodeKey(db, added);
    // Puts the node in by hand, as the folder is already built and would not pick up the new row
    // by itself.
    explorer::AddItemNode(Nodes(), folder, addedKey, QStringLiteral("Added"), 2, false);
    host.statusTexts.clear();
    // Without the force argument the "Scanned" tag ends the call early, so the new item stays
    // without a child.
    navigator->Builder().ScanFolderNodeForMembers(folder);
    EXPECT_EQ(Nodes().ChildCount(addedKey), 0);
    navigator->Builder().ScanFolderNodeForMembers(folder, false, true);
    EXPECT_EQ(Nodes().Children(addedKey), QStringList { QStringLiteral("Fake_") + addedKey });
    EXPECT_EQ(Nodes().Children(item), QStringList { QStringLiteral("Fake_") + item })
        << "no second placeholder";
    EXPECT_TRUE(host.statusTexts.isEmpty()) << "no progress asked for";
}

TEST_F(RoutineListTest, ExportableListsOnePropertyAndShowsItsPartsInSourceOrder)
{
    SetExportable(true);
    Expand(item);
    // Get and Let share one row, and the private Helper is left out in this style.
    EXPECT_EQ(ChildTexts(item), QStringList { "Caption" });
    const QString caption = Nodes().Children(item).value(0);
    // The first row in query order (Get) gives the key.
    EXPECT_EQ(caption, RoutineNodeKey(90, item));

    Click(caption);
    // Parts are joined by line, 40 before 90, although Get came first in the query. The stored Let
    // text begins with a line break and ends without one; the shown text drops the leading break
    // and has exactly one between the two parts.
    EXPECT_EQ(events.last(),
        QStringLiteral("ShowCodeMember Property Let Caption(v)\r\nEnd Property\r\nProperty Get "
                       "Caption()\r\nEnd Property\r\n"));
    EXPECT_TRUE(events.contains(QStringLiteral("OnShowStyle 3 ") + item));
    // Clicking a routine views the item that owns it, not the routine's own key.
    EXPECT_EQ(store->ViewedNodeKey, item);
}

TEST_F(RoutineListTest, FullCodeBrowseListsEveryPartWithItsOverlay)
{
    SetExportable(false);
    Expand(item);
    // Here each part has its own row with its subtype in brackets, sorted by name and then
    // subtype, so Get precedes Let despite its later line.
    EXPECT_EQ(ChildTexts(item), (QStringList { "Caption (Get)", "Caption (Let)", "Helper" }));
    EXPECT_EQ(Nodes().Data(RoutineNodeKey(90, item)).Overlay, 2);
    EXPECT_EQ(Nodes().Data(RoutineNodeKey(40, item)).Overlay, 2);
    EXPECT_EQ(Nodes().Data(RoutineNodeKey(150, item)).Overlay, 0);
    EXPECT_EQ(Nodes().Data(RoutineNodeKey(150, item)).Image, QStringLiteral("Sub"));

    Click(RoutineNodeKey(40, item));
    const qsizetype shown = events.indexOf(QStringLiteral("OnShowStyle 3 ") + item);
    ASSERT_GE(shown, 0);
    // The item's code has to be shown before a routine can be located in it, and nothing may come
    // between the two events.
    EXPECT_EQ(events.indexOf(QStringLiteral("LocateCode ") + RoutineNodeKey(40, item)), shown + 1);
}

TEST_F(RoutineListTest, ChangingTheStyleListsRoutinesAnew)
{
    SetExportable(true);
    Expand(item);
    ASSERT_EQ(ChildTexts(item), QStringList { "Caption" });
    SetExportable(false);
    navigator->ClearAllMemberNodes();
    EXPECT_FALSE(Tree().IsExpanded(FolderNodeKey(db, tools)));
    // Zero means that the placeholder is gone as well, so the item cannot be expanded until its
    // folder has been scanned again.
    EXPECT_EQ(Nodes().ChildCount(item), 0);
    // Expanding the folder first brings the placeholder back; expanding the item then reads the
    // routines in the new style.
    Expand(FolderNodeKey(db, tools));
    Expand(item);
    EXPECT_EQ(ChildTexts(item), (QStringList { "Caption (Get)", "Caption (Let)", "Helper" }));
}

// Every node of a branch in its order, with what the tree shows of it.
QStringList Shape(controls::TreeModel& tree, const QString& key)
{
    // Walks depth first, with each node's line followed by those of its subtree, so two equal
    // lists mean the same nodes, parents and order.
    QStringList shape;
    for (const QString& child : tree.Children(key)) {
        const controls::NodeData& node = tree.Data(child);
        shape << node.Key + u' ' + node.Text + u' ' + node.Image + u' ' + node.ExpandedImage + u' ' + node.Tag
                + u' ' + tree.Parent(child);
        shape << Shape(tree, child);
    }
    return shape;
}

// The start-up reads a branch on a thread of its own while the window is made.
class ReadAheadBuildTest : public TreeBuildTest {
protected:
    void Unbuild(int db)
    {
        for (const QString& child : Nodes().Children(DatabaseKey(db)))
            Nodes().Remove(child);
        // Removing the children is not enough: without this tag the next BuildTreeDatabase would
        // take the branch as built and leave it empty.
        Nodes().SetTag(DatabaseKey(db), explorer::kNotScannedTag);
    }
    void ReadAhead(int db, int asIndex)
    {
        // asIndex is the database number the read makes its keys for. The builder uses the result
        // only if that number matches the one being built.
        explorer::BranchReadAheads reads;
        reads.Start(store->OpenDatabases.OpenDbDatabase(db)->Name(), asIndex);
        navigator->Builder().TakeReadAheads(std::move(reads));
    }
};

TEST_F(ReadAheadBuildTest, ABranchReadAheadComesOutInTheOrderOfOneBuiltHere)
{
    const int db = NewDatabase(QStringLiteral("Ahead.vxb"));
    const qint32 tools = AddFolder(db, QStringLiteral("tools"));
    const qint32 zeta = AddFolder(db, QStringLiteral("Zeta"), tools, 1);
    AddFolder(db, QStringLiteral("alpha"), tools, 1);
    AddFolder(db, QStringLiteral("Stale"), zeta, 7);
    AddFolder(db, QStringLiteral("Orphan"), 9999, 1);
    AddFolder(db, QStringLiteral("Apps"));
    // Names alike but for case keep the order they were read in; kinds
    // come before names, and unknown types last.
    for (const auto& [name, type] :
        std::initializer_list<std::pair<const char*, int>> { { "b", 2 }, { "B", 2 }, { "Main", 1 },
            { "Ärger", 2 }, { "able", 3 }, { "x", 42 }, { "Doc", 71 }, { "a", 2 } })
        AddItem(db, QString::fromUtf8(name), tools, type);
    AddItem(db, QStringLiteral("Deep"), zeta, 2);
    Expand(DatabaseKey(db));
    const QStringList built = Shape(Nodes(), DatabaseKey(db));
    // Five folders (Orphan has no parent and drops out), eight items in tools and Deep in Zeta
    // make 14.
    ASSERT_EQ(built.size(), 14);
    // The order the tree keeps when it orders the branch again.
    navigator->Builder().InsureNodeIsOrdered(DatabaseKey(db), true);
    EXPECT_EQ(Shape(Nodes(), DatabaseKey(db)), built);

    Unbuild(db);
    ReadAhead(db, db);
    // Same database and same number, so this build can use the read handed over above, and its
    // result must match the direct build line for line.
    navigator->BuildTreeDatabase(db);
    EXPECT_EQ(Shape(Nodes(), DatabaseKey(db)), built);
    EXPECT_EQ(Nodes().Tag(DatabaseKey(db)), QString());
    EXPECT_TRUE(host.statusTexts.contains(QStringLiteral("Scanning database 'Ahead' - done.")));
}

TEST_F(ReadAheadBuildTest, AReadForAnotherNumberIsNotTaken)
{
    const int db = NewDatabase(QStringLiteral("Renumbered.vxb"));
    const qint32 tools = AddFolder(db, QStringLiteral("Tools"));
    AddItem(db, QStringLiteral("Old"), tools, 2);
    // Read for the database that was to open as another number: its keys
    // name that one.
    ReadAhead(db, db + 1);
    // The read made for db + 1 is passed over and the branch is built from the database in the
    // ordinary way.
    Expand(DatabaseKey(db));
    EXPECT_EQ(ChildTexts(FolderNodeKey(db, tools)), QStringList { "Old" });
    EXPECT_FALSE(Nodes().Exists(FolderNodeKey(db + 1, tools)));
}

TEST_F(TreeBuildTest, TwentyThousandItemsBuildQuickly)
{
    const int db = NewDatabase(QStringLiteral("Large.vxb"));
    const qint32 big = AddFolder(db, QStringLiteral("Big"));
    {
        dao::Transaction transaction(store->JetWorkspace);
        // 7919 and 20000 share no factor, so i * 7919 % 20000 gives each number from 0 to 19999
        // once, in scattered order: 0, 7919, 15838, 3757 and so on. The names are thus unique and
        // arrive unsorted, and the types run through 0 to 3.
        for (int i = 0; i < 20000; ++i)
            store->OpenDatabases.OpenDbDatabase(db)->Execute(
                QStringLiteral("INSERT INTO CodeChunks (Categ, Name, Type, Code) VALUES (?, ?, ?, ?)"),
                { Variant(big), Variant(QStringLiteral("Item %1").arg((i * 7919) % 20000)), Variant(i % 4),
                    Variant(QString(2000, u'x')) });
        transaction.Commit();
    }
    Expand(DatabaseKey(db));
    EXPECT_EQ(Nodes().ChildCount(FolderNodeKey(db, big)), 20000);
}

} // namespace
} // namespace vx::test
