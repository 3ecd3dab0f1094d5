// The four exported entry points of a server library. Compiled into each server, not into the
// layer's static library, where the linker would leave them out.
#include "platform/com/Server.h"

#define VX_SERVER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Any object of this library tells dladdr which file we are.
const char g_here = 0;
} // namespace

VX_SERVER_EXPORT vx::com::HResult DllGetClassObject(
    const vx::com::Guid* clsid, const vx::com::Guid* iid, void** object)
{
    return vx::com::GetClassObject(vx::com::ThisServer(), clsid, iid, object);
}

VX_SERVER_EXPORT vx::com::HResult DllCanUnloadNow()
{
    return vx::com::CanUnloadNow();
}

VX_SERVER_EXPORT vx::com::HResult DllRegisterServer()
{
    return vx::com::Guarded([] {
        vx::com::Check(vx::com::RegisterServer(vx::com::ThisServer(), vx::com::LibraryPathOf(&g_here)),
            QStringLiteral("DllRegisterServer"));
    });
}

VX_SERVER_EXPORT vx::com::HResult DllUnregisterServer()
{
    return vx::com::UnregisterServer(vx::com::ThisServer());
}
