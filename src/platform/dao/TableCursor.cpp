// The table cursor keeps the key of its current row: the values of the index's
// columns and the rowid. Every move is a fresh range query from that key, in
// the index's order, so no statement stays open between calls. Rows greater
// than a key (k1..kn, rowid) are, in order: same k1..kn and a greater rowid;
// then same k1..kn-1 and a greater kn; and so on up to a greater k1. Each of
// those is one plain range on the index. Null sorts first and never compares,
// so "greater than Null" is "not Null" and nothing is smaller than Null.
#include "platform/dao/Cursor.h"

#include "platform/basic/Text.h"
#include "platform/dao/DaoError.h"

#include <sqlite3.h>

namespace vx::dao::detail {
namespace {

constexpr int FirstWindow = 16;
constexpr int LargestWindow = 512;
constexpr qint64 StreamPiece = 1 << 16;
constexpr qint64 ReadAheadBytes = 2 << 20;

const QString Source = QStringLiteral("DAO.Recordset");

[[noreturn]] void NoCurrent()
{
    Fail(DaoError::NoCurrentRecord, QStringLiteral("No current record."), Source);
}

} // namespace

void Cursor::Unsupported()
{
    Fail(DaoError::NotSupported, QStringLiteral("Operation is not supported for this type of object."),
        Source);
}

TableCursor::TableCursor(std::shared_ptr<Connection> connection, const QString& table)
    : m_connection(std::move(connection))
{
    m_table = m_connection->Table(table);
    MoveFirst();
}

Connection& TableCursor::Live() const
{
    if (!m_connection->IsOpen())
        Fail(DaoError::ObjectClosed, QStringLiteral("The database of this recordset is closed."), Source);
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
        Source);
}

QString TableCursor::SelectList() const
{
    QString list = QStringLiteral("rowid");
    for (const QString& name : m_table->smallFields)
        list += QStringLiteral(", ") + Quoted(name);
    return list;
}

QList<Variant> TableCursor::KeyOf(const Row& row) const
{
    QList<Variant> key;
    for (int place : m_orderSmall)
        key.append(row.small[place]);
    key.append(Variant(static_cast<double>(row.rowid)));
    return key;
}

std::vector<TableCursor::Row> TableCursor::Range(
    const QList<Variant>& key, int equal, Bound bound, bool forward, int limit) const
{
    const QStringList order = m_index ? m_index->order : QStringList();
    const auto column = [&](int i) { return i < order.size() ? Quoted(order[i]) : QStringLiteral("rowid"); };
    QStringList where;
    QList<Variant> parameters;
    if (m_index && m_index->index.ignoreNulls && !order.isEmpty())
        where << column(0) + QStringLiteral(" IS NOT NULL");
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
            take(Range(key, j, Bound::Less, false, rest));
            if (static_cast<int>(rows.size()) < limit)
                take(Range(key, j, Bound::IsNull, false, limit - static_cast<int>(rows.size())));
        }
    }
    return rows;
}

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
        NoCurrent();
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
    if (m_eof && m_place != Place::Before)
        NoCurrent();
    m_mode = Recordset::EditMode::None;
    Step(true);
}

void TableCursor::MovePrevious()
{
    if (m_bof && m_place != Place::After)
        NoCurrent();
    m_mode = Recordset::EditMode::None;
    Step(false);
}

QString TableCursor::Index() const
{
    return m_index ? m_index->index.name : QString();
}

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
        Fail(DaoError::NotAnIndex, QStringLiteral("'%1' is not an index in this table.").arg(name), Source);
    std::vector<int> places;
    for (const QString& column : index->order) {
        const qsizetype place = m_table->smallFields.indexOf(column);
        if (place < 0)
            Fail(DaoError::NotSupported,
                QStringLiteral("The index '%1' cannot be walked: it holds a long field.").arg(name), Source);
        places.push_back(static_cast<int>(place));
    }
    m_index = index;
    m_orderSmall = places;
    MoveFirst();
}

bool TableCursor::Seek(const QString& comparison, const QList<Variant>& key)
{
    if (!m_index)
        Fail(DaoError::NoCurrentIndex, QStringLiteral("Operation invalid without a current index."), Source);
    const int length = static_cast<int>(key.size());
    if (length == 0 || length > m_index->index.fields.size())
        Fail(DaoError::InvalidArgument,
            QStringLiteral("Invalid argument: the index '%1' has %2 fields.")
                .arg(m_index->index.name)
                .arg(m_index->index.fields.size()),
            Source);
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
            QStringLiteral("Invalid argument: the comparison '%1'.").arg(comparison), Source);
    if (rows.empty()) {
        m_window.clear();
        m_place = Place::Nowhere;
        m_bof = m_eof = false;
        m_noMatch = true;
        return false;
    }
    Land(std::move(rows), true);
    m_windowGeneration = m_connection->LocalGeneration();
    return true;
}

