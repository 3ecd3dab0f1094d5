// Late binding: IDispatch by DISPID, and the type library, a table compiled into each server
// that names its interfaces, members and classes. A server answers GetIDsOfNames and Invoke from
// that table only while the library is registered (TypeLib\{libid}\{version}), as a late-bound
// caller depends on the registration; DispatchSupport does that part for it.
//
// Arguments are in their natural order, by value; a member that takes objects is reached through
// its early-bound interface only.
#pragma once

#include "platform/basic/Variant.h"
#include "platform/com/Unknown.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>

namespace vx::com {

using DispId = std::int32_t;

enum class InvokeKind : std::uint8_t { Method = 1, PropertyGet = 2, PropertyPut = 4 };

// The InvokeKind bits as a member table writes them: kGet | kPut for a read-write property.
inline constexpr std::uint8_t kMethod = 1;
inline constexpr std::uint8_t kGet = 2;
inline constexpr std::uint8_t kPut = 4;

struct MemberInfo {
    std::string_view name;
    DispId id;
    std::uint8_t kinds; // InvokeKind bits
    std::uint8_t parameters; // not counting the value a put takes as its last
    std::string_view help = {};

    bool Allows(InvokeKind kind) const { return (kinds & static_cast<std::uint8_t>(kind)) != 0; }
};

struct InterfaceInfo {
    std::string_view name;
    Guid iid;
    std::span<const MemberInfo> members;
    std::string_view help = {};
    bool dispatchOnly = false; // an event interface: IDispatch and nothing else

    const MemberInfo* Find(DispId id) const;
    const MemberInfo* Find(const QString& name) const; // case-blind, as Visual Basic names are
};

struct ClassInfo {
    std::string_view name;
    Guid clsid;
    std::string_view help;
    const InterfaceInfo* defaultInterface;
    const InterfaceInfo* defaultSource = nullptr;
};

struct TypeLibrary {
    std::string_view name;
    Guid libid;
    std::uint16_t major;
    std::uint16_t minor;
    std::string_view help;
    std::span<const InterfaceInfo* const> interfaces;
    std::span<const ClassInfo* const> classes;

    const InterfaceInfo* FindInterface(const Guid& iid) const;
    QString VersionText() const; // "1.0"
    QString Key() const; // TypeLib\{libid}\1.0
};

// Whether the library is registered as a late-bound caller needs it: its key names a server file
// under locale 0 or 409.
bool IsRegistered(const TypeLibrary& library);

class IDispatch : public IUnknown {
public:
    static constexpr Guid Iid = Guid::Literal("{00020400-0000-0000-C000-000000000046}");
    using Base = IUnknown;

    virtual HResult GetIDsOfNames(const QString& name, DispId* id) = 0;
    virtual HResult Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant* result)
        = 0;
};

// The IDispatch half of a server object: looks the type library up once, the first time a
// late-bound caller needs it, then checks each call against the member table before handing it to
// the object.
class DispatchSupport {
public:
    using Call = std::function<HResult(
        const MemberInfo& member, InvokeKind kind, std::span<const Variant> arguments, Variant* result)>;

    DispatchSupport(const TypeLibrary& library, const Guid& iid);

    HResult GetIDsOfNames(const QString& name, DispId* id);
    HResult Invoke(
        DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant* result, const Call& call);

private:
    HResult Load();

    const TypeLibrary& m_library;
    Guid m_iid;
    const InterfaceInfo* m_interface = nullptr;
};

// A late-bound object as Visual Basic code holds one in an Object variable: each use looks the
// name up and invokes it; failures throw vx::Error (438 for an unknown name, 429 and so on).
class LateBound {
public:
    explicit LateBound(ComPtr<IDispatch> object, QString source = QStringLiteral("LateBound"));

    Variant Get(const QString& name, std::initializer_list<Variant> arguments = {}) const;
    void Put(const QString& name, const Variant& value) const;
    Variant Call(const QString& name, std::initializer_list<Variant> arguments = {}) const;

    const ComPtr<IDispatch>& Object() const { return m_object; }

private:
    Variant Invoke(const QString& name, InvokeKind kind, std::span<const Variant> arguments) const;

    ComPtr<IDispatch> m_object;
    QString m_source;
};

} // namespace vx::com
