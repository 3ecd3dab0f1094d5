// The base of every interface that crosses a server's boundary, and ComPtr, the one smart pointer
// that holds their reference counts. Code outside this layer never calls AddRef or Release itself.
//
// An interface is an abstract class with a static `Iid` and a `Base` alias naming the interface it
// extends, so that QueryInterface can answer for the bases too. Members return HResult and never
// throw.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Result.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace vx::com {

class IUnknown {
public:
    static constexpr Guid Iid = Guid::Literal("{00000000-0000-0000-C000-000000000046}");

    virtual HResult QueryInterface(const Guid& iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    // Objects end through Release only.
    virtual ~IUnknown() = default;
};

// True when interface I is, or extends, the interface with iid.
template <typename I> constexpr bool IsOrExtends(const Guid& iid)
{
    if (iid == I::Iid)
        return true;
    if constexpr (std::is_same_v<I, IUnknown>)
        return false;
    else
        return IsOrExtends<typename I::Base>(iid);
}

template <typename T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) { }
    // Takes a new reference.
    explicit ComPtr(T* object)
        : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    ComPtr(const ComPtr& other)
        : ComPtr(other.m_object)
    {
    }
    ComPtr(ComPtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ComPtr(const ComPtr<U>& other)
        : ComPtr(static_cast<T*>(other.Get()))
    {
    }
    ~ComPtr() { Reset(); }

    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    // Adopts a reference that the callee already counted, as QueryInterface and factories hand out.
    static ComPtr Adopt(T* object)
    {
        ComPtr pointer;
        pointer.m_object = object;
        return pointer;
    }

    void Reset()
    {
        if (T* object = std::exchange(m_object, nullptr))
            object->Release();
    }

    // For an out parameter: drops what is held and gives the slot to fill.
    void** Receive()
    {
        Reset();
        return reinterpret_cast<void**>(&m_object);
    }
    T** ReceiveTyped()
    {
        Reset();
        return &m_object;
    }

    // Hands the reference to the caller of an interface member.
    T* Detach() { return std::exchange(m_object, nullptr); }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const ComPtr& other) const { return m_object == other.m_object; }

    // QueryInterface: empty when the object does not support U.
    template <typename U> ComPtr<U> As() const
    {
        ComPtr<U> result;
        if (m_object)
            m_object->QueryInterface(U::Iid, result.Receive());
        return result;
    }

    // QueryInterface that throws Error 430 (or 91 for an empty pointer).
    template <typename U> ComPtr<U> Query(const QString& source = QStringLiteral("QueryInterface")) const
    {
        if (!m_object)
            throw ErrorFromResult(Result::Pointer, source);
        ComPtr<U> result;
        Check(m_object->QueryInterface(U::Iid, result.Receive()), source);
        return result;
    }

private:
    T* m_object = nullptr;
};

// Whether two pointers are the same object: COM identity is the IUnknown pointer.
template <typename A, typename B> bool SameObject(const ComPtr<A>& a, const ComPtr<B>& b)
{
    return a.template As<IUnknown>() == b.template As<IUnknown>();
}

} // namespace vx::com
