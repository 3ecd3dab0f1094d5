#include "explorer/ui/ItemList.h"

#include "explorer/ui/NodeSelection.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/controls/TreeView.h"
#include "services/AppContext.h"
#include "services/NodeKeys.h"
#include "services/ui/TreeHelpers.h"

#include <QHeaderView>

namespace vx::explorer::ui {

namespace keys = services::mGlobals;

namespace {
constexpr int kKeyRole = Qt::UserRole + 1;
}

ItemList::ItemList(const QString& objectName, QWidget* parent)
    : QTreeWidget(parent)
{
    setObjectName(objectName);
    setColumnCount(2);
    setHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Location") });
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setSectionsClickable(true);
    // Rows come in the tree's order until a column is clicked: no arrow
    // claims an order before that.
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, &ItemList::ColumnClick);
}

QTreeWidgetItem* ItemList::NewRow(const QString& key, const QString& name, const QString& location)
{
    auto* item = new QTreeWidgetItem({ name, location });
    item->setData(0, kKeyRole, key);
    return item;
}

void ItemList::AddRow(const QString& key, const QString& name, const QString& location)
{
    addTopLevelItem(NewRow(key, name, location));
}

QString ItemList::KeyOf(const QTreeWidgetItem* item) const
{
    return item ? item->data(0, kKeyRole).toString() : QString();
}

QString ItemList::SelectedKey() const
{
    return KeyOf(currentItem());
}

QTreeWidgetItem* ItemList::FindPrefix(const QString& text) const
{
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        if (item->text(0).startsWith(text, Qt::CaseInsensitive))
            return item;
    }
    return nullptr;
}

void ItemList::SelectRow(QTreeWidgetItem* item)
{
    setCurrentItem(item);
    if (item)
        scrollToItem(item);
}

void ItemList::ColumnClick(int column)
{
    if (column == m_lastColumn || m_lastColumn < 0)
        m_order = m_order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_order = Qt::AscendingOrder;
    m_lastColumn = column;
    sortItems(column, m_order);
    header()->setSortIndicator(column, m_order);
    header()->setSortIndicatorShown(true);
}

QString ShownItem(ctlNavigator& navigator)
{
    QString selected = navigator.tvwCode().SelectedKey();
    if (keys::IsRoutineNode(selected))
        selected = keys::CodeKeyOfRoutine(selected);
    return keys::IsCodeNode(selected) ? selected : QString();
}

void JumpToItem(ctlNavigator& navigator, const QString& itemKey, bool onlyWhenOther)
{
    controls::TreeView& tree = navigator.tvwCode();
    if (!tree.Nodes().Exists(itemKey))
        return;
    const QString shown = ShownItem(navigator);
    if (onlyWhenOther && shown.compare(itemKey, Qt::CaseInsensitive) == 0)
        return;
    if (!shown.isEmpty()) {
        navigator.Flags().SuppressCollapseClick = true;
        services::mGlobals::ColapseLastParentNode(tree, shown, &navigator.ErrorSinkOf());
        navigator.Flags().SuppressCollapseClick = false;
    }
    tree.EnsureVisible(itemKey);
    tree.Select(itemKey);
    navigator.Selection().SimulateNodeClick(itemKey, true);
}

} // namespace vx::explorer::ui
