// A table cursor's edits: the buffer of AddNew and Edit, binary fields spooled
// to a temporary file piece by piece, and Update and Delete, each one write.
#include "platform/dao/Cursor.h"

#include "platform/basic/Text.h"
#include "platform/dao/DaoError.h"

#include <sqlite3.h>

namespace vx::dao::detail {
namespace {

// Bytes moved at a time between row and temporary file: 150000 bytes go as 65536, 65536 and 18928.
constexpr qint64 StreamPiece = 1 << 16;

} // namespace

// A field stands in m_buffer or in m_spools, not in both: Update lists the columns of each and
// would name it twice. A set value therefore discards pieces appended before it. An autoincrement
// field takes a value while adding but not while editing.
void TableCursor::SetValue(const QString& name, const Variant& value)
{
    const int field = FieldIndex(name);
    const Field& info = m_table->def.Fields()[field];
    if (m_mode == Recordset::EditMode::None)
        Fail(DaoError::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."),
            RecordsetSource);
    if (info.autoIncrement && m_mode == Recordset::EditMode::Editing)
        Fail(DaoError::FieldNotUpdatable, QStringLiteral("Field '%1' can't be updated.").arg(info.name),
            RecordsetSource);
    m_buffer[field] = StoredValue(info, value);
    m_spools.erase(field);
}

// Gives the field a temporary file with the bytes that later pieces follow: the buffered value if
// one was set, else the row's bytes when editing, else nothing. A buffered Null becomes an empty
// file. A field already spooled is left as it is.
void TableCursor::Spool(int field)
{
    if (m_spools.count(field))
        return;
    auto file = std::make_unique<QTemporaryFile>();
    if (!file->open())
        Fail(DaoError::DiskError, QStringLiteral("Couldn't make a temporary file for a binary field."),
            RecordsetSource);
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

// Memo text is joined in memory and goes back to m_buffer, LongBinary pieces go to the spool file,
// and other types are refused.
void TableCursor::AppendChunk(const QString& name, const QByteArray& piece)
{
    const int field = FieldIndex(name);
    const Field& info = m_table->def.Fields()[field];
    if (m_mode == Recordset::EditMode::None)
        Fail(DaoError::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."),
            RecordsetSource);
    if (info.type == FieldType::Memo) {
        const Variant current = Value(name);
        m_buffer[field] = StoredValue(info, Variant(current.SafeString() + FromCp1252(piece)));
        return;
    }
    if (info.type != FieldType::LongBinary)
        Fail(DaoError::NotSupported, QStringLiteral("Field '%1' takes no pieces.").arg(info.name),
            RecordsetSource);
    Spool(field);
    QTemporaryFile& file = *m_spools[field];
    // Tested before the write, so a refused piece leaves the file as it was. Update needs the
    // bound too, as it passes offsets to SQLite as int.
    if (file.size() + piece.size() > MaxFieldBytes)
        Fail(DaoError::FieldTooSmall,
            QStringLiteral(
                "The data is too large for the field '%1': a binary field holds at most 1,000,000,000 bytes.")
                .arg(info.name),
            RecordsetSource);
    file.seek(file.size());
    if (file.write(piece) != piece.size())
        Fail(DaoError::DiskError,
            QStringLiteral("Couldn't write a piece of '%1' to a temporary file.").arg(info.name),
            RecordsetSource);
}

// Needs no current row and leaves the position alone. Clearing m_spools also deletes the temporary
// files.
void TableCursor::AddNew()
{
    m_buffer.clear();
    m_spools.clear();
    m_mode = Recordset::EditMode::Adding;
}

// The mode goes to None first, so an Edit refused for lack of a row does not leave an earlier edit
// open to Update.
void TableCursor::Edit()
{
    m_mode = Recordset::EditMode::None;
    RequireRow();
    m_buffer.clear();
    m_spools.clear();
    m_mode = Recordset::EditMode::Editing;
}

// Unlike Update, it raises no error when no edit is open.
void TableCursor::CancelUpdate()
{
    m_buffer.clear();
    m_spools.clear();
    m_mode = Recordset::EditMode::None;
}

// Checks the Null rules, writes the row in one INSERT or UPDATE, then fills its binary fields.
// Buffer, spools and mode are cleared only at the end, so after an error the edit is still open
// and can be corrected or cancelled.
void TableCursor::Update()
{
    if (m_mode == Recordset::EditMode::None)
        Fail(DaoError::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."),
            RecordsetSource);
    const bool adding = m_mode == Recordset::EditMode::Adding;
    // Also refreshes m_current, from which willBeNull reads the untouched fields.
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
        // A long field is not kept in m_current; its place is negative and it counts as not Null.
        const int small = m_table->smallOf[static_cast<size_t>(i)];
        return small >= 0 && m_current.small[small].IsNull();
    };
    // When editing, only fields in the buffer can fail here: a Null the row already held does not
    // stop a change to another field.
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].required && !fields[i].autoIncrement && willBeNull(i) && (adding || m_buffer.count(i)))
            Fail(DaoError::RequiredIsNull,
                QStringLiteral(
                    "The field '%1' cannot contain a Null value because the Required property for this "
                    "field is set to True.")
                    .arg(fields[i].name),
                RecordsetSource);
    }
    // Untouched fields count here even when editing, so a Null already in the key of a primary or
    // required index stops the update.
    for (const IndexInfo& index : m_table->indexes) {
        if (!index.index.primary && !index.index.required)
            continue;
        for (const QString& name : index.index.fields) {
            const int i = FieldIndex(name);
            if (!fields[i].autoIncrement && willBeNull(i))
                Fail(DaoError::IndexNullKey,
                    QStringLiteral("Index or primary key cannot contain a Null value."), RecordsetSource);
        }
    }

    Connection& connection = Live();
    // Binary fields are written after the row, by further calls.
    WriteScope scope(
        connection, m_spools.empty() ? WriteScope::Statements::One : WriteScope::Statements::Several);
    QStringList columns;
    QStringList values;
    QList<Variant> parameters;
    // The three lists grow in step, m_buffer first and m_spools second; the values are bound in
    // that order.
    for (const auto& [i, value] : m_buffer) {
        columns << Quoted(fields[i].name);
        values << QStringLiteral("?");
        parameters << value;
    }
    for (const auto& [i, file] : m_spools) {
        columns << Quoted(fields[i].name);
        // sqlite3_blob_write cannot change a blob's size, so the row first gets zeros of the full
        // length.
        values << QStringLiteral("zeroblob(?)");
        parameters << Variant(static_cast<double>(file->size()));
    }
    const QString table = Quoted(m_table->def.Name());
    qint64 rowid = adding ? 0 : m_current.rowid;
    if (adding) {
        // With nothing set there are no columns to list, and SQLite accepts no empty list.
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
        // The rowid's placeholder stands last in the statement, so its value follows all others.
        parameters << Variant(static_cast<double>(rowid));
        update.BindAll(parameters);
        update.Run();
        // SQLite counts a matched row even if its values stay the same, so zero means the row is
        // gone.
        if (sqlite3_changes(connection.Handle()) == 0)
            RecordDeleted();
    }
    for (const auto& [i, file] : m_spools) {
        sqlite3_blob* blob = nullptr;
        int rc = sqlite3_blob_open(connection.Handle(), "main", m_table->def.Name().toUtf8().constData(),
            fields[i].name.toUtf8().constData(), rowid, 1, &blob);
        // Appending left the file's position at its end.
        file->seek(0);
        QByteArray piece;
        // A failed open skips the loop, and closing a null handle does nothing. An empty file
        // writes no piece, so the field holds an empty value and not Null.
        for (qint64 offset = 0; rc == SQLITE_OK && offset < file->size(); offset += piece.size()) {
            piece = file->read(StreamPiece);
            if (piece.isEmpty()) {
                sqlite3_blob_close(blob);
                Fail(DaoError::DiskError, QStringLiteral("Couldn't read back a temporary file."),
                    RecordsetSource);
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
    // An edited row is read again as stored. After an add the cursor stays where it was, and
    // LastModified leads to the new row.
    if (!adding) {
        m_currentGeneration = 0;
        Refetch();
    }
}

// Drops an open edit even when there is no row to delete. m_current keeps its key, so MoveNext
// goes on from where the row stood.
void TableCursor::Delete()
{
    m_mode = Recordset::EditMode::None;
    m_buffer.clear();
    m_spools.clear();
    RequireRow();
    Connection& connection = Live();
    WriteScope scope(connection, WriteScope::Statements::One);
    Query remove(connection,
        QStringLiteral("DELETE FROM ") + Quoted(m_table->def.Name()) + QStringLiteral(" WHERE rowid = ?"));
    remove.Bind(1, Variant(static_cast<double>(m_current.rowid)));
    remove.Run();
    if (sqlite3_changes(connection.Handle()) == 0)
        RecordDeleted();
    scope.Done();
    m_place = Place::Deleted;
    m_window.clear();
}

// The rowid from the last successful Update, whether it added or edited. Delete does not reset it,
// so the row may be gone by now.
Recordset::Bookmark TableCursor::LastModified() const
{
    if (m_lastModified < 0)
        Fail(DaoError::InvalidBookmark, QStringLiteral("Not a valid bookmark: nothing was added or changed."),
            RecordsetSource);
    return m_lastModified;
}

} // namespace vx::dao::detail