qint64 TableCursor::RecordCount() const
{
    Query query(Live(), QStringLiteral("SELECT count(*) FROM ") + Quoted(m_table->def.Name()));
    query.Step();
    return query.Integer(0);
}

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

void TableCursor::RequireRow() const
{
    Refetch();
    if (m_place == Place::Deleted)
        Fail(DaoError::RecordDeleted, QStringLiteral("Record is deleted."), Source);
    if (m_place != Place::OnRow)
        NoCurrent();
}

Variant TableCursor::StoredField(int field) const
{
    const Field& info = m_table->def.Fields()[field];
    Query query(Live(),
        QStringLiteral("SELECT ") + Quoted(info.name) + QStringLiteral(" FROM ") + Quoted(m_table->def.Name())
            + QStringLiteral(" WHERE rowid = ?"));
    query.Bind(1, Variant(static_cast<double>(m_current.rowid)));
    if (!query.Step())
        Fail(DaoError::RecordDeleted, QStringLiteral("Record is deleted."), Source);
    return query.Column(0, info.type);
}

Variant TableCursor::Value(const QString& name) const
{
    const int field = FieldIndex(name);
    const Field& info = m_table->def.Fields()[field];
    if (m_mode != Recordset::EditMode::None) {
        if (auto found = m_buffer.find(field); found != m_buffer.end())
            return found->second;
        if (auto spool = m_spools.find(field); spool != m_spools.end()) {
            spool->second->seek(0);
            return Variant(spool->second->readAll());
        }
        if (m_mode == Recordset::EditMode::Adding) {
            try {
                return StoredValue(info, info.defaultValue);
            } catch (const Error&) {
                return Variant::Null();
            }
        }
    }
    RequireRow();
    const int small = m_table->smallOf[static_cast<size_t>(field)];
    if (small >= 0)
        return m_current.small[small];
    return StoredField(field);
}

void TableCursor::SetValue(const QString& name, const Variant& value)
{
    const int field = FieldIndex(name);
    const Field& info = m_table->def.Fields()[field];
    if (m_mode == Recordset::EditMode::None)
        Fail(DaoError::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."),
            Source);
    if (info.autoIncrement && m_mode == Recordset::EditMode::Editing)
        Fail(DaoError::FieldNotUpdatable, QStringLiteral("Field '%1' can't be updated.").arg(info.name),
            Source);
    m_buffer[field] = StoredValue(info, value);
    m_spools.erase(field);
}

qint64 TableCursor::FieldSize(const QString& name) const
{
    const int field = FieldIndex(name);
    const Field& info = m_table->def.Fields()[field];
    if (m_mode != Recordset::EditMode::None) {
        if (auto spool = m_spools.find(field); spool != m_spools.end())
            return spool->second->size();
        if (auto found = m_buffer.find(field); found != m_buffer.end())
            return found->second.IsNull()                         ? 0
                : found->second.GetType() == Variant::Type::Bytes ? found->second.ToBytes().size()
                                                                  : found->second.ToString().size();
    }
    RequireRow();
    Query query(Live(),
        QStringLiteral("SELECT length(") + Quoted(info.name) + QStringLiteral(") FROM ")
            + Quoted(m_table->def.Name()) + QStringLiteral(" WHERE rowid = ?"));
    query.Bind(1, Variant(static_cast<double>(m_current.rowid)));
    return query.Step() ? query.Integer(0) : 0;
}

QByteArray TableCursor::GetChunk(const QString& name, qint64 offset, qint64 length) const
{
    const int field = FieldIndex(name);
    const Field& info = m_table->def.Fields()[field];
    if (offset < 0 || length < 0)
        Fail(DaoError::InvalidArgument, QStringLiteral("Invalid argument: a negative offset or length."),
            Source);
    if (info.type != FieldType::LongBinary) {
        const QString text = Value(name).SafeString();
        return ToCp1252(QStringView(text).mid(std::min<qint64>(offset, text.size()), length));
    }
    RequireRow();
    Connection& connection = Live();
    const quint64 generation = connection.Generation();
    ReadAhead& cache = m_readAhead;
    const bool cached = cache.rowid == m_current.rowid && cache.field == field
        && cache.generation == generation && offset >= cache.offset
        && std::min(offset + length, cache.total) <= cache.offset + cache.bytes.size();
    if (!cached) {
        sqlite3_blob* blob = nullptr;
        // Opened and closed for each block: an open handle would hold a read lock.
        const int rc
            = sqlite3_blob_open(connection.Handle(), "main", m_table->def.Name().toUtf8().constData(),
                info.name.toUtf8().constData(), m_current.rowid, 0, &blob);
        if (rc != SQLITE_OK) {
            sqlite3_blob_close(blob);
            if (StoredField(field).IsNull())
                return {};
            connection.Throw(rc, QStringLiteral("reading a binary field"));
        }
        const qint64 total = sqlite3_blob_bytes(blob);
        const qint64 count = std::max<qint64>(0, std::min(std::max(length, ReadAheadBytes), total - offset));
        cache.bytes.resize(count);
        const int read = count > 0
            ? sqlite3_blob_read(blob, cache.bytes.data(), static_cast<int>(count), static_cast<int>(offset))
            : SQLITE_OK;
        sqlite3_blob_close(blob);
        if (read != SQLITE_OK) {
            cache = ReadAhead {};
            connection.Throw(read, QStringLiteral("reading a binary field"));
        }
        cache.rowid = m_current.rowid;
        cache.field = field;
        cache.generation = generation;
        cache.offset = offset;
        cache.total = total;
    }
    const qint64 start = offset - cache.offset;
    return cache.bytes.mid(std::min<qint64>(start, cache.bytes.size()), length);
}

