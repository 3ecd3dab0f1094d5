/*
 * Walks a result set already in memory by moving one index over a shared, constant set of rows.
 * The index runs from -1, before the first row, to the row count, past the last, and both ends are
 * places without a current row. Field reads go through At, which refuses those two places, so the
 * readers built on it need no position check of their own.
 */
#include "platform/basic/Text.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/DaoError.h"

namespace vx::dao::detail {

QueryCursor::QueryCursor(std::shared_ptr<const Rows> rows)
    : m_rows(std::move(rows))
{
    m_position = m_rows->values.empty() ? -1 : 0;
}

void QueryCursor::MoveFirst()
{
    m_position = m_rows->values.empty() ? -1 : 0;
}

void QueryCursor::MoveLast()
{
    // The cast comes before the subtraction because the size is unsigned; an empty set gives -1,
    // as in MoveFirst.
    m_position = static_cast<qint64>(m_rows->values.size()) - 1;
}

void QueryCursor::MoveNext()
{
    if (IsEOF())
        NoCurrentRecord();
    ++m_position;
}

void QueryCursor::MovePrevious()
{
    // Stepping back from past the end is allowed: with three rows, 3 becomes 2, the last row.
    if (m_position < 0 || m_rows->values.empty())
        NoCurrentRecord();
    --m_position;
}

bool QueryCursor::IsEOF() const
{
    return m_rows->values.empty() || m_position >= static_cast<qint64>(m_rows->values.size());
}

bool QueryCursor::IsBOF() const
{
    return m_rows->values.empty() || m_position < 0;
}

const Variant& QueryCursor::At(const QString& field) const
{
    if (IsEOF() || IsBOF())
        NoCurrentRecord();
    // Callers name columns as the query did: try that before folding.
    const QList<Field>& fields = m_rows->fields;
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name == field)
            return m_rows->values[static_cast<size_t>(m_position)][i];
    // Runs only after the exact pass has failed, so an exact name in a later column wins over an
    // earlier one that merely folds alike.
    for (int i = 0; i < fields.size(); ++i)
        if (EqualText(fields[i].name, field))
            return m_rows->values[static_cast<size_t>(m_position)][i];
    Fail(DaoError::ItemNotFound,
        QStringLiteral("Item not found in this collection: no field '%1'.").arg(field), RecordsetSource);
}

Variant QueryCursor::Value(const QString& field) const
{
    return At(field);
}

qint64 QueryCursor::FieldSize(const QString& field) const
{
    const Variant& value = At(field);
    if (value.IsNull())
        return 0;
    return value.GetType() == Variant::Type::Bytes ? value.ToBytes().size() : value.ToString().size();
}

QByteArray QueryCursor::GetChunk(const QString& field, qint64 offset, qint64 length) const
{
    const Variant& value = At(field);
    const QByteArray bytes = value.IsNull()       ? QByteArray()
        : value.GetType() == Variant::Type::Bytes ? value.ToBytes()
                                                  : ToCp1252(value.ToString());
    // An offset past the end is cut to the size and yields an empty piece, so a caller reading
    // piece by piece can stop there.
    return bytes.mid(std::min<qint64>(offset, bytes.size()), length);
}

Recordset::Bookmark QueryCursor::GetBookmark() const
{
    if (IsEOF() || IsBOF())
        NoCurrentRecord();
    return m_position;
}

void QueryCursor::SetBookmark(Recordset::Bookmark bookmark)
{
    // A bookmark is the plain row index, so three rows accept 0 to 2; a refused one leaves the
    // position alone.
    if (bookmark < 0 || bookmark >= static_cast<qint64>(m_rows->values.size()))
        Fail(DaoError::InvalidBookmark, QStringLiteral("Not a valid bookmark."), RecordsetSource);
    m_position = bookmark;
}

std::unique_ptr<Cursor> QueryCursor::Clone() const
{
    // Both cursors share the rows, and only the index is copied.
    auto clone = std::make_unique<QueryCursor>(m_rows);
    clone->m_position = m_position;
    return clone;
}

} // namespace vx::dao::detail
