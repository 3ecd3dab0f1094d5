// Copy and move of branches within one database and between two: the rows
// written, their Parent and Level, the names, the tree afterwards, and that a
// failure or a second user's change leaves both files and the tree as they were.
#include "DbPartner.h"
#include "RowsFixture.h"
#include "explorer/CopyMoveOperation.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "services/NodeKeys.h"

#include <QFile>

namespace vx::test {
namespace {

using explorer::mOperations::DoCopy;
using explorer::mOperations::DoMove;
namespace keys = services::mGlobals;

class CopyMoveTest : public RowsTest {
protected:
    void SetUp() override
    {
        RowsTest::SetUp();
        index = OpenBuilt(QStringLiteral("source.vxb"));
        db = keys::DatabaseKey(index);
        lib = Folder(db, QStringLiteral("Lib"));
        // Lib > Utils (notes) > Sub (no notes) > Deep, items at each level.
        utils = Folder(lib, QStringLiteral("Utils"), QStringLiteral("utils notes"));
        Item(utils, QStringLiteral("A"));
        sub = Folder(utils, QStringLiteral("Sub"));
        Item(sub, QStringLiteral("B"));
        deep = Folder(sub, QStringLiteral("Deep"));
        Item(deep, QStringLiteral("C"));
        other = Folder(db, QStringLiteral("Other"));
    }
    std::unique_ptr<dao::Recordset> Rows(int at, const QString& sql, const QList<Variant>& parameters = {})
    {
        return store->OpenDatabases.OpenDbDatabase(at)->OpenQuery(sql, parameters);
    }
    // Name, Parent's name and Level of every folder, sorted.
    QStringList Folders(int at)
    {
        QStringList folders;
        auto rows = Rows(at,
            QStringLiteral("SELECT c.Name AS n, coalesce(p.Name, '-') AS p, c.Level AS l FROM Categories c "
                           "LEFT JOIN Categories p ON p.Categ = c.Parent ORDER BY c.Name"));
        for (; !rows->IsEOF(); rows->MoveNext())
            folders << rows->Value(QStringLiteral("n")).SafeString() + u'<'
                    + rows->Value(QStringLiteral("p")).SafeString() + u'@'
                    + rows->Value(QStringLiteral("l")).SafeString();
        return folders;
    }
    QByteArray Blob(int at, const QString& sql, qint32 id)
    {
        auto rows = Rows(at, sql, { Variant(id) });
        return rows->IsEOF() ? QByteArray() : rows->Value(rows->Fields().first().name).ToBytes();
    }
    qint32 IdOf(int at, const QString& table, const QString& idField, const QString& name)
    {
        auto rows = Rows(
            at, QStringLiteral("SELECT %1 FROM %2 WHERE Name = ?").arg(idField, table), { Variant(name) });
        return rows->IsEOF() ? 0 : rows->Value(idField).ToLong();
    }
    QString ItemIn(const QString& folderKey)
    {
        for (const QString& child : tree->Children(folderKey))
            if (keys::IsCodeNode(child))
                return child;
        return {};
    }
    QStringList ChildTexts(const QString& key)
    {
        QStringList texts;
        for (const QString& child : tree->Children(key))
            texts << tree->Text(child);
        return texts;
    }

