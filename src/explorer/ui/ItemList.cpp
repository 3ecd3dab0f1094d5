/*
 * Holds keyed two-column rows for a tree widget and moves the navigator's tree to the item a key
 * names. Row answers for its key and texts from its own fields, so the widget's usual calls for
 * text and data work on it unchanged. JumpToItem asks ShownItem what is open now, collapses that
 * item's branch, and then selects the new node and has it processed.
 */
#include "explorer/ui/ItemList.h"

#include "explorer/ui/NodeSelection.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/controls/TreeView.h"
#include "services/AppContext.h"
#include "services/NodeKeys.h"
#include "services/ui/TreeHelpers.h"

namespace vx::explorer::ui {

namespace keys = services::mGlobals;

namespace {

// Lies above Qt::UserRole, clear of the roles Qt itself reads.
constexpr int kKeyRole = Qt::UserRole + 1;

// A row holds its key and its two texts itself. A search lists thousands of
// rows, and the item's own store would make a list of values and a variant
// for each text and for the key.
class Row : public QTreeWidgetItem {
public:
    Row(const QString& key, const QString& name, const QString& location)
        : m_key(key)
        , m_texts { name, location }
    {
    }

    QVariant data(int column, int role) const override
    {
        if (IsText(column, role))
            return m_texts[column];
        if (column == 0 && role == kKeyRole)
            return m_key;
        return QTreeWidgetItem::data(column, role);
    }

    void setData(int column, int role, const QVariant& value) override
    {
        if (IsText(column, role)) {
            m_texts[column] = value.toString();
            // The base class is bypassed here, so the row must announce the change itself or the
            // view would go on showing the old text.
            emitDataChanged();
        } else if (column == 0 && role == kKeyRole) {
            m_key = value.toString();
            emitDataChanged();
        } else {
            QTreeWidgetItem::setData(column, role, value);
        }
    }

    QTreeWidgetItem* clone() const override { return new Row(*this); }

private:
    static bool IsText(int column, int role)
    {
        // Display and edit role share one string, so a name edited in place is at once the name
        // shown, sorted and searched.
        return (column == 0 || column == 1) && (role == Qt::DisplayRole || role == Qt::EditRole);
    }

    QString m_key;
    QString m_texts[2];
};

} // namespace

ItemList::ItemList(const QString& objectName, QWidget* parent)
    : QTreeWidget(parent)
    , m_columns(*this, [this](int column, Qt::SortOrder order) { sortItems(column, order); })
{
    setObjectName(objectName);
    setColumnCount(2);
    setHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Location") });
    setRootIsDecorated(false);
    // Lets the view take one row's height for all instead of measuring thousands.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void ItemList::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    m_columns.Fit();
}

QTreeWidgetItem* ItemList::NewRow(const QString& key, const QString& name, const QString& location)
{
    return new Row(key, name, location);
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

QString ShownItem(ctlNavigator& navigator)
{
    QString selected = navigator.tvwCode().SelectedKey();
    // A routine has a node of its own below its item, so its key is first turned into the item's
    // key; a folder or database ends as "".
    if (keys::IsRoutineNode(selected))
        selected = keys::CodeKeyOfRoutine(selected);
    return keys::IsCodeNode(selected) ? selected : QString();
}

void JumpToItem(ctlNavigator& navigator, const QString& itemKey, bool onlyWhenOther)
{
    controls::TreeView& tree = navigator.tvwCode();
    // A row can outlive its node; a key no longer in the tree leaves the selection as it was.
    if (!tree.Nodes().Exists(itemKey))
        return;
    const QString shown = ShownItem(navigator);
    if (onlyWhenOther && shown.compare(itemKey, Qt::CaseInsensitive) == 0)
        return;
    if (!shown.isEmpty()) {
        // Raised only around the collapse, so that closing the old branch is not handled as a
        // click.
        navigator.Flags().SuppressCollapseClick = true;
        services::mGlobals::ColapseLastParentNode(tree, shown, &navigator.ErrorSinkOf());
        navigator.Flags().SuppressCollapseClick = false;
    }
    // Must follow the collapse: where old and new item share a top-level folder, collapsing
    // afterwards would hide the new node again.
    tree.EnsureVisible(itemKey);
    tree.Select(itemKey);
    navigator.Selection().SimulateNodeClick(itemKey, true);
}

} // namespace vx::explorer::ui
