/*
 * Runs a callback on one of two timers, chosen once in the constructor; SetInterval then goes to
 * whichever pointer is set.
 */
#include "mainwindow/SessionTimer.h"

#include "platform/basic/Error.h"
#include "platform/timer/Timer.h"

namespace vx::mainwindow {

SessionTimer::SessionTimer(int milliseconds, std::function<void()> thatTime)
{
    try {
        // Passed without std::move, because the Qt timer below still needs the callback if this
        // construction throws.
        m_library = std::make_unique<timer::Timer>(milliseconds, thatTime);
        return;
    } catch (const Error&) {
        // The library is not registered: the session runs on Qt's timer.
    }
    m_fallback = std::make_unique<QTimer>();
    QObject::connect(m_fallback.get(), &QTimer::timeout, std::move(thatTime));
    SetInterval(milliseconds);
}

SessionTimer::~SessionTimer() = default;

void SessionTimer::SetInterval(int milliseconds)
{
    if (m_library) {
        m_library->SetInterval(milliseconds);
        return;
    }
    if (milliseconds <= 0) {
        m_fallback->stop();
        return;
    }
    m_fallback->start(milliseconds);
}

} // namespace vx::mainwindow
