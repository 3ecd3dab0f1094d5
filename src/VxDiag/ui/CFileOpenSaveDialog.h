// The tool's open and save dialog: the desktop's file dialog with the
// properties the tool sets, or the test's scripted answer (shell/FileDialogHook.h).
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vx::diag::ui {

namespace DialogFlags {
inline constexpr long OverwritePrompt = 0x2;
inline constexpr long AllowMultiSelect = 0x200;
inline constexpr long PathMustExist = 0x800;
inline constexpr long FileMustExist = 0x1000;
inline constexpr long Explorer = 0x80000;
} // namespace DialogFlags

class CFileOpenSaveDialog {
public:
    void Init(const QString& filter, int filterIndex, const QString& initialDir, const QString& fileName,
        const QString& dialogTitle, QWidget* owner, long flags);

    QString DefaultExt;
    QString DialogTitle;
    QString FileName;
    QString FileTitle;
    QString Filter; // "Name|pattern|..."
    int FilterIndex = 0;
    long Flags = 0;
    QString InitialDir;
    bool CenterDialog = false;
    int MaxFileSize = 1024;

    QWidget* HWndOwner() const { return m_owner; }
    void SetHWndOwner(QWidget* owner) { m_owner = owner; }

    // 0 open, 1 save. True when the user confirmed.
    bool Show(int dialogType);

    const QString& SelectedPath() const { return m_selectedPath; }
    long FileCount() const { return static_cast<long>(m_files.size()); }
    const QStringList& SelectedFiles() const { return m_files; }

private:
    QWidget* m_owner = nullptr;
    QString m_selectedPath;
    QStringList m_files;
};

} // namespace vx::diag::ui
