// The table cursor keeps the key of its current row: the values of the index's
// columns and the rowid. Every move is a fresh range query from that key, in
// the index's order, so no statement stays open between calls. Rows greater
// than a key (k1..kn, rowid) are, in order: same k1..kn and a greater rowid;
// then same k1..kn-1 and a greater kn; and so on up to a greater k1. Each of
// those is one plain range on the index. Null sorts first and never compares,
// so "greater than Null" is "not Null" and nothing is smaller than Null.
#include "platform/dao/Cursor.h"

#include "platform/dao/DaoError.h"

namespace vx::dao::detail {
namespace {

// Rows asked for by one query of a walk: going on in one direction takes 16, 32, 64 and so on up
// to 512; a turn or a write starts again at 16.
constexpr int FirstWindow = 16;
constexpr int LargestWindow = 512;

} // namespace

void Cursor::Unsupported()
{
    Fail(DaoError::NotSupported, QStringLiteral("Operation is not supported for this type of object."),
        RecordsetSource);
}

void NoCurrentRecord()
{
    Fail(DaoError::NoCurrentRecord, QStringLiteral("No current record."), RecordsetSource);
}

void RecordDeleted()
{
    Fail(DaoError::RecordDeleted, QStringLiteral("Record is deleted."), RecordsetSource);
}

TableCursor::TableCursor(std::shared_ptr<Connection> connection, const QString& table)
    : m_connection(std::move(connection))
{
    m_table = m_connection->Table(table);
    // Opens on the first row in rowid order, or Nowhere with both end flags set when the table is
    // empty.
    MoveFirst();
}

Connection& TableCursor::Live() const
{
    if (!m_connection->IsOpen())
        Fail(DaoError::ObjectClosed, QStringLiteral("The database of this recordset is closed."),
            RecordsetSource);
    return *m_connection;
}

int TableCursor::FieldIndex(const QString& name) const
{
    const int found = m_table->FindField(name);
    if (found >= 0)
        return found;
    Fail(DaoError::ItemNotFound,
        QStringLiteral("Item not found in this collection: no field '%1' in '%2'.")
            .arg(name, m_table->def.Name()),
        RecordsetSource);
}

// Column 0 is the rowid and small field i is column i + 1. Range and Refetch read the result by
// these positions, so a change here must be made there too.
QString TableCursor::SelectList() const
{
    QString list = QStringLiteral("rowid");
    for (const QString& name : m_table->smallFields)
        list += QStringLiteral(", ") + Quoted(name);
    return list;
}

// Index values first and the rowid last, which matches how Range numbers its columns; without an
// index the key is the rowid alone.
QList<Variant> TableCursor::KeyOf(const Row& row) const
{
    QList<Variant> key;
    for (int place : m_orderSmall)
        key.append(row.small[place]);
    key.append(Variant(static_cast<double>(row.rowid)));
    return key;
}

// Pins the first columns, as many as equal says, to the key and puts the bound on the next one.
// With an index on (a, b), key (1, 2, 7) and equal 1, Greater gives a IS 1 AND b > 2. With equal 2
// the bound falls on the rowid, as it does at equal 0 without an index.
std::vector<TableCursor::Row> TableCursor::Range(
    const QList<Variant>& key, int equal, Bound bound, bool forward, int limit) const
{
    const QStringList order = m_index ? m_index->order : QStringList();
    const auto column = [&](int i) { return i < order.size() ? Quoted(order[i]) : QStringLiteral("rowid"); };
    QStringList where;
    QList<Variant> parameters;
    // Applies to each range, so neither Seek nor a move lands on a row whose first index column is
    // Null.
    if (m_index && m_index->index.ignoreNulls && !order.isEmpty())
        where << column(0) + QStringLiteral(" IS NOT NULL");
    // IS matches Null with Null, where = would find nothing.
    for (int i = 0; i < equal; ++i) {
        where << column(i) + QStringLiteral(" IS ?");
        parameters << key[i];
    }
    switch (bound) {
    case Bound::None:
        break;
    case Bound::Greater:
        where << column(equal) + QStringLiteral(" > ?");
        parameters << key[equal];
        break;
    case Bound::Less:
        where << column(equal) + QStringLiteral(" < ?");
        parameters << key[equal];
        break;
    case Bound::IsNull:
        where << column(equal) + QStringLiteral(" IS NULL");
        break;
    case Bound::NotNull:
        where << column(equal) + QStringLiteral(" IS NOT NULL");
        break;
    }
    const QString direction = forward ? QString() : QStringLiteral(" DESC");
    QStringList orderBy;
    // One past the index's columns is the rowid. It gives rows with equal index values a fixed
    // order; without it a walk could skip or repeat them.
    for (int i = 0; i <= order.size(); ++i)
        orderBy << column(i) + direction;
    QString sql
        = QStringLiteral("SELECT ") + SelectList() + QStringLiteral(" FROM ") + Quoted(m_table->def.Name());
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + orderBy.join(QStringLiteral(", ")) + QStringLiteral(" LIMIT ?");

    Query query(Live(), sql);
    for (int i = 0; i < parameters.size(); ++i)
        query.Bind(i + 1, parameters[i]);
    // The limit's placeholder stands last, after those of the conditions.
    query.Bind(static_cast<int>(parameters.size()) + 1, Variant(limit));
    std::vector<Row> rows;
    const auto& types = m_table->smallTypes;
    while (query.Step()) {
        Row row;
        row.rowid = query.Integer(0);
        row.small.reserve(static_cast<qsizetype>(types.size()));
        for (size_t i = 0; i < types.size(); ++i)
            row.small.append(query.Column(static_cast<int>(i) + 1, types[i]));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Joins ranges from the nearest to the farthest until limit rows are found. Forward from (1, 2, 7)
// on an index over (a, b) they are: a IS 1, b IS 2, rowid > 7; then a IS 1, b > 2; then a > 1. A
// length shorter than the full key, as Seek may pass, treats all rows sharing those values as
// equal: they come first when inclusive and are passed over otherwise.
std::vector<TableCursor::Row> TableCursor::Beyond(
    const QList<Variant>& key, int length, bool forward, bool inclusive, int limit) const
{
    std::vector<Row> rows;
    const auto take = [&](std::vector<Row> more) {
        for (Row& row : more)
            rows.push_back(std::move(row));
    };
    if (inclusive)
        take(Range(key, length, Bound::None, forward, limit));
    for (int j = length - 1; j >= 0 && static_cast<int>(rows.size()) < limit; --j) {
        const int rest = limit - static_cast<int>(rows.size());
        const bool null = key[j].IsNull();
        if (forward) {
            take(Range(key, j, null ? Bound::NotNull : Bound::Greater, true, rest));
        } else if (!null) {
            // Walking back, the Nulls come after the smaller values, and a range with < does not
            // return them, so they take a query of their own.
            take(Range(key, j, Bound::Less, false, rest));
            if (static_cast<int>(rows.size()) < limit)
                take(Range(key, j, Bound::IsNull, false, limit - static_cast<int>(rows.size())));
        }
    }
    return rows;
}

// The first row becomes the current one and the rest wait in the window, in walk order. With no
// rows only the flag for the end on the walk's side is set, and m_current keeps its old values.
// The caller sets m_windowGeneration afterwards; otherwise Step would judge the new window by an
// older generation.
void TableCursor::Land(std::vector<Row> rows, bool forward)
{
    m_window.clear();
    m_noMatch = false;
    if (rows.empty()) {
        if (forward) {
            m_eof = true;
            m_place = Place::After;
        } else {
            m_bof = true;
            m_place = Place::Before;
        }
        return;
    }
    m_current = std::move(rows.front());
    m_place = Place::OnRow;
    m_bof = m_eof = false;
    m_currentGeneration = m_connection->LocalGeneration();
    for (size_t i = 1; i < rows.size(); ++i)
        m_window.push_back(std::move(rows[i]));
    m_windowForward = forward;
}

// Takes the next row from the window, or queries from the key of the current row. A deleted row
// still serves as a starting point, since m_current keeps its key. From Before or After only the
// step back into the table is possible; Nowhere, as after a failed Seek, is an error.
void TableCursor::Step(bool forward)
{
    // Rows read ahead serve until this connection writes; other processes'
    // commits are looked for when the window runs out or the walk turns.
    Connection& connection = Live();
    const bool sameWalk = m_windowForward == forward && m_windowGeneration == connection.LocalGeneration();
    if ((m_place == Place::OnRow || m_place == Place::Deleted) && sameWalk && !m_window.empty()) {
        m_current = std::move(m_window.front());
        m_window.pop_front();
        m_place = Place::OnRow;
        m_currentGeneration = connection.LocalGeneration();
        return;
    }
    const quint64 generation = connection.Generation();
    if (m_place == Place::OnRow || m_place == Place::Deleted) {
        m_windowSize = sameWalk && generation == m_windowGeneration
            ? std::min(LargestWindow, m_windowSize * 2)
            : FirstWindow;
        const QList<Variant> key = KeyOf(m_current);
        Land(Beyond(key, static_cast<int>(key.size()), forward, false, m_windowSize), forward);
    } else if (m_place == Place::Before && forward) {
        m_windowSize = FirstWindow;
        Land(Range({}, 0, Bound::None, true, m_windowSize), true);
    } else if (m_place == Place::After && !forward) {
        m_windowSize = FirstWindow;
        Land(Range({}, 0, Bound::None, false, m_windowSize), false);
    } else {
        NoCurrentRecord();
    }
    m_windowGeneration = connection.LocalGeneration();
}

void TableCursor::MoveFirst()
{
    MoveToEnd(true);
}

void TableCursor::MoveLast()
{
    MoveToEnd(false);
}

// Land sets a single flag when it gets no rows. For an empty table both are set here, so that
// MoveNext and MovePrevious refuse at once.
void TableCursor::MoveToEnd(bool first)
{
    m_mode = Recordset::EditMode::None;
    m_windowSize = FirstWindow;
    Live().Generation();
    Land(Range({}, 0, Bound::None, first, m_windowSize), first);
    m_windowGeneration = m_connection->LocalGeneration();
    if (m_place != Place::OnRow) {
        m_bof = m_eof = true;
        m_place = Place::Nowhere;
    }
}

void TableCursor::MoveNext()
{
    // The end flag can be set while the cursor stands Before: stepping back from After into a
    // table emptied meanwhile does that, and a forward move is then still allowed.
    if (m_eof && m_place != Place::Before)
        NoCurrentRecord();
    // Moving drops an open edit; Update then fails until AddNew or Edit starts a new one with an
    // empty buffer.
    m_mode = Recordset::EditMode::None;
    Step(true);
}

void TableCursor::MovePrevious()
{
    if (m_bof && m_place != Place::After)
        NoCurrentRecord();
    m_mode = Recordset::EditMode::None;
    Step(false);
}

QString TableCursor::Index() const
{
    return m_index ? m_index->index.name : QString();
}

// Both failures come before m_index and m_orderSmall change, so a refused name leaves index and
// position as they were. A successful change goes to the first row in the new order; an empty name
// returns to rowid order.
void TableCursor::SetIndex(const QString& name)
{
    if (name.isEmpty()) {
        m_index = nullptr;
        m_orderSmall.clear();
        MoveFirst();
        return;
    }
    const IndexInfo* index = m_table->FindIndex(name);
    if (!index)
        Fail(DaoError::NotAnIndex, QStringLiteral("'%1' is not an index in this table.").arg(name),
            RecordsetSource);
    // These positions let KeyOf build a key from the row in memory, so each index column has to be
    // among the small fields.
    std::vector<int> places;
    for (const QString& column : index->order) {
        const qsizetype place = m_table->smallFields.indexOf(column);
        if (place < 0)
            Fail(DaoError::NotSupported,
                QStringLiteral("The index '%1' cannot be walked: it holds a long field.").arg(name),
                RecordsetSource);
        places.push_back(static_cast<int>(place));
    }
    m_index = index;
    m_orderSmall = places;
    MoveFirst();
}

// Reads at most one row, the nearest to the key on the side the comparison asks for. With an index
// on (a, b) and the single value 5, = and >= start at the first row where a is 5, > passes over
// all of those to the next greater a, and <= takes the last row where a is 5 before it looks
// lower. The key may have fewer values than the index has fields, but at least one.
bool TableCursor::Seek(const QString& comparison, const QList<Variant>& key)
{
    if (!m_index)
        Fail(DaoError::NoCurrentIndex, QStringLiteral("Operation invalid without a current index."),
            RecordsetSource);
    const int length = static_cast<int>(key.size());
    if (length == 0 || length > m_index->index.fields.size())
        Fail(DaoError::InvalidArgument,
            QStringLiteral("Invalid argument: the index '%1' has %2 fields.")
                .arg(m_index->index.name)
                .arg(m_index->index.fields.size()),
            RecordsetSource);
    // Compare as stored. A value the field could not hold finds nothing, as it
    // would compare: it stays as it is.
    QList<Variant> stored;
    for (int i = 0; i < length; ++i) {
        const Field* field = m_table->def.FindField(m_index->index.fields[i]);
        try {
            stored.append(StoredValue(*field, key[i]));
        } catch (const Error&) {
            stored.append(key[i]);
        }
    }
    m_mode = Recordset::EditMode::None;
    Live().Generation();
    std::vector<Row> rows;
    const QString op = comparison.trimmed();
    if (op == u"=")
        rows = Range(stored, length, Bound::None, true, 1);
    else if (op == u">=")
        rows = Beyond(stored, length, true, true, 1);
    else if (op == u">")
        rows = Beyond(stored, length, true, false, 1);
    else if (op == u"<=")
        rows = Beyond(stored, length, false, true, 1);
    else if (op == u"<")
        rows = Beyond(stored, length, false, false, 1);
    else
        Fail(DaoError::InvalidArgument,
            QStringLiteral("Invalid argument: the comparison '%1'.").arg(comparison), RecordsetSource);
    // No match leaves the cursor Nowhere with neither end flag set, so a following MoveNext or
    // MovePrevious gets its error from Step.
    if (rows.empty()) {
        m_window.clear();
        m_place = Place::Nowhere;
        m_bof = m_eof = false;
        m_noMatch = true;
        return false;
    }
    // The direction only labels the window here, which stays empty after a single row.
    Land(std::move(rows), true);
    m_windowGeneration = m_connection->LocalGeneration();
    return true;
}

// Counts the whole table, including rows that the current index leaves out for their Nulls.
qint64 TableCursor::RecordCount() const
{
    Query query(Live(), QStringLiteral("SELECT count(*) FROM ") + Quoted(m_table->def.Name()));
    query.Step();
    return query.Integer(0);
}

// Reads the small fields again when the connection's generation differs from the row's. If the
// rowid no longer exists, the place becomes Deleted and the last values stay, because Step needs
// them as its key. Although const, it changes the cached row and place.
void TableCursor::Refetch() const
{
    if (m_place != Place::OnRow || m_currentGeneration == m_connection->LocalGeneration())
        return;
    Query query(Live(),
        QStringLiteral("SELECT ") + SelectList() + QStringLiteral(" FROM ") + Quoted(m_table->def.Name())
            + QStringLiteral(" WHERE rowid = ?"));
    query.Bind(1, Variant(static_cast<double>(m_current.rowid)));
    if (query.Step()) {
        m_current.small.clear();
        for (size_t i = 0; i < m_table->smallTypes.size(); ++i)
            m_current.small.append(query.Column(static_cast<int>(i) + 1, m_table->smallTypes[i]));
    } else {
        m_place = Place::Deleted;
    }
    m_currentGeneration = m_connection->LocalGeneration();
}

// Refetch goes first because it can turn OnRow into Deleted, which has an error of its own.
void TableCursor::RequireRow() const
{
    Refetch();
    if (m_place == Place::Deleted)
        RecordDeleted();
    if (m_place != Place::OnRow)
        NoCurrentRecord();
}

Recordset::Bookmark TableCursor::GetBookmark() const
{
    RequireRow();
    return m_current.rowid;
}

// Tries the rowid by making it current and letting Refetch look it up. If the row is not there,
// m_current and m_place are put back before the error is raised.
void TableCursor::SetBookmark(Recordset::Bookmark bookmark)
{
    m_mode = Recordset::EditMode::None;
    const Row before = m_current;
    const Place place = m_place;
    m_current.rowid = bookmark;
    m_place = Place::OnRow;
    // Zero must not be a generation in use: Refetch has to see a difference, or it would take the
    // rowid as present without looking.
    m_currentGeneration = 0;
    Refetch();
    if (m_place != Place::OnRow) {
        m_current = before;
        m_place = place;
        Fail(DaoError::InvalidBookmark, QStringLiteral("Not a valid bookmark."), RecordsetSource);
    }
    // The window belongs to the old position; the next Step could otherwise hand out its rows.
    m_window.clear();
    m_bof = m_eof = false;
    m_noMatch = false;
}

// The constructor and SetIndex both move to a first row, so the position is copied after them. An
// open edit, m_noMatch and m_lastModified are not taken over.
std::unique_ptr<Cursor> TableCursor::Clone() const
{
    auto clone = std::make_unique<TableCursor>(m_connection, m_table->def.Name());
    if (m_index)
        clone->SetIndex(m_index->index.name);
    clone->m_current = m_current;
    clone->m_place = m_place == Place::Deleted ? Place::Deleted : m_place;
    clone->m_currentGeneration = 0;
    clone->m_bof = m_bof;
    clone->m_eof = m_eof;
    // Holds rows that follow the first one, not the copied position.
    clone->m_window.clear();
    return clone;
}

} // namespace vx::dao::detail
