// The back and forward history of the tree nodes visited, like a browser's:
// entries of an item (the text the menus show) and a tag (the node's key)
// with a current position. Kept in settings sections "History\Items",
// "History\Tags" and "History\Current". The explorer's main window owns the
// one instance, HistoryList; node selection adds to it.
//
// Invariant: 0 <= CurrentPos <= Count - 1 while the list is not empty (0 when
// it is); items and tags have Count entries each.
#pragma once

#include "platform/basic/Variant.h"
#include "services/CAppSettings.h"
#include "services/ErrorSink.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace vx::services {

class CHistoryList {
public:
    explicit CHistoryList(ErrorSink* errors = nullptr);

    // Makes item the new current entry with an empty tag. A full list drops
    // its oldest entry, even when the entries after the current one go too.
    void Add(const Variant& item);
    // Move only when that many entries lie in that direction.
    void Back(std::int16_t places);
    void Forward(std::int16_t places);
    bool BackEnabled() const { return m_currentPos > 0; }
    bool ForwardEnabled() const { return m_currentPos < Count() - 1; }
    void Clear();

    const Variant& CurrentItem() const { return m_currentItem; }
    // "" and no change while the list is empty.
    QString CurrentItemTag() const;
    void SetCurrentItemTag(const QString& tag);

    // Removes every entry with exactly this tag, keeping the current one.
    void DeleteItem(const QString& tag);

    // The items before the current entry, nearest first: at most
    // MaxVisibleItems + 1 of them. The forward list holds at most
    // MaxVisibleItems.
    QList<Variant> EnumBackItems() const;
    QList<Variant> EnumForwardItems() const;

    // Empty and "" outside 0 to Count - 1; writing there does nothing.
    Variant GetItem(std::int16_t index) const;
    QString ItemTag(std::int16_t index) const;
    void SetItemTag(std::int16_t index, const QString& tag);

    // 0 or less is ignored.
    std::int16_t MaxItems() const { return m_maxItems; }
    void SetMaxItems(std::int16_t count);
    // Taken only above 0 and below MaxItems.
    std::int16_t MaxVisibleItems() const { return m_maxVisibleItems; }
    void SetMaxVisibleItems(std::int16_t count);

    void SaveToRegistry(CAppSettings* settings);
    // Adds the stored entries to the list (which is not emptied first).
    void LoadFromRegistry(CAppSettings* settings);

    std::int16_t CurrentPos() const { return m_currentPos; }
    std::int16_t Count() const { return std::int16_t(m_items.size()); }

private:
    bool InRange(std::int16_t index) const { return index >= 0 && index < Count(); }

    ErrorSink* m_errors;
    QList<Variant> m_items;
    QStringList m_tags;
    std::int16_t m_currentPos = 0;
    Variant m_currentItem;
    std::int16_t m_maxItems = 19;
    std::int16_t m_maxVisibleItems = 9;
};

} // namespace vx::services
