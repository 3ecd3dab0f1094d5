// Locks between processes, against a real second process.
#include "DaoFixture.h"

#include "DbPartner.h"
#include "TestEnvironment.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Maintenance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace vx::dao::test {
namespace {

// Checks how the dao layer locks a database file, by setting its own workspace against a DbPartner
// driven with text commands. Every test starts from a file holding two rows, and most of them put
// the partner into a chosen state (open, writing, reading, killed), act on the same file here and
// check the error and what is stored afterwards. The steps are strictly ordered: a command's reply
// is awaited before the next line, so the partner's lock is known to be held when this side acts.
class LockingTest : public DaoTest {
protected:
    // The handle goes out of scope at the end, so tests begin with the file closed, which the
    // exclusive tests depend on. The rows get Id 1 ("first") and Id 2 ("second"), and the tests
    // address them by those numbers.
    void SetUp() override
    {
        DaoTest::SetUp();
        path = folder + QStringLiteral("shared.vxb");
        auto db = NewDatabase(QStringLiteral("shared.vxb"));
        AddItem(*db, Variant(0), QStringLiteral("first"));
        AddItem(*db, Variant(0), QStringLiteral("second"));
    }
    // Reads through a database opened for this call, not through a test's own recordset, so an
    // edit still pending in a cursor cannot pass for a stored value.
    QString StoredName(qint64 id)
    {
        auto db = workspace.OpenDatabase(path);
        auto q = db->OpenQuery(
            QStringLiteral("SELECT Name FROM Items WHERE Id = ?1"), { Variant(static_cast<int>(id)) });
        return q->Value(QStringLiteral("Name")).ToString();
    }
    QString path;
};

TEST_F(LockingTest, AWriteWhileAnotherProcessHoldsAWriteTransactionFailsAfterAboutTwoSeconds)
{
    vx::test::DbPartner other;
    other.Expect(QStringLiteral("open ") + path);
    other.Expect(QStringLiteral("begin"));
    // The partner changes row 2 while this side edits row 1: the refusal below shows that the lock
    // covers the whole file, not a row.
    other.Expect(QStringLiteral("exec UPDATE Items SET Type = 1 WHERE Id = ?1\ti:2"));

    auto db = workspace.OpenDatabase(path);
    auto items = db->OpenTable(QStringLiteral("Items"));
    EXPECT_EQ(
        items->Value(QStringLiteral("Name")), Variant(QStringLiteral("first"))); // reading is not blocked
    items->Edit();
    items->SetValue(QStringLiteral("Name"), QStringLiteral("mine"));
    QElapsedTimer timer;
    timer.start();
    try {
        items->Update();
        ADD_FAILURE() << "the update went through";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), DaoError::LockedByOtherUser);
        EXPECT_EQ(error.Description(), LockedText());
    }
    // The lower bound proves that the write waited for the lock instead of failing at once; the
    // upper one is loose so that a slow machine still passes.
    EXPECT_GE(timer.elapsed(), 1500);
    EXPECT_LE(timer.elapsed(), 8000);
    EXPECT_EQ(
        ErrorOf([&] { db->Execute(QStringLiteral("DELETE FROM Items")); }), DaoError::LockedByOtherUser);
    EXPECT_EQ(StoredName(1), QStringLiteral("first"));

    other.Expect(QStringLiteral("rollback"));
    // The refused Update is not simply repeated: the edit is begun and filled again, now that the
    // partner's rollback has freed the file.
    items->Edit();
    items->SetValue(QStringLiteral("Name"), QStringLiteral("mine"));
    items->Update();
    EXPECT_EQ(StoredName(1), QStringLiteral("mine"));
}

