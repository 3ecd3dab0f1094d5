#include "services/ui/CMruMenu.h"

#include <QAction>
#include <QMenu>

namespace vx::services::ui {
namespace {

QMenu* MenuOf(QAction* item)
{
    for (QObject* holder : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            return menu;
    return nullptr;
}

} // namespace

CMruMenu::CMruMenu(CMruList& list)
    : m_list(list)
{
}

CMruMenu::~CMruMenu()
{
    DropMadeItems();
}

void CMruMenu::DropMadeItems()
{
    // The first item is the menu's own; the rest were made here.
    for (qsizetype i = 1; i < m_items.size(); ++i)
        delete m_items[i].data();
    m_items.clear();
}

void CMruMenu::MenuMRU(QAction* firstItem)
{
    DropMadeItems();
    if (!firstItem)
        return;
    QMenu* menu = MenuOf(firstItem);
    const int lowest = firstItem->data().isValid() ? firstItem->data().toInt() : 0;
    m_list.SetFirstMenuIndex(std::int16_t(lowest));
    firstItem->setData(lowest);
    firstItem->setVisible(false);
    m_items.append(firstItem);

    const int needed
        = m_list.MaxFileCount() + (m_list.TopSeparator() ? 1 : 0) + (m_list.BottomSeparator() ? 1 : 0);
    QAction* previous = firstItem;
    for (int i = 1; i <= needed; ++i) {
        auto* item = new QAction(menu ? static_cast<QObject*>(menu) : firstItem->parent());
        item->setData(lowest + i);
        item->setVisible(false);
        if (menu) {
            const QList<QAction*> actions = menu->actions();
            const qsizetype at = actions.indexOf(previous);
            menu->insertAction(actions.value(at + 1, nullptr), item);
        }
        m_items.append(item);
        previous = item;
    }
}

void CMruMenu::DisplayMenuItems()
{
    for (const QPointer<QAction>& item : m_items)
        if (item)
            item->setVisible(false);
    const std::int32_t count = m_list.FileCount();
    if (count == 0)
        return;
    auto show = [&](qsizetype index, const QString& caption, bool separator) {
        if (QAction* item = Item(index)) {
            item->setSeparator(separator);
            item->setText(separator ? QString() : caption);
            item->setVisible(true);
        }
    };
    qsizetype next = 0;
    if (m_list.TopSeparator())
        show(next++, {}, true);
    for (std::int32_t entry = 1; entry <= count; ++entry)
        show(next++, m_list.Caption(entry), false);
    if (m_list.BottomSeparator())
        show(next, {}, true);
}

} // namespace vx::services::ui
