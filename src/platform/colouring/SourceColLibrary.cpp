// QmSourceColEx: its type library, its one class, and the object behind it.
#include "platform/colouring/IVBSourceCol.h"
#include "platform/colouring/VBSourceCol.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/Server.h"

namespace vx::colouring {
namespace {

using namespace com;

constexpr std::uint8_t kMethod = 1;
constexpr std::uint8_t kGet = 2;
constexpr std::uint8_t kPut = 4;

constexpr MemberInfo kMembers[] = {
    { "StartUp", DispIdOf::StartUp, kMethod, 0 },
    { "SourceText", DispIdOf::SourceText, kPut, 0, "property SourceText" },
    { "Colorize", DispIdOf::Colorize, kMethod, 0 },
    { "RtfText", DispIdOf::RtfText, kGet, 0, "property RtfText" },
    { "ShutDown", DispIdOf::ShutDown, kMethod, 0 },
};
constexpr MemberInfo kEventMembers[] = { { "OnProgress", DispIdOf::OnProgress, kMethod, 1 } };

constexpr InterfaceInfo kInterface { "IVBSourceCol", IVBSourceCol::Iid, kMembers, "IVBSourceCol Interface" };
constexpr InterfaceInfo kEventInterface { "_IVBSourceColEvents", kSourceColEventsIid, kEventMembers,
    "_IVBSourceColEvents Interface", true };

constexpr ClassInfo kClass { "VBSourceCol", kSourceColClsid, "VBSourceCol Class", &kInterface,
    &kEventInterface };

constexpr const InterfaceInfo* kInterfaces[] = { &kInterface, &kEventInterface };
constexpr const ClassInfo* kClasses[] = { &kClass };

constexpr TypeLibrary kLibrary { "QmSourceColEx", kSourceColLibraryId, 1, 0,
    "Quilmar SourceColEx Support Library", kInterfaces, kClasses };

class SourceColObject final : public Object<IVBSourceCol, IConnectionPointContainer> {
public:
    explicit SourceColObject(IUnknown* outer)
        : Object(outer)
        , m_events(Controlling(), kSourceColEventsIid)
        , m_dispatch(kLibrary, IVBSourceCol::Iid)
    {
        m_colouriser.SetProgressHandler([this](int percent) {
            const Variant argument(percent);
            m_events.Fire(DispIdOf::OnProgress, std::span<const Variant>(&argument, 1));
        });
    }

    HResult StartUp() override
    {
        m_colouriser.StartUp();
        return Result::Ok;
    }

    HResult PutSourceText(const QString& text) override
    {
        return Guarded([&] { m_colouriser.SetSourceText(text); });
    }

    HResult Colorize() override
    {
        // A handler of OnProgress may drop the client's last reference.
        const ComPtr<IUnknown> self(Controlling());
        return Guarded([&] { m_colouriser.Colorize(); });
    }

    HResult GetRtfText(QString* body) override
    {
        if (!body)
            return Result::Pointer;
        return Guarded([&] { *body = m_colouriser.RtfText(); });
    }

    HResult ShutDown() override
    {
        m_colouriser.ShutDown();
        return Result::Ok;
    }

    HResult GetIDsOfNames(const QString& name, DispId* id) override
    {
        return m_dispatch.GetIDsOfNames(name, id);
    }

    HResult Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant* result) override
    {
        return m_dispatch.Invoke(id, kind, arguments, result,
            [this](const MemberInfo& member, InvokeKind, std::span<const Variant> values, Variant* out) {
                HResult outcome = Result::Ok;
                const HResult guarded = Guarded([&] {
                    switch (member.id) {
                    case DispIdOf::StartUp:
                        outcome = StartUp();
                        break;
                    case DispIdOf::SourceText:
                        outcome = PutSourceText(values[0].SafeString());
                        break;
                    case DispIdOf::Colorize:
                        outcome = Colorize();
                        break;
                    case DispIdOf::RtfText: {
                        QString body;
                        outcome = GetRtfText(&body);
                        *out = Variant(body);
                        break;
                    }
                    case DispIdOf::ShutDown:
                        outcome = ShutDown();
                        break;
                    default:
                        outcome = Result::MemberNotFound;
                    }
                });
                return Failed(guarded) ? guarded : outcome;
            });
    }

    HResult FindConnectionPoint(const Guid& iid, IConnectionPoint** point) override
    {
        return m_events.FindAs(iid, point);
    }

private:
    ConnectionPoint m_events;
    DispatchSupport m_dispatch;
    VBSourceCol m_colouriser;
};

IClassFactory& SourceColFactory()
{
    return ClassFactory<SourceColObject>::Instance();
}

} // namespace
} // namespace vx::colouring

const vx::com::ServerDescription& vx::com::ThisServer()
{
    using namespace vx::colouring;
    static const ServerDescription server { &kLibrary,
        { { &kClass, kSourceColProgId, 1, QStringLiteral("Apartment"), &SourceColFactory } }, {}, {} };
    return server;
}
