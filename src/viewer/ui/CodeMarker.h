// The code-position arrow left of the viewer's code pane: placed beside a
// line, it blinks three times and then stays until something hides it. The
// blinking runs on a one-shot timer, never on sleeps, so the window keeps
// working meanwhile. Owned by the viewer's front.
#pragma once

#include <QObject>
#include <memory>

class QLabel;
class QWidget;

namespace vx::timer {
class Timer;
}

namespace vx::viewer::ui {

class CodeMarker : public QObject {
    Q_OBJECT
public:
    // The arrow is a child of column, the area that holds the code pane.
    explicit CodeMarker(QWidget& column);
    ~CodeMarker() override;

    // Places the arrow with its top at y (pixels in the column) and blinks it.
    void Show(int y);
    void Hide();
    bool IsShown() const;
    // Whether the blink is still running.
    bool IsBlinking() const { return m_step > 0; }
    // How often the arrow came up since it was last placed.
    int Flashes() const { return m_flashes; }

    QLabel& Arrow() const { return *m_arrow; }

private:
    void Step();
    void Wait(int milliseconds);

    QLabel* m_arrow;
    std::unique_ptr<timer::Timer> m_oTimerArrow;
    int m_step = 0;
    int m_flashes = 0;
};

} // namespace vx::viewer::ui
