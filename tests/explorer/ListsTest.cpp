// The row work of the Index, Search and Favorites tabs.
#include "RowsFixture.h"
#include "explorer/FavoritesList.h"
#include "explorer/IndexRows.h"
#include "explorer/SearchQuery.h"
#include "explorer/TreeNodes.h"
#include "services/NodeKeys.h"

namespace vx::test {
namespace {

using namespace explorer;
namespace keys = services::mGlobals;

// Sets up two databases: the first holds Folder with Sub inside it, the second holds Other. Two
// are needed to show that searches, locations and favourites keep databases apart.
class ListsTest : public RowsTest {
protected:
    void SetUp() override
    {
        RowsTest::SetUp();
        first = OpenBuilt(QStringLiteral("first.vxb"));
        second = OpenBuilt(QStringLiteral("second.vxb"));
        // The name is set in the store and on the node, so that paths read from either begin with
        // Db.
        store::mDatabaseSupport::SetDbFriendlyName(*store, first, QStringLiteral("Db"));
        tree->SetText(keys::DatabaseKey(first), QStringLiteral("Db"));
        sub = Folder(Folder(keys::DatabaseKey(first), QStringLiteral("Folder")), QStringLiteral("Sub"));
        other = Folder(keys::DatabaseKey(second), QStringLiteral("Other"));
    }
    // Adds the row and its node together and returns the node's key. Tests that need a row without
    // a node call AddItem alone.
    QString Code(const QString& folderKey, const QString& name, const QString& code)
    {
        const int index = keys::GetIndex(folderKey);
        return AddItemNode(
            index, folderKey, AddItem(index, name, keys::GetRecordId(folderKey), 2, code), name, 2);
    }
    // Runs the typed text through term splitting and the search, and keeps the hit names in result
    // order.
    QStringList Names(const QString& text, bool wholeWord = false, bool matchCase = false)
    {
        QStringList names;
        for (const SearchHit& hit : RunSearch(*store, SplitSearchTerms(text), wholeWord, matchCase))
            names << hit.Name;
        return names;
    }

