/*
 * Edits a table's declaration as text in sqlite_schema, leaving its rows alone. Reshape runs the
 * caller's statements through dao first and then passes the column to DeclareColumn, which takes
 * the current text from StatementOf. Each step opens the file anew and so works on what the
 * previous one left there.
 */
#include "SchemaEdit.h"

#include "platform/dao/Database.h"
#include "platform/dao/Workspace.h"

#include <QFile>
#include <sqlite3.h>

namespace vx::test {

QString StatementOf(const QString& file, const QString& table)
{
    sqlite3* db = nullptr;
    QString sql;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema WHERE name = ?1", -1, &read, nullptr);
        sqlite3_bind_text(read, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(read) == SQLITE_ROW)
            sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)));
        sqlite3_finalize(read);
    }
    // SQLite usually hands back a connection even when the open fails, so it is closed on both
    // paths.
    sqlite3_close(db);
    return sql;
}

bool DeclareColumn(const QString& file, const QString& table, const QString& column, const QString& after)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    QString sql = StatementOf(file, table);
    const QByteArray name = table.toUtf8();
    // The column's declaration runs to the next comma or the closing bracket.
    const qsizetype at = sql.indexOf(u'"' + column + QStringLiteral("\" "));
    qsizetype end = at < 0 ? -1 : sql.indexOf(u',', at);
    // No comma follows the last column, so the table's closing bracket ends it. With " NOT NULL"
    // as after, "Chm" TINYINT) becomes "Chm" TINYINT NOT NULL).
    if (end < 0 && at >= 0)
        end = sql.lastIndexOf(u')');
    bool changed = false;
    if (at >= 0 && end > at) {
        sql.insert(end, after);
        const QByteArray text = sql.toUtf8();
        // SQLite refuses an UPDATE of sqlite_schema without this; it holds for this connection
        // only.
        sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
        sqlite3_stmt* write = nullptr;
        sqlite3_prepare_v2(db, "UPDATE sqlite_schema SET sql = ?1 WHERE name = ?2", -1, &write, nullptr);
        sqlite3_bind_text(write, 1, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(write, 2, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        changed = sqlite3_step(write) == SQLITE_DONE && sqlite3_changes(db) == 1;
        sqlite3_finalize(write);
    }
    sqlite3_close(db);
    return changed;
}

bool Reshape(const QString& file, const QStringList& statements, const QString& table, const QString& column,
    const QString& declaredAfter)
{
    // Read before the statements run, so that they may drop the table and still build another from
    // %SQL%.
    const QString made
        = QString(StatementOf(file, table)).replace(QStringLiteral("AUTOINCREMENT"), QString());
    {
        // The block destroys database and workspace before DeclareColumn opens its own connection
        // for writing.
        dao::Workspace workspace;
        auto database = workspace.OpenDatabase(file);
        for (QString statement : statements)
            database->Execute(statement.replace(QStringLiteral("%SQL%"), made));
    }
    return column.isEmpty() || DeclareColumn(file, table, column, declaredAfter);
}

} // namespace vx::test
