// The implementation side of an object: Object<Interfaces...> gives a server class its reference
// count, QueryInterface over the interfaces it derives from, aggregation, and the library's count
// of live objects that DllCanUnloadNow reads.
//
// Aggregation: an outer object passes its own IUnknown when it creates the inner one. The inner
// then hands out Inner(), its own unknown, which alone counts and answers for the inner's
// interfaces; every interface the inner gives out forwards its IUnknown members to the outer, so
// the client sees one object. Without an outer, Inner() is simply the object's identity.
#pragma once

#include "platform/com/Unknown.h"

#include <atomic>
#include <new>

namespace vx::com {

// The live objects and locks of the binary this code is linked into. Every server library links
// its own copy of this layer with hidden symbols, so each has counts of its own.
namespace Module {
void ObjectCreated() noexcept;
void ObjectDestroyed() noexcept;
void Lock() noexcept;
void Unlock() noexcept;
long Objects() noexcept;
long Locks() noexcept;
} // namespace Module

template <typename... Interfaces> class Object : public Interfaces... {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HResult QueryInterface(const Guid& iid, void** object) override
    {
        return m_controlling->QueryInterface(iid, object);
    }
    std::uint32_t AddRef() override { return m_controlling->AddRef(); }
    std::uint32_t Release() override { return m_controlling->Release(); }

    // The object's own unknown; what CreateInstance hands to an aggregating outer object.
    IUnknown* Inner() { return &m_inner; }

protected:
    explicit Object(IUnknown* outer = nullptr)
        : m_inner(*this)
        , m_controlling(outer ? outer : &m_inner)
    {
        Module::ObjectCreated();
    }
    ~Object() override { Module::ObjectDestroyed(); }

    // Interfaces the object gives out beyond those it derives from: an event interface answered
    // by its IDispatch, say. The pointer must forward its IUnknown members as this object does.
    virtual void* FindExtraInterface(const Guid&) { return nullptr; }

    // The unknown that counts for this object: the outer one when aggregated.
    IUnknown* Controlling() const { return m_controlling; }

private:
    void* Find(const Guid& iid)
    {
        void* found = nullptr;
        ((found
             = (found == nullptr && IsOrExtends<Interfaces>(iid)) ? static_cast<Interfaces*>(this) : found),
            ...);
        return found ? found : FindExtraInterface(iid);
    }

    class InnerUnknown final : public IUnknown {
    public:
        explicit InnerUnknown(Object& owner)
            : m_owner(owner)
        {
        }
        HResult QueryInterface(const Guid& iid, void** object) override
        {
            if (!object)
                return Result::Pointer;
            *object = nullptr;
            if (iid == IUnknown::Iid) {
                *object = this;
                AddRef();
                return Result::Ok;
            }
            void* found = m_owner.Find(iid);
            if (!found)
                return Result::NoInterface;
            *object = found;
            // Through the interface, so that an aggregated object counts on its outer.
            static_cast<IUnknown*>(found)->AddRef();
            return Result::Ok;
        }
        std::uint32_t AddRef() override { return ++m_references; }
        std::uint32_t Release() override
        {
            const std::uint32_t left = --m_references;
            if (left == 0)
                delete &m_owner;
            return left;
        }

    private:
        Object& m_owner;
        std::atomic<std::uint32_t> m_references { 0 };
    };

    InnerUnknown m_inner;
    IUnknown* m_controlling;
};

// What a class factory does: makes a T (constructed from outer and args) and asks it for iid. An
// outer object may only ask for IUnknown. A constructor that throws gives its error's result.
template <typename T, typename... Args>
HResult CreateInstance(IUnknown* outer, const Guid& iid, void** object, Args&&... args) noexcept
{
    if (!object)
        return Result::Pointer;
    *object = nullptr;
    if (outer && iid != IUnknown::Iid)
        return Result::NoAggregation;
    T* created = nullptr;
    const HResult made = Guarded([&] { created = new T(outer, std::forward<Args>(args)...); });
    if (Failed(made))
        return made;
    IUnknown* inner = created->Inner();
    inner->AddRef();
    const HResult result = inner->QueryInterface(iid, object);
    inner->Release(); // ends the object when iid was refused
    return result;
}

// Makes an object of this binary for its own use, such as an event sink.
template <typename T, typename... Args> ComPtr<T> MakeObject(Args&&... args)
{
    T* created = new T(nullptr, std::forward<Args>(args)...);
    return ComPtr<T>(created);
}

} // namespace vx::com
