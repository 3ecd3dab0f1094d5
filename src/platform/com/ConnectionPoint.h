// Events: a source object is a connection point container with one connection point per event
// interface; a client advises a sink (an IDispatch that answers for the event interface) and gets
// a cookie back. ConnectionPoint is the server's half, EventSink and Connection the client's.
#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/Object.h"

#include <QHash>
#include <functional>
#include <utility>
#include <vector>

namespace vx::com {

class IConnectionPoint : public IUnknown {
public:
    static constexpr Guid Iid = Guid::Literal("{B196B286-BAB4-101A-B69C-00AA00341D07}");
    using Base = IUnknown;

    virtual HResult GetConnectionInterface(Guid* iid) = 0;
    virtual HResult Advise(IUnknown* sink, std::uint32_t* cookie) = 0;
    virtual HResult Unadvise(std::uint32_t cookie) = 0;
};

class IConnectionPointContainer : public IUnknown {
public:
    static constexpr Guid Iid = Guid::Literal("{B196B284-BAB4-101A-B69C-00AA00341D07}");
    using Base = IUnknown;

    virtual HResult FindConnectionPoint(const Guid& iid, IConnectionPoint** point) = 0;
};

// One event interface of a source object, held as a member of it. Its IUnknown counts on the
// source, so a client holding the point keeps the source alive.
class ConnectionPoint final : public IConnectionPoint {
public:
    ConnectionPoint(IUnknown* source, const Guid& eventIid);
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;
    ~ConnectionPoint() override;

    HResult QueryInterface(const Guid& iid, void** object) override;
    std::uint32_t AddRef() override { return m_source->AddRef(); }
    std::uint32_t Release() override { return m_source->Release(); }
    HResult GetConnectionInterface(Guid* iid) override;
    HResult Advise(IUnknown* sink, std::uint32_t* cookie) override;
    HResult Unadvise(std::uint32_t cookie) override;

    // Raises the event at every sink connected now, in the order they were advised. A sink's
    // failure is its own affair; a sink that unadvises another during the call is skipped.
    void Fire(DispId id, std::span<const Variant> arguments = {});
    std::size_t Count() const { return m_sinks.size(); }
    const Guid& EventIid() const { return m_eventIid; }

    // FindConnectionPoint of a source that has this one point: it for its
    // event interface, NoConnection for any other.
    HResult FindAs(const Guid& iid, IConnectionPoint** point);

private:
    IUnknown* m_source;
    Guid m_eventIid;
    std::uint32_t m_nextCookie = 1;
    std::vector<std::pair<std::uint32_t, ComPtr<IDispatch>>> m_sinks;
};

// A client's sink for one event interface: each event is a function by DISPID. Events it has no
// function for are accepted and ignored, as Visual Basic does for handlers it lacks.
class EventSink final : public Object<IDispatch> {
public:
    using Handler = std::function<void(std::span<const Variant> arguments)>;

    EventSink(IUnknown* outer, const Guid& eventIid);

    void On(DispId id, Handler handler);

    HResult GetIDsOfNames(const QString& name, DispId* id) override;
    HResult Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant* result) override;

protected:
    void* FindExtraInterface(const Guid& iid) override;

private:
    Guid m_eventIid;
    QHash<DispId, Handler> m_handlers;
};

// An advised sink, unadvised when the connection ends. Holding one keeps the source alive.
class Connection {
public:
    Connection() = default;
    // Throws Error 430 when the source has no such event interface.
    Connection(const ComPtr<IUnknown>& source, const Guid& eventIid, const ComPtr<IUnknown>& sink);
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    ~Connection();

    void Disconnect();
    bool IsConnected() const { return static_cast<bool>(m_point); }

private:
    ComPtr<IConnectionPoint> m_point;
    std::uint32_t m_cookie = 0;
};

} // namespace vx::com
