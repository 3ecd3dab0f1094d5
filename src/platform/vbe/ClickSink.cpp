/*
 * Carries a control's click from the host to a std::function and ties the advise to an object's
 * lifetime. ClickConnection advises a ClickSink and keeps the events object with the cookie, the
 * pair that Disconnect needs to unadvise.
 */
#include "platform/vbe/ClickSink.h"

#include <utility>

namespace vx::vbe {

ClickSink::ClickSink(com::IUnknown* outer, Handler handler)
    : Object(outer)
    , m_handler(std::move(handler))
{
}

com::HResult ClickSink::Click(ICommandBarControl* control, bool* handled, bool* cancelDefault)
{
    // The handler works on local copies, so null flag pointers are allowed and read as false. If
    // it throws, the caller's flags keep their values.
    return com::Guarded([&] {
        bool handledValue = handled ? *handled : false;
        bool cancelValue = cancelDefault ? *cancelDefault : false;
        if (m_handler)
            m_handler(control, handledValue, cancelValue);
        if (handled)
            *handled = handledValue;
        if (cancelDefault)
            *cancelDefault = cancelValue;
    });
}

ClickConnection::ClickConnection(com::ComPtr<ICommandBarEvents> events, ClickSink::Handler handler)
{
    if (!events)
        throw com::ErrorFromResult(com::Result::Pointer, QStringLiteral("CommandBarEvents"));
    const auto sink = com::MakeObject<ClickSink>(std::move(handler));
    com::Check(events->Advise(sink.Get(), &m_cookie), QStringLiteral("CommandBarEvents.Advise"));
    // Stored only after Advise succeeded, since a set m_events means connected.
    m_events = std::move(events);
}

ClickConnection::ClickConnection(ClickConnection&& other) noexcept
    : m_events(std::move(other.m_events))
    , m_cookie(std::exchange(other.m_cookie, 0))
{
}

ClickConnection& ClickConnection::operator=(ClickConnection&& other) noexcept
{
    if (this != &other) {
        // Ends the old advise first; overwriting the cookie would lose the means to do so.
        Disconnect();
        m_events = std::move(other.m_events);
        m_cookie = std::exchange(other.m_cookie, 0);
    }
    return *this;
}

ClickConnection::~ClickConnection()
{
    Disconnect();
}

void ClickConnection::Disconnect()
{
    if (m_events) {
        m_events->Unadvise(m_cookie);
        m_events.Reset();
        m_cookie = 0;
    }
}

} // namespace vx::vbe
