#include "platform/dao/Connection.h"

#include "platform/basic/Text.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/FaultInjection.h"
#include "platform/dao/TextFunctions.h"
#include "platform/dao/WorkspaceState.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace vx::dao::detail {
namespace {

bool StartsWithWord(const QString& sql, QStringView word)
{
    return sql.trimmed().startsWith(word, Qt::CaseInsensitive);
}

bool StartsTransactionWork(const QString& sql)
{
    for (QStringView word : { u"BEGIN", u"COMMIT", u"END", u"ROLLBACK", u"SAVEPOINT", u"RELEASE" })
        if (StartsWithWord(sql, word))
            return true;
    return false;
}

struct PulseState {
    std::function<void()> pulse;
    QElapsedTimer since;
    bool inside = false;
};

PulseState& Pulse()
{
    thread_local PulseState state;
    return state;
}

// Called by the engine every so many steps of a statement.
int ProgressPulse(void*)
{
    PulseLongWork();
    return 0;
}

// Before it is prepared, a statement tells only by its first word.
bool ReadsOnly(const QString& sql)
{
    return StartsWithWord(sql, u"SELECT");
}

QString SqliteText(sqlite3_stmt* statement, int i)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, i));
}

// A local date from its stored text. Every local date made asks the C
// library for the time zone, which reads its file each time; rows of one
// table share few dates, so the dates read lately are kept.
QDateTime DateFromText(const QString& text)
{
    constexpr qsizetype kKept = 256;
    thread_local QHash<QString, QDateTime> known;
    if (const auto found = known.constFind(text); found != known.cend())
        return found.value();
    QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (known.size() >= kKept)
        known.clear();
    known.insert(text, date);
    return date;
}

} // namespace

void PulseLongWork()
{
    PulseState& state = Pulse();
    if (!state.pulse || state.inside)
        return;
    constexpr qint64 EveryMilliseconds = 40;
    if (state.since.isValid() && state.since.elapsed() < EveryMilliseconds)
        return;
    state.inside = true;
    const auto leave = qScopeGuard([&] {
        state.inside = false;
        state.since.start();
    });
    state.pulse();
}

std::function<void()> SetLongWorkPulse(std::function<void()> pulse)
{
    PulseState& state = Pulse();
    state.since.invalidate();
    return std::exchange(state.pulse, std::move(pulse));
}

Connection::Connection(const QString& path, FileRef file, bool readOnly, Trust trust, int busyMilliseconds)
    : m_path(path)
    , m_file(std::move(file))
{
    // A connection is used by one thread at a time: no engine mutex on each call.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_EXRESCODE
        | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, FaultVfsName());
    if (rc != SQLITE_OK) {
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        Fail(DaoError::CannotOpen, QStringLiteral("Couldn't open '%1' (%2).").arg(path, message));
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyMilliseconds);
    // Long statements let a LongWorkPulse keep the windows painted.
    sqlite3_progress_handler(m_db, 1000, &ProgressPulse, nullptr);
    int ignored = 0;
    if (trust == Trust::Untrusted) {
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, &ignored);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &ignored);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &ignored);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, &ignored);
    }
    // Statements reach only this file: no ATTACH of another.
    sqlite3_limit(m_db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, &ignored);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, &ignored);
    AddTextFunctions(m_db);
    try {
        if (trust == Trust::Salvage)
            Run(QStringLiteral("PRAGMA writable_schema=ON"));
        // Files are copied whole and shared over networks: a rollback journal,
        // never WAL, and every commit on the disk before it returns.
        if (!readOnly)
            Run(QStringLiteral("PRAGMA journal_mode=DELETE"));
        Run(QStringLiteral("PRAGMA synchronous=FULL"));
        Run(QStringLiteral("PRAGMA cell_size_check=ON"));
        Run(QStringLiteral("PRAGMA foreign_keys=OFF"));
        // The engine takes a file that is not a database until its first read.
        Query schema(*this, QStringLiteral("SELECT count(*) FROM sqlite_schema"));
        schema.Step();
        // A file the user may write that the engine still takes as read-only
        // says so in its header, which no file of ours does: it is damaged,
        // and its writes are refused as such rather than one by one.
        if (!readOnly && sqlite3_db_readonly(m_db, "main") == 1
            && ::access(QFile::encodeName(path).constData(), W_OK) == 0) {
            if (m_file)
                m_file->damaged = true;
            else
                m_damaged = true;
        }
    } catch (...) {
        Close();
        throw;
    }
}

