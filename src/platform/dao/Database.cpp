/*
 * Opens tables and queries on one connection, writes through it and compares its schema with a
 * wanted definition. Writes sit in a WriteScope, which is undone when an error leaves before Done.
 * OpenQuery gathers its rows in memory before the Recordset exists, so no statement stays running
 * behind it, while OpenTable hands the shared connection to a cursor. OpenQueryInSlices reads key
 * ranges on threads with connections of their own, and falls back to one whole read here when a
 * slice fails or the slices saw different states.
 */
#include "platform/dao/Database.h"

#include "platform/basic/Text.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/SoundRecord.h"

#include <QSet>
#include <algorithm>
#include <iterator>
#include <limits>
#include <sqlite3.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <thread>
#include <vector>

namespace vx::dao {

Database::Database(std::shared_ptr<detail::Connection> connection)
    : m_connection(std::move(connection))
{
}

// Cursors share ownership of the connection, so dropping this pointer alone could leave it open;
// the explicit Close ends it for them too.
Database::~Database()
{
    Close();
}

const QString& Database::Name() const
{
    return m_connection->Path();
}

bool Database::IsOpen() const
{
    return m_connection->IsOpen();
}

void Database::Close()
{
    m_connection->Close();
}

// Everything is checked and every statement text built before the first write, so a refused field
// or index leaves the file untouched. The WriteScope then makes the table and its indexes appear
// together or not at all.
void Database::Append(const TableDef& table)
{
    detail::Connection& connection = *m_connection;
    if (table.Name().isEmpty() || table.Fields().isEmpty())
        Fail(DaoError::InvalidArgument, QStringLiteral("A table needs a name and at least one field."));
    if (HasTable(table.Name()))
        Fail(DaoError::TableExists, QStringLiteral("Table '%1' already exists.").arg(table.Name()));
    QSet<QString> names;
    const Field* autoNumber = nullptr;
    for (const Field& field : table.Fields()) {
        if (field.name.isEmpty() || names.contains(FoldCase(field.name)))
            Fail(DaoError::InvalidArgument,
                QStringLiteral("The field name '%1' is empty or given twice.").arg(field.name));
        names.insert(FoldCase(field.name));
        if (field.autoIncrement) {
            if (autoNumber || field.type != FieldType::Long)
                Fail(
                    DaoError::InvalidArgument, QStringLiteral("A table has at most one AutoNumber, a Long."));
            autoNumber = &field;
        }
    }
    QStringList statements { detail::TableStatement(table) };
    for (const Index& index : table.Indexes())
        statements << detail::IndexStatement(table, index);
    detail::WriteScope scope(connection);
    for (const QString& statement : statements)
        connection.Run(statement);
    scope.Done();
    connection.ForgetSchema();
}

QStringList Database::TableNames() const
{
    // The underscore is a wildcard for LIKE; the escape makes it literal, so that only names with
    // the engine's own prefix are left out.
    detail::Query query(*m_connection,
        QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND "
                       "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    QStringList names;
    while (query.Step())
        names << query.Column(0, FieldType::Text).ToString();
    return names;
}

bool Database::IsDamaged() const
{
    return m_connection->Damaged();
}

bool Database::HasTable(const QString& name) const
{
    const QStringList names = TableNames();
    return std::any_of(names.begin(), names.end(), [&](const QString& n) { return EqualText(n, name); });
}

// Answers with the first difference as a phrase for a message, or with an empty string when there
// is none. Further columns in the file are accepted unless computed; indexes are not compared, and
// of a field only its name and type are.
QString Database::SchemaDifference(const TableDef& def) const
{
    QString actual;
    {
        // The name is matched under the VXTEXT collation, and the file's own spelling goes on in
        // actual, for the column query and the messages.
        detail::Query kind(*m_connection,
            QStringLiteral("SELECT name, type, wr FROM pragma_table_list WHERE schema = 'main' AND name = ?1 "
                           "COLLATE VXTEXT"));
        kind.Bind(1, def.Name());
        if (!kind.Step())
            return QStringLiteral("it has no table %1").arg(def.Name());
        actual = kind.Column(0, FieldType::Text).ToString();
        const QString type = kind.Column(1, FieldType::Text).ToString();
        if (type != u"table")
            return QStringLiteral("%1 is a %2, not a table").arg(actual, type);
        // TableCursor keeps its place by rowid, which such a table lacks.
        if (kind.Integer(2) != 0)
            return QStringLiteral("%1 is a table without rowid").arg(actual);
    }
    struct Column {
        QString name;
        QString declared;
        qint64 hidden;
    };
    QList<Column> columns;
    {
        detail::Query info(
            *m_connection, QStringLiteral("SELECT name, type, hidden FROM pragma_table_xinfo(?1)"));
        info.Bind(1, actual);
        while (info.Step())
            columns.append({ info.Column(0, FieldType::Text).ToString(),
                info.Column(1, FieldType::Text).SafeString(), info.Integer(2) });
    }
    // A column computed from others may make any amount of data from a small
    // file; none of ours is.
    for (const Column& column : std::as_const(columns))
        if (column.hidden != 0)
            return QStringLiteral("the column %1.%2 is computed").arg(actual, column.name);
    for (const Field& field : def.Fields()) {
        const auto found = std::find_if(columns.cbegin(), columns.cend(),
            [&](const Column& column) { return EqualText(column.name, field.name); });
        if (found == columns.cend())
            return QStringLiteral("the table %1 has no field %2").arg(actual, field.name);
        // An AutoNumber has to be declared INTEGER, the one type name the engine can make an alias
        // of the rowid; INT or BIGINT would be a plain column. Other fields are compared by the
        // type their declaration maps to, not by its spelling.
        const bool same = field.autoIncrement
            ? found->declared.compare(QStringLiteral("INTEGER"), Qt::CaseInsensitive) == 0
            : detail::FieldFromDeclaration(found->name, found->declared).type == field.type;
        if (!same)
            return QStringLiteral("the field %1.%2 is declared as '%3'")
                .arg(actual, found->name, found->declared);
    }
    return {};
}

TableDef Database::GetTableDef(const QString& name) const
{
    return m_connection->Table(name)->def;
}

std::unique_ptr<Recordset> Database::OpenTable(const QString& name)
{
    return std::unique_ptr<Recordset>(
        new Recordset(std::make_unique<detail::TableCursor>(m_connection, name)));
}

namespace {

using Rows = detail::QueryCursor::Rows;

// Serves both the Database's own connection and the slice readers. Nothing is stepped until
// ReadOnly has accepted the statement, so a writing one is refused without effect.
std::shared_ptr<Rows> ReadAllRows(
    detail::Connection& connection, const QString& sql, const QList<Variant>& parameters)
{
    auto rows = std::make_shared<Rows>();
    detail::Query query(connection, sql);
    query.BindAll(parameters);
    if (!query.ReadOnly())
        Fail(DaoError::InvalidArgument, QStringLiteral("A query only reads; write with Execute."));
    const int count = query.ColumnCount();
    // Each column's type is worked out once: a column without a declared
    // type (an expression) is read by what each row stores.
    std::vector<bool> declaredType(static_cast<size_t>(count), false);
    for (int i = 0; i < count; ++i) {
        Field field;
        field.name = query.ColumnName(i);
        field.type = FieldType::Memo;
        field.ordinalPosition = i;
        // The engine knows a declared type only for a result column taken straight from a table
        // column. In SELECT Price, Price * 2 the first is read as its field type; the second is
        // listed as Memo, while its values follow what each row stores.
        if (const char* declared = sqlite3_column_decltype(query.Statement(), i)) {
            field.type = detail::FieldFromDeclaration(field.name, QString::fromUtf8(declared)).type;
            declaredType[static_cast<size_t>(i)] = true;
        }
        rows->fields.append(field);
    }
    while (query.Step()) {
        QList<Variant> values;
        values.reserve(count);
        for (int i = 0; i < count; ++i)
            values.append(declaredType[static_cast<size_t>(i)] ? query.Column(i, rows->fields[i].type)
                                                               : query.Column(i));
        rows->values.push_back(std::move(values));
    }
    return rows;
}

// Slices smaller than this are not worth a thread and a connection.
constexpr qint64 kLeastKeysInSlice = 256;
// A slice reads each of its rows once, from its first page to its last: the
// engine's usual cache of 2 MB a connection would only hold pages that are
// never read again, on every slice's thread at once.
const QString kSliceCache = QStringLiteral("PRAGMA cache_size = -128");
// Beyond every 64-bit key: a double compares with integer keys by value.
constexpr double kBeyondEveryKey = 9.3e18;

} // namespace

std::unique_ptr<Recordset> Database::OpenQuery(const QString& sql, const QList<Variant>& parameters)
{
    return std::unique_ptr<Recordset>(
        new Recordset(std::make_unique<detail::QueryCursor>(ReadAllRows(*m_connection, sql, parameters))));
}

// The SQL has to end its parameters with an inclusive lower and upper bound on key, which are
// appended to the caller's own. Rows are joined in slice order, so a sorted result has to be
// sorted by ascending key first, and a total or a LIMIT would be worked out for each slice
// separately.
std::unique_ptr<Recordset> Database::OpenQueryInSlices(
    const QString& sql, const QList<Variant>& parameters, const QString& table, const QString& key, int parts)
{
    detail::Connection& connection = *m_connection;
    const auto recordsetOf = [](std::shared_ptr<Rows> rows) {
        return std::unique_ptr<Recordset>(
            new Recordset(std::make_unique<detail::QueryCursor>(std::move(rows))));
    };
    const auto bounded = [&](const Variant& first, const Variant& last) {
        QList<Variant> all = parameters;
        all << first << last;
        return all;
    };
    const auto whole = [&] {
        return recordsetOf(
            ReadAllRows(connection, sql, bounded(Variant(-kBeyondEveryKey), Variant(kBeyondEveryKey))));
    };
    const detail::FileRef file = connection.File();
    // Rows written but not yet committed are seen by this connection alone.
    if (parts < 2 || !file || file->transactions > 0 || connection.levels > 0)
        return whole();
    qint64 low = 0;
    qint64 high = 0;
    {
        detail::Query range(connection,
            QStringLiteral("SELECT min(%1), max(%1) FROM %2")
                .arg(detail::Quoted(key), detail::Quoted(table)));
        if (!range.Step() || range.IsNull(0))
            return whole();
        low = range.Integer(0);
        high = range.Integer(1);
    }
    // The inner bounds are passed as int, so keys outside 32 bits are read whole. The limit also
    // keeps the products of span below from overflowing.
    if (low < std::numeric_limits<int>::min() || high > std::numeric_limits<int>::max())
        return whole();
    const qint64 span = high - low + 1;
    // With keys 1 to 1000 and 8 parts asked for, 1000 / 256 leaves 3 slices. The span counts
    // possible keys, not rows, so gaps in the keys make slices uneven.
    parts = static_cast<int>(std::min<qint64>(parts, span / kLeastKeysInSlice));
    if (parts < 2)
        return whole();

    struct Slice {
        Variant first;
        Variant last;
        std::shared_ptr<Rows> rows;
        QByteArray counter;
    };
    std::vector<Slice> slices(static_cast<size_t>(parts));
    // Keys 1 to 1000 in 3 slices are cut into up to 333, 334 to 666, and from 667. Each last is
    // one below the next first, so that no key is read twice or missed.
    for (int i = 0; i < parts; ++i) {
        Slice& slice = slices[static_cast<size_t>(i)];
        // The outer slices reach past the keys seen here, so that a row
        // committed since is read by one of them or by none.
        slice.first = i == 0 ? Variant(-kBeyondEveryKey) : Variant(static_cast<int>(low + span * i / parts));
        slice.last = i == parts - 1 ? Variant(kBeyondEveryKey)
                                    : Variant(static_cast<int>(low + span * (i + 1) / parts - 1));
    }
    // Each slice's thread allocates from a heap of its own, which cannot take
    // what this thread has freed and the allocator still keeps (the copies
    // made to show a large item, a list built and dropped): that goes back
    // to the system first, or the slices' memory comes on top of it.
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    {
        // Leaving this block joins the threads, so the slices are complete before they are
        // compared. Each thread writes only its own Slice and the vector keeps its size meanwhile,
        // so no lock is needed.
        std::vector<std::jthread> threads;
        threads.reserve(slices.size());
        for (Slice& slice : slices) {
            threads.emplace_back([&, &slice = slice] {
                try {
                    // No wait for another process's lock: a slice that cannot
                    // read leaves the whole query to this connection, which waits.
                    detail::Connection reader(connection.Path(), file, true, detail::Trust::Untrusted, 0);
                    reader.Run(kSliceCache);
                    reader.Run(QStringLiteral("BEGIN"));
                    std::shared_ptr<Rows> rows = ReadAllRows(reader, sql, bounded(slice.first, slice.last));
                    // Still inside the read transaction: the counter is that
                    // of the state the rows were read from.
                    slice.counter = detail::ChangeCounterOf(file->Descriptor());
                    reader.Run(QStringLiteral("COMMIT"));
                    slice.rows = std::move(rows);
                } catch (...) {
                    // An exception leaving the thread would end the process. Empty rows report the
                    // failure instead; they are filled only after COMMIT, so a slice with rows was
                    // read to its end.
                    slice.rows.reset();
                }
            });
        }
    }
    // Equal counters show that the slices read the same committed state. After a commit between
    // two of them their rows would not belong together, so the query is read again in one piece.
    for (const Slice& slice : slices)
        if (!slice.rows || slice.counter.isEmpty() || slice.counter != slices.front().counter)
            return whole();
    auto rows = std::make_shared<Rows>();
    rows->fields = slices.front().rows->fields;
    size_t count = 0;
    for (const Slice& slice : slices)
        count += slice.rows->values.size();
    rows->values.reserve(count);
    for (Slice& slice : slices)
        std::move(slice.rows->values.begin(), slice.rows->values.end(), std::back_inserter(rows->values));
    return recordsetOf(std::move(rows));
}

// The callback gets the same QueryRow each time, a view of the running statement that the next
// Step moves on, so values have to be taken out during the call. The statement keeps its read lock
// until the last row, so a slow callback holds up other processes' commits.
void Database::ReadRows(
    const QString& sql, const QList<Variant>& parameters, const std::function<void(const QueryRow&)>& each)
{
    detail::Query query(*m_connection, sql);
    query.BindAll(parameters);
    if (!query.ReadOnly())
        Fail(DaoError::InvalidArgument, QStringLiteral("A query only reads; write with Execute."));
    const QueryRow row(query);
    while (query.Step())
        each(row);
}

qint64 QueryRow::Integer(int column) const
{
    return m_query.Integer(column);
}

QString QueryRow::Text(int column) const
{
    return m_query.Text(column);
}

bool QueryRow::IsNull(int column) const
{
    return m_query.IsNull(column);
}

qint64 Database::Execute(const QString& sql, const QList<Variant>& parameters)
{
    detail::Connection& connection = *m_connection;
    detail::Query query(connection, sql);
    query.BindAll(parameters);
    // A statement that only reads is run to its end with its rows dropped, and needs no write
    // scope.
    if (query.ReadOnly()) {
        query.Run();
        return 0;
    }
    detail::WriteScope scope(connection, detail::WriteScope::Statements::One);
    query.Run();
    const qint64 changed = sqlite3_changes64(connection.Handle());
    scope.Done();
    // Six letters hold the longest of the three words: '  drop table T' gives 'DROP T'. After such
    // a statement the cached table descriptions may be stale.
    const QString head = sql.trimmed().left(6).toUpper();
    if (head.startsWith(QStringLiteral("CREATE")) || head.startsWith(QStringLiteral("DROP"))
        || head.startsWith(QStringLiteral("ALTER")))
        connection.ForgetSchema();
    return changed;
}

// The rows are one unit: an error at the third undoes the first two as well. An empty list opens
// no transaction, though a reading statement is refused even then.
qint64 Database::ExecuteMany(const QString& sql, const std::vector<QList<Variant>>& rows)
{
    detail::Connection& connection = *m_connection;
    detail::Query query(connection, sql);
    if (query.ReadOnly())
        Fail(DaoError::InvalidArgument, QStringLiteral("ExecuteMany only writes; read with OpenQuery."));
    if (rows.empty())
        return 0;
    detail::WriteScope scope(connection);
    qint64 changed = 0;
    for (const QList<Variant>& parameters : rows) {
        // The engine refuses to bind parameters on a statement that has been stepped and not
        // reset.
        sqlite3_reset(query.Statement());
        query.BindAll(parameters);
        query.Run();
        changed += sqlite3_changes64(connection.Handle());
    }
    scope.Done();
    return changed;
}

// Raising the generation makes cursors drop the rows they hold, though nothing was written here.
void Database::Refresh()
{
    m_connection->Touch();
}

} // namespace vx::dao
