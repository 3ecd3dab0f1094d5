// The add-ins' open and save dialog, with which the wizard's and the get
// dialog's "&Open Database" buttons let the user pick code databases. It is
// the explorer's dialog without the centring hook and without an error trap:
// a name longer than the 1024-character buffers raises Error 5 to the
// caller, and a single-file dialog leaves SelectedPath as it was. Each use
// makes a new object.
#pragma once

#include "components/CFileOpenSaveDialog.h"

#include <QStringList>

namespace vx::link {

class CFileOpenSaveDialog : public components::CFileOpenSaveDialog {
public:
    // What the add-ins' database buttons use: OFN_EXPLORER, OFN_FILEMUSTEXIST,
    // OFN_PATHMUSTEXIST, OFN_ALLOWMULTISELECT and OFN_HIDEREADONLY.
    static constexpr std::int32_t kDatabaseFlags = 530948;

    // The filter, the add-in's folder, the title "Open Vorlex Databases",
    // the owner and kDatabaseFlags, as the database buttons set them.
    void PrepareForDatabases(const QString& libraryFolder, QWidget* owner);

    // 0 open, 1 save; any other value returns false at once. False when the
    // user cancelled; the properties are then unchanged.
    bool Show(std::int32_t dialogType);

    QString SelectedPath() const { return m_selectedPath; }

private:
    QString m_selectedPath;
};

// "Open Vorlex Databases" as both add-ins' "&Open Database" buttons ask it:
// the existing .vxb files chosen, in the dialog's order; empty when cancelled.
QStringList AskDatabaseFiles(QWidget* owner, const QString& libraryFolder);

} // namespace vx::link
