/*
 * Runs one open or save dialog from public properties that the caller sets through Init or one by
 * one. Show packs them into a request and offers it to the scripted hook first; a QFileDialog is
 * built only when no scripted answer comes back. Both ways fill the same result, so the code after
 * them does not care which one ran.
 */
#include "VxDiag/ui/CFileOpenSaveDialog.h"

#include "platform/controls/ScreenFit.h"

#include "platform/basic/Path.h"
#include "platform/shell/FileDialogHook.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace vx::diag::ui {
namespace {

// "Text Files (*.txt)|*.txt" as the toolkit's filter list.
QStringList ToolkitFilters(const QString& filter)
{
    // A part without a partner is dropped, so an empty filter gives an empty list. The toolkit
    // reads patterns from parentheses: "Logs|*.log" becomes "Logs (*.log)", while a name that
    // already contains "(" is taken as it stands.
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append(
            parts[i].contains(u'(') ? parts[i] : parts[i] + QStringLiteral(" (") + parts[i + 1] + u')');
    return filters;
}

} // namespace

void CFileOpenSaveDialog::Init(const QString& filter, int filterIndex, const QString& initialDir,
    const QString& fileName, const QString& dialogTitle, QWidget* owner, long flags)
{
    Filter = filter;
    FilterIndex = filterIndex;
    InitialDir = initialDir;
    FileName = fileName;
    DialogTitle = dialogTitle;
    m_owner = owner;
    Flags = flags;
}

bool CFileOpenSaveDialog::Show(int dialogType)
{
    shell::FileDialogRequest request;
    request.kind
        = dialogType == 1 ? shell::FileDialogRequest::Kind::Save : shell::FileDialogRequest::Kind::Open;
    request.title = DialogTitle;
    request.initialDir = InitialDir;
    request.filter = Filter;
    // Filter indexes count from 1, so the default 0 is sent as the first filter.
    request.filterIndex = FilterIndex < 1 ? 1 : FilterIndex;
    request.fileName = FileName;
    request.defaultExt = DefaultExt;
    request.multiSelect = (Flags & DialogFlags::AllowMultiSelect) != 0;
    shell::FileDialogResult result;
    if (const auto scripted = shell::ScriptedFileDialog(request)) {
        result = *scripted;
    } else {
        QFileDialog dialog(
            m_owner, DialogTitle, InitialDir, ToolkitFilters(Filter).join(QStringLiteral(";;")));
        dialog.setAcceptMode(dialogType == 1 ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(dialogType == 1 ? QFileDialog::AnyFile
                : request.multiSelect      ? QFileDialog::ExistingFiles
                                           : QFileDialog::ExistingFile);
        // The toolkit asks before overwriting by default, so a missing flag has to switch the
        // question off.
        if (!(Flags & DialogFlags::OverwritePrompt))
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // The suffix goes over without its dot: ".txt" becomes "txt".
        if (!DefaultExt.isEmpty())
            dialog.setDefaultSuffix(DefaultExt.startsWith(u'.') ? DefaultExt.mid(1) : DefaultExt);
        if (!FileName.isEmpty())
            dialog.selectFile(FileName);
        const QStringList filters = ToolkitFilters(Filter);
        // Index 1 is filters[0]; an index outside the list leaves the toolkit's own choice.
        if (FilterIndex >= 1 && FilterIndex <= filters.size())
            dialog.selectNameFilter(filters[FilterIndex - 1]);
        controls::GiveFileDialogRoom(dialog);
        if (CenterDialog) {
            // On the desktop, not over the owner; a dialog that was moved keeps its place when shown.
            const QScreen* screen
                = m_owner && m_owner->screen() ? m_owner->screen() : QGuiApplication::primaryScreen();
            if (screen)
                controls::PlaceOnScreen(dialog, screen->availableGeometry());
        }
        result.accepted = dialog.exec() == QDialog::Accepted;
        result.files = dialog.selectedFiles();
    }
    // On cancel the properties and the list of files keep their earlier values. The check for an
    // empty list also guards first() below.
    if (!result.accepted || result.files.isEmpty())
        return false;
    m_files = result.files;
    FileName = m_files.first();
    FileTitle = FileNameOf(FileName);
    m_selectedPath = FolderOf(FileName);
    return true;
}

} // namespace vx::diag::ui
