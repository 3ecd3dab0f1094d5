// What the Index, Search and Favorites tabs share: their list of items in two
// columns, "Name" and "Location", each row keyed by a node or favourite key
// and sorted by the column clicked (the first click at all, or the same column
// again, flips the order; another column sorts ascending), and the jump from
// a row to its item in the tree.
#pragma once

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
    void ColumnClick(int column);
    Qt::SortOrder Order() const { return m_order; }
    bool IsEditing() const { return state() == EditingState; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static QTreeWidgetItem* NewRow(const QString& key, const QString& name, const QString& location);

    int m_lastColumn = -1; // none clicked yet
    // The Name column keeps half the width, the Location column the rest,
    // until the user drags the divider.
    bool m_nameWidthChosen = false;
    bool m_fitting = false;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};

// The item shown now: the selected node, a routine's item; "" when the
// selection is no item.
QString ShownItem(ctlNavigator& navigator);

// Selects the item's node and processes it at once, collapsing first the
// top-level folder of the item shown before (without a click of its own).
// With onlyWhenOther the item already shown is left as it is.
void JumpToItem(ctlNavigator& navigator, const QString& itemKey, bool onlyWhenOther);

} // namespace vx::explorer::ui
