/*
 * Wraps the timer and subclass objects, created by ProgID, in C++ classes that take std::function
 * callbacks. A Timer receives ticks through an event sink on a connection point, while a
 * MessageHook hands the library a client object whose WindowProc runs the procedure. Failed calls
 * throw through Check, except in the destructors, which ignore results.
 */
#include "platform/timer/Timer.h"

#include "platform/com/Creation.h"

namespace vx::timer {
namespace {

using namespace com;

const QString kSource = QStringLiteral("QmSubTimer");

class SubclassClient final : public Object<ISubclass> {
public:
    SubclassClient(IUnknown* outer, Response response, MessageHook::Procedure procedure)
        : Object(outer)
        , m_response(static_cast<std::int32_t>(response))
        , m_procedure(std::move(procedure))
    {
    }

    HResult GetMsgResponse(std::int32_t* response) override
    {
        if (!response)
            return Result::Pointer;
        *response = m_response;
        return Result::Ok;
    }
    // The response is fixed at construction: a put succeeds but changes nothing.
    HResult PutMsgResponse(std::int32_t) override { return Result::Ok; }

    HResult WindowProc(QObject* window, std::int32_t message, std::int32_t wParam, std::int32_t lParam,
        std::int32_t* result) override
    {
        // Guarded turns an exception from the procedure into a result code, so none crosses the
        // interface; *result then stays unwritten.
        return Guarded([&] {
            const std::int32_t value = m_procedure({ window, message, wParam, lParam });
            if (result)
                *result = value;
        });
    }

private:
    std::int32_t m_response;
    MessageHook::Procedure m_procedure;
};

} // namespace

// The sink is connected before the interval is set, so the timer starts with its listener in
// place. With 0 milliseconds the connection is made but nothing ticks until SetInterval.
Timer::Timer(int milliseconds, std::function<void()> thatTime)
    : m_timer(CreateObject<ITimer>(kTimerProgId))
{
    auto sink = MakeObject<EventSink>(kTimerEventsIid);
    sink->On(DispIdOf::ThatTime, [thatTime = std::move(thatTime)](std::span<const Variant>) { thatTime(); });
    m_connection = Connection(m_timer.As<IUnknown>(), kTimerEventsIid, sink.As<IUnknown>());
    SetInterval(milliseconds);
}

Timer::~Timer()
{
    m_timer->PutInterval(0);
    m_connection.Disconnect();
}

void Timer::SetInterval(int milliseconds)
{
    Check(m_timer->PutInterval(milliseconds), kSource);
}

int Timer::Interval() const
{
    std::int32_t milliseconds = 0;
    Check(m_timer->GetInterval(&milliseconds), kSource);
    return milliseconds;
}

MessageHook::MessageHook(QObject* window, std::int32_t message, Response response, Procedure procedure)
    : m_subclass(CreateObject<IGSubclass>(kSubclassProgId))
    , m_client(MakeObject<SubclassClient>(response, std::move(procedure)))
    , m_window(window)
    , m_message(message)
{
    Check(m_subclass->HookMessage(m_client.Get(), window, message), kSource);
}

// Unhooking must name the same client, window and message as the constructor did, which is why all
// three are kept.
MessageHook::~MessageHook()
{
    // A window that ended took its hooks with it.
    if (m_window)
        m_subclass->UnhookMessage(m_client.Get(), m_window.data(), m_message);
}

std::int32_t MessageHook::ActiveMessage() const
{
    std::int32_t message = 0;
    Check(m_subclass->GetActiveMessage(&message), kSource);
    return message;
}

} // namespace vx::timer
