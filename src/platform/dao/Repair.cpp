// Repair of a damaged file. The engine has no recovery of its own here, and a
// rebuilt index calls a damaged file sound, so: check integrity on a copy; if
// damaged, make a fresh file with the copy's tables, carry over every row that
// can be read, then build the indexes and put the fresh file in place. A row
// whose contents cannot be read is stepped over in the scan's order. A scan
// that cannot step on stops at a destroyed page; a seek for the rows beyond it
// lands on the next page, so the damaged stretch is found by seeking ever
// further, then narrowed down, and the scan goes on behind it. The copy is
// read with the schema made writable, so that a schema naming pages past a cut
// end still parses; that needs a connection of its own, on a file no one else
// uses.
#include "platform/dao/Maintenance.h"

#include "platform/basic/FileLike.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/FileRegistry.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <limits>
#include <sqlite3.h>
#include <unistd.h>

namespace vx::dao {
namespace {

struct SchemaRow {
    QString type;
    QString name;
    QString table;
    QString sql;
};

// A new empty file beside the one being repaired, made with its mode.
QString TempBeside(const QString& path, const QString& suffix)
{
    try {
        return CreateFileBeside(path, suffix, path);
    } catch (const Error& error) {
        Fail(DaoError::DiskError, error.Description());
    }
}

void CopyWhole(const detail::FileEntry& file, const QString& target)
{
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail(DaoError::DiskError, QStringLiteral("Couldn't write '%1'.").arg(target));
    if (!file.CopyTo(out))
        Fail(DaoError::DiskError, QStringLiteral("Couldn't copy into '%1'.").arg(target));
}

// Reading rows of one table from the damaged copy into the fresh file.
class TableSalvage {
public:
    TableSalvage(detail::Connection& from, detail::Connection& to, const QString& table, RepairResult& result)
        : m_from(from)
        , m_to(to)
        , m_table(table)
        , m_result(result)
    {
        detail::Query columns(
            to, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1) ORDER BY cid"));
        columns.Bind(1, table);
        QStringList names;
        int keys = 0;
        bool aliased = false;
        while (columns.Step()) {
            names << detail::Quoted(columns.Column(0, FieldType::Text).ToString());
            if (columns.Integer(2) > 0) {
                ++keys;
                aliased
                    = columns.Column(1, FieldType::Text).SafeString().compare(u"INTEGER", Qt::CaseInsensitive)
                    == 0;
            }
        }
        // With an INTEGER PRIMARY KEY the rowid is that column; else keep the rowid too.
        m_withRowid = !(keys == 1 && aliased);
        const QString list = names.join(QStringLiteral(", "));
        // The scan's order is the rowid's, so the engine skips the offset's
        // rows before it reads any of their columns.
        const QString scan = QStringLiteral(" FROM ") + detail::Quoted(table)
            + QStringLiteral(" NOT INDEXED WHERE rowid >= ?1 ORDER BY rowid LIMIT -1 OFFSET ?2");
        m_read = QStringLiteral("SELECT rowid, ") + list + scan;
        m_step = QStringLiteral("SELECT rowid") + scan;
        QStringList marks;
        for (int i = 0; i < names.size() + (m_withRowid ? 1 : 0); ++i)
            marks << QStringLiteral("?");
        m_write = QStringLiteral("INSERT INTO ") + detail::Quoted(table) + QStringLiteral(" (")
            + (m_withRowid ? QStringLiteral("rowid, ") : QString()) + list + QStringLiteral(") VALUES (")
            + marks.join(QStringLiteral(", ")) + u')';
        m_columns = static_cast<int>(names.size());
    }

