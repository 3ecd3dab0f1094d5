#include "platform/com/Creation.h"

#include "platform/registry/Registry.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

namespace vx::com {
namespace {

constexpr long ErrorInLoadingDll = 48;

Error CannotCreate(const QString& progId)
{
    return ErrorFromResult(Result::ClassNotRegistered, progId);
}

QString DefaultText(const QString& key)
{
    const auto value = registry::Registry::Default().GetValue(registry::Root::ClassesRoot, key, QString());
    return value ? value->text : QString();
}

template <typename Function> Function Symbol(void* handle, const char* name)
{
    return reinterpret_cast<Function>(::dlsym(handle, name));
}

ComPtr<IClassFactory> FactoryOf(const QString& progId, const ClassLocation& location)
{
    ServerLibrary library;
    try {
        library = ServerLibrary::Load(location.serverPath);
    } catch (const Error&) {
        throw CannotCreate(progId);
    }
    ComPtr<IClassFactory> factory;
    const HResult result = library.GetClassObject(location.clsid, IClassFactory::Iid, factory.Receive());
    if (Failed(result) || !factory)
        throw CannotCreate(progId);
    return factory;
}

} // namespace

ClassLocation LocateClass(const QString& progId)
{
    if (progId.isEmpty() || progId.contains(u'\\'))
        throw CannotCreate(progId);
    ClassLocation location;
    const auto clsid = Guid::FromText(DefaultText(progId + QStringLiteral("\\CLSID")));
    if (!clsid)
        throw CannotCreate(progId);
    location.clsid = *clsid;
    location.serverPath = DefaultText(QStringLiteral("CLSID\\%1\\InprocServer32").arg(clsid->ToString()));
    if (location.serverPath.isEmpty())
        throw CannotCreate(progId);
    return location;
}

ComPtr<IUnknown> CreateObject(const QString& progId)
{
    const ClassLocation location = LocateClass(progId);
    const ComPtr<IClassFactory> factory = FactoryOf(progId, location);
    ComPtr<IUnknown> object;
    Check(factory->CreateInstance(nullptr, IUnknown::Iid, object.Receive()), progId);
    return object;
}

ComPtr<IUnknown> CreateAggregated(const QString& progId, IUnknown* outer)
{
    const ClassLocation location = LocateClass(progId);
    const ComPtr<IClassFactory> factory = FactoryOf(progId, location);
    ComPtr<IUnknown> inner;
    Check(factory->CreateInstance(outer, IUnknown::Iid, inner.Receive()), progId);
    return inner;
}

ServerLibrary ServerLibrary::Load(const QString& path)
{
    const QString source = QStringLiteral("ServerLibrary");
    if (!QFileInfo(path).isFile())
        throw Error(ErrorNumber::FileNotFound, QStringLiteral("File not found: %1").arg(path), source);
    // RTLD_NODELETE: a later dlclose must never pull code from under a live object.
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* reason = ::dlerror();
        throw Error(ErrorInLoadingDll,
            QStringLiteral("Error in loading DLL: %1").arg(reason ? QString::fromLocal8Bit(reason) : path),
            source);
    }
    ServerLibrary library;
    library.m_path = path;
    library.m_getClassObject = Symbol<GetClassObjectFunction>(handle, "DllGetClassObject");
    library.m_canUnloadNow = Symbol<PlainFunction>(handle, "DllCanUnloadNow");
    library.m_registerServer = Symbol<PlainFunction>(handle, "DllRegisterServer");
    library.m_unregisterServer = Symbol<PlainFunction>(handle, "DllUnregisterServer");
    // The loader counts opens; the mapping stays by RTLD_NODELETE and the pointers with it.
    ::dlclose(handle);
    return library;
}

bool ServerLibrary::IsServer() const
{
    return m_getClassObject && m_canUnloadNow && m_registerServer && m_unregisterServer;
}

HResult ServerLibrary::RegisterServer() const
{
    return m_registerServer ? m_registerServer() : Result::MemberNotFound;
}

HResult ServerLibrary::UnregisterServer() const
{
    return m_unregisterServer ? m_unregisterServer() : Result::MemberNotFound;
}

HResult ServerLibrary::CanUnloadNow() const
{
    return m_canUnloadNow ? m_canUnloadNow() : Result::MemberNotFound;
}

HResult ServerLibrary::GetClassObject(const Guid& clsid, const Guid& iid, void** object) const
{
    if (!m_getClassObject) {
        if (object)
            *object = nullptr;
        return Result::MemberNotFound;
    }
    return m_getClassObject(&clsid, &iid, object);
}

} // namespace vx::com
