// The main window's status bar: seven panels (1 the progress bar during long
// work, 2 the status texts, 3 "Read-only" or "Editable", 4 the key hint, 5 to 7
// CAPS, NUM and INS) and the progress bar. It is the display the progress
// runs and the store draw on. Owned by the main window.
#pragma once

#include "services/Progress.h"
#include "store/StoreHost.h"

#include <QStatusBar>
#include <array>

class QLabel;
class QProgressBar;

namespace vx::mainwindow {

namespace Panels {
inline constexpr int Progress = 1;
inline constexpr int Status = 2;
inline constexpr int ReadOnly = 3;
inline constexpr int KeyHint = 4;
inline constexpr int Caps = 5;
inline constexpr int Num = 6;
inline constexpr int Insert = 7;
inline constexpr int Count = 7;
} // namespace Panels

class MainStatusBar : public QStatusBar,
                      public services::mGlobals::StatusDisplay,
                      public services::mGlobals::ProgressBar {
    Q_OBJECT
public:
    explicit MainStatusBar(QWidget* parent = nullptr);

    QString PanelText(int panel) const;
    QLabel* Panel(int panel) const;
    QProgressBar* Bar() const { return m_bar; }

    // Reads the keyboard's lock lights and shows them; the insert state is
    // the window's own.
    void RefreshKeyStates();
    void ToggleInsert();
    bool InsertOn() const { return m_insert; }

    // StatusDisplay
    QRect PanelRect(int panel) override;
    void SetPanelText(int panel, const QString& text) override;
    void AdoptProgressBar() override;
    void PlaceProgressBar(const QRect& rect) override;
    services::mGlobals::ProgressBar& MainProgressBar() override { return *this; }

    // ProgressBar: the bar in panel 1
    int Value() const override;
    void SetValue(int value) override;
    int Max() const override;
    void SetMax(int max) override;
    void SetMin(int min) override;
    void SetVisible(bool visible) override;

private:
    void ShowKey(int panel, bool on);

    std::array<QLabel*, Panels::Count> m_panels {};
    QProgressBar* m_bar;
    bool m_insert = true;
};

// The Caps Lock and Num Lock lights from the X server; nothing on another
// display (offscreen) or when the server cannot tell.
struct LockLights {
    bool known = false;
    bool caps = false;
    bool num = false;
};
LockLights ReadLockLights();

} // namespace vx::mainwindow
