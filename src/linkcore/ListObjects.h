// The IDE add-in's two public list classes, CSortedItems and CStringBag, as
// objects that late-bound clients create by ProgID and reach through their
// dispatch interfaces _CSortedItems and _CStringBag. Each object owns one
// list of the services; the add-in library's type library names them.
#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/Object.h"
#include "services/CSortedItems.h"
#include "services/CStringBag.h"

namespace vx::link {

// The enumerations of the type library.
enum ESortKeyType : std::int32_t { eSortKeyType_Numeric = 1, eSortKeyType_String = 2 };
enum EErrSortedItems : std::uint32_t {
    eErrSortedItems_ComponentFailure = 0x800446B5u, // base for an object's errors + 18101
    eErrSortedItems_InvalidSortKeyType = 0x800446B6u, // + 18102
};
enum EErrStringBag : std::uint32_t { eErrStringBag_ComponentFailure = 0x80044719u }; // + 18201

namespace ListDispIds {
inline constexpr com::DispId Count = 1;
inline constexpr com::DispId SortKeyType = 2;
inline constexpr com::DispId AddItem = 3;
inline constexpr com::DispId ItemData = 4;
inline constexpr com::DispId ItemSortKey = 5;
inline constexpr com::DispId Sort = 6;

inline constexpr com::DispId Contents = 0; // the bag's default member
inline constexpr com::DispId Clear = 11;
inline constexpr com::DispId ReadItem = 12;
inline constexpr com::DispId RemoveItem = 13;
inline constexpr com::DispId WriteItem = 14;
} // namespace ListDispIds

inline constexpr com::Guid kSortedItemsIid = com::Guid::Literal("{25A74247-2E80-4D91-B331-CBD36377CDEE}");
inline constexpr com::Guid kStringBagIid = com::Guid::Literal("{207D9319-59D9-44F3-9D29-F127C4E98512}");

// The two interfaces' member tables, for the library's type library.
extern const com::InterfaceInfo kSortedItemsInterface;
extern const com::InterfaceInfo kStringBagInterface;

// The library's type library, which the objects' dispatch checks against.
const com::TypeLibrary& ListLibrary();

// What both list objects share: late binding through the library's table for
// their interface, and members whose own error numbers reach the client
// (vbObjectError + 18101 and so on) as the call's result.
class ListObject : public com::Object<com::IDispatch> {
public:
    com::HResult GetIDsOfNames(const QString& name, com::DispId* id) final;
    com::HResult Invoke(
        com::DispId id, com::InvokeKind kind, std::span<const Variant> arguments, Variant* result) final;

protected:
    ListObject(com::IUnknown* outer, const com::Guid& iid);

    // A call the table has let through; a failure throws.
    virtual void CallMember(
        com::DispId id, com::InvokeKind kind, std::span<const Variant> values, Variant* result)
        = 0;

private:
    com::DispatchSupport m_dispatch;
};

// AddItem takes its Data as a second argument: a caller without data passes Empty.
class SortedItemsObject final : public ListObject {
public:
    explicit SortedItemsObject(com::IUnknown* outer);

private:
    void CallMember(
        com::DispId id, com::InvokeKind kind, std::span<const Variant> values, Variant* result) override;

    services::CSortedItems<Variant> m_items;
};

class StringBagObject final : public ListObject {
public:
    explicit StringBagObject(com::IUnknown* outer);

private:
    void CallMember(
        com::DispId id, com::InvokeKind kind, std::span<const Variant> values, Variant* result) override;

    services::CStringBag m_bag;
};

} // namespace vx::link