    void Run()
    {
        qint64 from = std::numeric_limits<qint64>::min();
        while (true) {
            const std::optional<qint64> stopped = ScanFrom(from);
            if (!stopped)
                return;
            // The scan failed after `*stopped`: find where readable rows begin
            // again, seeking ever further, then narrowing down.
            const qint64 last = *stopped;
            if (last == End)
                return; // no id can follow
            qint64 step = 1;
            qint64 probe = 0;
            while (true) {
                if (__builtin_add_overflow(last, step, &probe)) {
                    Lost(last + 1, End);
                    return;
                }
                if (Readable(probe))
                    break;
                if (step > End / 2) {
                    Lost(last + 1, End);
                    return;
                }
                step *= 2;
            }
            qint64 bad = last + step / 2; // unreadable, or the last row read
            qint64 good = probe;
            while (good - bad > 1) {
                const qint64 middle = bad + (good - bad) / 2;
                (Readable(middle) ? good : bad) = middle;
            }
            if (good <= from)
                return; // no way forward: what follows is lost with the stretch reported last
            Lost(last + 1, good - 1);
            from = good;
        }
    }

private:
    static constexpr qint64 End = std::numeric_limits<qint64>::max();
    // More than a leaf of small rows holds.
    static constexpr int MostSteppedOver = 1024;

    // Copies rows from rowid `from` on; the last rowid copied when the scan
    // cannot go on. A row whose contents cannot be read is stepped over in the
    // scan's own order, skipped by position, which reads no contents: a seek
    // past it would be no good, as on a damaged page a seek for the rows behind
    // it can land on it again, and those sound rows would be lost with it.
    std::optional<qint64> ScanFrom(qint64 from)
    {
        qint64 last = from == std::numeric_limits<qint64>::min() ? from : from - 1;
        bool any = false;
        qint64 passed = 0; // rows of the scan stepped onto, read or not
        std::optional<qint64> unread; // the first id after the last row read, once a row was stepped over
        int steppedOver = 0; // since the last row read
        while (true) {
            sqlite3_stmt* read = m_from.Prepare(m_read);
            sqlite3_bind_int64(read, 1, from);
            sqlite3_bind_int64(read, 2, passed);
            int rc = SQLITE_OK;
            while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
                // A damaged page can hand out rows again or out of order: a
                // rowid that does not rise is as unreadable as an error, or the
                // copy would never end.
                const qint64 rowid = sqlite3_column_int64(read, 0);
                if (rowid < from || (any && rowid <= last))
                    break;
                ++passed;
                steppedOver = 0;
                any = true;
                if (unread) {
                    Lost(*unread, rowid - 1);
                    unread.reset();
                }
                last = rowid;
                Store(read);
            }
            sqlite3_reset(read);
            if (rc == SQLITE_DONE) {
                if (unread)
                    Lost(*unread, End);
                return std::nullopt;
            }
            // Stopped by a row out of order, or by a page the scan cannot step
            // through: what follows is found by seeking, which reports the
            // stretch from `last` on. So are long runs of unreadable rows: a
            // damaged inner page can lead the scan to the same leaf over and
            // over, and each step over one starts the scan again.
            if (rc == SQLITE_ROW || last == End || ++steppedOver > MostSteppedOver
                || !CanStepOver(from, passed))
                return last;
            if (!unread)
                unread = last + 1;
            ++passed;
        }
    }

    void Store(sqlite3_stmt* read)
    {
        const qint64 rowid = sqlite3_column_int64(read, 0);
        sqlite3_stmt* write = m_to.Prepare(m_write);
        int position = 1;
        if (m_withRowid)
            sqlite3_bind_int64(write, position++, rowid);
        for (int i = 0; i < m_columns; ++i)
            sqlite3_bind_value(write, position++, sqlite3_column_value(read, i + 1));
        const int written = sqlite3_step(write);
        sqlite3_reset(write);
        if (written == SQLITE_DONE)
            ++m_result.rowsKept;
        else
            m_result.lost.append(Error(DaoError::Corrupt,
                QStringLiteral("Table '%1': the row with id %2 could not be stored (%3).")
                    .arg(m_table)
                    .arg(rowid)
                    .arg(QString::fromUtf8(sqlite3_errmsg(m_to.Handle()))),
                QStringLiteral("DAO.DBEngine")));
    }