Connection::~Connection()
{
    Close();
}

void Connection::Close()
{
    if (!m_db)
        return;
    if (workspace)
        workspace->Forget(*this);
    workspace = nullptr;
    for (sqlite3_stmt* statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
    if (levels > 0 && m_file)
        --m_file->transactions;
    levels = 0;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    // Only now: closing our descriptor earlier would drop the engine's locks.
    m_file.reset();
}

sqlite3* Connection::Handle() const
{
    if (!m_db)
        Fail(DaoError::ObjectClosed, QStringLiteral("The database '%1' is closed.").arg(m_path));
    return m_db;
}

sqlite3_stmt* Connection::Prepare(const QString& sql)
{
    sqlite3* db = Handle();
    if (sqlite3_stmt* cached = m_statements.value(sql)) {
        sqlite3_reset(cached);
        sqlite3_clear_bindings(cached);
        return cached;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(
        db, text.constData(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &statement, &tail);
    // Preparing reads the schema and nothing else: a lock that keeps the
    // preparation out keeps a read out, whatever the statement would do.
    if (rc != SQLITE_OK)
        Throw(rc, sql, ReadsOnly(sql) || (rc & 0xFF) == SQLITE_BUSY);
    if (!statement)
        Fail(DaoError::EngineError, QStringLiteral("The statement is empty."));
    if (tail && *tail && QByteArray(tail).trimmed().size() > 0) {
        sqlite3_finalize(statement);
        Fail(DaoError::EngineError, QStringLiteral("Only one statement at a time: %1").arg(sql));
    }
    m_statements.insert(sql, statement);
    return statement;
}

void Connection::Run(const QString& sql)
{
    Query query(*this, sql);
    query.Run();
}

void Connection::Throw(int rc, const QString& what, bool reading) const
{
    const QString engine
        = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // Nothing was being saved when a read was kept out: saying so would
        // send the user looking for a change he never made.
        Fail(DaoError::LockedByOtherUser, reading ? ReadLockedText(m_path) : LockedText());
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_NOTNULL)
            Fail(DaoError::RequiredIsNull,
                QStringLiteral("A field that is required cannot hold Null (%1).").arg(engine));
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            Fail(DaoError::DuplicateKey,
                QStringLiteral("The change would create a duplicate value in a unique index (%1).")
                    .arg(engine));
        break;
    case SQLITE_READONLY:
        Fail(DaoError::ReadOnly,
            QStringLiteral("Couldn't update; the database '%1' is read-only.").arg(m_path));
    case SQLITE_FULL:
        Fail(DaoError::DiskFull, QStringLiteral("Not enough space on disk for '%1'.").arg(m_path));
    case SQLITE_IOERR:
        Fail(DaoError::DiskError, QStringLiteral("Disk or network error on '%1' (%2).").arg(m_path, engine));
    case SQLITE_ERROR:
        // The layer gives every connection the collations its files name: a
        // name it does not know was changed by damage to the schema.
        if (!engine.startsWith(QStringLiteral("no such collation sequence")))
            break;
        [[fallthrough]];
    case SQLITE_CORRUPT:
        if (m_file)
            m_file->damaged = true;
        else
            m_damaged = true;
        Fail(DaoError::Corrupt, QStringLiteral("The database '%1' is damaged (%2).").arg(m_path, engine));
    case SQLITE_NOTADB:
        Fail(DaoError::UnrecognizedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(m_path));
    case SQLITE_TOOBIG:
        Fail(DaoError::FieldTooSmall, QStringLiteral("The value is larger than a field can hold."));
    default:
        break;
    }
    Fail(DaoError::EngineError, QStringLiteral("The database engine failed: %1 (in: %2)").arg(engine, what));
}

bool Connection::CheckBeforeWriting()
{
    bool& checked = m_file ? m_file->checked : m_checked;
    if (!checked && !Damaged()) {
        // The check reads the whole file (a second for a library of 600 MB):
        // a file that a process found sound and that nobody has touched
        // since is not checked again.
        const FileStamp before = m_file ? StampOf(m_file->Descriptor()) : FileStamp();
        if (RecordedSound(before)) {
            m_file->sound = before;
            checked = true;
            return false;
        }
        // One problem is enough to know: the check stops at the first.
        bool sound = true;
        {
            Query check(*this, QStringLiteral("PRAGMA quick_check(1)"));
            sound = !check.Step() || check.Text(0) == QStringLiteral("ok");
        }
        if (!sound) {
            if (m_file)
                m_file->damaged = true;
            else
                m_damaged = true;
        } else if (m_file) {
            // Sound as the check found it only when nobody wrote meanwhile.
            const FileStamp after = StampOf(m_file->Descriptor());
            m_file->sound = after == before ? after : FileStamp();
        }
        checked = true;
    }
    return Damaged();
}

FileStamp Connection::StampBeforeCommit() const
{
    return m_file && m_file->sound.valid ? StampOf(m_file->Descriptor()) : FileStamp();
}

void Connection::Committed(const FileStamp& before)
{
    if (!m_file || !m_file->sound.valid)
        return;
    // Known sound still when the file was just as last known sound until this
    // commit (no other commit, no write by another program between), and then
    // counted this commit alone (or none, for one that changed nothing). A
    // transaction large enough to spill pages into the file before its commit
    // fails the first test, and the next process checks.
    const FileStamp now = StampOf(m_file->Descriptor());
    const bool ours = before == m_file->sound
        && (now.counter == before.counter || now.counter == NextCounter(before.counter));
    m_file->sound = ours ? now : FileStamp();
}

quint64 Connection::Generation()
{
    Query query(*this, QStringLiteral("PRAGMA data_version"));
    query.Step();
    const long long version = query.Integer(0);
    if (version != m_dataVersion) {
        m_dataVersion = version;
        ++m_generation;
    }
    return m_generation;
}

Query::Query(Connection& connection, const QString& sql)
    : m_connection(connection)
    , m_statement(connection.Prepare(sql))
{
}

Query::~Query()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

void Query::Bind(int position, const Variant& value)
{
    int rc = SQLITE_OK;
    switch (value.GetType()) {
    case Variant::Type::Empty:
    case Variant::Type::Null:
        rc = sqlite3_bind_null(m_statement, position);
        break;
    case Variant::Type::Boolean:
        rc = sqlite3_bind_int(m_statement, position, value.ToBool() ? 1 : 0);
        break;
    case Variant::Type::Integer:
    case Variant::Type::Long:
        rc = sqlite3_bind_int64(m_statement, position, value.ToLong());
        break;
    case Variant::Type::Double:
        rc = sqlite3_bind_double(m_statement, position, value.ToDouble());
        break;
    case Variant::Type::Date: {
        const QByteArray text = DateText(value.ToDate()).toUtf8();
        rc = sqlite3_bind_text64(m_statement, position, text.constData(),
            static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    case Variant::Type::String: {
        const QByteArray text = value.ToString().toUtf8();
        rc = sqlite3_bind_text64(m_statement, position, text.constData(),
            static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    case Variant::Type::Bytes: {
        const QByteArray bytes = value.ToBytes();
        rc = sqlite3_bind_blob64(m_statement, position, bytes.constData(),
            static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        m_connection.Throw(rc, QStringLiteral("binding a value"));
}

void Query::BindAll(const QList<Variant>& values)
{
    const int expected = sqlite3_bind_parameter_count(m_statement);
    if (expected != values.size())
        Fail(DaoError::EngineError,
            QStringLiteral("The statement takes %1 parameters, not %2.").arg(expected).arg(values.size()));
    for (int i = 0; i < values.size(); ++i)
        Bind(i + 1, values[i]);
}

bool Query::Step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString sql = QString::fromUtf8(sqlite3_sql(m_statement));
    // The engine counts BEGIN and its kin as read-only: they are what a save
    // waits in.
    m_connection.Throw(rc, sql, sqlite3_stmt_readonly(m_statement) != 0 && !StartsTransactionWork(sql));
}

void Query::Run()
{
    while (Step()) { }
}

int Query::ColumnCount() const
{
    return sqlite3_column_count(m_statement);
}

QString Query::ColumnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement, i));
}

qint64 Query::Integer(int i) const
{
    return sqlite3_column_int64(m_statement, i);
}

QString Query::Text(int i) const
{
    return SqliteText(m_statement, i);
}

bool Query::IsNull(int i) const
{
    return sqlite3_column_type(m_statement, i) == SQLITE_NULL;
}

bool Query::ReadOnly() const
{
    return sqlite3_stmt_readonly(m_statement) != 0;
}

Variant Query::Column(int i, FieldType type) const
{
    const int stored = sqlite3_column_type(m_statement, i);
    if (stored == SQLITE_NULL)
        return Variant::Null();
    switch (type) {
    case FieldType::Boolean:
        return Variant(sqlite3_column_int64(m_statement, i) != 0);
    case FieldType::Byte:
    case FieldType::Integer:
        return Variant(static_cast<std::int16_t>(sqlite3_column_int(m_statement, i)));
    case FieldType::Long:
        return Variant(static_cast<int>(sqlite3_column_int64(m_statement, i)));
    case FieldType::Double:
        return Variant(sqlite3_column_double(m_statement, i));
    case FieldType::Date:
        if (stored == SQLITE_TEXT) {
            const QDateTime date = DateFromText(SqliteText(m_statement, i));
            if (date.isValid())
                return Variant(date);
        }
        return Variant(DateFromDays(sqlite3_column_double(m_statement, i)));
    case FieldType::Text:
    case FieldType::Memo:
        return Variant(SqliteText(m_statement, i));
    case FieldType::LongBinary: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, i));
        return Variant(QByteArray(data, sqlite3_column_bytes(m_statement, i)));
    }
    }
    return Variant::Null();
}

Variant Query::Column(int i) const
{
    if (const char* declared = sqlite3_column_decltype(m_statement, i))
        return Column(i, FieldFromDeclaration({}, QString::fromUtf8(declared)).type);
    switch (sqlite3_column_type(m_statement, i)) {
    case SQLITE_INTEGER: {
        const qint64 value = sqlite3_column_int64(m_statement, i);
        if (value >= INT32_MIN && value <= INT32_MAX)
            return Variant(static_cast<int>(value));
        return Variant(static_cast<double>(value));
    }
    case SQLITE_FLOAT:
        return Variant(sqlite3_column_double(m_statement, i));
    case SQLITE_TEXT:
        return Variant(SqliteText(m_statement, i));
    case SQLITE_BLOB:
        return Column(i, FieldType::LongBinary);
    default:
        return Variant::Null();
    }
}

WriteScope::WriteScope(Connection& connection, Statements statements)
    : m_connection(connection)
{
    // Refused before anything begins, so the damaged tree stays as it was for
    // the repair to read.
    if (connection.CheckBeforeWriting())
        Fail(DaoError::Corrupt,
            QStringLiteral("The database '%1' is damaged, so nothing more is written to it. "
                           "Compact it, which repairs it, then try again.")
                .arg(connection.Path()));
    if (connection.workspace && connection.workspace->depth > 0)
        connection.workspace->EnsureTransaction(connection);
    m_own = connection.levels == 0;
    // After a disk error the engine may have undone the workspace's transaction
    // on its own; a savepoint now would begin and commit a new one behind the
    // caller's back.
    if (!m_own && sqlite3_get_autocommit(connection.Handle()))
        Fail(DaoError::EngineError,
            QStringLiteral("The transaction on '%1' was undone after an earlier failure; "
                           "roll it back.")
                .arg(connection.Path()));
    // Immediate: a lock held elsewhere shows here, before anything is changed.
    if (m_own)
        connection.Run(QStringLiteral("BEGIN IMMEDIATE"));
    else if ((m_savepoint = statements == Statements::Several))
        connection.Run(QStringLiteral("SAVEPOINT vx_write"));
}

void WriteScope::Done()
{
    if (m_own) {
        const FileStamp before = m_connection.StampBeforeCommit();
        const int rc = sqlite3_exec(m_connection.Handle(), "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            m_connection.Committed(before);
        if (rc != SQLITE_OK) {
            // A reader elsewhere kept the commit waiting too long: undo it all.
            m_finished = true;
            sqlite3_exec(m_connection.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            m_connection.Touch();
            m_connection.Throw(rc, QStringLiteral("COMMIT"));
        }
    } else if (m_savepoint) {
        m_connection.Run(QStringLiteral("RELEASE vx_write"));
    }
    m_finished = true;
    m_connection.Touch();
}

WriteScope::~WriteScope()
{
    if (m_finished || !m_connection.IsOpen())
        return;
    sqlite3* db = m_connection.Handle();
    if (m_own) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else if (m_savepoint) {
        sqlite3_exec(db, "ROLLBACK TO vx_write", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "RELEASE vx_write", nullptr, nullptr, nullptr);
    }
    m_connection.Touch();
}

QString Quoted(QStringView identifier)
{
    QString text = identifier.toString();
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

} // namespace vx::dao::detail