void TableCursor::Spool(int field)
{
    if (m_spools.count(field))
        return;
    auto file = std::make_unique<QTemporaryFile>();
    if (!file->open())
        Fail(DaoError::DiskError, QStringLiteral("Couldn't make a temporary file for a binary field."),
            Source);
    if (auto found = m_buffer.find(field); found != m_buffer.end()) {
        const QByteArray bytes = found->second.IsNull() ? QByteArray() : found->second.ToBytes();
        file->write(bytes);
        m_buffer.erase(found);
    } else if (m_mode == Recordset::EditMode::Editing) {
        // Appending to what the row holds: copy it over in pieces.
        const QString name = m_table->def.Fields()[field].name;
        const qint64 size = FieldSize(name);
        for (qint64 offset = 0; offset < size; offset += StreamPiece)
            file->write(GetChunk(name, offset, StreamPiece));
    }
    m_spools[field] = std::move(file);
}

void TableCursor::AppendChunk(const QString& name, const QByteArray& piece)
{
    const int field = FieldIndex(name);
    const Field& info = m_table->def.Fields()[field];
    if (m_mode == Recordset::EditMode::None)
        Fail(DaoError::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."),
            Source);
    if (info.type == FieldType::Memo) {
        const Variant current = Value(name);
        m_buffer[field] = StoredValue(info, Variant(current.SafeString() + FromCp1252(piece)));
        return;
    }
    if (info.type != FieldType::LongBinary)
        Fail(DaoError::NotSupported, QStringLiteral("Field '%1' takes no pieces.").arg(info.name), Source);
    Spool(field);
    QTemporaryFile& file = *m_spools[field];
    if (file.size() + piece.size() > MaxFieldBytes)
        Fail(DaoError::FieldTooSmall,
            QStringLiteral(
                "The data is too large for the field '%1': a binary field holds at most 1,000,000,000 bytes.")
                .arg(info.name),
            Source);
    file.seek(file.size());
    if (file.write(piece) != piece.size())
        Fail(DaoError::DiskError,
            QStringLiteral("Couldn't write a piece of '%1' to a temporary file.").arg(info.name), Source);
}

void TableCursor::AddNew()
{
    m_buffer.clear();
    m_spools.clear();
    m_mode = Recordset::EditMode::Adding;
}

void TableCursor::Edit()
{
    m_mode = Recordset::EditMode::None;
    RequireRow();
    m_buffer.clear();
    m_spools.clear();
    m_mode = Recordset::EditMode::Editing;
}

void TableCursor::CancelUpdate()
{
    m_buffer.clear();
    m_spools.clear();
    m_mode = Recordset::EditMode::None;
}

