// Deleting a folder's branch or an item: the database's rows, not the tree's
// nodes, decide what goes; a failure anywhere deletes nothing.
#include "DbPartner.h"
#include "RowsFixture.h"
#include "explorer/DeleteOperation.h"
#include "platform/dao/FaultInjection.h"
#include "services/NodeKeys.h"

namespace vx::test {
namespace {

using explorer::mOperations::BranchDelete;
using explorer::mOperations::DeleteOutcome;
using explorer::mOperations::DoDeleteEx;
namespace keys = services::mGlobals;

// Each test starts from the same tree: Keep holds the item Kept, and Utils > Sub > Deep holds one
// item per level. Tests delete inside Utils and use Keep to show what must stay. Fields such as
// utils and keep are node keys, so a query needs GetRecordId to get the row's id.
class DeleteTest : public RowsTest {
protected:
    void SetUp() override
    {
        RowsTest::SetUp();
        index = OpenBuilt(QStringLiteral("delete.vxb"));
        db = keys::DatabaseKey(index);
        keep = Item(Folder(db, QStringLiteral("Keep")), QStringLiteral("Kept"));
        // Utils > Sub > Deep, with items at each level.
        utils = Folder(db, QStringLiteral("Utils"));
        Item(utils, QStringLiteral("A"));
        sub = Folder(utils, QStringLiteral("Sub"));
        Item(sub, QStringLiteral("B"));
        deep = Folder(sub, QStringLiteral("Deep"));
        Item(deep, QStringLiteral("C"));
    }
    // Adds up the four tables in one query, so a single number shows whether a delete removed
    // anything. It cannot say which rows are left.
    qint64 Rows()
    {
        return Count(index,
            QStringLiteral("SELECT (SELECT count(*) FROM Categories) + (SELECT count(*) FROM CodeChunks)"
                           " + (SELECT count(*) FROM Members) + (SELECT count(*) FROM Attachments) AS n"));
    }

