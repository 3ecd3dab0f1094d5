/*
 * Runs a library update against a scripted store and checks the order of its calls, the message
 * boxes, the outcome and the bytes left in the library file. ScriptedStore logs the calls, while
 * its library and the backup are real files in a scratch folder, because restoring means copying
 * files. A run passes through backup, merge and then commit or rollback, and the store's switches
 * decide which way it goes.
 */
#include "exchange/LibraryMergeRun.h"
#include "ExchangeFixture.h"

#include <QDir>
#include <QFileInfo>

namespace vx::test {
namespace {

using namespace exchange;

// The store's side as a script: what was called, in order, and a merge that
// changes the library file the way rows written outside a transaction would.
class ScriptedStore : public LibraryStore {
public:
    QString library;
    bool packageOpens = true;
    // Returned by MergePackage as the number of failures; above zero the run has to revert.
    int mergeFailures = 0;
    bool rollbackFails = false;
    QStringList calls;

    QString LibraryPath() override { return library; }
    void CloseLibrary() override { calls.append(QStringLiteral("close")); }
    bool OpenLibrary(bool expand) override
    {
        calls.append(expand ? QStringLiteral("open expanded") : QStringLiteral("open"));
        return true;
    }
    void BeginTrans() override { calls.append(QStringLiteral("begin")); }
    void CommitTrans() override { calls.append(QStringLiteral("commit")); }
    // Logs the call before throwing, so a failed attempt still appears in calls.
    void Rollback() override
    {
        calls.append(QStringLiteral("rollback"));
        if (rollbackFails)
            throw Error(3034,
                QStringLiteral("You tried to commit or rollback without first beginning a transaction."));
    }
    bool OpenPackage(const QString& path) override
    {
        calls.append(QStringLiteral("package ") + QFileInfo(path).fileName());
        return packageOpens;
    }
    // Writes straight to the file, so the script's Rollback cannot undo it and "original" can
    // return by copying the backup alone.
    int MergePackage() override
    {
        calls.append(QStringLiteral("merge"));
        WriteFile(library, "merged");
        return mergeFailures;
    }
    void ClosePackage() override { calls.append(QStringLiteral("close package")); }
};

class LibraryMergeRunTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        // Goes first because NewFolder and boxes belong to the base fixture.
        ExchangeTest::SetUp();
        folder = NewFolder(QStringLiteral("library"));
        store.library = folder + QStringLiteral("Library.vxb");
        WriteFile(store.library, "original");
    }
    QString Backup() const { return LibraryMergeRun::BackupPathOf(store.library); }
    QString folder;
    ScriptedStore store;
};

TEST_F(LibraryMergeRunTest, CleanMergeIsCommittedAndItsBackupDeleted)
{
    LibraryMergeRun run(*context, *boxes, store);
    boxes->Expect({ QStringLiteral("The Vorlex Library update was finished successfully.") });
    run.DoVxLipUpdate(folder + QStringLiteral("Update.vxb"));
    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_EQ(run.LastOutcome(), LibraryMergeRun::Outcome::Merged);
    // The order matters: the transaction begins before the library is opened, the commit comes
    // before the package is closed, and the library is closed and reopened in expanded form at the
    // end.
    EXPECT_EQ(store.calls,
        (QStringList { QStringLiteral("close"), QStringLiteral("begin"), QStringLiteral("open"),
            QStringLiteral("package Update.vxb"), QStringLiteral("merge"), QStringLiteral("commit"),
            QStringLiteral("close package"), QStringLiteral("close"), QStringLiteral("open expanded") }));
    EXPECT_EQ(ReadFile(store.library), QByteArray("merged"));
    // After a commit the backup has served its purpose and must be gone.
    EXPECT_FALSE(QFileInfo::exists(Backup()));
}

TEST_F(LibraryMergeRunTest, MergeWithFailuresIsRolledBackRestoredAndKeepsItsBackup)
{
    struct Case {
        const char* what;
        bool packageOpens;
        int failures;
    };
    for (const Case& c :
        { Case { "failing rows", true, 2 }, Case { "package that cannot be opened", false, 0 } }) {
        SCOPED_TRACE(c.what);
        // Library and call log are reset for each case, or the first one's state would decide the
        // second.
        WriteFile(store.library, "original");
        store.calls.clear();
        store.packageOpens = c.packageOpens;
        store.mergeFailures = c.failures;
        LibraryMergeRun run(*context, *boxes, store);
        boxes->Expect({ QStringLiteral("were reverted.") });
        run.DoVxLipUpdate(folder + QStringLiteral("Update.vxb"));
        EXPECT_EQ(boxes->Pending(), 0);
        EXPECT_EQ(run.LastOutcome(), LibraryMergeRun::Outcome::Reverted);
        // The rollback is required even when the package never opened, as the transaction has
        // already begun by then.
        EXPECT_TRUE(store.calls.contains(QStringLiteral("rollback")));
        EXPECT_FALSE(store.calls.contains(QStringLiteral("commit")));
        EXPECT_EQ(store.calls.last(), QStringLiteral("open expanded"));
        // In the first case the merge had already written "merged", so this shows that the backup
        // was copied back.
        EXPECT_EQ(ReadFile(store.library), QByteArray("original"));
        // After a revert the backup stays beside the library, unlike after a commit.
        EXPECT_EQ(ReadFile(Backup()), QByteArray("original"));
    }
}

TEST_F(LibraryMergeRunTest, WithoutABackupTheUserDecides)
{
    // The copy cannot replace a folder, so the backup fails and the question comes up.
    QDir().mkpath(Backup()); // a folder where the copy should go
    LibraryMergeRun run(*context, *boxes, store);
    boxes->Expect({ { QStringLiteral("Backup Error"), QStringLiteral("&No") } });
    run.DoVxLipUpdate(folder + QStringLiteral("Update.vxb"));
    EXPECT_EQ(run.LastOutcome(), LibraryMergeRun::Outcome::Declined);
    // Declining happens before any transaction: the library is closed for the copy and then simply
    // opened again.
    EXPECT_EQ(store.calls, (QStringList { QStringLiteral("close"), QStringLiteral("open") }));

    // Going on without one: a failure that cannot even be rolled back says so.
    store.calls.clear();
    store.mergeFailures = 1;
    store.rollbackFails = true;
    // Three boxes in this order: the question about the missing backup, the error from the
    // rollback, and the closing message that the changes remain.
    boxes->Expect({ { QStringLiteral("Backup Error"), QStringLiteral("&Yes") },
        { QStringLiteral("without first beginning") }, { QStringLiteral("were not reverted.") } });
    run.DoVxLipUpdate(folder + QStringLiteral("Update.vxb"));
    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_EQ(run.LastOutcome(), LibraryMergeRun::Outcome::NotReverted);
    // There was no backup to copy back, so the merged content stays, in agreement with the outcome
    // NotReverted.
    EXPECT_EQ(ReadFile(store.library), QByteArray("merged"));
}

} // namespace
} // namespace vx::test
