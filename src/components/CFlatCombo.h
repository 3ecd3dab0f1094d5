// Gives a combo box a flat look: after the combo box has painted itself, this draws its own
// frame and drop-down button over it, raises the frame while the mouse is over the box (unless
// NotHotCombo) and shows the button pressed while the left button is held. The owner of the
// combo box (navigator pane, form preview) owns one object per box and ends it with the box.
//
// The box's messages come through the timer library's hooks, its paint after the box's own
// painting. Qt draws only inside a paint event, so what the hover check "draws" becomes the
// look that the next paint puts on; the hot look therefore also survives the box's own repaints.
#pragma once

#include "components/Component.h"

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class QComboBox;
class QPainter;
class QTimer;

namespace vx::timer {
class MessageHook;
}

namespace vx::components {

class CFlatCombo {
public:
    explicit CFlatCombo(ErrorReporter report = {});
    ~CFlatCombo();
    CFlatCombo(const CFlatCombo&) = delete;
    CFlatCombo& operator=(const CFlatCombo&) = delete;

    // Switches the hover and pressed looks off; set it before Attach.
    bool NotHotCombo() const { return m_notHotCombo; }
    void SetNotHotCombo(bool value) { m_notHotCombo = value; }

    void Attach(QComboBox* ctlThis);
    // Any control that is, or holds, a combo box.
    void AttachEx(QWidget* ctlThis);
    void Destroy();

    bool DroppedDown() const;
    void OnPaint();

    // The client side of the message routing.
    std::int32_t MsgResponse() const;
    std::int32_t WindowProc(QObject* hwnd, std::int32_t iMsg, std::int32_t wParam, std::int32_t lParam);

    // What a test may check.
    bool IsAttached() const { return m_attached; }
    bool TimerRunning() const;
    bool IsHot() const { return m_hot; }
    bool EditFieldRouted() const { return m_editRouted; }
    int ButtonWidth() const { return Offset(); }

private:
    // The looks that DrawControl knows: flat, raised, pressed.
    enum : int { StateFlat = 1, StateRaised = 2, StatePressed = 4 };

    void AttachTo(QComboBox* combo);
    void Hook(QObject* window, std::int32_t message, bool afterWindow);
    void OnLButtonDown();
    void OnLButtonUp();
    void OnMouseMove();
    void OnTimer();
    void KillTimer();
    void DrawControl(int state, SystemColour topLeft, SystemColour bottomRight);
    void Draw3DRect(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight);
    int Offset() const;
    QColor TranslateColor(SystemColour colour) const;
    static bool VBPtInRect(const QRect& rect, const QPoint& point);

    ErrorReporter m_report;
    bool m_notHotCombo = false;
    QPointer<QComboBox> m_combo;
    QPointer<QWidget> m_edit;
    bool m_attached = false;
    bool m_editRouted = false;
    bool m_mouseDown = false;
    bool m_timerRunning = false;
    bool m_hot = false;
    bool m_pressedLook = false;
    std::unique_ptr<QTimer> m_timer;
    std::vector<std::unique_ptr<timer::MessageHook>> m_hooks;
};

} // namespace vx::components
