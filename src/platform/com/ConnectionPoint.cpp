#include "platform/com/ConnectionPoint.h"

#include <algorithm>

namespace vx::com {

ConnectionPoint::ConnectionPoint(IUnknown* source, const Guid& eventIid)
    : m_source(source)
    , m_eventIid(eventIid)
{
}

ConnectionPoint::~ConnectionPoint() = default;

HResult ConnectionPoint::QueryInterface(const Guid& iid, void** object)
{
    if (!object)
        return Result::Pointer;
    *object = nullptr;
    if (iid != IUnknown::Iid && iid != IConnectionPoint::Iid)
        return Result::NoInterface;
    *object = static_cast<IConnectionPoint*>(this);
    AddRef();
    return Result::Ok;
}

HResult ConnectionPoint::FindAs(const Guid& iid, IConnectionPoint** point)
{
    if (!point)
        return Result::Pointer;
    *point = nullptr;
    if (iid != m_eventIid)
        return Result::NoConnection;
    *point = this;
    AddRef();
    return Result::Ok;
}

HResult ConnectionPoint::GetConnectionInterface(Guid* iid)
{
    if (!iid)
        return Result::Pointer;
    *iid = m_eventIid;
    return Result::Ok;
}

HResult ConnectionPoint::Advise(IUnknown* sink, std::uint32_t* cookie)
{
    if (!sink || !cookie)
        return Result::Pointer;
    *cookie = 0;
    ComPtr<IDispatch> events;
    if (Failed(sink->QueryInterface(m_eventIid, events.Receive())) || !events)
        return Result::CannotConnect;
    *cookie = m_nextCookie++;
    m_sinks.emplace_back(*cookie, std::move(events));
    return Result::Ok;
}

HResult ConnectionPoint::Unadvise(std::uint32_t cookie)
{
    const auto found = std::find_if(
        m_sinks.begin(), m_sinks.end(), [cookie](const auto& entry) { return entry.first == cookie; });
    if (found == m_sinks.end())
        return Result::NoConnection;
    // Released after the list is sound again: the sink's end may unadvise others.
    ComPtr<IDispatch> leaving = std::move(found->second);
    m_sinks.erase(found);
    return Result::Ok;
}

void ConnectionPoint::Fire(DispId id, std::span<const Variant> arguments)
{
    // The handlers may release the source or change the list.
    ComPtr<IUnknown> keepSource(m_source);
    std::vector<std::uint32_t> cookies;
    cookies.reserve(m_sinks.size());
    for (const auto& entry : m_sinks)
        cookies.push_back(entry.first);
    for (const std::uint32_t cookie : cookies) {
        const auto found = std::find_if(
            m_sinks.begin(), m_sinks.end(), [cookie](const auto& entry) { return entry.first == cookie; });
        if (found == m_sinks.end())
            continue;
        ComPtr<IDispatch> sink = found->second;
        sink->Invoke(id, InvokeKind::Method, arguments, nullptr);
    }
}

EventSink::EventSink(IUnknown* outer, const Guid& eventIid)
    : Object(outer)
    , m_eventIid(eventIid)
{
}

void EventSink::On(DispId id, Handler handler)
{
    m_handlers.emplace(id, std::move(handler));
}

HResult EventSink::GetIDsOfNames(const QString&, DispId*)
{
    return Result::UnknownName;
}

HResult EventSink::Invoke(DispId id, InvokeKind, std::span<const Variant> arguments, Variant*)
{
    const auto found = m_handlers.constFind(id);
    if (found == m_handlers.constEnd())
        return Result::Ok;
    const Handler handler = found.value(); // the handler may replace itself
    return Guarded([&] { handler(arguments); });
}

void* EventSink::FindExtraInterface(const Guid& iid)
{
    return iid == m_eventIid ? static_cast<IDispatch*>(this) : nullptr;
}

Connection::Connection(const ComPtr<IUnknown>& source, const Guid& eventIid, const ComPtr<IUnknown>& sink)
{
    const QString where = QStringLiteral("Connection");
    const auto container = source.Query<IConnectionPointContainer>(where);
    ComPtr<IConnectionPoint> point;
    Check(container->FindConnectionPoint(eventIid, point.ReceiveTyped()), where);
    Check(point->Advise(sink.Get(), &m_cookie), where);
    m_point = std::move(point);
}

Connection::Connection(Connection&& other) noexcept
    : m_point(std::move(other.m_point))
    , m_cookie(std::exchange(other.m_cookie, 0))
{
}

Connection& Connection::operator=(Connection&& other) noexcept
{
    if (this != &other) {
        Disconnect();
        m_point = std::move(other.m_point);
        m_cookie = std::exchange(other.m_cookie, 0);
    }
    return *this;
}

Connection::~Connection()
{
    Disconnect();
}

void Connection::Disconnect()
{
    if (m_point) {
        m_point->Unadvise(m_cookie);
        m_point.Reset();
        m_cookie = 0;
    }
}

} // namespace vx::com
