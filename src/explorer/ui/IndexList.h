// The Index tab's list: every code item in the two columns of ListColumns,
// read on demand from the compact rows of BuildIndexRows, so that showing a
// library of 100,000 items makes no widget item and no string per row. Rows
// are addressed by their place in the display order. Owned by IndexPane.
#pragma once

#include "explorer/IndexRows.h"
#include "explorer/ui/ListColumns.h"

#include <QTreeView>

namespace vx::explorer::ui {

class IndexListModel;

class IndexList : public QTreeView {
    Q_OBJECT
public:
    explicit IndexList(const QString& objectName, QWidget* parent = nullptr);

    // Shows these rows in the tree's order, or sorted as the last column
    // click asked; no row is selected.
    void Take(IndexRows rows);
    void Clear();

    int RowCount() const;
    QString KeyAt(int row) const;
    QString NameAt(int row) const;
    QString LocationAt(int row) const;
    // The current row; -1 without one.
    int CurrentRow() const;
    // The selected row's key; "" without one.
    QString SelectedKey() const;
    // The first row in display order whose name begins with text, letter case
    // ignored; -1 when none.
    int FindPrefix(const QString& text) const;
    // Selects the row and scrolls it into view; -1 clears the selection.
    void SelectRow(int row);

    void ColumnClick(int column) { m_columns.ColumnClick(column); }
    Qt::SortOrder Order() const { return m_columns.Order(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    IndexListModel* m_model;
    ListColumns m_columns;
};

} // namespace vx::explorer::ui
