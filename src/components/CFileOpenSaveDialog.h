// The open and save file dialog behind properties: a window sets them, calls Show once and
// reads FileName, SelectedPath and, after a multiple selection, FileCount and
// GetNextFileName. Each use makes a new object. Paths are native; a multiple selection of any
// length comes back whole. MFileOpenSave holds what every instance shares: the centring flag
// and the hooks that centre the dialog.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>

namespace vx::components {

namespace OpenFileFlag {
inline constexpr std::int32_t ReadOnly = 0x1;
inline constexpr std::int32_t OverwritePrompt = 0x2;
inline constexpr std::int32_t HideReadOnly = 0x4;
inline constexpr std::int32_t EnableHook = 0x20;
inline constexpr std::int32_t AllowMultiSelect = 0x200;
inline constexpr std::int32_t PathMustExist = 0x800;
inline constexpr std::int32_t FileMustExist = 0x1000;
inline constexpr std::int32_t Explorer = 0x80000;
} // namespace OpenFileFlag

// The message a dialog's hook sees once the dialog is laid out.
inline constexpr std::int32_t WmInitDialog = 272;

namespace MFileOpenSave {

bool CenterDialogFlag();
void SetCenterDialogFlag(bool value);

// Hooks of the old-style and the newer dialog; both centre on WM_INITDIALOG and return 0.
std::int32_t HookProc(QWidget* hDlg, std::int32_t uMsg, std::int32_t wParam, std::int32_t lParam);
std::int32_t ExplorerHookProc(QWidget* hDlg, std::int32_t uMsg, std::int32_t wParam, std::int32_t lParam);

// Moves the window to the middle of the desktop, halves to the even pixel; with absolute the
// offsets of a window larger than the desktop stay positive.
void CentreOnDesktop(QWidget& window, bool absolute = false);

// "Text|*.bas|..." as the dialog takes it: every "|" a NUL, and two NULs at the end.
QString FilterBuffer(const QString& filter);
// The same filters for Qt: "Text (*.[bB][aA][sS])" matches the extension in any case.
QStringList QtNameFilters(const QString& filter);

} // namespace MFileOpenSave

class CFileOpenSaveDialog {
public:
    enum DialogType : std::int32_t { OpenDialog = 0, SaveDialog = 1 };

    bool CenterDialog() const { return MFileOpenSave::CenterDialogFlag(); }
    void SetCenterDialog(bool value) { MFileOpenSave::SetCenterDialogFlag(value); }
    QString DefaultExt() const { return m_defaultExt; }
    void SetDefaultExt(const QString& value) { m_defaultExt = value; }
    QString DialogTitle() const { return m_dialogTitle; }
    void SetDialogTitle(const QString& value) { m_dialogTitle = value; }
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& value) { m_fileName = value; }
    QString FileTitle() const { return m_fileTitle; }
    void SetFileTitle(const QString& value) { m_fileTitle = value; }
    QString Filter() const { return m_filter; }
    void SetFilter(const QString& value) { m_filter = value; }
    std::int16_t FilterIndex() const { return m_filterIndex; }
    void SetFilterIndex(std::int16_t value) { m_filterIndex = value; }
    std::int32_t Flags() const { return m_flags; }
    void SetFlags(std::int32_t value) { m_flags = value; }
    std::int32_t FileCount() const { return m_fileCount; }
    QWidget* HWndParent() const { return m_parent; }
    void SetHWndParent(QWidget* value) { m_parent = value; }
    QString InitialDir() const { return m_initialDir; }
    void SetInitialDir(const QString& value) { m_initialDir = value; }
    // Stored only: nothing limits the answer.
    std::int16_t MaxFileSize() const { return m_maxFileSize; }
    void SetMaxFileSize(std::int16_t value) { m_maxFileSize = value; }
    QString SelectedPath() const { return m_selectedPath; }

    QString GetNextFileName(std::int16_t index) const;

    // True when the user chose a file; any other DialogType shows nothing.
    bool Show(std::int32_t dialogType);

    // The longest FileName and FileTitle that Show takes.
    static constexpr int BufferLength = 1024;

private:
    enum class Kind { File, Title };
    QString PrepareString(const QString& buffer, Kind kind);

    QString m_defaultExt;
    QString m_dialogTitle;
    QString m_fileName;
    QString m_fileTitle;
    QString m_initialDir;
    QString m_filter;
    std::int16_t m_filterIndex = 0;
    std::int32_t m_flags = 0;
    std::int16_t m_maxFileSize = 0;
    QPointer<QWidget> m_parent;
    std::int32_t m_fileCount = 0;
    QString m_selectedPath;
    // Element 0 the folder, then the names of the last multiple selection.
    QStringList m_names { QString() };
};

} // namespace vx::components