    int first = 0, second = 0;
    QString sub, other;
};

TEST_F(ListsTest, TermsArePhrasesFirstThenWords)
{
    // The quoted phrase comes out ahead of the word typed before it.
    EXPECT_EQ(SplitSearchTerms(QStringLiteral("read \"open file\"")),
        QStringList({ QStringLiteral("open file"), QStringLiteral("read") }));
    // A quote without a partner groups nothing: it is dropped and the rest is split into words.
    EXPECT_EQ(SplitSearchTerms(QStringLiteral("\"abc def")),
        QStringList({ QStringLiteral("abc"), QStringLiteral("def") }));
    // Runs of blanks and an empty pair of quotes give no term.
    EXPECT_EQ(SplitSearchTerms(QStringLiteral("  a   b \"\" ")),
        QStringList({ QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_TRUE(SplitSearchTerms(QStringLiteral("\"\"")).isEmpty());
    // Without terms there is no statement at all, rather than one that would match all items.
    EXPECT_TRUE(ConstructSQLFindString({}, false, false).Sql.isEmpty());
}

TEST_F(ListsTest, SearchFindsItemsWithEveryTermLiterallyInEveryDatabase)
{
    Code(sub, QStringLiteral("Both"), QStringLiteral("' read the open file"));
    Code(other, QStringLiteral("Both too"), QStringLiteral("read: open FILE"));
    // The comma breaks the phrase, so this item has the word read but not the term open file.
    Code(sub, QStringLiteral("Only read"), QStringLiteral("read open, file"));
    Code(sub, QStringLiteral("Percent"), QStringLiteral("x = \"100%\""));
    Code(sub, QStringLiteral("Underscore"), QStringLiteral("a_b = 1"));
    Code(sub, QStringLiteral("Apostrophe"), QStringLiteral("' it's here"));
    // A decoy for three searches: it would match 100% and a_b if the percent sign and underscore
    // worked as wildcards, and it's if the apostrophe were lost.
    Code(sub, QStringLiteral("Like"), QStringLiteral("1000 aXb its"));
    Code(sub, QStringLiteral("Dims"), QStringLiteral("Dimension x\r\nDim\r\n"));
    Code(sub, QStringLiteral("Dim"), QStringLiteral("Dim y As Long"));
    // An item in no folder that the tree does not show is not listed.
    AddItem(first, QStringLiteral("Root"), 0, 2, QStringLiteral("read open file"));

    const std::vector<SearchHit> hits
        = RunSearch(*store, SplitSearchTerms(QStringLiteral("read \"open file\"")), false, false);
    // Both terms must occur, in any order and case. Hits come by database, and the item in the
    // first one shows its full folder path.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Name, QStringLiteral("Both"));
    EXPECT_EQ(hits[0].Location, QStringLiteral("Db\\Folder\\Sub"));
    EXPECT_EQ(hits[0].Key.left(5), keys::DatabaseKey(first));
    EXPECT_EQ(hits[1].Name, QStringLiteral("Both too"));
    EXPECT_NE(store->OpenDatabases.OpenDbSearch(second), nullptr);

    EXPECT_EQ(Names(QStringLiteral("100%")), QStringList({ QStringLiteral("Percent") }));
    EXPECT_EQ(Names(QStringLiteral("a_b")), QStringList({ QStringLiteral("Underscore") }));
    EXPECT_EQ(Names(QStringLiteral("it's")), QStringList({ QStringLiteral("Apostrophe") }));
    EXPECT_EQ(Names(QStringLiteral("Dim"), true), QStringList({ QStringLiteral("Dim") }))
        << "Dimension and Dim before a line end miss";
    // Without whole words, dim is found inside Dimension as well as in Dim, which gives the two
    // items Dims and Dim.
    EXPECT_EQ(Names(QStringLiteral("dim"), false).size(), 2);
    // With case matching on, dim finds nothing, since the stored texts have only a capital D.
    EXPECT_TRUE(Names(QStringLiteral("dim"), false, true).isEmpty());
    EXPECT_EQ(Names(QStringLiteral("FILE"), false, true), QStringList({ QStringLiteral("Both too") }));
    EXPECT_TRUE(Names(QStringLiteral("nowhere")).isEmpty());
}

TEST_F(ListsTest, AHitWithoutANodeIsLoggedNotListed)
{
    // Writes the row without a node, as if it had been added behind the tree's back. The search
    // finds it in the database but has no key to list it under.
    AddItem(first, QStringLiteral("Theirs"), keys::GetRecordId(sub), 2, QStringLiteral("needle"));
    EXPECT_TRUE(Names(QStringLiteral("needle")).isEmpty());
    EXPECT_TRUE(Log().contains(QStringLiteral("Search hit without a node in the tree, node: ")));
}

TEST_F(ListsTest, TheIndexListsEveryItemWithItsContainer)
{
    const QString folder = tree->Parent(sub);
    const QString item = Code(sub, QStringLiteral("Item"), QString());
    // A routine node below an item is no item, so it must not turn up as a row of its own.
    tree->Add(item, controls::Relation::Child, keys::RoutineNodeKey(1, item), QStringLiteral("Routine"));
    // Met in the tree after the subfolder's items: its container is the
    // folder again.
    const QString later = Code(folder, QStringLiteral("Later"), QString());
    // An item directly under the database has no folder, so its location is just the database's
    // text.
    const QString top = keys::CodeNodeKey(second, 99);
    tree->Add(keys::DatabaseKey(second), controls::Relation::Child, top, QStringLiteral("At the top"));
    int steps = 0;
    const IndexRows rows = BuildIndexRows(*tree, [&] { ++steps; });
    QStringList listed;
    for (const IndexRow& row : rows.Rows)
        listed << row.Key + u' ' + row.Name + u' ' + rows.LocationOf(row);
    EXPECT_EQ(listed,
        QStringList(
            { item + QStringLiteral(" Item Db\\Folder\\Sub"), later + QStringLiteral(" Later Db\\Folder"),
                top + QStringLiteral(" At the top ") + tree->Text(keys::DatabaseKey(second)) }));
    // Three items lie in three containers: Sub, Folder and the second database. Rows share these
    // stored paths, so LocationOf has to be asked for the text.
    EXPECT_EQ(rows.Locations.size(), 3) << "each container's path once";
    // The progress callback runs once per node of the tree, including folders and routines that
    // give no row.
    EXPECT_EQ(steps, tree->Count());
}

TEST_F(ListsTest, FavoritesOutliveRenamesRestartsAndOtherOrders)
{
    const QString item = Code(sub, QStringLiteral("Item"), QString());
    const QString theirs = Code(other, QStringLiteral("Theirs"), QString());
    FavoritesList list;
    EXPECT_EQ(list.Add(*store, item, QStringLiteral("  My item ")), FavoritesList::AddResult::Added);
    // A duplicate is recognised by the item, not by the name given to it.
    EXPECT_EQ(list.Add(*store, item, QStringLiteral("Again")), FavoritesList::AddResult::AlreadyThere);
    EXPECT_EQ(list.Add(*store, theirs, QStringLiteral("Theirs")), FavoritesList::AddResult::Added);
    // A blank name is refused before the duplicate check: this item is already listed, yet the
    // answer is NotPossible.
    EXPECT_EQ(list.Add(*store, item, QStringLiteral("  ")), FavoritesList::AddResult::NotPossible);
    ASSERT_EQ(list.Rows.size(), 2u);
    const QString id = store::mDatabaseSupport::GetQmCodeDatabaseID(*store, first);
    // The stored key joins the database's own id and the record id. It holds no database index,
    // which may differ the next time the file is opened.
    EXPECT_EQ(list.Rows[0].Key, id + QString::number(keys::GetRecordId(item)));
    EXPECT_EQ(list.Rows[0].Name, QStringLiteral("My item"));

    // Replaces the leading database name in rows of the database with this id. The old name is
    // given as db and still matches Db, so case does not count; the row of the other database
    // stays as it was.
    list.UpdateLocation(QStringLiteral("Renamed"), QStringLiteral("db"), id);
    EXPECT_EQ(list.Rows[0].Location, QStringLiteral("Renamed\\Folder\\Sub"));
    EXPECT_EQ(list.Rows[1].Location, tree->Text(keys::DatabaseKey(second)) + QStringLiteral("\\Other"));
    list.Rename(0, QStringLiteral("  "));
    EXPECT_EQ(list.Rows[0].Name, QStringLiteral("My item")) << "a blank edit keeps the name";

    // Saved, with a value that is no favourite beside it, and read again.
    list.Save(app->AppSettings);
    // Reading must skip this entry, so the count below stays at two.
    app->AppSettings.SaveSetting(
        kFavoritesSection, QStringLiteral("no separator"), Variant(QStringLiteral("x")));
    FavoritesList read;
    read.Read(app->AppSettings);
    ASSERT_EQ(read.Rows.size(), 2u);
    EXPECT_EQ(read.Rows[0].Key, list.Rows[0].Key);
    EXPECT_EQ(read.Rows[0].Location, QStringLiteral("Renamed\\Folder\\Sub"));

    // The first database closed and opened again comes back under a new index.
    const QString path = store->OpenDatabases.OpenDbDatabase(first)->Name();
    store::mDatabaseSupport::CodeDatabaseClose(*store, first);
    QString node;
    // A closed database is reported before any branch has to be built, so no builder is passed.
    EXPECT_EQ(read.Locate(*store, read.Rows[0], {}, node), FavoritesList::Found::DatabaseNotOpen);
    const int again = Open(path);
    int built = 0;
    // Locate finds the database by its id under the new index and calls the builder with that
    // index. The lambda plays the part of the branch build: it clears the tag and adds the item's
    // node, which Locate then returns.
    EXPECT_EQ(read.Locate(
                  *store, read.Rows[0],
                  [&](int index) {
                      built = index;
                      tree->SetTag(keys::DatabaseKey(index), QString());
                      tree->Add(keys::DatabaseKey(index), controls::Relation::Child,
                          keys::CodeNodeKey(index, keys::GetRecordId(item)), QStringLiteral("Item"));
                  },
                  node),
        FavoritesList::Found::Item);
    EXPECT_EQ(built, again);
    EXPECT_EQ(node, keys::CodeNodeKey(again, keys::GetRecordId(item)));

    // The second database is still open, so a missing node now means the item is gone rather than
    // the database.
    tree->Remove(theirs);
    EXPECT_EQ(read.Locate(*store, read.Rows[1], {}, node), FavoritesList::Found::ItemGone);
}

} // namespace
} // namespace vx::test
