// A piece of a host object that answers for interfaces of its own (a project's component
// collection, a component's code module) and lives as long as its owner: its reference
// counts are the owner's, so a client holding the part keeps the owner alive.
#pragma once

#include "platform/com/Unknown.h"

namespace vx::host {

template <typename... Interfaces> class Part : public Interfaces... {
public:
    explicit Part(com::IUnknown& owner)
        : m_owner(owner)
    {
    }
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    com::HResult QueryInterface(const com::Guid& iid, void** object) override
    {
        if (!object)
            return com::Result::Pointer;
        *object = nullptr;
        void* found = nullptr;
        ((found = (found == nullptr && com::IsOrExtends<Interfaces>(iid)) ? static_cast<Interfaces*>(this)
                                                                          : found),
            ...);
        if (!found)
            return com::Result::NoInterface;
        *object = found;
        m_owner.AddRef();
        return com::Result::Ok;
    }
    std::uint32_t AddRef() override { return m_owner.AddRef(); }
    std::uint32_t Release() override { return m_owner.Release(); }

protected:
    ~Part() override = default;

private:
    com::IUnknown& m_owner;
};

} // namespace vx::host
