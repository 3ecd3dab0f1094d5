// The late-bound half of a server object that raises events: its IDispatch answered from the type
// library and its one connection point. Each creatable class of our servers derives from it and
// writes only CallMember, the switch from a member to its early-bound method.
#pragma once

#include "platform/com/ConnectionPoint.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Object.h"

namespace vx::com {

template <typename Interface> class DispatchObject : public Object<Interface, IConnectionPointContainer> {
public:
    HResult GetIDsOfNames(const QString& name, DispId* id) override
    {
        return m_dispatch.GetIDsOfNames(name, id);
    }

    HResult Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant* result) override
    {
        return m_dispatch.Invoke(id, kind, arguments, result,
            [this](const MemberInfo& member, InvokeKind how, std::span<const Variant> values, Variant* out) {
                return GuardedResult([&] { return CallMember(member, how, values, out); });
            });
    }

    HResult FindConnectionPoint(const Guid& iid, IConnectionPoint** point) override
    {
        return m_events.FindAs(iid, point);
    }

protected:
    DispatchObject(IUnknown* outer, const TypeLibrary& library, const Guid& eventsIid)
        : Object<Interface, IConnectionPointContainer>(outer)
        , m_events(this->Controlling(), eventsIid)
        , m_dispatch(library, Interface::Iid)
    {
    }

    // A call the member table has let through, with its arguments counted; runs guarded, so
    // that a vx::Error it throws becomes the caller's result.
    virtual HResult CallMember(
        const MemberInfo& member, InvokeKind kind, std::span<const Variant> values, Variant* result)
        = 0;

    ConnectionPoint& Events() { return m_events; }

private:
    ConnectionPoint m_events;
    DispatchSupport m_dispatch;
};

} // namespace vx::com
