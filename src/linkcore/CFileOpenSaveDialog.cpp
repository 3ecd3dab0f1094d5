/*
 * Wraps the base dialog in a stricter Show and uses it to ask for databases. AskDatabaseFiles
 * makes a new dialog, sets it up with PrepareForDatabases, shows it and copies out the chosen
 * names, so nothing carries over from one question to the next.
 */
#include "linkcore/CFileOpenSaveDialog.h"

#include "platform/basic/Error.h"

namespace vx::link {

void CFileOpenSaveDialog::PrepareForDatabases(const QString& libraryFolder, QWidget* owner)
{
    SetFilter(QStringLiteral("Quilmar Vorlex Databases (*.vxb)|*.vxb"));
    SetInitialDir(libraryFolder);
    SetDialogTitle(QStringLiteral("Open Vorlex Databases"));
    SetHWndParent(owner);
    SetFlags(kDatabaseFlags);
}

bool CFileOpenSaveDialog::Show(std::int32_t dialogType)
{
    // Checked before the lengths, so a type such as 2 gives false even when a name is too long.
    if (dialogType != OpenDialog && dialogType != SaveDialog)
        return false;
    // The explorer's dialog would wrap this in its component failure.
    if (FileName().size() > BufferLength || FileTitle().size() > BufferLength)
        throw Error(ErrorNumber::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"),
            QStringLiteral("CFileOpenSaveDialog"));
    if (!components::CFileOpenSaveDialog::Show(dialogType))
        return false;
    // After a single-file choice SelectedPath keeps its earlier value, which is empty on a new
    // object.
    if (Flags() & components::OpenFileFlag::AllowMultiSelect)
        m_selectedPath = components::CFileOpenSaveDialog::SelectedPath();
    return true;
}

QStringList AskDatabaseFiles(QWidget* owner, const QString& libraryFolder)
{
    CFileOpenSaveDialog dialog;
    dialog.PrepareForDatabases(libraryFolder, owner);
    if (!dialog.Show(CFileOpenSaveDialog::OpenDialog))
        return {};
    QStringList files;
    // File numbers start at 1: with three files chosen, GetNextFileName gets 1, 2 and 3.
    for (std::int32_t index = 1; index <= dialog.FileCount(); ++index)
        files.append(dialog.GetNextFileName(static_cast<std::int16_t>(index)));
    return files;
}

} // namespace vx::link
