// QmSourceColEx: its type library, its one class, and the object behind it.
#include "platform/colouring/IVBSourceCol.h"
#include "platform/colouring/VBSourceCol.h"
#include "platform/com/DispatchObject.h"
#include "platform/com/Server.h"

namespace vx::colouring {
namespace {

using namespace com;

// The ids here must agree with the cases in CallMember, which is where late-bound calls arrive.
constexpr MemberInfo kMembers[] = {
    { "StartUp", DispIdOf::StartUp, kMethod, 0 },
    { "SourceText", DispIdOf::SourceText, kPut, 0, "property SourceText" },
    { "Colorize", DispIdOf::Colorize, kMethod, 0 },
    { "RtfText", DispIdOf::RtfText, kGet, 0, "property RtfText" },
    { "ShutDown", DispIdOf::ShutDown, kMethod, 0 },
};
// OnProgress shares the id 1 with StartUp; they do not clash because they belong to different
// interfaces.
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

// Serves both kinds of client: the overrides of IVBSourceCol do the work, and CallMember routes
// calls made by id to the same overrides.
class SourceColObject final : public DispatchObject<IVBSourceCol> {
public:
    explicit SourceColObject(IUnknown* outer)
        : DispatchObject(outer, kLibrary, kSourceColEventsIid)
    {
        // The handler captures this, which holds because m_colouriser is a member and goes when
        // the object does. The span points at a local, so it is good only until Fire returns.
        m_colouriser.SetProgressHandler([this](int percent) {
            const Variant argument(percent);
            Events().Fire(DispIdOf::OnProgress, std::span<const Variant>(&argument, 1));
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
        // The reference in self is released after the result has been worked out, so m_colouriser
        // outlives its own run even if the client has let go.
        return Guarded([&] { m_colouriser.Colorize(); });
    }

    HResult GetRtfText(QString* body) override
    {
        if (!body)
            return Result::Pointer;
        // The caller's string is assigned only once RtfText has returned, so a throw there leaves
        // it as it was.
        return Guarded([&] { *body = m_colouriser.RtfText(); });
    }

    HResult ShutDown() override
    {
        m_colouriser.ShutDown();
        return Result::Ok;
    }

private:
    HResult CallMember(
        const MemberInfo& member, InvokeKind, std::span<const Variant> values, Variant* out) override
    {
        // The id alone picks the call; the invoke kind is not consulted.
        switch (member.id) {
        case DispIdOf::StartUp:
            return StartUp();
        case DispIdOf::SourceText:
            // The caller must supply at least one value. Null and Empty become an empty text
            // instead of raising an error.
            return PutSourceText(values[0].SafeString());
        case DispIdOf::Colorize:
            return Colorize();
        case DispIdOf::RtfText: {
            QString body;
            const HResult outcome = GetRtfText(&body);
            *out = Variant(body);
            // After a failure the result has still been set, to an empty string, so the outcome is
            // what tells the two apart.
            return outcome;
        }
        case DispIdOf::ShutDown:
            return ShutDown();
        default:
            return Result::MemberNotFound;
        }
    }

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
    // Built on the first call and kept, so the returned reference stays valid. The factory is
    // given as a function address and is not created here. "Apartment" suits SourceColObject,
    // whose methods take no lock.
    static const ServerDescription server { &kLibrary,
        { { &kClass, kSourceColProgId, 1, QStringLiteral("Apartment"), &SourceColFactory } }, {}, {} };
    return server;
}
