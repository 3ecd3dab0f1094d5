// Class factories: what DllGetClassObject hands out, one static factory per creatable class. A
// client holding a factory, or locking it, keeps the library from unloading.
#pragma once

#include "platform/com/Object.h"

namespace vx::com {

class IClassFactory : public IUnknown {
public:
    static constexpr Guid Iid = Guid::Literal("{00000001-0000-0000-C000-000000000046}");
    using Base = IUnknown;

    virtual HResult CreateInstance(IUnknown* outer, const Guid& iid, void** object) = 0;
    virtual HResult LockServer(bool lock) = 0;
};

template <typename T> class ClassFactory final : public IClassFactory {
public:
    static IClassFactory& Instance()
    {
        static ClassFactory factory;
        return factory;
    }

    HResult QueryInterface(const Guid& iid, void** object) override
    {
        if (!object)
            return Result::Pointer;
        *object = nullptr;
        if (iid != IUnknown::Iid && iid != IClassFactory::Iid)
            return Result::NoInterface;
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return Result::Ok;
    }
    // The factory lives as long as the library; its references count as locks.
    std::uint32_t AddRef() override
    {
        Module::Lock();
        return 2;
    }
    std::uint32_t Release() override
    {
        Module::Unlock();
        return 1;
    }
    HResult CreateInstance(IUnknown* outer, const Guid& iid, void** object) override
    {
        return vx::com::CreateInstance<T>(outer, iid, object);
    }
    HResult LockServer(bool lock) override
    {
        lock ? Module::Lock() : Module::Unlock();
        return Result::Ok;
    }

private:
    ClassFactory() = default;
    ~ClassFactory() override = default;
};

} // namespace vx::com
