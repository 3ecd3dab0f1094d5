// The database layer registers itself like the engine it stands for: its type
// library under the engine's library id and version, and the engine's own key
// HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Jet\3.5, which the diagnosis tool looks
// for. It serves no classes: programs link the layer directly.
#include "platform/com/Server.h"
#include "platform/registry/Registry.h"

namespace vx::dao {
namespace {

constexpr com::Guid kEngineLibraryId = com::Guid::Literal("{00025E01-0000-0000-C000-000000000046}");

constexpr com::TypeLibrary kEngineLibrary { "DAO", kEngineLibraryId, 4, 0,
    "Vorlex database layer (Jet 3.5 compatible)", {}, {} };

const QString kEngineKey = QStringLiteral("SOFTWARE\\Microsoft\\Jet\\3.5");

} // namespace
} // namespace vx::dao

const vx::com::ServerDescription& vx::com::ThisServer()
{
    using namespace vx::dao;
    static const ServerDescription server { &kEngineLibrary, {},
        [](registry::Editor& editor, const QString&) {
            // No workgroup file exists here, so Engines carries no SystemDB.
            editor.CreateKey(registry::Root::LocalMachine, kEngineKey + QStringLiteral("\\Engines"));
        },
        [](registry::Editor& editor) { editor.DeleteKey(registry::Root::LocalMachine, kEngineKey); } };
    return server;
}