    // Whether the scan from `from` reaches the row at `position`, reading
    // only its id.
    bool CanStepOver(qint64 from, qint64 position)
    {
        sqlite3_stmt* step = m_from.Prepare(m_step);
        sqlite3_bind_int64(step, 1, from);
        sqlite3_bind_int64(step, 2, position);
        const bool reached = sqlite3_step(step) == SQLITE_ROW;
        sqlite3_reset(step);
        return reached;
    }

    // Whether a seek for rowid lands soundly: on a row at or beyond it, or at the end.
    bool Readable(qint64 rowid)
    {
        sqlite3_stmt* read = m_from.Prepare(m_read);
        sqlite3_bind_int64(read, 1, rowid);
        sqlite3_bind_int64(read, 2, 0);
        const int rc = sqlite3_step(read);
        const bool sound = rc == SQLITE_DONE || (rc == SQLITE_ROW && sqlite3_column_int64(read, 0) >= rowid);
        sqlite3_reset(read);
        return sound;
    }

    void Lost(qint64 first, qint64 last)
    {
        // A scan that broke off where the next id still reads has lost no id
        // for certain, but the damaged page it crossed may have held rows.
        // A scan that could not read even its first row starts below every id
        // a user ever saw: it names none.
        const bool fromStart = first <= std::numeric_limits<qint64>::min() + 1;
        const QString range = last == std::numeric_limits<qint64>::max()
            ? (fromStart ? QStringLiteral("could not be read")
                         : QStringLiteral("from id %1 on could not be read").arg(first))
            : first > last  ? QStringLiteral("after id %1 could not all be read").arg(last)
            : first == last ? QStringLiteral("with id %1 could not be read").arg(first)
            : fromStart     ? QStringLiteral("up to id %1 could not be read").arg(last)
                            : QStringLiteral("with ids %1 to %2 could not be read").arg(first).arg(last);
        m_result.lost.append(Error(DaoError::Corrupt,
            QStringLiteral("Table '%1': the rows %2.").arg(m_table, range), QStringLiteral("DAO.DBEngine")));
    }

    detail::Connection& m_from;
    detail::Connection& m_to;
    QString m_table;
    RepairResult& m_result;
    QString m_read;
    QString m_step;
    QString m_write;
    int m_columns = 0;
    bool m_withRowid = true;
};

QList<SchemaRow> ReadSchema(detail::Connection& connection, RepairResult& result)
{
    QList<SchemaRow> rows;
    try {
        detail::Query query(connection,
            QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema "
                           "WHERE sql IS NOT NULL ORDER BY rowid"));
        while (query.Step())
            rows.append({ query.Column(0, FieldType::Text).ToString(),
                query.Column(1, FieldType::Text).ToString(), query.Column(2, FieldType::Text).ToString(),
                query.Column(3, FieldType::Text).ToString() });
    } catch (const Error& error) {
        if (rows.isEmpty())
            throw;
        result.lost.append(Error(DaoError::Corrupt,
            QStringLiteral("Part of the list of tables could not be read (%1).").arg(error.Description()),
            QStringLiteral("DAO.DBEngine")));
    }
    return rows;
}

