// One engine connection to one database file, owned by a Database (or by a
// maintenance step) and shared with the cursors opened on it. It holds the
// file's in-use lock, the prepared statements, and how deep the workspace's
// transaction has reached on this file. Nothing here keeps a statement running
// between two calls of the layer: a running statement holds a read lock that
// would block other processes' commits.
// Inside the layer only.
#pragma once

#include "platform/basic/Variant.h"
#include "platform/dao/FileRegistry.h"
#include "platform/dao/TableDef.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vx::dao::detail {

// The pulse of a LongWorkPulse, when one lives; calls it at most every few
// dozen milliseconds, and never inside itself.
void PulseLongWork();
std::function<void()> SetLongWorkPulse(std::function<void()> pulse);

struct WorkspaceState;

// A table as the layer reads it back: the fields in their logical order, the
// columns kept in every window of a cursor, and each index with the columns it
// is ordered by (its keys, then the covering columns).
struct IndexInfo {
    Index index;
    QStringList order; // key columns, then covering ones
};

struct TableInfo {
    TableDef def;
    QString rowidField; // the AutoNumber, or empty: the hidden rowid
    QStringList smallFields; // all but Memo and binary fields
    std::vector<FieldType> smallTypes;
    std::vector<int> smallOf; // each field's place among the small ones, or -1
    QList<IndexInfo> indexes;
    const IndexInfo* FindIndex(QStringView name) const;
    int FindField(QStringView name) const; // -1 when there is none
};

// Own files are ours to write without limits; Salvage reads a damaged copy,
// with a schema that may not parse.
enum class Trust { Untrusted, Own, Salvage };

class Connection {
public:
    // Untrusted files get defensive mode, no trusted schema, no triggers or views.
    Connection(const QString& path, FileRef file, bool readOnly, Trust trust, int busyMilliseconds);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& Path() const { return m_path; }
    bool IsOpen() const { return m_db != nullptr; }
    void Close();
    sqlite3* Handle() const;
    const FileRef& File() const { return m_file; }

    // A cached statement, reset and unbound when handed out.
    sqlite3_stmt* Prepare(const QString& sql);
    void Run(const QString& sql);

    // Maps the engine's result to the layer's error and throws it. Damage
    // found marks the file damaged for good (see Damaged).
    // The engine's failure as the layer's error. `reading` tells a lock that
    // kept a read out from one that kept a change out.
    [[noreturn]] void Throw(int rc, const QString& what, bool reading = false) const;

    // True once any statement on this file met damage: writes are refused.
    bool Damaged() const { return m_file ? m_file->damaged.load() : m_damaged; }
    // Before the first write on the file: the engine's quick check of its
    // trees, once for as long as the file is held. True when it found damage.
    bool CheckBeforeWriting();
    // Around each commit of this connection's transaction: whether the file
    // stays known sound, for the next process (see FileEntry::sound).
    FileStamp StampBeforeCommit() const;
    void Committed(const FileStamp& before);

    // Changes when this connection wrote or rolled back, or another connection
    // committed: cursors then drop the rows they hold.
    quint64 Generation();
    quint64 LocalGeneration() const { return m_generation; }
    void Touch() { ++m_generation; }

    std::shared_ptr<const TableInfo> Table(const QString& name);
    void ForgetSchema()
    {
        m_tables.clear();
        ++m_generation;
    }

    // Transactions, driven by the workspace.
    WorkspaceState* workspace = nullptr;
    int levels = 0;

private:
    QString m_path;
    FileRef m_file;
    sqlite3* m_db = nullptr;
    QHash<QString, sqlite3_stmt*> m_statements;
    QHash<QString, std::shared_ptr<TableInfo>> m_tables;
    quint64 m_generation = 0;
    long long m_dataVersion = -1;
    mutable bool m_damaged = false; // for a connection without a hold
    bool m_checked = false; // likewise
};

// Wraps one statement for the length of a call; always resets it.
class Query {
public:
    Query(Connection& connection, const QString& sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void Bind(int position, const Variant& value); // 1-based
    void BindAll(const QList<Variant>& values);
    bool Step(); // true while a row is there
    void Run(); // steps to the end
    int ColumnCount() const;
    QString ColumnName(int i) const;
    Variant Column(int i, FieldType type) const;
    Variant Column(int i) const; // by the declared type, or by what is stored
    qint64 Integer(int i) const;
    QString Text(int i) const; // empty for Null
    bool IsNull(int i) const;
    bool ReadOnly() const;
    sqlite3_stmt* Statement() const { return m_statement; }

private:
    Connection& m_connection;
    sqlite3_stmt* m_statement;
};

// A write on one connection as one unit: inside the workspace's transaction a
// savepoint of its own, else a transaction of its own. Ends undone unless Done.
// A write of one statement needs no savepoint inside a transaction: the engine
// undoes a failed statement whole by itself. Savepoints opened one after
// another inside an outer one (a nested workspace transaction) make the
// engine copy the pages each of them touches again, several times what the
// rows themselves write.
class WriteScope {
public:
    enum class Statements { Several, One };
    explicit WriteScope(Connection& connection, Statements statements = Statements::Several);
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
    void Done();

private:
    Connection& m_connection;
    bool m_own;
    bool m_savepoint = false;
    bool m_finished = false;
};

// Identifiers go into statements quoted; values never do.
QString Quoted(QStringView identifier);

// The declared column type that records a field, and back.
QString DeclaredType(const Field& field);
Field FieldFromDeclaration(const QString& name, const QString& declared);

// The stored form of a value for a field, converted and checked.
Variant StoredValue(const Field& field, const Variant& value);

// Dates are stored as text that sorts; a number counts days from 30 December 1899.
QString DateText(const QDateTime& date);
QDateTime DateFromDays(double days);

// The literal of a default value inside a CREATE TABLE statement, the one place
// where the engine takes no parameter.
QString DefaultLiteral(const Field& field);

// The statements that make a table and one of its indexes, as Database::Append
// makes them. An index on a field the table lacks, or on a Memo or binary
// field, is refused.
QString TableStatement(const TableDef& table);
QString IndexStatement(const TableDef& table, const Index& index);

} // namespace vx::dao::detail
