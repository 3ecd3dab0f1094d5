/*
 * Keeps a browser-like list of visited entries and the place within it. Items and tags lie in two
 * parallel lists, so each step that adds, cuts or removes must do the same to both. m_currentItem
 * is a copy of the current entry, renewed when the position moves to another one. Add cuts off the
 * entries after the current one, while Back and Forward only move the position. Saving writes
 * items, tags and position to separate sections, and loading rebuilds the list through Add before
 * it sets tags and position.
 */
#include "services/CHistoryList.h"

#include "services/ErrorReport.h"

namespace vx::services {
namespace {

const QString itemsSection = QStringLiteral("History\\Items");
const QString tagsSection = QStringLiteral("History\\Tags");
const QString currentSection = QStringLiteral("History\\Current");

// Padding makes name order equal index order: "Item002" sorts before "Item010", whereas "Item10"
// would sort before "Item2".
QString ThreeDigits(qsizetype index)
{
    return QStringLiteral("%1").arg(index, 3, 10, QChar(u'0'));
}

} // namespace

CHistoryList::CHistoryList(ErrorSink* errors)
    : m_errors(errors)
{
}

void CHistoryList::Add(const Variant& item)
{
    Guarded(m_errors, QStringLiteral("CHistoryList.Add"), [&] {
        if (Count() >= m_maxItems && !m_items.isEmpty()) {
            // With 19 entries and position 5, the former current entry moves to 4 once the oldest
            // is gone; cutting to 5 entries keeps 0 to 4, and the new one becomes 5.
            m_items.removeFirst();
            m_tags.removeFirst();
            // The new entry takes the current entry's number, so it follows
            // the former current entry, now one place lower.
            m_items.resize(m_currentPos);
            m_tags.resize(m_currentPos);
        } else if (!m_items.isEmpty()) {
            // Below the limit the current entry keeps its place and only those after it go:
            // position 2 keeps entries 0 to 2, and the new one becomes 3.
            m_items.resize(m_currentPos + 1);
            m_tags.resize(m_currentPos + 1);
        }
        m_items.append(item);
        m_tags.append(QString());
        m_currentPos = std::int16_t(m_items.size() - 1);
        m_currentItem = item;
    });
}

void CHistoryList::Back(std::int16_t places)
{
    // A step too far is ignored, not shortened: from position 5, Back(5) reaches 0 and Back(6)
    // does nothing. The test for an empty list matters for Back(0), which would otherwise read
    // entry 0.
    if (places < 0 || m_currentPos < places || m_items.isEmpty())
        return;
    m_currentPos = std::int16_t(m_currentPos - places);
    m_currentItem = m_items[m_currentPos];
}

void CHistoryList::Forward(std::int16_t places)
{
    // With 10 entries and position 7, two lie ahead, so Forward(2) reaches 9 and Forward(3) does
    // nothing.
    if (places < 0 || Count() - 1 - m_currentPos < places || m_items.isEmpty())
        return;
    m_currentPos = std::int16_t(m_currentPos + places);
    m_currentItem = m_items[m_currentPos];
}

void CHistoryList::Clear()
{
    m_items.clear();
    m_tags.clear();
    m_currentPos = 0;
}

QString CHistoryList::CurrentItemTag() const
{
    return ItemTag(m_currentPos);
}

void CHistoryList::SetCurrentItemTag(const QString& tag)
{
    SetItemTag(m_currentPos, tag);
}

void CHistoryList::DeleteItem(const QString& tag)
{
    bool currentGone = false;
    // Runs from the end so that a removal does not shift entries still to be checked. Removing one
    // below the current entry lowers the position: in A, B, C, D with C current, deleting A and C
    // leaves B, D at position 1, which is D.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        if (m_tags[i] != tag)
            continue;
        m_items.removeAt(i);
        m_tags.removeAt(i);
        if (i < m_currentPos)
            --m_currentPos;
        else if (i == m_currentPos)
            currentGone = true;
    }
    // Deleting the current entry itself leaves the one after it current, or
    // the last when it was the last, so the position stays within the list.
    if (m_currentPos >= Count())
        m_currentPos = std::int16_t(std::max(0, Count() - 1));
    // When only other entries went, m_currentItem still holds the right value and is left alone.
    if (currentGone)
        m_currentItem = m_items.isEmpty() ? Variant() : m_items[m_currentPos];
}

