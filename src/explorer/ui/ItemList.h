// The list of the Search and Favorites tabs: items in the two columns of
// ListColumns, each row keyed by a node or favourite key; and the jump from a
// row to its item in the tree, which the Index tab shares.
#pragma once

#include "explorer/ui/ListColumns.h"

#include <QString>
#include <QTreeWidget>

namespace vx::explorer::ui {

class ctlNavigator;

class ItemList : public QTreeWidget {
    Q_OBJECT
public:
    explicit ItemList(const QString& objectName, QWidget* parent = nullptr);

    void AddRow(const QString& key, const QString& name, const QString& location);
    // Rows with Key, Name and Location, in one insertion: a search or the
    // index gives thousands, and the view settles once for all of them.
    template <typename Rows> void AddRows(const Rows& rows)
    {
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<qsizetype>(rows.size()));
        for (const auto& row : rows)
            items.append(NewRow(row.Key, row.Name, row.Location));
        addTopLevelItems(items);
    }
    // The selected row's key; "" without one.
    QString SelectedKey() const;
    QString KeyOf(const QTreeWidgetItem* item) const;
    // The first row in display order whose name begins with text, letter case
    // ignored; null when none.
    QTreeWidgetItem* FindPrefix(const QString& text) const;
    void SelectRow(QTreeWidgetItem* item);

    // The column click (0 Name, 1 Location).
    void ColumnClick(int column) { m_columns.ColumnClick(column); }
    Qt::SortOrder Order() const { return m_columns.Order(); }
    bool IsEditing() const { return state() == EditingState; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static QTreeWidgetItem* NewRow(const QString& key, const QString& name, const QString& location);

    ListColumns m_columns;
};

// The item shown now: the selected node, a routine's item; "" when the
// selection is no item.
QString ShownItem(ctlNavigator& navigator);

// Selects the item's node and processes it at once, collapsing first the
// top-level folder of the item shown before (without a click of its own).
// With onlyWhenOther the item already shown is left as it is.
void JumpToItem(ctlNavigator& navigator, const QString& itemKey, bool onlyWhenOther);

} // namespace vx::explorer::ui
