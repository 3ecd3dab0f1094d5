/*
 * Describes the library's two classes and four interfaces in constant tables and hands them to the
 * COM server code through ThisServer. Member tables feed the interface records, these feed the
 * class records, and the type library gathers both. Each class entry in the server description
 * pairs a class record with its ProgID and factory.
 */
#include "platform/timer/SubTimerLibrary.h"

#include "platform/com/Server.h"

namespace vx::timer {
namespace {

using namespace com;

constexpr MemberInfo kTimerMembers[]
    = { { "Interval", DispIdOf::Interval, kGet | kPut, 0, "property Interval" } };
constexpr MemberInfo kTimerEventMembers[] = { { "ThatTime", DispIdOf::ThatTime, kMethod, 0 } };
constexpr MemberInfo kSubclassMembers[] = {
    { "HookMessage", DispIdOf::HookMessage, kMethod, 3 },
    { "UnhookMessage", DispIdOf::UnhookMessage, kMethod, 3 },
    { "ActiveMessage", DispIdOf::ActiveMessage, kGet, 0, "property ActiveMessage" },
};

constexpr InterfaceInfo kTimerInterface { "_CTimer", ITimer::Iid, kTimerMembers };
constexpr InterfaceInfo kTimerEvents { "__CTimer", kTimerEventsIid, kTimerEventMembers, {}, true };
constexpr InterfaceInfo kSubclassInterface { "_GSubclass", IGSubclass::Iid, kSubclassMembers };
// The member list is empty because ISubclass derives from IUnknown, not IDispatch, so no dispatch
// ids exist for it.
constexpr InterfaceInfo kClientInterface { "ISubclass", ISubclass::Iid, {} };

constexpr ClassInfo kTimerClass { "CTimer", kTimerClsid, "CTimer", &kTimerInterface, &kTimerEvents };
constexpr ClassInfo kSubclassClass { "GSubclass", kSubclassClsid, "GSubclass", &kSubclassInterface };

constexpr const InterfaceInfo* kInterfaces[]
    = { &kTimerInterface, &kTimerEvents, &kSubclassInterface, &kClientInterface };
constexpr const ClassInfo* kClasses[] = { &kTimerClass, &kSubclassClass };

} // namespace

constexpr TypeLibrary kSubTimerLibrary { "QmSubTimer", kLibraryId, 1, 0,
    "Quilmar Subclassing and Timer Library", kInterfaces, kClasses };

} // namespace vx::timer

const vx::com::ServerDescription& vx::com::ThisServer()
{
    using namespace vx::timer;
    static const ServerDescription server { &kSubTimerLibrary,
        {
            { &kTimerClass, kTimerProgId, 1, QStringLiteral("Apartment"), &TimerFactory },
            { &kSubclassClass, kSubclassProgId, 1, QStringLiteral("Apartment"), &SubclassFactory },
        },
        {}, {} };
    return server;
}
