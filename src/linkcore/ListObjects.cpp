#include "linkcore/ListObjects.h"

#include "platform/com/Result.h"

namespace vx::link {

using com::HResult;
using com::InvokeKind;
namespace Result = com::Result;
namespace Id = ListDispIds;
using com::kGet;
using com::kMethod;
using com::kPut;

namespace {

constexpr com::MemberInfo kSortedItemsMembers[] = {
    { "Count", Id::Count, kGet, 0 },
    { "SortKeyType", Id::SortKeyType, kGet | kPut, 0 },
    { "AddItem", Id::AddItem, kMethod, 2 },
    { "ItemData", Id::ItemData, kMethod | kGet, 1 },
    { "ItemSortKey", Id::ItemSortKey, kMethod | kGet, 1 },
    { "Sort", Id::Sort, kMethod, 0 },
};

constexpr com::MemberInfo kStringBagMembers[] = {
    { "Contents", Id::Contents, kGet | kPut, 0 },
    { "Clear", Id::Clear, kMethod, 0 },
    { "ReadItem", Id::ReadItem, kMethod, 1 },
    { "RemoveItem", Id::RemoveItem, kMethod, 1 },
    { "WriteItem", Id::WriteItem, kMethod, 2 },
};

// Runs a member: an error's own number goes back as the result, so that a
// client sees the object's numbers (vbObjectError + 18101 and so on).
template <class Body> HResult Member(Body&& body) noexcept
{
    try {
        body();
        return Result::Ok;
    } catch (const Error& error) {
        const long number = error.Number();
        if (number > 0xFFFF && number <= static_cast<long>(0xFFFFFFFFu))
            return static_cast<HResult>(static_cast<std::uint32_t>(number));
        return com::ResultFromError(error);
    } catch (...) {
        return Result::Fail;
    }
}

void NameThisLibrary()
{
    services::SetComponentProgramName(
        QString::fromUtf8(ListLibrary().name.data(), static_cast<qsizetype>(ListLibrary().name.size())));
}

} // namespace

const com::InterfaceInfo kSortedItemsInterface { "_CSortedItems", kSortedItemsIid, kSortedItemsMembers };
const com::InterfaceInfo kStringBagInterface { "_CStringBag", kStringBagIid, kStringBagMembers };

ListObject::ListObject(com::IUnknown* outer, const com::Guid& iid)
    : Object(outer)
    , m_dispatch(ListLibrary(), iid)
{
    NameThisLibrary();
}

HResult ListObject::GetIDsOfNames(const QString& name, com::DispId* id)
{
    return m_dispatch.GetIDsOfNames(name, id);
}

HResult ListObject::Invoke(
    com::DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant* result)
{
    return m_dispatch.Invoke(id, kind, arguments, result,
        [this](const com::MemberInfo& member, InvokeKind how, std::span<const Variant> values, Variant* out) {
            return Member([&] { CallMember(member.id, how, values, out); });
        });
}

SortedItemsObject::SortedItemsObject(com::IUnknown* outer)
    : ListObject(outer, kSortedItemsIid)
    , m_items(nullptr, services::FailurePolicy::Raise)
{
}

void SortedItemsObject::CallMember(
    com::DispId id, InvokeKind how, std::span<const Variant> values, Variant* out)
{
    switch (id) {
    case Id::Count:
        *out = Variant(static_cast<int>(m_items.count()));
        break;
    case Id::SortKeyType:
        if (how == InvokeKind::PropertyPut)
            m_items.SetSortKeyType(values[0].ToLong());
        else
            *out = Variant(static_cast<int>(m_items.SortKeyType()));
        break;
    case Id::AddItem:
        m_items.AddItem(values[0], values[1]);
        *out = Variant();
        break;
    case Id::ItemData:
        *out = m_items.ItemData(values[0].ToLong());
        break;
    case Id::ItemSortKey:
        *out = m_items.ItemSortKey(values[0].ToLong());
        break;
    case Id::Sort:
        m_items.Sort();
        break;
    default:
        throw com::ErrorFromResult(Result::MemberNotFound, QStringLiteral("CSortedItems"));
    }
}

StringBagObject::StringBagObject(com::IUnknown* outer)
    : ListObject(outer, kStringBagIid)
{
}

void StringBagObject::CallMember(
    com::DispId id, InvokeKind how, std::span<const Variant> values, Variant* out)
{
    switch (id) {
    case Id::Contents:
        if (how == InvokeKind::PropertyPut)
            m_bag.SetContents(values[0].SafeString());
        else
            *out = Variant(m_bag.Contents());
        break;
    case Id::Clear:
        m_bag.Clear();
        break;
    case Id::ReadItem:
        *out = Variant(m_bag.ReadItem(values[0].SafeString()));
        break;
    case Id::RemoveItem:
        m_bag.RemoveItem(values[0].SafeString());
        break;
    case Id::WriteItem:
        m_bag.WriteItem(values[0].SafeString(), values[1].SafeString());
        break;
    default:
        throw com::ErrorFromResult(Result::MemberNotFound, QStringLiteral("CStringBag"));
    }
}

} // namespace vx::link
