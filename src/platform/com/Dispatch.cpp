#include "platform/com/Dispatch.h"

#include "platform/basic/Text.h"
#include "platform/registry/Registry.h"

namespace vx::com {

const MemberInfo* InterfaceInfo::Find(DispId id) const
{
    for (const MemberInfo& member : members) {
        if (member.id == id)
            return &member;
    }
    return nullptr;
}

const MemberInfo* InterfaceInfo::Find(const QString& name) const
{
    for (const MemberInfo& member : members) {
        if (EqualText(
                name, QString::fromLatin1(member.name.data(), static_cast<qsizetype>(member.name.size()))))
            return &member;
    }
    return nullptr;
}

const InterfaceInfo* TypeLibrary::FindInterface(const Guid& iid) const
{
    for (const InterfaceInfo* info : interfaces) {
        if (info->iid == iid)
            return info;
    }
    return nullptr;
}

QString TypeLibrary::VersionText() const
{
    return QStringLiteral("%1.%2").arg(major, 0, 16).arg(minor, 0, 16);
}

QString TypeLibrary::Key() const
{
    return QStringLiteral("TypeLib\\%1\\%2").arg(libid.ToString(), VersionText());
}

bool IsRegistered(const TypeLibrary& library)
{
    auto& registry = registry::Registry::Default();
    for (const char* locale : { "0", "409" }) {
        const QString key = library.Key() + u'\\' + QLatin1String(locale) + QStringLiteral("\\win32");
        const auto value = registry.GetValue(registry::Root::ClassesRoot, key, QString());
        if (value && !value->text.isEmpty())
            return true;
    }
    return false;
}

DispatchSupport::DispatchSupport(const TypeLibrary& library, const Guid& iid)
    : m_library(library)
    , m_iid(iid)
{
}

HResult DispatchSupport::Load()
{
    if (m_interface)
        return Result::Ok;
    try {
        if (!IsRegistered(m_library))
            return Result::LibraryNotRegistered;
    } catch (const Error&) {
        // A damaged registry reads as one without the library.
        return Result::LibraryNotRegistered;
    }
    m_interface = m_library.FindInterface(m_iid);
    return m_interface ? Result::Ok : Result::NoInterface;
}

HResult DispatchSupport::GetIDsOfNames(const QString& name, DispId* id)
{
    if (!id)
        return Result::Pointer;
    if (const HResult loaded = Load(); Failed(loaded))
        return loaded;
    const MemberInfo* member = m_interface->Find(name);
    if (!member)
        return Result::UnknownName;
    *id = member->id;
    return Result::Ok;
}

HResult DispatchSupport::Invoke(
    DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant* result, const Call& call)
{
    if (const HResult loaded = Load(); Failed(loaded))
        return loaded;
    const MemberInfo* member = m_interface->Find(id);
    if (!member || !member->Allows(kind))
        return Result::MemberNotFound;
    const std::size_t expected = member->parameters + (kind == InvokeKind::PropertyPut ? 1u : 0u);
    if (arguments.size() != expected)
        return Result::BadParameterCount;
    Variant ignored;
    return call(*member, kind, arguments, result ? result : &ignored);
}

LateBound::LateBound(ComPtr<IDispatch> object, QString source)
    : m_object(std::move(object))
    , m_source(std::move(source))
{
}

Variant LateBound::Invoke(const QString& name, InvokeKind kind, std::span<const Variant> arguments) const
{
    if (!m_object)
        throw ErrorFromResult(Result::Pointer, m_source);
    DispId id = 0;
    Check(m_object->GetIDsOfNames(name, &id), m_source);
    Variant result;
    Check(m_object->Invoke(id, kind, arguments, &result), m_source);
    return result;
}

Variant LateBound::Get(const QString& name, std::initializer_list<Variant> arguments) const
{
    return Invoke(
        name, InvokeKind::PropertyGet, std::span<const Variant>(arguments.begin(), arguments.size()));
}

void LateBound::Put(const QString& name, const Variant& value) const
{
    Invoke(name, InvokeKind::PropertyPut, std::span<const Variant>(&value, 1));
}

Variant LateBound::Call(const QString& name, std::initializer_list<Variant> arguments) const
{
    return Invoke(name, InvokeKind::Method, std::span<const Variant>(arguments.begin(), arguments.size()));
}

} // namespace vx::com
