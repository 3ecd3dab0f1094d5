// The recent-files list shown as a run of items in a menu, between optional
// separators: MenuMRU makes the items after a first one, DisplayMenuItems
// fills them from the list. Each item's data is its index in the run (the
// first item's data, 0 when it has none, is the lowest), which the list's File
// turns back into a path. The explorer builds its menu through its tool set
// instead; a window with a plain menu owns one of these beside its list.
#pragma once

#include "services/CMruList.h"

#include <QList>
#include <QPointer>

class QAction;

namespace vx::services::ui {

class CMruMenu {
public:
    explicit CMruMenu(CMruList& list);
    ~CMruMenu();
    CMruMenu(const CMruMenu&) = delete;
    CMruMenu& operator=(const CMruMenu&) = delete;

    // Takes the menu's first item of the run, hides it and makes, right
    // after it, MaxFileCount more items (one more for each separator), hidden.
    void MenuMRU(QAction* firstItem);
    // Shows the list in the items; an empty list hides them all.
    void DisplayMenuItems();

    qsizetype ItemCount() const { return m_items.size(); }
    QAction* Item(qsizetype index) const { return m_items.value(index); }

private:
    void DropMadeItems();

    CMruList& m_list;
    QList<QPointer<QAction>> m_items;
};

} // namespace vx::services::ui
