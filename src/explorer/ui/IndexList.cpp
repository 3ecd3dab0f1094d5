/*
 * Shows item names and locations in two sortable columns and answers questions about them by
 * display row. IndexListModel keeps the rows as delivered plus m_order, a list of row numbers in
 * display order, and reads by place go through that list. IndexList hands over new rows together
 * with the sort in force, and m_columns reaches Sort through the callback given in the
 * constructor. A row number therefore holds only until the next Take or Sort, while a key can be
 * kept longer.
 */
#include "explorer/ui/IndexList.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <algorithm>
#include <numeric>

namespace vx::explorer::ui {

// The rows as they came, and the display order over them: a sort moves
// numbers, not rows. Names compare as the list did when it held widget
// items: exactly, letter case counting; a sort is stable, so that rows of
// equal keys keep the order they were shown in.
class IndexListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Take(IndexRows rows, int column, Qt::SortOrder order)
    {
        beginResetModel();
        m_rows = std::move(rows);
        m_order.resize(m_rows.Rows.size());
        // Arrange only permutes what is in m_order, so each row number has to be in it once
        // beforehand.
        std::iota(m_order.begin(), m_order.end(), 0);
        // The ranks belong to the old locations and must not be used with the new rows.
        m_locationRanks.clear();
        // A negative column means no sort: the rows stay in the order they came in.
        if (column >= 0)
            Arrange(column, order);
        endResetModel();
    }

    void Sort(int column, Qt::SortOrder order)
    {
        // Has to come before the persistent indexes are read, since views may create some in
        // answer to this signal.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // The view's current row and selection follow their rows.
        const QModelIndexList persistent = persistentIndexList();
        std::vector<int> rowsOf;
        rowsOf.reserve(std::size_t(persistent.size()));
        for (const QModelIndex& index : persistent)
            rowsOf.push_back(m_order[std::size_t(index.row())]);
        Arrange(column, order);
        // The inverse of m_order: an order of 2, 0, 1 gives the places 1, 2, 0, so row 0 is now
        // shown at place 1.
        std::vector<int> placeOf(m_order.size());
        for (std::size_t place = 0; place < m_order.size(); ++place)
            placeOf[std::size_t(m_order[place])] = int(place);
        QModelIndexList moved;
        moved.reserve(persistent.size());
        for (qsizetype i = 0; i < persistent.size(); ++i)
            moved.append(index(placeOf[std::size_t(rowsOf[std::size_t(i)])], persistent[i].column()));
        changePersistentIndexList(persistent, moved);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // No range check: place must be from 0 to below rowCount. The reference ends with the next
    // Take.
    const IndexRow& RowAt(int place) const { return m_rows.Rows[std::size_t(m_order[std::size_t(place)])]; }
    const QString& LocationAt(int place) const { return m_rows.LocationOf(RowAt(place)); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // Rows have no children, which keeps the tree view flat.
        return parent.isValid() ? 0 : int(m_order.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return index.column() == 0 ? RowAt(index.row()).Name : LocationAt(index.row());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        return section == 0 ? QStringLiteral("Name") : QStringLiteral("Location");
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    // Sorts from the order now shown: sorting by name and then by location leaves the names in
    // order within each location.
    void Arrange(int column, Qt::SortOrder order)
    {
        const std::vector<IndexRow>& rows = m_rows.Rows;
        if (column == 0) {
            const auto less = [&](int a, int b) {
                return rows[std::size_t(a)].Name.compare(rows[std::size_t(b)].Name) < 0;
            };
            if (order == Qt::AscendingOrder)
                std::stable_sort(m_order.begin(), m_order.end(), less);
            else
                std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) { return less(b, a); });
            return;
        }
        // A location is shared by all the items of its folder: its texts are
        // compared once, for a rank that the rows then compare.
        if (m_locationRanks.empty())
            RankLocations();
        // A row's Location is a number into Locations, and the ranks are stored under the same
        // number.
        const auto rank
            = [&](int row) { return m_locationRanks[std::size_t(rows[std::size_t(row)].Location)]; };
        if (order == Qt::AscendingOrder)
            std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) { return rank(a) < rank(b); });
        else
            std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) { return rank(a) > rank(b); });
    }

    // Runs at the first sort by location after a Take; later sorts use the same ranks again.
    void RankLocations()
    {
        const QStringList& locations = m_rows.Locations;
        std::vector<int> sorted(std::size_t(locations.size()));
        std::iota(sorted.begin(), sorted.end(), 0);
        std::sort(sorted.begin(), sorted.end(),
            [&](int a, int b) { return locations[a].compare(locations[b]) < 0; });
        m_locationRanks.assign(sorted.size(), 0);
        // Example: the locations B, A, A are visited as A, A, B and get the ranks 1, 0, 0 in their
        // stored order.
        int rank = 0;
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            // Two folders of the same path share a rank.
            if (i > 0 && locations[sorted[i]] != locations[sorted[i - 1]])
                ++rank;
            m_locationRanks[std::size_t(sorted[i])] = rank;
        }
    }

    IndexRows m_rows;
    // Holds each index into m_rows.Rows exactly once; the position in this list is the display
    // row.
    std::vector<int> m_order;
    // Empty until a sort by location needs it.
    std::vector<int> m_locationRanks;
};

IndexList::IndexList(const QString& objectName, QWidget* parent)
    : QTreeView(parent)
    , m_model(new IndexListModel(this))
    , m_columns(*this, [this](int column, Qt::SortOrder order) { m_model->Sort(column, order); })
{
    setObjectName(objectName);
    setModel(m_model);
    setRootIsDecorated(false);
    // Lets the view measure one row and use that height for all, which matters in long lists.
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void IndexList::Take(IndexRows rows)
{
    // The chosen sort outlives the rows: new ones appear in the same column and direction.
    m_model->Take(std::move(rows), m_columns.SortColumn(), m_columns.Order());
}

void IndexList::Clear()
{
    Take({});
}

int IndexList::RowCount() const
{
    return m_model->rowCount();
}

// Like NameAt and LocationAt this needs a valid row; CurrentRow may give -1, so it has to be
// tested first, as SelectedKey does.
QString IndexList::KeyAt(int row) const
{
    return m_model->RowAt(row).Key;
}

QString IndexList::NameAt(int row) const
{
    return m_model->RowAt(row).Name;
}

QString IndexList::LocationAt(int row) const
{
    return m_model->LocationAt(row);
}

int IndexList::CurrentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString IndexList::SelectedKey() const
{
    const int row = CurrentRow();
    return row < 0 ? QString() : KeyAt(row);
}

// Searches in display order, so the topmost match wins. The search ignores letter case but the
// sort does not: "Beta" sorts before "alpha", so matches need not be neighbours and every row is
// tried in turn.
int IndexList::FindPrefix(const QString& text) const
{
    for (int row = 0; row < RowCount(); ++row) {
        if (m_model->RowAt(row).Name.startsWith(text, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

void IndexList::SelectRow(int row)
{
    // Any row out of range clears the current row, so the -1 of FindPrefix can be passed straight
    // in.
    if (row < 0 || row >= RowCount()) {
        setCurrentIndex({});
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    setCurrentIndex(index);
    scrollTo(index);
}

void IndexList::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, so that the columns are fitted to the new size.
    QTreeView::resizeEvent(event);
    m_columns.Fit();
}

} // namespace vx::explorer::ui
