// Reading a table cursor's fields: the row's small fields as the last move
// read them, the long ones from the file, binary fields in blocks read ahead,
// and an edit's own values while one is open.
#include "platform/dao/Cursor.h"

#include "platform/basic/Text.h"
#include "platform/dao/DaoError.h"

#include <sqlite3.h>

namespace vx::dao::detail {
namespace {

// A block is 2,097,152 bytes; a single request longer than that is read at its own length.
constexpr qint64 ReadAheadBytes = 2 << 20;

} // namespace

// Fetches one column of the current row straight from the file. The rowid is bound, but column and
// table names cannot be, so they go through Quoted.
Variant TableCursor::StoredField(int field) const
{
    const Field& info = m_table->def.Fields()[field];
    Query query(Live(),
        QStringLiteral("SELECT ") + Quoted(info.name) + QStringLiteral(" FROM ") + Quoted(m_table->def.Name())
            + QStringLiteral(" WHERE rowid = ?"));
    query.Bind(1, Variant(static_cast<double>(m_current.rowid)));
    if (!query.Step())
        RecordDeleted();
    return query.Column(0, info.type);
}

Variant TableCursor::Value(const QString& name) const
{
    const int field = FieldIndex(name);
    const Field& info = m_table->def.Fields()[field];
    // While an edit is open its own values win: first the buffer, then a spool. A field the edit
    // has not set falls through to the stored row, except when adding, where no stored row exists
    // yet and the default stands in.
    if (m_mode != Recordset::EditMode::None) {
        if (auto found = m_buffer.find(field); found != m_buffer.end())
            return found->second;
        if (auto spool = m_spools.find(field); spool != m_spools.end()) {
            // The position may be anywhere after earlier use, so the spool is rewound first;
            // readAll leaves it at the end.
            spool->second->seek(0);
            return Variant(spool->second->readAll());
        }
        if (m_mode == Recordset::EditMode::Adding) {
            // A default that cannot be converted reads as Null, so that showing a new record does
            // not fail on it.
            try {
                return StoredValue(info, info.defaultValue);
            } catch (const Error&) {
                return Variant::Null();
            }
        }
    }
    RequireRow();
    // A negative entry marks a field that the last move did not load; it costs a query of its own.
    const int small = m_table->smallOf[static_cast<size_t>(field)];
    if (small >= 0)
        return m_current.small[small];
    return StoredField(field);
}

// Counts bytes for binary values and characters for text, with Null in the edit buffer as 0. For a
// stored value SQL's length() makes the same distinction.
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
    // A row that has gone gives 0 here, where StoredField calls RecordDeleted.
    return query.Step() ? query.Integer(0) : 0;
}

QByteArray TableCursor::GetChunk(const QString& name, qint64 offset, qint64 length) const
{
    const int field = FieldIndex(name);
    const Field& info = m_table->def.Fields()[field];
    if (offset < 0 || length < 0)
        Fail(DaoError::InvalidArgument, QStringLiteral("Invalid argument: a negative offset or length."),
            RecordsetSource);
    if (info.type != FieldType::LongBinary) {
        const QString text = Value(name).SafeString();
        return ToCp1252(QStringView(text).mid(std::min<qint64>(offset, text.size()), length));
    }
    RequireRow();
    Connection& connection = Live();
    const quint64 generation = connection.Generation();
    ReadAhead& cache = m_readAhead;
    // A hit needs the same row, field and generation, and a block covering the whole request. With
    // 5,000,000 bytes stored and a block read from 0, 65,536 bytes at 2,000,000 are a hit; at
    // 2,050,000 they end at 2,115,536, past the block, and a new one is read from there. Clamping
    // to the total lets a request that runs past the end of the value still hit.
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
            // SQLite cannot open a blob handle on a NULL value, so a failed open may just mean an
            // empty field. Any other value makes it a real error.
            if (StoredField(field).IsNull())
                return {};
            connection.Throw(rc, QStringLiteral("reading a binary field"), true);
        }
        const qint64 total = sqlite3_blob_bytes(blob);
        // At offset 4,000,000 of 5,000,000 this gives 1,000,000; at or past the end it gives 0 and
        // the read is skipped.
        const qint64 count = std::max<qint64>(0, std::min(std::max(length, ReadAheadBytes), total - offset));
        cache.bytes.resize(count);
        const int read = count > 0
            ? sqlite3_blob_read(blob, cache.bytes.data(), static_cast<int>(count), static_cast<int>(offset))
            : SQLITE_OK;
        sqlite3_blob_close(blob);
        if (read != SQLITE_OK) {
            // The buffer has already been overwritten, so the old key must not go on describing
            // it.
            cache = ReadAhead {};
            connection.Throw(read, QStringLiteral("reading a binary field"), true);
        }
        cache.rowid = m_current.rowid;
        cache.field = field;
        cache.generation = generation;
        cache.offset = offset;
        cache.total = total;
    }
    const qint64 start = offset - cache.offset;
    // An offset past the end is clamped to the block's size and gives an empty array.
    return cache.bytes.mid(std::min<qint64>(start, cache.bytes.size()), length);
}

} // namespace vx::dao::detail
