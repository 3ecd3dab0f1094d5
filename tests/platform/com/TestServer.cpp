// VxTestServer: a server library built only for the tests.
#include "Counter.h"

#include "platform/com/ConnectionPoint.h"
#include "platform/com/Server.h"

namespace vx::test {
namespace {

using namespace com;

// Serves one counter object from constant description tables that build on one another: members
// make up interfaces, an interface and its events make up the class, and all go into the library.
// A late-bound call enters Counter::Invoke, passes through m_dispatch and returns in a callback
// that switches on the member's id and uses the same PutValue and Add as a direct call. PutValue
// stores the value and fires Changed. ThisServer hands out the library together with the class
// factory.
constexpr MemberInfo kCounterMembers[] = {
    { "Value", CounterId::Value, 2 | 4, 0, "property Value" },
    { "Add", CounterId::Add, 1, 1, "method Add" },
    { "Name", CounterId::Name, 2, 0, "property Name" },
};
// Changed has id 1 just as Value does; they do not clash because they belong to separate
// interfaces.
constexpr MemberInfo kEventMembers[] = { { "Changed", CounterId::Changed, 1, 1 } };

constexpr InterfaceInfo kCounterInterface { "ICounter", ICounter::Iid, kCounterMembers,
    "ICounter Interface" };
constexpr InterfaceInfo kEventsInterface { "_ICounterEvents", kCounterEventsIid, kEventMembers,
    "_ICounterEvents Interface", true };
constexpr ClassInfo kCounterClass { "Counter", kCounterClsid, "Counter Class", &kCounterInterface,
    &kEventsInterface };

constexpr const InterfaceInfo* kInterfaces[] = { &kCounterInterface, &kEventsInterface };
constexpr const ClassInfo* kClasses[] = { &kCounterClass };
constexpr TypeLibrary kLibrary { "VxTestServer", kTestLibraryId, 1, 0, "Vorlex Test Server Library",
    kInterfaces, kClasses };

class Counter final : public Object<ICounter, IConnectionPointContainer> {
public:
    // The base is initialised before the members, so Controlling() can already be called for
    // m_changed.
    explicit Counter(IUnknown* outer)
        : Object(outer)
        , m_changed(Controlling(), kCounterEventsIid)
        , m_dispatch(kLibrary, ICounter::Iid)
    {
    }

    HResult GetValue(std::int32_t* value) override
    {
        if (!value)
            return Result::Pointer;
        *value = m_value;
        return Result::Ok;
    }
    HResult PutValue(std::int32_t value) override
    {
        // Stored before the event goes out, so a handler that reads the counter gets the new
        // value. Putting an equal value raises Changed too.
        m_value = value;
        const Variant argument(static_cast<int>(m_value));
        m_changed.Fire(CounterId::Changed, std::span<const Variant>(&argument, 1));
        return Result::Ok;
    }
    // Going through PutValue raises Changed with the new total: at 5, Add(3) stores 8 and sends 8,
    // not 3.
    HResult Add(std::int32_t amount) override { return PutValue(m_value + amount); }

    HResult GetIDsOfNames(const QString& name, DispId* id) override
    {
        return m_dispatch.GetIDsOfNames(name, id);
    }
    HResult Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant* result) override
    {
        return m_dispatch.Invoke(id, kind, arguments, result,
            [this](const MemberInfo& member, InvokeKind how, std::span<const Variant> values, Variant* out) {
                return Guarded([&] {
                    switch (member.id) {
                    case CounterId::Value:
                        // A put takes its value from values[0] and leaves out alone; other kinds
                        // read the value into out.
                        if (how == InvokeKind::PropertyPut)
                            Check(PutValue(values[0].ToLong()), QStringLiteral("Counter"));
                        else
                            *out = Variant(static_cast<int>(m_value));
                        break;
                    case CounterId::Add:
                        Check(Add(values[0].ToLong()), QStringLiteral("Counter"));
                        break;
                    case CounterId::Name:
                        *out = Variant(QStringLiteral("Counter"));
                        break;
                    }
                });
            });
    }

    HResult FindConnectionPoint(const Guid& iid, IConnectionPoint** point) override
    {
        return m_changed.FindAs(iid, point);
    }

private:
    std::int32_t m_value = 0;
    ConnectionPoint m_changed;
    DispatchSupport m_dispatch;
};

} // namespace
} // namespace vx::test

const vx::com::ServerDescription& vx::com::ThisServer()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid between calls.
    static const ServerDescription server { &vx::test::kLibrary,
        { { &vx::test::kCounterClass, vx::test::kCounterProgId, 1, QStringLiteral("Apartment"),
            &ClassFactory<vx::test::Counter>::Instance } },
        {}, {} };
    return server;
}
