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
    if (dialogType != OpenDialog && dialogType != SaveDialog)
        return false;
    // The explorer's dialog would wrap this in its component failure.
    if (FileName().size() > BufferLength || FileTitle().size() > BufferLength)
        throw Error(ErrorNumber::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"),
            QStringLiteral("CFileOpenSaveDialog"));
    if (!components::CFileOpenSaveDialog::Show(dialogType))
        return false;
    if (Flags() & components::OpenFileFlag::AllowMultiSelect)
        m_selectedPath = components::CFileOpenSaveDialog::SelectedPath();
    return true;
}

} // namespace vx::link