// The schema's text comes from the damaged file and is untrusted like the rest
// of it: only plain tables and indexes are made again. CREATE TABLE ... AS
// SELECT is the one of those that reads something; the authorizer refuses it.
bool IsPlainDefinition(const SchemaRow& row)
{
    static const QRegularExpression table(
        QStringLiteral("^\\s*CREATE\\s+TABLE\\s"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression index(
        QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?INDEX\\s"), QRegularExpression::CaseInsensitiveOption);
    if (row.type == u"table")
        return table.match(row.sql).hasMatch();
    if (row.type == u"index")
        return index.match(row.sql).hasMatch();
    return false;
}

int RefuseSelect(void*, int action, const char*, const char*, const char*, const char*)
{
    return action == SQLITE_SELECT ? SQLITE_DENY : SQLITE_OK;
}

// Whether the file names every table and index of `expected`, by the names the
// layer reads back from it.
bool HasAll(detail::Connection& connection, const QList<TableDef>& expected)
{
    for (const TableDef& table : expected) {
        std::shared_ptr<const detail::TableInfo> info;
        try {
            info = connection.Table(table.Name());
        } catch (const Error&) {
            return false;
        }
        for (const Index& index : table.Indexes())
            if (!info->FindIndex(index.name))
                return false;
    }
    return true;
}

// Makes again what the damaged schema no longer names. A table made again
// is empty: whatever rows it had are lost with its schema entry.
void MakeLacking(detail::Connection& to, const QList<TableDef>& expected, RepairResult& result)
{
    const auto lose = [&](const QString& text) {
        result.lost.append(Error(DaoError::Corrupt, text, QStringLiteral("DAO.DBEngine")));
    };
    to.ForgetSchema();
    for (const TableDef& table : expected) {
        std::shared_ptr<const detail::TableInfo> info;
        try {
            info = to.Table(table.Name());
        } catch (const Error&) {
            try {
                to.Run(detail::TableStatement(table));
            } catch (const Error& error) {
                lose(QStringLiteral("Table '%1' was missing and could not be made again (%2).")
                         .arg(table.Name(), error.Description()));
                continue;
            }
            lose(QStringLiteral("Table '%1' was missing; it was made again, empty.").arg(table.Name()));
        }
        for (const Index& index : table.Indexes()) {
            if (info && info->FindIndex(index.name))
                continue;
            try {
                to.Run(detail::IndexStatement(table, index));
            } catch (const Error& error) {
                lose(QStringLiteral("Index '%1' of table '%2' was missing and could not be made again (%3).")
                         .arg(index.name, table.Name(), error.Description()));
            }
        }
    }
    to.ForgetSchema();
}

void Salvage(
    detail::Connection& from, const QString& freshPath, const QList<TableDef>& expected, RepairResult& result)
{
    const QList<SchemaRow> schema = ReadSchema(from, result);
    detail::Connection to(freshPath, nullptr, false, detail::Trust::Untrusted, 0);
    for (const SchemaRow& row : schema) {
        if (!IsPlainDefinition(row) && !row.name.startsWith(QStringLiteral("sqlite_")))
            result.lost.append(Error(DaoError::Corrupt,
                QStringLiteral("The %1 '%2' is not a plain table or index and was not carried over.")
                    .arg(row.type, row.name),
                QStringLiteral("DAO.DBEngine")));
    }
    const auto define = [&](const SchemaRow& row) {
        sqlite3_set_authorizer(to.Handle(), RefuseSelect, nullptr);
        try {
            to.Run(row.sql);
        } catch (...) {
            sqlite3_set_authorizer(to.Handle(), nullptr, nullptr);
            throw;
        }
        sqlite3_set_authorizer(to.Handle(), nullptr, nullptr);
    };
    for (const char* pragma : { "auto_vacuum", "application_id", "user_version" }) {
        try {
            detail::Query read(from, QStringLiteral("PRAGMA %1").arg(QLatin1String(pragma)));
            if (read.Step())
                to.Run(QStringLiteral("PRAGMA %1 = %2").arg(QLatin1String(pragma)).arg(read.Integer(0)));
        } catch (const Error&) {
        }
    }
    to.Run(QStringLiteral("BEGIN"));
    for (const SchemaRow& row : schema) {
        if (row.type != u"table" || row.name.startsWith(QStringLiteral("sqlite_")) || !IsPlainDefinition(row))
            continue;
        try {
            define(row);
        } catch (const Error& error) {
            result.lost.append(Error(DaoError::Corrupt,
                QStringLiteral("Table '%1' could not be made again (%2).").arg(row.name, error.Description()),
                QStringLiteral("DAO.DBEngine")));
            continue;
        }
        TableSalvage(from, to, row.name, result).Run();
    }
    for (const SchemaRow& row : schema) {
        if (row.type != u"index" || !IsPlainDefinition(row))
            continue;
        try {
            define(row);
        } catch (const Error& error) {
            result.lost.append(Error(DaoError::Corrupt,
                QStringLiteral("Index '%1' could not be made again (%2).").arg(row.name, error.Description()),
                QStringLiteral("DAO.DBEngine")));
        }
    }
    MakeLacking(to, expected, result);
    // Ids handed out before stay used, also those of rows that were lost.
    try {
        detail::Query sequence(from, QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
        while (sequence.Step()) {
            detail::Query update(
                to, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2"));
            update.Bind(1, Variant(static_cast<double>(sequence.Integer(1))));
            update.Bind(2, sequence.Column(0, FieldType::Text));
            update.Run();
            if (sqlite3_changes(to.Handle()) == 0) {
                detail::Query insert(
                    to, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)"));
                insert.Bind(1, sequence.Column(0, FieldType::Text));
                insert.Bind(2, Variant(static_cast<double>(sequence.Integer(1))));
                insert.Run();
            }
        }
    } catch (const Error& error) {
        result.lost.append(Error(DaoError::Corrupt,
            QStringLiteral("The last ids handed out could not all be read (%1).").arg(error.Description()),
            QStringLiteral("DAO.DBEngine")));
    }
    to.Run(QStringLiteral("COMMIT"));
}

} // namespace

RepairResult RepairDatabase(const QString& path, const QList<TableDef>& expected)
{
    detail::FileRef hold = detail::TryAcquireExclusive(path);
    if (!hold)
        Fail(DaoError::FileInUse,
            QStringLiteral("Couldn't repair '%1': the file is open in this or another program.").arg(path));
    const QString problem = detail::ProblemWithHeader(*hold, path);
    if (!problem.isEmpty())
        Fail(DaoError::UnrecognizedFormat, problem);

    // The check reads a copy, so that the file itself is never opened damaged.
    RequireSpaceBeside(path, hold->Size());
    RepairResult result;
    const QString copy = TempBeside(path, QStringLiteral(".damaged"));
    const QString fresh = TempBeside(path, QStringLiteral(".repaired"));
    const auto cleanUp = [&] {
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral("-journal"));
        QFile::remove(fresh + QStringLiteral("-journal"));
    };
    try {
        CopyWhole(*hold, copy);
        // With a crash's journal the copy is rolled back as the file would be.
        if (QFileInfo::exists(path + QStringLiteral("-journal")))
            QFile::copy(path + QStringLiteral("-journal"), copy + QStringLiteral("-journal"));
        // Sound means sound to a connection as every open makes one: with its
        // schema writable the engine also takes a file that claims more pages
        // than it has, which no open would take.
        try {
            detail::Connection plain(copy, nullptr, false, detail::Trust::Untrusted, 0);
            detail::Query check(plain, QStringLiteral("PRAGMA integrity_check"));
            result.wasSound
                = check.Step() && check.Column(0, FieldType::Text).SafeString() == u"ok" && !check.Step();
            // A header that makes the file read-only marks the connection damaged.
            result.wasSound = result.wasSound && !plain.Damaged() && HasAll(plain, expected);
        } catch (const Error&) {
            result.wasSound = false;
        }
        if (!result.wasSound) {
            detail::Connection from(copy, nullptr, false, detail::Trust::Salvage, 0);
            Salvage(from, fresh, expected, result);
        }
        if (result.wasSound) {
            QFile::remove(fresh);
        } else {
            detail::SyncFile(fresh);
            detail::HandOnExclusive(hold, fresh);
            if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0)
                Fail(DaoError::DiskError,
                    QStringLiteral("Couldn't put the repaired file in place of '%1'.").arg(path));
            QFile::remove(path + QStringLiteral("-journal")); // it belongs to the file that was replaced
            detail::SyncFolderOf(path);
        }
    } catch (...) {
        cleanUp();
        QFile::remove(fresh);
        throw;
    }
    cleanUp();
    return result;
}

} // namespace vx::dao
