// The colour dialog behind properties: set InitialColor and a title, call Show, read
// SelectedColor (-1 after Cancel). Colours are the old 32-bit values, red in the low byte. The
// object keeps the user's 16 custom colours between its own Show calls. MColorDialog holds the
// title that every instance shares and the hook that puts it on and centres the dialog.
#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

namespace vx::components {

namespace ChooseColourFlag {
inline constexpr std::int32_t RgbInit = 0x1;
inline constexpr std::int32_t FullOpen = 0x2;
inline constexpr std::int32_t PreventFullOpen = 0x4;
inline constexpr std::int32_t EnableHook = 0x10;
} // namespace ChooseColourFlag

// 0x00BBGGRR and back.
std::int32_t ColourValue(const QColor& colour);
QColor ColourFromValue(std::int32_t value);

namespace MColorDialog {

QString ColorDialogTitle();
void SetColorDialogTitle(const QString& value);

// On WM_INITDIALOG: the shared title as caption unless it is blank, then centred. Returns 0.
std::int32_t HookProc(QWidget* hDlg, std::int32_t uMsg, std::int32_t wParam, std::int32_t lParam);

} // namespace MColorDialog

class CColorDialog {
public:
    void Init(std::int32_t initialColor, const QString& dialogTitle, bool centerDialog, std::int32_t flags);

    QWidget* HWndParent() const { return m_parent; }
    void SetHWndParent(QWidget* value) { m_parent = value; }
    std::int32_t Flags() const { return m_flags; }
    void SetFlags(std::int32_t value) { m_flags = value; }
    // -1 means none.
    std::int32_t InitialColor() const { return m_initialColor; }
    void SetInitialColor(std::int32_t value) { m_initialColor = value; }
    std::int32_t SelectedColor() const { return m_selectedColor; }
    QString DialogTitle() const { return MColorDialog::ColorDialogTitle(); }
    void SetDialogTitle(const QString& value) { MColorDialog::SetColorDialogTitle(value); }
    bool CenterDialog() const { return m_centerDialog; }
    void SetCenterDialog(bool value) { m_centerDialog = value; }

    bool Show();

private:
    QPointer<QWidget> m_parent;
    std::int32_t m_flags = 0;
    std::int32_t m_initialColor = 0;
    std::int32_t m_selectedColor = -1;
    bool m_centerDialog = false;
    std::array<std::int32_t, 16> m_customColours {};
    bool m_customColoursSet = false;
};

} // namespace vx::components
