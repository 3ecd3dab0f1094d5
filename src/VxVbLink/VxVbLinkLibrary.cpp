// VxVbLink: its type library, its connection class and the two public list
// classes. The environment finds the add-in through the entry VxVbLink.Connect
// in [Add-Ins32] of VBAddin.ini, which setup and the diagnosis tool write.
#include "VxVbLink/AddinCommands.h"
#include "linkcore/Connect.h"
#include "linkcore/ListObjects.h"
#include "platform/com/Server.h"

namespace vx::vblink {
namespace {

using namespace com;

// Clients and registry entries bind to these values, so changing one cuts off whatever was built
// against it or registered with it.
constexpr Guid kLibraryId = Guid::Literal("{394D36FE-2232-4A62-B88B-747768DD15B6}");
constexpr Guid kConnectIid = Guid::Literal("{8553EF55-7406-426C-9987-BEB9B4D22018}");
constexpr Guid kConnectClsid = Guid::Literal("{66AFA902-5CE0-4C5C-BE0F-A0CAE823D9BC}");
constexpr Guid kSortedItemsClsid = Guid::Literal("{8D2AB6D1-9541-41E9-AE95-D33CC4E2ADFE}");
constexpr Guid kStringBagClsid = Guid::Literal("{B717907F-C88C-4E24-AA0B-DCCB0CB5F81F}");

constexpr InterfaceInfo kConnectInterface { "_Connect", kConnectIid, {},
    "Quilmar - Vorlex 2000 for Visual Basic" };

constexpr ClassInfo kConnectClass { "Connect", kConnectClsid, "Quilmar - Vorlex 2000 for Visual Basic",
    &kConnectInterface };
constexpr ClassInfo kSortedItemsClass { "CSortedItems", kSortedItemsClsid, "CSortedItems",
    &link::kSortedItemsInterface };
constexpr ClassInfo kStringBagClass { "CStringBag", kStringBagClsid, "CStringBag",
    &link::kStringBagInterface };

// Holds the interfaces that the three classes below point to; a new class needs its interface here
// as well as its own entry in kClasses.
constexpr const InterfaceInfo* kInterfaces[]
    = { &kConnectInterface, &link::kSortedItemsInterface, &link::kStringBagInterface };
constexpr const ClassInfo* kClasses[] = { &kConnectClass, &kSortedItemsClass, &kStringBagClass };

constexpr TypeLibrary kLibrary { "VxVbLink", kLibraryId, 2, 0, "Vorlex 2000 for Visual Basic", kInterfaces,
    kClasses };

// Fixes what is particular to this add-in, its profile, commands, library and interface id, so
// that creating one takes nothing but the outer unknown.
class VbConnect final : public link::Connect {
public:
    explicit VbConnect(IUnknown* outer)
        : Connect(outer, link::ProfileOf(addin::AddinKind::Vb), AddinCommands(), kLibrary, kConnectIid)
    {
    }
};

} // namespace
} // namespace vx::vblink

// Declared in vx::link but defined here, so code that asks through it gets the same kLibrary that
// ThisServer describes.
const vx::com::TypeLibrary& vx::link::ListLibrary()
{
    return vx::vblink::kLibrary;
}

const vx::com::ServerDescription& vx::com::ThisServer()
{
    using namespace vx::vblink;
    // Built on the first call and kept until exit, so the returned reference stays valid. The name
    // "VxVbLink.Connect" has to match the add-in's entry in VBAddin.ini. "Apartment" means that
    // COM calls an object on the apartment thread that created it, while statics are still shared
    // between threads.
    static const ServerDescription server { &kLibrary,
        {
            { &kConnectClass, QStringLiteral("VxVbLink.Connect"), 1, QStringLiteral("Apartment"),
                &ClassFactory<VbConnect>::Instance },
            { &kSortedItemsClass, QStringLiteral("VxVbLink.CSortedItems"), 1, QStringLiteral("Apartment"),
                &ClassFactory<vx::link::SortedItemsObject>::Instance },
            { &kStringBagClass, QStringLiteral("VxVbLink.CStringBag"), 1, QStringLiteral("Apartment"),
                &ClassFactory<vx::link::StringBagObject>::Instance },
        },
        {}, {} };
    return server;
}
