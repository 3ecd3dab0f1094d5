/*
 * Fills a tree with categories and their pages from one constant table and reports each change of
 * the current row through SelectionMade. Every row carries a key and a page number as item data.
 * Choose looks a row up by key and makes it current, which leads through Clicked just as the
 * user's own choice does.
 */
#include "mainwindow/ctlOptionsSelector.h"

namespace vx::mainwindow {

namespace {

struct PageNode {
    const char* category;
    const char* categoryKey;
    const char* page;
    const char* pageKey;
    // The index FOptions gives the page, not the row's position: Library Export stands second but
    // is page 11.
    int number;
};

const PageNode kPages[] = {
    { "Actions", "A", "Project Import", "AImport", 0 },
    { "Actions", "A", "Library Export", "AExport", 11 },
    { "Actions", "A", "Item Edit", "AEdit", 2 },
    { "View Pane", "V", "Fonts", "VFonts", 3 },
    { "View Pane", "V", "Syntax Highlight", "VColors", 4 },
    { "View Pane", "V", "View Style", "VStyle", 5 },
    { "View Pane", "V", "Toolbars", "VToolbars", 6 },
    { "Database", "D", "Maintenance", "DMaintenance", 7 },
    { "Other", "O", "Persistence", "OInterface", 8 },
    { "Other", "O", "MRU List", "OMru", 9 },
    { "Other", "O", "Error Handling", "OLogging", 10 },
};

constexpr int kKeyRole = Qt::UserRole;
constexpr int kPageRole = Qt::UserRole + 1;

} // namespace

ctlOptionsSelector::ctlOptionsSelector(QWidget* parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("ctlOptionsSelector"));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    QTreeWidgetItem* category = nullptr;
    for (const PageNode& node : kPages) {
        // Only the category before is compared, so rows of one category must stand together in the
        // table, or it would appear twice.
        if (!category || category->data(0, kKeyRole).toString() != QLatin1String(node.categoryKey)) {
            category = new QTreeWidgetItem(this, { QString::fromLatin1(node.category) });
            category->setData(0, kKeyRole, QString::fromLatin1(node.categoryKey));
            // No page has this number, which is how Clicked tells a category from a page.
            category->setData(0, kPageRole, -1);
            QFont bold = font();
            bold.setBold(true);
            category->setFont(0, bold);
        }
        auto* page = new QTreeWidgetItem(category, { QString::fromLatin1(node.page) });
        page->setData(0, kKeyRole, QString::fromLatin1(node.pageKey));
        page->setData(0, kPageRole, node.number);
    }
    expandAll();
    // A category stays open.
    connect(this, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) { item->setExpanded(true); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { Clicked(item); });
}

void ctlOptionsSelector::Choose(const QString& key)
{
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->data(0, kKeyRole).toString() == key) {
            // Nothing is emitted if this row is already current, and an unknown key leaves the
            // selection alone.
            setCurrentItem(*it);
            return;
        }
}

void ctlOptionsSelector::Clicked(QTreeWidgetItem* item)
{
    // The current item is null when the tree loses its last row.
    if (!item)
        return;
    const int page = item->data(0, kPageRole).toInt();
    if (page < 0)
        emit SelectionMade(-1, item->text(0));
    else
        emit SelectionMade(page, item->parent()->text(0) + QStringLiteral(" - ") + item->text(0));
}

} // namespace vx::mainwindow
