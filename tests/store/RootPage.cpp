/*
 * Runs the caller's query on a read-only connection of its own and takes column 0 of each row as
 * an int, so the query must select the page number first.
 */
#include "RootPage.h"

#include <QFile>
#include <sqlite3.h>

namespace vx::test {

QList<int> RootPages(const QString& file, const char* catalogueQuery)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, catalogueQuery, -1, &statement, nullptr);
    QList<int> pages;
    while (sqlite3_step(statement) == SQLITE_ROW)
        pages.append(sqlite3_column_int(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return pages;
}

} // namespace vx::test
