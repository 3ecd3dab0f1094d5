/*
 * Asks for a folder and turns the answer into a selected path, a false result or a component
 * error. Browse packs the properties into a request and hands it to the current dialog script when
 * that handles folders, otherwise to a real QFileDialog. The real dialog is driven through
 * BrowseCallbackProc, called directly with Initialized before the dialog runs and with SelChanged
 * at each change of the current item.
 */
#include "components/CBrowseForFolder.h"

#include "platform/controls/ScreenFit.h"

#include "components/Component.h"
#include "components/DialogScript.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QUrl>

namespace vx::components {
namespace MBrowseForFolder {

std::int32_t BrowseCallbackProc(
    QFileDialog* hwnd, std::int32_t uMsg, const QString& lParam, const QString& lpData)
{
    Quietly([&] {
        if (!hwnd)
            return;
        if (uMsg == Initialized && !lpData.isEmpty()) {
            hwnd->setDirectory(lpData);
        } else if (uMsg == SelChanged) {
            // The label is found by its object name, so the name here and in ShowRealDialog must
            // stay the same; a dialog without the label ignores the message.
            if (auto* status = hwnd->findChild<QLabel*>(QStringLiteral("StatusText")))
                status->setText(lParam);
        }
    });
    return 0;
}

} // namespace MBrowseForFolder

namespace {

const QString kClassName = QStringLiteral("CBrowseForFolder");
constexpr long kNoPath = 17041;
constexpr long kComponentFailure = 17042;

FolderDialogAnswer ShowRealDialog(const FolderDialogRequest& request)
{
    QFileDialog dialog(request.parent, request.title);
    dialog.setObjectName(QStringLiteral("BrowseForFolder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // The status line needs the dialog's own widgets.
    if (request.flags & BrowseFlag::StatusText) {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // When the dialog's layout is no grid, no label is made and later selection changes show
        // nowhere.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            auto* status = new QLabel(&dialog);
            status->setObjectName(QStringLiteral("StatusText"));
            status->setTextInteractionFlags(Qt::TextSelectableByMouse);
            // rowCount() is the first row below the existing ones, and the span of -1 stretches
            // the label to the last column.
            grid->addWidget(status, grid->rowCount(), 0, 1, -1);
        }
        QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, [&dialog](const QString& path) {
            MBrowseForFolder::BrowseCallbackProc(&dialog, MBrowseForFolder::SelChanged, path, {});
        });
    }
    controls::GiveFileDialogRoom(dialog);
    MBrowseForFolder::BrowseCallbackProc(&dialog, MBrowseForFolder::Initialized, {}, request.initialPath);
    FolderDialogAnswer answer;
    answer.accepted = dialog.exec() == QDialog::Accepted;
    if (answer.accepted && !dialog.selectedUrls().isEmpty()) {
        const QUrl chosen = dialog.selectedUrls().front();
        // A place without a local path leaves the answer accepted but its path empty, which Browse
        // turns into error 17041.
        answer.path = chosen.isLocalFile() ? chosen.toLocalFile() : QString();
    }
    return answer;
}

} // namespace

void CBrowseForFolder::Init(const QString& initialPath, const QString& dialogTitle, std::int32_t flags)
{
    m_initialPath = initialPath;
    m_dialogTitle = dialogTitle;
    m_flags = flags;
}

bool CBrowseForFolder::Browse()
{
    FolderDialogAnswer answer;
    try {
        FolderDialogRequest request;
        request.title = m_dialogTitle;
        request.initialPath = m_initialPath;
        request.flags = m_flags;
        request.parent = m_owner;
        if (const DialogScript* script = CurrentDialogScript(); script && script->folder)
            answer = script->folder(request);
        else {
            RefuseUnscriptedDialog("folder");
            answer = ShowRealDialog(request);
        }
    } catch (...) {
        RaiseComponentError(
            kComponentFailure, kClassName, QStringLiteral("CBrowseForFolder component failure"));
    }
    // Cancel leaves the SelectedPath of an earlier call as it was.
    if (!answer.accepted)
        return false;
    // This check stands after the try block: inside it, the catch would replace 17041 with the
    // general 17042.
    if (answer.path.isEmpty())
        RaiseComponentError(
            kNoPath, kClassName, QStringLiteral("Could not get the path of the selected folder"));
    m_selectedPath = answer.path;
    return true;
}

} // namespace vx::components