TEST_F(LockingTest, ACommitKeptWaitingByAReaderFailsAndChangesNothing)
{
    vx::test::DbPartner other;
    other.Expect(QStringLiteral("open ") + path);
    // Leaves a read unfinished in the partner. SQLite lets a writer prepare changes beside a
    // reader, but the commit needs the file to itself, so the statement below fails at its end and
    // not at its start.
    other.Expect(QStringLiteral("holdread SELECT Name FROM Items"));
    auto db = workspace.OpenDatabase(path);
    // Shortens the wait, so the expected failure comes sooner than the default of about two
    // seconds.
    workspace.SetLockWait(300);
    EXPECT_EQ(ErrorOf([&] {
        db->Execute(QStringLiteral("UPDATE Items SET Name = ?1"), { Variant(QStringLiteral("x")) });
    }),
        DaoError::LockedByOtherUser);
    other.Expect(QStringLiteral("release"));
    // The UPDATE had no WHERE, so a partly applied one could show in any row.
    EXPECT_EQ(StoredName(2), QStringLiteral("second"));
}

TEST_F(LockingTest, AnIdleCursorNeverBlocksAnotherProcess)
{
    auto db = workspace.OpenDatabase(path);
    auto items = db->OpenTable(QStringLiteral("Items"));
    items->SetIndex(QStringLiteral("CategName"));
    items->MoveNext();
    EXPECT_EQ(items->Value(QStringLiteral("Code")), Variant::Null());

    vx::test::DbPartner other;
    other.Expect(QStringLiteral("open ") + path);
    QElapsedTimer timer;
    timer.start();
    // The reply is the number of rows changed. Parameters follow the SQL after tabs, with s: for
    // text and i: for an integer.
    EXPECT_EQ(other.Expect(QStringLiteral("exec UPDATE Items SET Name = ?1 WHERE Id = ?2\ts:theirs\ti:2")),
        QStringLiteral("1"));
    // Stays below the lock wait of about two seconds, so a write that had to sit out that wait
    // would be noticed.
    EXPECT_LT(timer.elapsed(), 1500);
    // Steps off the row and back, since the move is what fetches the row again.
    items->MovePrevious();
    items->MoveNext();
    EXPECT_EQ(items->Value(QStringLiteral("Name")), Variant(QStringLiteral("theirs")))
        << "a cursor sees another process's change once it moves";

    // And the other way round: their idle cursor does not block our commit.
    other.Expect(QStringLiteral("cursor Items"));
    EXPECT_EQ(other.Expect(QStringLiteral("value Name")), QStringLiteral("first"));
    Transaction transaction(workspace);
    AddItem(*db, Variant(0), QStringLiteral("third"));
    transaction.Commit();
    // The timer has run since before the partner's update, so this limit covers both directions
    // together.
    EXPECT_LT(timer.elapsed(), 3000);
}

TEST_F(LockingTest, TheExclusiveTestFailsWhileAnyProcessHasTheFileOpen)
{
    EXPECT_TRUE(CanOpenDbExclusively(path));
    {
        // An open database in this very process counts as well; the block closes it again before
        // the partner takes its turn.
        auto mine = workspace.OpenDatabase(path);
        EXPECT_FALSE(CanOpenDbExclusively(path));
        EXPECT_EQ(ErrorOf([&] { DeleteDatabaseFile(path); }), DaoError::FileInUse);
    }
    vx::test::DbPartner other;
    other.Expect(QStringLiteral("open ") + path);
    EXPECT_FALSE(CanOpenDbExclusively(path));
    EXPECT_EQ(ErrorOf([&] { CompactDatabase(path, folder + QStringLiteral("c.vxb")); }), DaoError::FileInUse);
    EXPECT_EQ(ErrorOf([&] { RepairDatabase(path); }), DaoError::FileInUse);
    // The partner never closes the file itself: the end of its process is enough to give up its
    // hold.
    other.Kill();
    EXPECT_TRUE(CanOpenDbExclusively(path));
}

