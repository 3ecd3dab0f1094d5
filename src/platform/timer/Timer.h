// Timers and message hooks for C++ code, in one line each: wrappers over the library QmSubTmr,
// which they reach by ProgID like any client. Creating one throws Error 429 when the library is
// not registered; the owner then runs without it. Both belong to the object that holds them and
// end with it.
#pragma once

#include "platform/com/ConnectionPoint.h"
#include "platform/timer/SubTimer.h"

#include <QPointer>
#include <functional>

namespace vx::timer {

// Timer tick(250, [this] { Refresh(); }); the callback runs every 250 ms on this thread, until
// SetInterval(0). An interval of 0 makes a timer that waits to be started.
class Timer {
public:
    explicit Timer(int milliseconds, std::function<void()> thatTime);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void SetInterval(int milliseconds);
    int Interval() const;

private:
    com::ComPtr<ITimer> m_timer;
    com::Connection m_connection;
};

// MessageHook hook(pane, Message::VScroll, Response::ClientFirst, [](const Routed& m) { ... });
// The procedure sees each routed message of the window (SubTimer.h) until the hook ends.
class MessageHook {
public:
    struct Routed {
        QObject* window;
        std::int32_t message;
        std::int32_t wParam;
        std::int32_t lParam;
    };
    using Procedure = std::function<std::int32_t(const Routed& routed)>;

    MessageHook(QObject* window, std::int32_t message, Response response, Procedure procedure);
    ~MessageHook();
    MessageHook(const MessageHook&) = delete;
    MessageHook& operator=(const MessageHook&) = delete;

    // The message the library is routing now, as its ActiveMessage says.
    std::int32_t ActiveMessage() const;

private:
    com::ComPtr<IGSubclass> m_subclass;
    com::ComPtr<ISubclass> m_client;
    QPointer<QObject> m_window;
    std::int32_t m_message;
};

} // namespace vx::timer