QList<Variant> CHistoryList::EnumBackItems() const
{
    QList<Variant> items;
    // From position 3 this gives entries 2, 1, 0. With the default of 9, the test against 9 + 1
    // lets up to ten through.
    for (int i = m_currentPos - 1; i >= 0 && items.size() < m_maxVisibleItems + 1; --i)
        items.append(m_items[i]);
    return items;
}

QList<Variant> CHistoryList::EnumForwardItems() const
{
    QList<Variant> items;
    for (int i = m_currentPos + 1; i < Count() && items.size() < m_maxVisibleItems; ++i)
        items.append(m_items[i]);
    return items;
}

Variant CHistoryList::GetItem(std::int16_t index) const
{
    return InRange(index) ? m_items[index] : Variant();
}

QString CHistoryList::ItemTag(std::int16_t index) const
{
    return InRange(index) ? m_tags[index] : QString();
}

void CHistoryList::SetItemTag(std::int16_t index, const QString& tag)
{
    if (InRange(index))
        m_tags[index] = tag;
}

void CHistoryList::SetMaxItems(std::int16_t count)
{
    if (count > 0)
        m_maxItems = count;
}

void CHistoryList::SetMaxVisibleItems(std::int16_t count)
{
    // The limit is checked against the present MaxItems: with the default 19, 18 is taken and 19
    // ignored. To show more, raise MaxItems first.
    if (count > 0 && count < m_maxItems)
        m_maxVisibleItems = count;
}

void CHistoryList::SaveToRegistry(CAppSettings* settings)
{
    if (!settings)
        return;
    Guarded(m_errors, QStringLiteral("CHistoryList.SaveToRegistry"), [&] {
        // Old entries go first, or a shorter history would leave higher numbers of the former one
        // behind to be loaded again.
        settings->DeleteSetting(itemsSection);
        settings->DeleteSetting(tagsSection);
        if (m_items.isEmpty())
            return;
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            const QString text = m_items[i].SafeString();
            // A blank item is skipped together with its tag, so both sections hold the same
            // numbers and still pair up.
            if (text.trimmed().isEmpty())
                continue;
            settings->SaveSetting(itemsSection, QStringLiteral("Item") + ThreeDigits(i), text);
            settings->SaveSetting(tagsSection, QStringLiteral("Tag") + ThreeDigits(i), m_tags[i]);
        }
        settings->SaveSetting(
            currentSection, QStringLiteral("Position"), mSupport::NumberWithSign(m_currentPos));
    });
}

void CHistoryList::LoadFromRegistry(CAppSettings* settings)
{
    if (!settings)
        return;
    Guarded(m_errors, QStringLiteral("CHistoryList.LoadFromRegistry"), [&] {
        QStringList names;
        settings->GetAllSettings(itemsSection, names);
        for (const QString& name : names) {
            if (name.trimmed().isEmpty())
                continue;
            const Variant item = settings->GetSetting(itemsSection, name);
            // Add makes each entry current with an empty tag, so tags and position can only be
            // restored after this loop; SetItemTag ignores an index that has no entry yet.
            if (!item.IsEmpty())
                Add(item);
        }
        // Tags pair with items by their order in the section: both are
        // written together and in index order.
        settings->GetAllSettings(tagsSection, names);
        for (qsizetype k = 0; k < names.size(); ++k) {
            const Variant tag = settings->GetSetting(tagsSection, names[k]);
            if (!tag.IsEmpty())
                SetItemTag(std::int16_t(k), tag.SafeString());
        }
        const Variant stored
            = settings->GetSetting(currentSection, QStringLiteral("Position"), QStringLiteral("0"));
        if (stored.IsNumeric()) {
            const std::int32_t position = stored.ToLong();
            // A stored position outside the list is ignored, for instance 7 with five entries; the
            // entry added last then stays current.
            if (position >= 0 && position < Count()) {
                m_currentPos = std::int16_t(position);
                m_currentItem = m_items[m_currentPos];
            }
        }
    });
}

} // namespace vx::services