TEST_F(LockingTest, AnExclusiveLockKeepsEveryoneOutWhileItsHolderCompactsAndReplaces)
{
    auto lock = ExclusiveLock::TryTake(path);
    ASSERT_TRUE(lock);
    vx::test::DbPartner other;
    // Send returns the reply even when it is an error, which is what this step looks for.
    EXPECT_TRUE(other.Send(QStringLiteral("open ") + path).startsWith(QStringLiteral("error 3045")));
    EXPECT_EQ(ErrorOf([&] { workspace.OpenDatabase(path); }), DaoError::FileInUse);

    // The maintenance calls work on the locked file because this process holds the lock; with the
    // file open in another process, compacting and repairing fail with FileInUse.
    CopyDatabaseFile(path, folder + QStringLiteral("shared.bak"));
    EXPECT_TRUE(RepairDatabase(path).wasSound);
    CompactDatabase(path, folder + QStringLiteral("sharedCompacted.vxb"));
    ReplaceDatabaseFile(folder + QStringLiteral("sharedCompacted.vxb"), path);
    // The file now under the name is held as well, to the end of the run.
    EXPECT_TRUE(other.Send(QStringLiteral("open ") + path).startsWith(QStringLiteral("error 3045")));
    // A second round starts from the file that the first one put in place, so the lock has to pass
    // on with each replacement.
    CompactDatabase(path, folder + QStringLiteral("sharedCompacted.vxb"));
    ReplaceDatabaseFile(folder + QStringLiteral("sharedCompacted.vxb"), path);
    EXPECT_TRUE(other.Send(QStringLiteral("open ") + path).startsWith(QStringLiteral("error 3045")));
    lock.reset();

    other.Expect(QStringLiteral("open ") + path);
    other.Expect(QStringLiteral("cursor Items"));
    EXPECT_EQ(other.Expect(QStringLiteral("value Name")), QStringLiteral("first"));
    // The partner still has the file open, so the lock cannot be taken again.
    EXPECT_FALSE(ExclusiveLock::TryTake(path));
}

TEST_F(LockingTest, AWriterKilledInTheMiddleOfATransactionLeavesTheOldState)
{
    const QByteArray before = vx::test::ReadFile(path);
    vx::test::DbPartner other;
    other.Expect(QStringLiteral("open ") + path);
    other.Expect(QStringLiteral("begin"));
    // Far more than the engine's cache: pages reach the file before the commit.
    other.Expect(QStringLiteral("exec UPDATE Items SET Code = hex(randomblob(4000000))"));
    // Makes sure the test means something: 4000000 random bytes give 8000000 hex digits per row,
    // about 16 MB for both rows, and part of that must already be in the file when the writer
    // dies.
    EXPECT_NE(vx::test::ReadFile(path), before);
    other.Kill();

    auto db = workspace.OpenDatabase(path);
    auto integrity = db->OpenQuery(QStringLiteral("PRAGMA integrity_check"));
    EXPECT_EQ(integrity->Value(QStringLiteral("integrity_check")), Variant(QStringLiteral("ok")));
    // Neither row had a Code at the start, so a count of 2 shows that the half-written update was
    // undone in both.
    auto codes = db->OpenQuery(QStringLiteral("SELECT count(*) AS n FROM Items WHERE Code IS NULL"));
    EXPECT_EQ(codes->Value(QStringLiteral("n")), Variant(2));
}

