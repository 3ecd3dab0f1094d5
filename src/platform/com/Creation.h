// Creating objects as the clients do: by ProgID, through the registry only. The ProgID names the
// CLSID, the CLSID's InprocServer32 names the library, which is loaded once (and never unloaded:
// objects and their code may outlive any count we keep) and asked for the class factory. So
// unregistering a server really breaks its clients, and registering it again mends them.
#pragma once

#include "platform/com/ClassFactory.h"

#include <QString>

namespace vx::com {

struct ClassLocation {
    Guid clsid;
    QString serverPath;
};

// The CLSID and library file of a ProgID. Error 429 when the ProgID, its CLSID or the class's
// InprocServer32 is not registered.
ClassLocation LocateClass(const QString& progId);

// CreateObject(ProgID): Error 429 when the class is not registered or its library cannot be
// loaded or does not serve it; Error 430 when the object lacks the interface asked for.
ComPtr<IUnknown> CreateObject(const QString& progId);

template <typename I> ComPtr<I> CreateObject(const QString& progId)
{
    return CreateObject(progId).template Query<I>(progId);
}

// Creates the object aggregated into outer and gives its inner unknown, which the outer keeps
// and asks for the interfaces it passes on.
ComPtr<IUnknown> CreateAggregated(const QString& progId, IUnknown* outer);

// One server library and its four entry points, as the installer and the diagnosis tool call
// them. Loading runs the library's initialisation; it stays loaded for the process.
class ServerLibrary {
public:
    // Error 53 when the file does not exist; Error 48 "Error in loading DLL" when it is no
    // library the loader takes, with the loader's reason in the description.
    static ServerLibrary Load(const QString& path);

    const QString& Path() const { return m_path; }
    // All four entry points are there.
    bool IsServer() const;

    HResult RegisterServer() const;
    HResult UnregisterServer() const;
    HResult CanUnloadNow() const;
    HResult GetClassObject(const Guid& clsid, const Guid& iid, void** object) const;

private:
    using GetClassObjectFunction = HResult (*)(const Guid*, const Guid*, void**);
    using PlainFunction = HResult (*)();

    QString m_path;
    GetClassObjectFunction m_getClassObject = nullptr;
    PlainFunction m_canUnloadNow = nullptr;
    PlainFunction m_registerServer = nullptr;
    PlainFunction m_unregisterServer = nullptr;
};

} // namespace vx::com
