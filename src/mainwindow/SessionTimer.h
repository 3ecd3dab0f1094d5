// A timer of the main window's session: the start-up's one shot and the idle
// poll. It runs on the timer library when that is registered, and on a Qt
// timer otherwise, so that a broken installation still starts. Owned by the
// main window.
#pragma once

#include <QTimer>
#include <functional>
#include <memory>

namespace vx::timer {
class Timer;
}

namespace vx::mainwindow {

class SessionTimer {
public:
    // Starts at once with this interval; 0 waits for SetInterval.
    SessionTimer(int milliseconds, std::function<void()> thatTime);
    ~SessionTimer();
    SessionTimer(const SessionTimer&) = delete;
    SessionTimer& operator=(const SessionTimer&) = delete;

    // 0 stops it.
    void SetInterval(int milliseconds);

private:
    std::unique_ptr<timer::Timer> m_library;
    std::unique_ptr<QTimer> m_fallback;
};

} // namespace vx::mainwindow
