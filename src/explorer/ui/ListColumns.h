// The two columns, "Name" and "Location", that the navigator's lists share:
// the Name column keeps half the width until the user drags the divider, and
// a column click sorts by that column (the first click at all, or the same
// column again, flips the order; another column sorts ascending). No arrow
// claims an order before the first click. Owned by its view, which calls Fit
// from its resize handling.
#pragma once

#include <Qt>
#include <functional>

class QTreeView;

namespace vx::explorer::ui {

class ListColumns {
public:
    using Sort = std::function<void(int column, Qt::SortOrder order)>;
    ListColumns(QTreeView& view, Sort sort);

    // The column click (0 Name, 1 Location).
    void ColumnClick(int column);
    Qt::SortOrder Order() const { return m_order; }
    // The column last clicked; -1 before the first click.
    int SortColumn() const { return m_lastColumn; }
    void Fit();

private:
    QTreeView& m_view;
    Sort m_sort;
    int m_lastColumn = -1;
    bool m_nameWidthChosen = false;
    bool m_fitting = false;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};

} // namespace vx::explorer::ui