void TableCursor::Update()
{
    if (m_mode == Recordset::EditMode::None)
        Fail(DaoError::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."),
            Source);
    const bool adding = m_mode == Recordset::EditMode::Adding;
    if (!adding)
        RequireRow();
    const QList<Field>& fields = m_table->def.Fields();
    // What the field will hold, as far as Null goes.
    const auto willBeNull = [&](int i) {
        if (m_spools.count(i))
            return false;
        if (auto found = m_buffer.find(i); found != m_buffer.end())
            return found->second.IsNull();
        if (adding)
            return fields[i].defaultValue.IsEmpty() || fields[i].defaultValue.IsNull();
        const int small = m_table->smallOf[static_cast<size_t>(i)];
        return small >= 0 && m_current.small[small].IsNull();
    };
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].required && !fields[i].autoIncrement && willBeNull(i) && (adding || m_buffer.count(i)))
            Fail(DaoError::RequiredIsNull,
                QStringLiteral(
                    "The field '%1' cannot contain a Null value because the Required property for this "
                    "field is set to True.")
                    .arg(fields[i].name),
                Source);
    }
    for (const IndexInfo& index : m_table->indexes) {
        if (!index.index.primary && !index.index.required)
            continue;
        for (const QString& name : index.index.fields) {
            const int i = FieldIndex(name);
            if (!fields[i].autoIncrement && willBeNull(i))
                Fail(DaoError::IndexNullKey,
                    QStringLiteral("Index or primary key cannot contain a Null value."), Source);
        }
    }

    Connection& connection = Live();
    WriteScope scope(connection);
    QStringList columns;
    QStringList values;
    QList<Variant> parameters;
    for (const auto& [i, value] : m_buffer) {
        columns << Quoted(fields[i].name);
        values << QStringLiteral("?");
        parameters << value;
    }
    for (const auto& [i, file] : m_spools) {
        columns << Quoted(fields[i].name);
        values << QStringLiteral("zeroblob(?)");
        parameters << Variant(static_cast<double>(file->size()));
    }
    const QString table = Quoted(m_table->def.Name());
    qint64 rowid = adding ? 0 : m_current.rowid;
    if (adding) {
        const QString sql = columns.isEmpty()
            ? QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES")
            : QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (")
                + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                + values.join(QStringLiteral(", ")) + QStringLiteral(")");
        Query insert(connection, sql);
        insert.BindAll(parameters);
        insert.Run();
        rowid = sqlite3_last_insert_rowid(connection.Handle());
    } else if (!columns.isEmpty()) {
        QStringList assignments;
        for (int i = 0; i < columns.size(); ++i)
            assignments << columns[i] + QStringLiteral(" = ") + values[i];
        Query update(connection,
            QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ")
                + assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?"));
        parameters << Variant(static_cast<double>(rowid));
        update.BindAll(parameters);
        update.Run();
        if (sqlite3_changes(connection.Handle()) == 0)
            Fail(DaoError::RecordDeleted, QStringLiteral("Record is deleted."), Source);
    }
    for (const auto& [i, file] : m_spools) {
        sqlite3_blob* blob = nullptr;
        int rc = sqlite3_blob_open(connection.Handle(), "main", m_table->def.Name().toUtf8().constData(),
            fields[i].name.toUtf8().constData(), rowid, 1, &blob);
        file->seek(0);
        QByteArray piece;
        for (qint64 offset = 0; rc == SQLITE_OK && offset < file->size(); offset += piece.size()) {
            piece = file->read(StreamPiece);
            if (piece.isEmpty()) {
                sqlite3_blob_close(blob);
                Fail(DaoError::DiskError, QStringLiteral("Couldn't read back a temporary file."), Source);
            }
            rc = sqlite3_blob_write(
                blob, piece.constData(), static_cast<int>(piece.size()), static_cast<int>(offset));
        }
        sqlite3_blob_close(blob);
        if (rc != SQLITE_OK)
            connection.Throw(rc, QStringLiteral("writing a binary field"));
    }
    scope.Done();
    m_lastModified = rowid;
    m_buffer.clear();
    m_spools.clear();
    m_mode = Recordset::EditMode::None;
    m_window.clear();
    if (!adding) {
        m_currentGeneration = 0;
        Refetch();
    }
}

void TableCursor::Delete()
{
    m_mode = Recordset::EditMode::None;
    m_buffer.clear();
    m_spools.clear();
    RequireRow();
    Connection& connection = Live();
    WriteScope scope(connection);
    Query remove(connection,
        QStringLiteral("DELETE FROM ") + Quoted(m_table->def.Name()) + QStringLiteral(" WHERE rowid = ?"));
    remove.Bind(1, Variant(static_cast<double>(m_current.rowid)));
    remove.Run();
    if (sqlite3_changes(connection.Handle()) == 0)
        Fail(DaoError::RecordDeleted, QStringLiteral("Record is deleted."), Source);
    scope.Done();
    m_place = Place::Deleted;
    m_window.clear();
}

Recordset::Bookmark TableCursor::GetBookmark() const
{
    RequireRow();
    return m_current.rowid;
}

void TableCursor::SetBookmark(Recordset::Bookmark bookmark)
{
    m_mode = Recordset::EditMode::None;
    const Row before = m_current;
    const Place place = m_place;
    m_current.rowid = bookmark;
    m_place = Place::OnRow;
    m_currentGeneration = 0;
    Refetch();
    if (m_place != Place::OnRow) {
        m_current = before;
        m_place = place;
        Fail(DaoError::InvalidBookmark, QStringLiteral("Not a valid bookmark."), Source);
    }
    m_window.clear();
    m_bof = m_eof = false;
    m_noMatch = false;
}

Recordset::Bookmark TableCursor::LastModified() const
{
    if (m_lastModified < 0)
        Fail(DaoError::InvalidBookmark, QStringLiteral("Not a valid bookmark: nothing was added or changed."),
            Source);
    return m_lastModified;
}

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
    clone->m_window.clear();
    return clone;
}

} // namespace vx::dao::detail
