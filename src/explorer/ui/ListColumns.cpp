/*
 * Sorts through the callback its view supplies and sizes the Name column until the user takes
 * over.
 */
#include "explorer/ui/ListColumns.h"

#include <QHeaderView>
#include <QTreeView>
#include <algorithm>

namespace vx::explorer::ui {

ListColumns::ListColumns(QTreeView& view, Sort sort)
    : m_view(view)
    , m_sort(std::move(sort))
{
    QHeaderView* header = view.header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    QObject::connect(
        header, &QHeaderView::sectionClicked, &view, [this](int column) { ColumnClick(column); });
    QObject::connect(header, &QHeaderView::sectionResized, &view, [this](int column) {
        // Fit's own setColumnWidth also raises sectionResized; m_fitting keeps that from counting
        // as the user's choice.
        if (column == 0 && !m_fitting)
            m_nameWidthChosen = true;
    });
}

void ListColumns::ColumnClick(int column)
{
    // A first click on column 1 sorts descending, a click on 0 then ascending, and 0 again
    // descending.
    if (column == m_lastColumn || m_lastColumn < 0)
        m_order = m_order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_order = Qt::AscendingOrder;
    m_lastColumn = column;
    m_sort(column, m_order);
    m_view.header()->setSortIndicator(column, m_order);
    m_view.header()->setSortIndicatorShown(true);
}

void ListColumns::Fit()
{
    if (m_nameWidthChosen)
        return;
    // The header's default of 100 pixels cuts most names.
    m_fitting = true;
    // In a narrow view the heading's own size wins over half the width.
    m_view.setColumnWidth(0, std::max(m_view.viewport()->width() / 2, m_view.header()->sectionSizeHint(0)));
    m_fitting = false;
}

} // namespace vx::explorer::ui
