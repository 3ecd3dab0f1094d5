// One open database file, as the workspace hands it out; the caller owns it.
// It holds the file's in-use lock until it is closed. Tables are made from a
// TableDef; rows are reached through table cursors (OpenTable), through queries
// with bound parameters (OpenQuery) and statements (Execute). SQL text never
// carries a value: every value is a parameter.
#pragma once

#include "platform/basic/Variant.h"
#include "platform/dao/DaoExport.h"
#include "platform/dao/TableDef.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace vx::dao {

class ReadAhead;
class Recordset;
class Workspace;
namespace detail {
class Connection;
class Query;
} // namespace detail

// The current row of a query read row by row (Database::ReadRows); it is
// valid only during the call that is given it.
class VX_DAO_EXPORT QueryRow {
public:
    qint64 Integer(int column) const;
    QString Text(int column) const; // empty for Null
    bool IsNull(int column) const;

private:
    friend class Database;
    explicit QueryRow(const detail::Query& query)
        : m_query(query)
    {
    }
    const detail::Query& m_query;
};

class VX_DAO_EXPORT Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The path as it was opened.
    const QString& Name() const;
    bool IsOpen() const;
    void Close();
    // The engine has met damage in the file: every write to it is refused
    // (with error 3049) until it is repaired.
    bool IsDamaged() const;

    // Creates the table with its fields and indexes. Memo and binary fields are
    // stored behind the others, and every plain index also carries the table's
    // short fields, so walking an index never reads a row that holds code.
    void Append(const TableDef& table);
    QStringList TableNames() const;
    bool HasTable(const QString& name) const;
    TableDef GetTableDef(const QString& name) const;
    // How the file's table named like def differs from it in what this layer
    // relies on: a missing table, a view or a table without rowid in its
    // place, a field that is missing or stored as another type, a column
    // computed from others. Empty when it matches; columns beyond def's pass.
    QString SchemaDifference(const TableDef& def) const;

    // A table-type cursor, on the first row and with no current index.
    std::unique_ptr<Recordset> OpenTable(const QString& name);

    // The rows of a query, read at once; the statement is finished before this
    // returns. They cannot be edited: write with Execute.
    std::unique_ptr<Recordset> OpenQuery(const QString& sql, const QList<Variant>& parameters = {});

    // The rows of a query handed to each one at a time, none of them kept:
    // for lists of thousands of short rows that the caller turns into its
    // own objects at once, such as a branch of the tree.
    void ReadRows(const QString& sql, const QList<Variant>& parameters,
        const std::function<void(const QueryRow&)>& each);

    // The rows of a query that reads one table by its integer key, as
    // OpenQuery gives them, read in up to `parts` slices of the key's range
    // at once, each on a thread of its own through a read-only connection
    // of its own inside one read transaction: for a scan that is bound by
    // reading long rows. sql takes the slice's first and last key as its
    // last two parameters (e.g. "... WHERE T.Id BETWEEN ? AND ? AND ... ORDER
    // BY T.Id"); the slices' rows are joined in the order of their keys, so
    // a query ordered by the key gives the same rows in the same order as
    // one read. The query is read once here instead when this connection
    // has writes that are not committed, the slices did not all see the
    // same state of the file, or one of them failed.
    std::unique_ptr<Recordset> OpenQueryInSlices(const QString& sql, const QList<Variant>& parameters,
        const QString& table, const QString& key, int parts);

    // Runs one statement; the number of rows it changed.
    qint64 Execute(const QString& sql, const QList<Variant>& parameters = {});
    // Runs one writing statement once for each list of parameters, as one
    // write: all of them take effect, or none. The number of rows changed.
    qint64 ExecuteMany(const QString& sql, const std::vector<QList<Variant>>& rows);

    // Drops the rows that cursors hold, so that other users' changes are seen.
    void Refresh();

    // VxContains(text, part [, matchCase]) is available in statements: a
    // literal search, in which % _ * ? # [ are plain characters, case-blind as
    // the rest of the program unless matchCase is 1. VxContainsAll(text,
    // matchCase, part, ...) is whether every part stands in text; it reads a
    // long text once, where a VxContains for each part would read it again.

private:
    friend class ReadAhead;
    friend class Workspace;
    explicit Database(std::shared_ptr<detail::Connection> connection);
    std::shared_ptr<detail::Connection> m_connection;
};

} // namespace vx::dao
