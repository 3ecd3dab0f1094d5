// Edits the system menu (window menu) of one attached window. The window manager draws that
// menu here, so the menu is kept as a list per window, and while Close is missing from it the
// window refuses to be closed by the user (title bar, Alt+F4); code may still close it. The
// start-up removes Close from the main window until it is ready. Errors are reported, not raised.
#pragma once

#include "components/Component.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>

namespace vx::components {

namespace SystemCommand {
// The 16-bit values sign-extended, as callers pass them.
inline constexpr std::int32_t Size = -4096;
inline constexpr std::int32_t Move = -4080;
inline constexpr std::int32_t Minimize = -4064;
inline constexpr std::int32_t Maximize = -4048;
inline constexpr std::int32_t Close = -4000;
inline constexpr std::int32_t Restore = -3808;
} // namespace SystemCommand

class CSysMenu {
public:
    explicit CSysMenu(ErrorReporter report = {});

    void AttachForm(QWidget* hWnd);
    std::int32_t ItemCount() const;
    void DeleteEntry(std::int32_t entry);
    void DeleteAllEntries();
    void RestoreDefault();

    // The commands of the menu now, a separator as 0.
    QList<std::int32_t> Entries() const;

private:
    class Menu;
    Menu& MenuOfWindow() const;

    ErrorReporter m_report;
    QPointer<QWidget> m_window;
};

} // namespace vx::components
