// The folder chooser behind properties: Init or set InitialPath, DialogTitle and Flags, call
// Browse, read SelectedPath. MBrowseForFolder holds the callback that selects the initial
// folder and shows the selected path as the status text.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

class QFileDialog;

namespace vx::components {

namespace BrowseFlag {
inline constexpr std::int32_t ReturnOnlyFsDirs = 0x1;
inline constexpr std::int32_t StatusText = 0x4;
inline constexpr std::int32_t NewDialogStyle = 0x40;
} // namespace BrowseFlag

namespace MBrowseForFolder {

inline constexpr std::int32_t Initialized = 1;
inline constexpr std::int32_t SelChanged = 2;

// Initialized with a path selects it; SelChanged puts the new path (or "") into the status
// text. Returns 0.
std::int32_t BrowseCallbackProc(
    QFileDialog* hwnd, std::int32_t uMsg, const QString& lParam, const QString& lpData);

} // namespace MBrowseForFolder

class CBrowseForFolder {
public:
    void Init(const QString& initialPath, const QString& dialogTitle, std::int32_t flags);

    // True when a folder was chosen; error 17041 for an item without a path in the file system.
    bool Browse();

    std::int32_t Flags() const { return m_flags; }
    void SetFlags(std::int32_t value) { m_flags = value; }
    QString DialogTitle() const { return m_dialogTitle; }
    void SetDialogTitle(const QString& value) { m_dialogTitle = value; }
    QString InitialPath() const { return m_initialPath; }
    void SetInitialPath(const QString& value) { m_initialPath = value; }
    QString SelectedPath() const { return m_selectedPath; }
    QWidget* HWndOwner() const { return m_owner; }
    void SetHWndOwner(QWidget* value) { m_owner = value; }

private:
    std::int32_t m_flags = BrowseFlag::ReturnOnlyFsDirs | BrowseFlag::StatusText | BrowseFlag::NewDialogStyle;
    QPointer<QWidget> m_owner;
    QString m_initialPath;
    QString m_dialogTitle;
    QString m_selectedPath;
};

} // namespace vx::components