    int index = 0;
    QString db, lib, utils, sub, deep, other;
};

TEST_F(CopyMoveTest, CopyIntoItsOwnParentTwiceMakesCopyOfAndCopyOf1WithEverything)
{
    const auto first = DoCopy(*store, utils, lib);
    ASSERT_TRUE(first.Done);
    const auto second = DoCopy(*store, utils, lib);
    ASSERT_TRUE(second.Done);
    EXPECT_EQ(tree->Text(first.FirstNewKey), QStringLiteral("Copy of Utils"));
    EXPECT_EQ(tree->Text(second.FirstNewKey), QStringLiteral("Copy of Utils 1"));
    EXPECT_EQ(ChildTexts(lib),
        QStringList(
            { QStringLiteral("Utils"), QStringLiteral("Copy of Utils"), QStringLiteral("Copy of Utils 1") }));
    EXPECT_EQ(ChildTexts(second.FirstNewKey), QStringList({ QStringLiteral("Sub"), QStringLiteral("A") }));
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Copying - done."));
    EXPECT_EQ(host.bar.maxes.last(), 100) << "stopped";
    EXPECT_TRUE(host.bar.maxes.contains(6)) << "three folders and three items";

    // The copied item: its own code, designer, attachment and routine.
    const QString copied = tree->Children(second.FirstNewKey).last();
    ASSERT_TRUE(keys::IsCodeNode(copied));
    const qint32 id = keys::GetRecordId(copied);
    const qint32 sourceId = keys::GetRecordId(ItemIn(utils));
    EXPECT_NE(id, sourceId);
    EXPECT_EQ(Blob(index, QStringLiteral("SELECT Designer FROM CodeChunks WHERE CodeId = ?"), id),
        Bytes(QStringLiteral("A")));
    EXPECT_EQ(Blob(index, QStringLiteral("SELECT File FROM Attachments WHERE CodeID = ?"), id),
        Bytes(QStringLiteral("Afile")));
    auto row = Rows(index,
        QStringLiteral("SELECT Code, Notes, Example, Special1, Cache, LastModified, Type FROM CodeChunks "
                       "WHERE CodeId = ?"),
        { Variant(id) });
    EXPECT_EQ(
        row->Value(QStringLiteral("Code")).SafeString(), QStringLiteral("Public Sub A()\r\nEnd Sub\r\n"));
    EXPECT_EQ(row->Value(QStringLiteral("Notes")).SafeString(), QStringLiteral("notes of A"));
    EXPECT_EQ(row->Value(QStringLiteral("Example")).SafeString(), QStringLiteral("example"));
    EXPECT_EQ(row->Value(QStringLiteral("Special1")).SafeString(), QStringLiteral("s1"));
    EXPECT_EQ(row->Value(QStringLiteral("Cache")).SafeString(), QStringLiteral("0"));
    EXPECT_EQ(row->Value(QStringLiteral("LastModified")).ToDate().date(), QDate::currentDate());
    EXPECT_EQ(
        Count(index, QStringLiteral("SELECT count(*) AS n FROM Members WHERE CodeId = ? AND Name = 'A'"),
            { Variant(id) }),
        1);
    EXPECT_TRUE(tree->Exists(keys::FakeCodeKey(copied))) << "expandable for its routines";
    EXPECT_EQ(tree->Tag(copied), keys::CodeNodeTag(2));

    // Notes belong to their own folder; Sub had none.
    EXPECT_EQ(Rows(index, QStringLiteral("SELECT Notes FROM Categories WHERE Categ = ?"),
                  { Variant(keys::GetRecordId(second.FirstNewKey)) })
                  ->Value(QStringLiteral("Notes"))
                  .SafeString(),
        QStringLiteral("utils notes"));
    const QString copiedSub = tree->Children(second.FirstNewKey).first();
    EXPECT_EQ(Rows(index, QStringLiteral("SELECT Notes FROM Categories WHERE Categ = ?"),
                  { Variant(keys::GetRecordId(copiedSub)) })
                  ->Value(QStringLiteral("Notes"))
                  .SafeString(),
        QString());
    EXPECT_EQ(Orphans(index), 0);
}

TEST_F(CopyMoveTest, AnItemCopiedWhereItsNameIsTakenGetsANumber)
{
    const QString a = ItemIn(utils);
    Item(other, QStringLiteral("a"));
    const auto copy = DoCopy(*store, a, other);
    ASSERT_TRUE(copy.Done);
    EXPECT_EQ(tree->Text(copy.FirstNewKey), QStringLiteral("A 1")) << "any letter case is taken";
    const auto again = DoCopy(*store, a, utils);
    EXPECT_EQ(tree->Text(again.FirstNewKey), QStringLiteral("Copy of A"));
}

TEST_F(CopyMoveTest, MoveInsideKeepsKeysAndSetsParentAndEveryLevel)
{
    Folder(other, QStringLiteral("Sub")); // a name below the target does not rename Sub
    const QString a = ItemIn(utils);
    const auto moved = DoMove(*store, utils, other);
    ASSERT_TRUE(moved.Done);
    EXPECT_EQ(moved.FirstNewKey, utils);
    EXPECT_EQ(tree->Parent(utils), other);
    EXPECT_TRUE(tree->Exists(a) && tree->Exists(deep) && tree->Exists(sub));
    EXPECT_EQ(Folders(index),
        QStringList({ QStringLiteral("Deep<Sub@3"), QStringLiteral("Lib<-@0"), QStringLiteral("Other<-@0"),
            QStringLiteral("Sub<Utils@2"), QStringLiteral("Sub<Other@1"), QStringLiteral("Utils<Other@1") }));
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Moving - done."));

    // To the top: Parent 0 and Level 0, also in a database whose name holds "\".
    store::mDatabaseSupport::SetDbFriendlyName(*store, index, QStringLiteral("A\\B"));
    tree->SetText(db, QStringLiteral("A\\B"));
    ASSERT_TRUE(DoMove(*store, deep, db).Done);
    EXPECT_TRUE(Folders(index).contains(QStringLiteral("Deep<-@0")));
    EXPECT_EQ(tree->Parent(deep), db);
    EXPECT_EQ(Orphans(index), 0);
}

TEST_F(CopyMoveTest, MoveToAnotherUnbuiltDatabaseTakesTheWholeBranchFromTheRows)
{
    const QString targetPath = NewDatabase(QStringLiteral("target.vxb"));
    const int target = Open(targetPath);
    const QString targetKey = keys::DatabaseKey(target);
    ASSERT_EQ(tree->Tag(targetKey), QStringLiteral("NotScanned"));
    // A second user's folder below Deep, which the tree never showed.
    Execute(index, QStringLiteral("INSERT INTO Categories (Name, Parent, Level) VALUES ('Theirs', ?, 4)"),
        { Variant(keys::GetRecordId(deep)) });
    const QString sourcePath = store->OpenDatabases.OpenDbDatabase(index)->Name();

    const auto moved = DoMove(*store, utils, targetKey);
    ASSERT_TRUE(moved.Done);
    EXPECT_FALSE(tree->Exists(utils));
    EXPECT_TRUE(tree->Exists(keys::FakeDatabaseKey(target))) << "the unbuilt database can be expanded";
    EXPECT_TRUE(moved.FirstNewKey.isEmpty());

    // After a restart: every row in the target with its Parent and Level, none left in the source.
    store.reset();
    dao::Workspace workspace;
    auto source = workspace.OpenDatabase(sourcePath);
    auto moveTarget = workspace.OpenDatabase(targetPath);
    auto count = [](dao::Database& database, const QString& sql) {
        auto rows = database.OpenQuery(sql);
        return rows->Value(rows->Fields().first().name).ToLong();
    };
    EXPECT_EQ(count(*source, QStringLiteral("SELECT count(*) AS n FROM Categories")), 2); // Lib, Other
    EXPECT_EQ(count(*source, QStringLiteral("SELECT count(*) AS n FROM CodeChunks")), 0);
    EXPECT_EQ(count(*source, QStringLiteral("SELECT count(*) AS n FROM Members")), 0);
    EXPECT_EQ(count(*source, QStringLiteral("SELECT count(*) AS n FROM Attachments")), 0);
    auto folders = moveTarget->OpenQuery(
        QStringLiteral("SELECT c.Name AS n, coalesce(p.Name, '-') AS p, c.Level AS l "
                       "FROM Categories c LEFT JOIN Categories p ON p.Categ = c.Parent ORDER BY c.Level"));
    QStringList shape;
    for (; !folders->IsEOF(); folders->MoveNext())
        shape << folders->Value(QStringLiteral("n")).SafeString() + u'<'
                + folders->Value(QStringLiteral("p")).SafeString() + u'@'
                + folders->Value(QStringLiteral("l")).SafeString();
    EXPECT_EQ(shape,
        QStringList({ QStringLiteral("Utils<-@0"), QStringLiteral("Sub<Utils@1"),
            QStringLiteral("Deep<Sub@2"), QStringLiteral("Theirs<Deep@3") }));
    EXPECT_EQ(
        count(*moveTarget,
            QStringLiteral("SELECT count(*) AS n FROM CodeChunks c JOIN Categories f ON f.Categ = c.Categ")),
        3);
    EXPECT_EQ(
        count(*moveTarget,
            QStringLiteral("SELECT count(*) AS n FROM Members m JOIN CodeChunks c ON c.CodeId = m.CodeId")),
        3);
    EXPECT_EQ(count(*moveTarget,
                  QStringLiteral(
                      "SELECT count(*) AS n FROM Attachments a JOIN CodeChunks c ON c.CodeId = a.CodeID")),
        3);
}

TEST_F(CopyMoveTest, ALockedTargetLeavesBothFilesAndTheTreeAsTheyWere)
{
    const int target = OpenBuilt(QStringLiteral("target.vxb"));
    const QString targetKey = keys::DatabaseKey(target);
    const QString sourcePath = store->OpenDatabases.OpenDbDatabase(index)->Name();
    const QString targetPath = store->OpenDatabases.OpenDbDatabase(target)->Name();
    const QStringList sourceBefore = Folders(index);
    const QStringList treeBefore = tree->Keys();
    store->JetWorkspace.SetLockWait(200);
    DbPartner partner;
    partner.Expect(QStringLiteral("open ") + targetPath);
    partner.Expect(QStringLiteral("begin"));
    partner.Expect(QStringLiteral("exec UPDATE QmSysDb SET Value = Value"));
    // A lock is the user's matter, not the program's: its own box, not the error box.
    boxes->Expect({ { QStringLiteral("Could not save the record because it is locked") } });
    const auto moved = DoMove(*store, utils, targetKey);
    EXPECT_FALSE(moved.Done);
    EXPECT_EQ(tree->Keys(), treeBefore);
    EXPECT_EQ(Folders(index), sourceBefore);
    EXPECT_EQ(Folders(target), QStringList());
    EXPECT_NE(host.statusTexts.last(), QStringLiteral("Moving - done."));
    partner.Expect(QStringLiteral("rollback"));
    (void)sourcePath;
}

TEST_F(CopyMoveTest, ATargetThatASecondUserDeletedOrMovedIntoTheSourceChangesNothing)
{
    const QString target = other;
    // Another user moves Other into Deep, below the dragged Utils.
    Execute(index, QStringLiteral("UPDATE Categories SET Parent = ?, Level = 4 WHERE Categ = ?"),
        { Variant(keys::GetRecordId(deep)), Variant(keys::GetRecordId(target)) });
    const QStringList before = Folders(index);
    const QStringList treeBefore = tree->Keys();
    EXPECT_FALSE(DoMove(*store, utils, target).Done);
    EXPECT_FALSE(DoCopy(*store, utils, target).Done);
    EXPECT_TRUE(
        Log().contains(QStringLiteral("Target category lies inside the dropped branch, node: ") + target));

    Execute(index, QStringLiteral("DELETE FROM Categories WHERE Categ = ?"),
        { Variant(keys::GetRecordId(target)) });
    EXPECT_FALSE(DoMove(*store, utils, target).Done);
    EXPECT_TRUE(Log().contains(QStringLiteral("Could not find target category of the drop, node: ") + target
        + QStringLiteral(" / Other, ")));
    EXPECT_EQ(tree->Keys(), treeBefore);
    EXPECT_EQ(Folders(index).size(), before.size() - 1);
}

TEST_F(CopyMoveTest, AWholeDatabaseAsSourceIsLoggedAndChangesNothing)
{
    const QStringList before = Folders(index);
    const QStringList treeBefore = tree->Keys();
    EXPECT_FALSE(DoCopy(*store, db, other).Done);
    EXPECT_FALSE(DoMove(*store, db, other).Done);
    EXPECT_TRUE(Log().contains(QStringLiteral("Unknown node copy was requested in DoCopy, ") + db));
    EXPECT_TRUE(Log().contains(QStringLiteral("Unknown node move was requested in DoMove, ") + db));
    EXPECT_EQ(Folders(index), before);
    EXPECT_EQ(tree->Keys(), treeBefore);
}

TEST_F(CopyMoveTest, PendingEditsOfTheMovedItemAreSavedFirst)
{
    const int target = OpenBuilt(QStringLiteral("target.vxb"));
    const QString targetFolder = Folder(keys::DatabaseKey(target), QStringLiteral("Inbox"));
    const QString a = ItemIn(utils);
    store->ViewedNodeKey = a;
    host.code = QStringLiteral("' edited");
    store->PendingEdits.Record(store::EditedPane::Code, a, a);
    app->AppSettings.SaveSetting(QStringLiteral("Settings"), QStringLiteral("AutoSave"), Variant(0));
    const auto moved = DoMove(*store, a, targetFolder);
    ASSERT_TRUE(moved.Done);
    EXPECT_FALSE(store->PendingEdits.Modified);
    EXPECT_EQ(Rows(target, QStringLiteral("SELECT Code FROM CodeChunks WHERE CodeId = ?"),
                  { Variant(keys::GetRecordId(moved.FirstNewKey)) })
                  ->Value(QStringLiteral("Code"))
                  .SafeString(),
        QStringLiteral("' edited"));
    EXPECT_EQ(tree->Parent(moved.FirstNewKey), targetFolder);
    EXPECT_FALSE(tree->Exists(a));
}

} // namespace
} // namespace vx::test