    int index = 0;
    QString db, keep, utils, sub, deep;
};

TEST_F(DeleteTest, StepsAreFivePerFolderAndTwoPerItem)
{
    const QString empty = Folder(db, QStringLiteral("Empty"));
    const QString three = Folder(db, QStringLiteral("Three"));
    for (const char* name : { "x", "y", "z" })
        Item(three, QString::fromLatin1(name));
    Folder(three, QStringLiteral("Inner"));
    // These calls only count: Empty is still there for DoDeleteEx to delete further down.
    BranchDelete branch(*store, index);
    EXPECT_EQ(branch.DoDeleteRecursive(keys::GetRecordId(empty), true, true), 5);
    // Three and Inner make 2 * 5 steps, and x, y and z make 3 * 2, so 16.
    EXPECT_EQ(branch.DoDeleteRecursive(keys::GetRecordId(three), true, true), 16);
    EXPECT_EQ(branch.DoDeleteRecursive(keys::GetRecordId(utils), true, true), 3 * 5 + 3 * 2);

    // Drops the maxima recorded so far, so that first() is the one this delete sets.
    host.bar.maxes.clear();
    EXPECT_EQ(DoDeleteEx(*store, empty), DeleteOutcome::Deleted);
    EXPECT_EQ(host.bar.maxes.first(), 5);
    EXPECT_EQ(host.bar.values.at(host.bar.values.size() - 2), 5) << "the bar reaches its Max before it stops";
}

TEST_F(DeleteTest, AFolderTakesEveryRowBelowItAlsoASecondUsersItem)
{
    {
        // The partner writes to the same file after the tree was built, so its rows have no nodes
        // here. It lives only in this block and is gone before the delete starts.
        DbPartner partner;
        partner.Expect(QStringLiteral("open ") + store->OpenDatabases.OpenDbDatabase(index)->Name());
        partner.Expect(
            QStringLiteral("exec INSERT INTO CodeChunks (Categ, Name, Type) VALUES (?, 'Theirs', 2)\ti:")
            + QString::number(keys::GetRecordId(deep)));
        // The new item's CodeId is not known on this side, so the row is found by its name.
        partner.Expect(
            QStringLiteral("exec INSERT INTO Members (CodeId, Name, Type, Scope, Line) "
                           "SELECT CodeId, 'Their', 'Sub', 3, 1 FROM CodeChunks WHERE Name = 'Theirs'"));
        // Level 2 puts this folder beside Deep: Utils is at 0 and Sub at 1.
        partner.Expect(
            QStringLiteral(
                "exec INSERT INTO Categories (Name, Parent, Level) VALUES ('Their folder', ?, 2)\ti:")
            + QString::number(keys::GetRecordId(sub)));
    }
    host.statusTexts.clear();
    EXPECT_EQ(DoDeleteEx(*store, utils), DeleteOutcome::Deleted);
    EXPECT_EQ(host.statusTexts,
        QStringList({ QStringLiteral("Estimating..."), QStringLiteral("Deleting..."),
            QStringLiteral("Flushing to disk..."), QStringLiteral("Deleting - done.") }));
    // Only Keep and its item remain: one folder, one item, its routine and attachment.
    EXPECT_EQ(Rows(), 4);
    EXPECT_EQ(Orphans(index), 0);
    EXPECT_TRUE(store->IndexListDirty);
}

TEST_F(DeleteTest, AFailureAnywhereDeletesNothing)
{
    // Each failure is reported; the boxes are switched off for the loop.
    app->AppSettings.SaveSetting(
        QStringLiteral("General"), QStringLiteral("ReportErrors"), Variant(QStringLiteral("False")));
    const qint64 before = Rows();
    int failures = 0;
    // Failing writes early, midway and late: the delete's pages run to hundreds.
    for (int nth = 1;; nth += nth / 2 + 1) {
        // nth grows by about half each round (1, 2, 4, 7, 11, 17, 26), which reaches the late
        // writes in few rounds.
        dao::faults::FailWrite(nth);
        const DeleteOutcome outcome = DoDeleteEx(*store, utils);
        // Tells a delete that broke off from one that was finished before its nth write; only the
        // second ends the loop.
        const bool fired = dao::faults::Fired();
        dao::faults::Disarm();
        if (!fired) {
            ASSERT_EQ(outcome, DeleteOutcome::Deleted);
            break;
        }
        ++failures;
        ASSERT_EQ(outcome, DeleteOutcome::Failed) << "write " << nth;
        // An unchanged count also means that the next round starts with the whole branch again.
        ASSERT_EQ(Rows(), before) << "write " << nth;
        ASSERT_LT(nth, 100000);
    }
    // Had the first round met no fault, the loop would have ended at once and shown nothing about
    // failures.
    EXPECT_GT(failures, 0);
    EXPECT_EQ(Rows(), 4);
    EXPECT_TRUE(Log().contains(QStringLiteral("mOperations.DoDeleteEx")));
}

TEST_F(DeleteTest, AnItemTakesItsRoutinesAndAttachments)
{
    EXPECT_EQ(DoDeleteEx(*store, keep), DeleteOutcome::Deleted);
    const QList<Variant> id { Variant(keys::GetRecordId(keep)) };
    EXPECT_EQ(Count(index, QStringLiteral("SELECT count(*) AS n FROM Members WHERE CodeId = ?"), id), 0);
    EXPECT_EQ(Count(index, QStringLiteral("SELECT count(*) AS n FROM Attachments WHERE CodeID = ?"), id), 0);
    EXPECT_EQ(Count(index, QStringLiteral("SELECT count(*) AS n FROM CodeChunks WHERE CodeId = ?"), id), 0);
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Deleting - done."));
}

TEST_F(DeleteTest, RowsAnotherUserDeletedAreLoggedAndOtherNodesIgnored)
{
    Execute(index, QStringLiteral("DELETE FROM Categories WHERE Categ = ?"),
        { Variant(keys::GetRecordId(deep)) });
    Execute(index, QStringLiteral("DELETE FROM CodeChunks WHERE CodeId = ?"),
        { Variant(keys::GetRecordId(keep)) });
    // Counted after the two rows were taken out by hand, so any later difference would come from
    // the DoDeleteEx calls.
    const qint64 before = Rows();
    EXPECT_EQ(DoDeleteEx(*store, deep), DeleteOutcome::NotFound);
    EXPECT_EQ(DoDeleteEx(*store, keep), DeleteOutcome::NotFound);
    EXPECT_EQ(Rows(), before);
    const QString log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("Could not find category record to delete, node: ") + deep
        + QStringLiteral(" / Deep, ")));
    EXPECT_TRUE(log.contains(
        QStringLiteral("Could not find code record to delete, node: ") + keep + QStringLiteral(" / Kept, ")));

    // A database node and a routine node are neither folder nor item. They give Ignored, not
    // NotFound, and no row goes.
    EXPECT_EQ(DoDeleteEx(*store, db), DeleteOutcome::Ignored);
    EXPECT_EQ(DoDeleteEx(*store, keys::RoutineNodeKey(1, keep)), DeleteOutcome::Ignored);
    EXPECT_EQ(Rows(), before);
}

} // namespace
} // namespace vx::test