TEST_F(LockingTest, ACopyWaitsForAnotherProcessWritingIntoTheFileAndCopiesTheLastCommit)
{
    const QString copy = folder + QStringLiteral("copy.vxb");
    vx::test::DbPartner other;
    other.Expect(QStringLiteral("open ") + path);
    other.Expect(QStringLiteral("begin"));
    // Far more than the engine's cache: uncommitted pages are in the file now.
    other.Expect(QStringLiteral("exec UPDATE Items SET Code = hex(randomblob(4000000))"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(ErrorOf([&] { CopyDatabaseFile(path, copy); }), DaoError::LockedByOtherUser);
    EXPECT_GE(timer.elapsed(), 1500);
    // A refused copy leaves nothing under the target name that could be mistaken for a database.
    EXPECT_FALSE(QFileInfo::exists(copy));

    // A writer that has only begun keeps its journal to itself; the copy is
    // the last commit, and the writer goes on to commit afterwards.
    other.Expect(QStringLiteral("rollback"));
    other.Expect(QStringLiteral("begin"));
    // This change is small enough to stay in the writer's memory, so the file still holds the last
    // commit and can be copied: the copy says "first", while the original says "theirs" after the
    // commit.
    other.Expect(QStringLiteral("exec UPDATE Items SET Name = ?1 WHERE Id = ?2\ts:theirs\ti:1"));
    CopyDatabaseFile(path, copy);
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-journal")));
    other.Expect(QStringLiteral("commit"));
    auto copied = workspace.OpenDatabase(copy);
    auto names = copied->OpenQuery(QStringLiteral("SELECT Name FROM Items WHERE Id = 1"));
    EXPECT_EQ(names->Value(QStringLiteral("Name")), Variant(QStringLiteral("first")));
    EXPECT_EQ(StoredName(1), QStringLiteral("theirs"));
}

TEST_F(LockingTest, ACrashsJournalGoesWithTheCopyAndACopyWithoutItFails)
{
    {
        vx::test::DbPartner other;
        other.Expect(QStringLiteral("open ") + path);
        other.Expect(QStringLiteral("begin"));
        other.Expect(QStringLiteral("exec UPDATE Items SET Code = hex(randomblob(4000000))"));
        other.Kill();
    }
    // The rest depends on the killed writer having left its journal, which holds what is needed to
    // undo the pages already written.
    ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral("-journal")));
    const QString blocked = folder + QStringLiteral("blocked.vxb");
    // A directory occupies the name the copied journal would need, so the database can be copied
    // but its journal cannot.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("blocked.vxb-journal")));
    EXPECT_EQ(ErrorOf([&] { CopyDatabaseFile(path, blocked); }), DaoError::DiskError);
    EXPECT_FALSE(QFileInfo::exists(blocked)) << "a copy whose journal is missing is read half written";

    const QString copy = folder + QStringLiteral("copy.vxb");
    CopyDatabaseFile(path, copy);
    ASSERT_TRUE(QFileInfo::exists(copy + QStringLiteral("-journal")));
    // Opening and reading the copy rolls back the journal beside it, which is why the Codes are
    // null again below.
    auto db = workspace.OpenDatabase(copy);
    auto integrity = db->OpenQuery(QStringLiteral("PRAGMA integrity_check"));
    EXPECT_EQ(integrity->Value(QStringLiteral("integrity_check")), Variant(QStringLiteral("ok")));
    auto codes = db->OpenQuery(QStringLiteral("SELECT count(*) AS n FROM Items WHERE Code IS NULL"));
    EXPECT_EQ(codes->Value(QStringLiteral("n")), Variant(2));
}

TEST_F(LockingTest, BetweenTwoFilesTheTargetCommitsFirstSoAFailedCommitLeavesADuplicateNeverALoss)
{
    const QString source = folder + QStringLiteral("source.vxb");
    NewDatabase(QStringLiteral("source.vxb"))->Close();
    auto from = workspace.OpenDatabase(source);
    auto to = workspace.OpenDatabase(path);
    const qint64 moved = AddItem(*from, Variant(0), QStringLiteral("moving"));

    vx::test::DbPartner other;
    other.Expect(QStringLiteral("open ") + source);
    // The reader sits on the source only, so the target can commit while the source's commit is
    // kept waiting.
    other.Expect(QStringLiteral("holdread SELECT Name FROM Items"));
    workspace.SetLockWait(300);
    workspace.BeginTrans();
    AddItem(*to, Variant(0), QStringLiteral("moving"));
    EXPECT_EQ(from->Execute(
                  QStringLiteral("DELETE FROM Items WHERE Id = ?1"), { Variant(static_cast<int>(moved)) }),
        1);
    EXPECT_EQ(ErrorOf([&] { workspace.CommitTrans(); }), DaoError::LockedByOtherUser);
    // Undoes the delete still pending in the source; the row added to the target is already
    // committed and stays.
    workspace.Rollback();
    other.Expect(QStringLiteral("release"));

    auto copied = to->OpenQuery(QStringLiteral("SELECT count(*) AS n FROM Items WHERE Name = 'moving'"));
    auto kept = from->OpenQuery(QStringLiteral("SELECT count(*) AS n FROM Items WHERE Name = 'moving'"));
    // One row in each file is the duplicate. With the source committed first, a failure at the
    // target would have left the row in neither.
    EXPECT_EQ(copied->Value(QStringLiteral("n")), Variant(1));
    EXPECT_EQ(kept->Value(QStringLiteral("n")), Variant(1));
}

} // namespace
} // namespace vx::dao::test
