/*
 * Imports a list of files into one folder as a single transaction, reading each file and handing
 * the item to the target while the progress bar moves. A file that gives no item is passed over,
 * but a refused write or a lost transaction ends the run with nothing kept. The outcome is decided
 * after the guarded block, by whether the commit was reached.
 */
#include "exchange/FileImport.h"

#include "exchange/ComponentFile.h"
#include "exchange/ItemTypes.h"
#include "platform/basic/Text.h"
#include "platform/dao/DaoError.h"

#include <QEventLoop>
#include <QTimer>

namespace vx::exchange {

int TypeOfChosenFile(const QString& path, const QString& ext, int codeType)
{
    const QString extension = ExtensionOf(path);
    return EqualText(extension, ext) ? codeType : GetTypeFromExtension(extension);
}

FileImport::FileImport(services::AppContext& context, ImportTarget& target)
    : m_context(context)
    , m_target(target)
{
}

int FileImport::ImportFiles(
    const QStringList& files, const QString& ext, int codeType, const QString& folderKey)
{
    if (files.isEmpty() || folderKey.isEmpty())
        return 0;
    services::mGlobals::Progress& progress = m_context.Progress;
    const bool one = files.size() == 1;
    int written = 0;
    // A single file runs on a scale of 2, standing at 1 while it is imported and at 2 once
    // committed. Three files run on a scale of 3, moving on after each.
    progress.StartProgress(one ? 2 : static_cast<int>(files.size()));
    bool committed = false;
    services::Guarded(&m_context.ErrorReport, QStringLiteral("ctlNavigator.ImportGetFileNames"), [&] {
        // Lives inside the guarded block, so that leaving it early, by return or exception, rolls
        // back before committed is looked at below.
        ImportTransaction transaction(m_target);
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QString& path = files[i];
            progress.SetStatusText(QStringLiteral("Importing ") + path);
            if (one)
                progress.SetValue(1);
            const std::optional<ImportedItem> item
                = ReadComponentFile(path, TypeOfChosenFile(path, ext, codeType), &m_context.ErrorReport);
            if (item) {
                // A write the file refused ends the run: the further items
                // would meet it too, and the run's transaction is not committed.
                std::optional<Error> refused;
                services::Guarded(
                    &m_context.ErrorReport, QStringLiteral("ctlNavigator.AddCodeItemToDb"), [&] {
                        try {
                            if (m_target.AddCodeItem(folderKey, *item))
                                ++written;
                        } catch (const Error& error) {
                            if (!dao::IsWriteRefused(error.Number()))
                                throw;
                            // Kept aside and thrown again outside the inner guard, which covers
                            // just this item; from there it leaves the loop and the transaction
                            // scope.
                            refused = error;
                        }
                    });
                if (refused)
                    throw *refused;
                if (m_target.TransactionLost())
                    return;
            }
            progress.SetValue(one ? 1 : static_cast<int>(i + 1));
            LetMessagesRun();
        }
        progress.SetStatusText(QStringLiteral("Flushing to disk..."));
        transaction.Commit();
        // Set only once Commit has returned. Trouble in the wait below can then no longer turn the
        // result into 0.
        committed = true;
        if (one) {
            // A single file would otherwise flash the bar too briefly to be seen.
            progress.SetValue(2);
            LetMessagesRun();
            if (QCoreApplication::instance()) {
                QEventLoop wait;
                // The timer has the loop as its context object, so it cannot fire into a loop that
                // is gone.
                QTimer::singleShot(kFullBarMs, &wait, &QEventLoop::quit);
                wait.exec(QEventLoop::ExcludeUserInputEvents);
            }
        }
    });
    progress.StopProgress(false);
    if (!committed) {
        // Reported already; the rollback took every item of the run away.
        progress.SetStatusText(QString());
        return 0;
    }
    progress.SetStatusText(QStringLiteral("Importing - done."));
    return written;
}

} // namespace vx::exchange
