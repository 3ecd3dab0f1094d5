/*
 * Runs a library update that is either committed whole or undone by two means, the store's
 * transaction and a file copy made beforehand. DoVxLipUpdate closes the library, copies it, merges
 * through the LibraryStore, and then takes the commit path or falls through to the undo path at
 * its end. Each return after the closing first asks the store to open the library again. The
 * outcome is reset when a run starts and kept for the caller to read afterwards.
 */
#include "exchange/LibraryMergeRun.h"

#include "services/CFile.h"

#include <QFile>
#include <cstdio>

namespace vx::exchange {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kLocation = QStringLiteral("FProcessLibUpdate.DoVxLipUpdate");

} // namespace

// The three objects are held by reference and must outlive this one.
LibraryMergeRun::LibraryMergeRun(
    services::AppContext& context, services::MessagePresenter& boxes, LibraryStore& store)
    : m_context(context)
    , m_boxes(boxes)
    , m_store(store)
{
}

bool LibraryMergeRun::MakeBackup(const QString& library)
{
    return services::CopyFile(library, BackupPathOf(library));
}

bool LibraryMergeRun::RestoreBackup(const QString& library)
{
    // Copied beside the library and renamed over it, so that a failed copy
    // never leaves half a database.
    const QString restoring = library + QStringLiteral(".restoring");
    if (!services::CopyFile(BackupPathOf(library), restoring))
        return false;
    // The library file still exists here, and QFile::rename would refuse an existing target; on
    // POSIX systems std::rename replaces it in one step.
    if (std::rename(QFile::encodeName(restoring).constData(), QFile::encodeName(library).constData()) != 0) {
        // The library file keeps its present content when the rename fails; only the copy beside
        // it is removed.
        QFile::remove(restoring);
        return false;
    }
    return true;
}

void LibraryMergeRun::Failed(bool reverted)
{
    m_outcome = reverted ? Outcome::Reverted : Outcome::NotReverted;
    services::MessageRequest request;
    request.caption = QStringLiteral("Update status");
    request.title = QStringLiteral("The Vorlex Library update was not finished successfully.");
    request.text = QStringLiteral("One or more problems were encountered during the update process.") + kCrLf
        + kCrLf + QStringLiteral("Be sure that the update package file (.upf) is not corrupted.") + kCrLf
        + (reverted ? QStringLiteral("All the changes made to the Vorlex Library database were reverted.")
                    : QStringLiteral(
                        "Because a backup couldn't be created the changes made to the Vorlex Library "
                        "database were not reverted."));
    request.imageType = services::ImageTypes::Critical;
    request.button2 = QStringLiteral("&Close");
    m_boxes.ShowMessage(request);
}

bool LibraryMergeRun::DoVxLipUpdate(const QString& packageDatabasePath)
{
    // A run that finds no library path ends as NotRun, so an earlier run's outcome cannot be taken
    // for its own.
    m_outcome = Outcome::NotRun;
    const QString library = m_store.LibraryPath();
    if (library.isEmpty())
        return false;
    // Closed before the copy, so that the backup is not taken from a database this run still holds
    // open.
    m_store.CloseLibrary();

    // Decides three things: whether the user is asked now, whether the copy is deleted after a
    // success, and whether the file is restored after a failure.
    bool backup = MakeBackup(library);
    if (!backup) {
        services::MessageRequest request;
        request.caption = QStringLiteral("Backup Error");
        request.title = QStringLiteral("Couldn't create backup for the Vorlex Library database.");
        request.text
            = QStringLiteral("You may continue the update process but you will not be able to revert the "
                             "changes in case of failure.")
            + kCrLf + kCrLf + QStringLiteral("Do you want to continue?");
        request.imageType = services::ImageTypes::Information;
        request.button1 = QStringLiteral("&Yes");
        request.button2 = QStringLiteral("&No");
        const services::MessageAnswer answer = m_boxes.ShowMessage(request);
        // Only choice 0 in a box the user did not close goes on; nothing has been merged yet, so
        // the library is simply opened again.
        if (answer.choice != 0 || answer.closedByUser) {
            m_store.OpenLibrary(false);
            m_outcome = Outcome::Declined;
            return false;
        }
    }

    // Declared outside the lambda so that the undo path can tell how far the merge came.
    // inTransaction is set after BeginTrans returns, so a transaction that never began is not
    // rolled back.
    bool inTransaction = false;
    bool opened = false;
    int failures = 0;
    const bool ran = services::Guarded(&m_context.ErrorReport, kLocation, [&] {
        m_store.BeginTrans();
        inTransaction = true;
        // Throwing leaves the lambda before the package is touched, with inTransaction already
        // true, so the undo path still rolls back.
        if (!m_store.OpenLibrary(false))
            throw Error(ErrorNumber::PathFileAccessError,
                QStringLiteral("The library '%1' could not be opened again.").arg(library));
        opened = m_store.OpenPackage(packageDatabasePath);
        if (opened)
            failures = m_store.MergePackage();
    });

    // All three tests are needed: a package that does not open throws nothing and leaves failures
    // at 0, so only opened tells it from a clean merge. One failed step is enough to undo
    // everything.
    if (ran && opened && failures == 0) {
        const bool committed
            = services::Guarded(&m_context.ErrorReport, kLocation, [&] { m_store.CommitTrans(); });
        if (committed) {
            // The rows are committed by now, so an error while closing the package does not change
            // the outcome.
            services::Guarded(&m_context.ErrorReport, kLocation, [&] { m_store.ClosePackage(); });
            m_outcome = Outcome::Merged;
            services::MessageRequest request;
            request.caption = QStringLiteral("Update status");
            request.title = QStringLiteral("The Vorlex Library update was finished successfully.");
            request.imageType = services::ImageTypes::Information;
            request.button2 = QStringLiteral("&Close");
            m_boxes.ShowMessage(request);
            // When the user went on without a backup, a ".bak" file that lies there is not from
            // this run and is left alone.
            if (backup)
                QFile::remove(BackupPathOf(library));
            m_store.CloseLibrary();
            m_store.OpenLibrary(true);
            return true;
        }
        inTransaction = false; // a failed commit has ended the transaction
    }

    // Nothing of a merge with a failure stays: the transaction is rolled
    // back, and the file comes back from the backup, which is kept.
    bool reverted
        = inTransaction && services::Guarded(&m_context.ErrorReport, kLocation, [&] { m_store.Rollback(); });
    if (opened)
        services::Guarded(&m_context.ErrorReport, kLocation, [&] { m_store.ClosePackage(); });
    // The library has to be closed before RestoreBackup renames another file over it.
    services::Guarded(&m_context.ErrorReport, kLocation, [&] { m_store.CloseLibrary(); });
    if (backup) {
        // A restored file counts as reverted even if the rollback failed or never ran; a failed
        // restore leaves the rollback's result standing.
        if (RestoreBackup(library)) {
            reverted = true;
        } else {
            m_context.ErrorReport.ProcessError(
                QStringLiteral("The library '%1' could not be restored from its backup.").arg(library),
                kLocation, 0, ErrorNumber::PathFileAccessError);
        }
    }
    m_store.OpenLibrary(true);
    Failed(reverted);
    return false;
}

} // namespace vx::exchange
