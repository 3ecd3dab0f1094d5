// VxVbaLink: its type library and its connection class. Registering the
// library also writes the editor's add-in key, as the add-in designer's
// registration did: the editor loads the add-ins listed there.
#include "VxVbaLink/AddinCommands.h"
#include "linkcore/Connect.h"
#include "platform/com/Server.h"
#include "platform/registry/Registry.h"

namespace vx::vbalink {
namespace {

using namespace com;
using registry::Root;
using registry::Value;

// These identifiers are what the registry and COM clients know the library, interface and class
// by. Changing one cuts off everything registered or built against the old value.
constexpr Guid kLibraryId = Guid::Literal("{957B3986-0A5B-4CE1-9026-15FAE85C2820}");
constexpr Guid kConnectIid = Guid::Literal("{9D2D8EBF-E55A-477C-8C1D-7383712C5AC4}");
constexpr Guid kConnectClsid = Guid::Literal("{7A19F832-57C3-4E3F-9C8A-1CC2947D3928}");

// The access flags are separate bits, so they can be joined: kGet | kPut is 6, a property that can
// be both read and written.
constexpr std::uint8_t kGet = 2;
constexpr std::uint8_t kPut = 4;

// The tables are built from the bottom up, members, interface, class, then library, because each
// refers to the one before it.
constexpr MemberInfo kConnectMembers[] = {
    { "MenuHandler", link::Connect::kMenuHandler, kGet | kPut, 0, "property MenuHandler" },
};

constexpr InterfaceInfo kConnectInterface { "_Connect", kConnectIid, kConnectMembers,
    "Quilmar - Vorlex 2000 for Visual Basic for Applications" };
constexpr ClassInfo kConnectClass { "Connect", kConnectClsid,
    "Quilmar - Vorlex 2000 for Visual Basic for Applications", &kConnectInterface };

constexpr const InterfaceInfo* kInterfaces[] = { &kConnectInterface };
constexpr const ClassInfo* kClasses[] = { &kConnectClass };

constexpr TypeLibrary kLibrary { "VxVbaLink", kLibraryId, 2, 0,
    "Vorlex 2000 for Visual Basic for Applications", kInterfaces, kClasses };

const QString kProgId = QStringLiteral("VxVbaLink.Connect");
// The key ends in the prog ID, here "Addins\VxVbaLink.Connect", because the editor creates an
// add-in by the name of its key. Both strings are initialised in the order they are written, so
// kProgId must stay above this line.
const QString kAddinKey = QStringLiteral("Software\\Microsoft\\VBA\\VBE\\6.0\\Addins\\") + kProgId;

// Loaded with the editor.
constexpr std::uint32_t kLoadAtStartup = 1;

// Binds the shared connection class to VBA: its profile, its commands, and the library and
// interface identifier that describe it. The class factory creates it, passing on the outer object
// when it is aggregated.
class VbaConnect final : public link::Connect {
public:
    explicit VbaConnect(IUnknown* outer)
        : Connect(outer, link::ProfileOf(addin::AddinKind::Vba), AddinCommands(), kLibrary, kConnectIid)
    {
    }
};

// Writes under the current user, so the add-in is listed for that user alone. The key is created
// first and the values are then set in it; the second argument is not needed.
void RegisterAddin(registry::Editor& editor, const QString&)
{
    editor.CreateKey(Root::CurrentUser, kAddinKey);
    editor.SetValue(Root::CurrentUser, kAddinKey, QStringLiteral("FriendlyName"),
        Value::String(QStringLiteral("Vorlex 2000 for Visual Basic for Applications")));
    editor.SetValue(Root::CurrentUser, kAddinKey, QStringLiteral("Description"),
        Value::String(QStringLiteral("Quilmar - Vorlex 2000 for Visual Basic for Applications")));
    editor.SetValue(
        Root::CurrentUser, kAddinKey, QStringLiteral("LoadBehavior"), Value::DWord(kLoadAtStartup));
}

void UnregisterAddin(registry::Editor& editor)
{
    // Takes away the key that RegisterAddin made, under the same root and path.
    editor.DeleteKey(Root::CurrentUser, kAddinKey);
}

} // namespace
} // namespace vx::vbalink

const vx::com::ServerDescription& vx::com::ThisServer()
{
    using namespace vx::vbalink;
    // Built on the first call and kept for the life of the module, so the returned reference stays
    // valid. It ties the class to its prog ID, apartment threading and factory, and names the two
    // functions that add and remove the editor's key.
    static const ServerDescription server { &kLibrary,
        { { &kConnectClass, kProgId, 1, QStringLiteral("Apartment"), &ClassFactory<VbaConnect>::Instance } },
        &RegisterAddin, &UnregisterAddin };
    return server;
}
