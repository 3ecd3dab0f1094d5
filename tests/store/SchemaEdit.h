// Code databases as another program may leave them: a table's statement read
// and one column's declaration changed in place, which no statement of the
// engine does.
#pragma once

#include <QString>
#include <QStringList>

namespace vx::test {

// The statement that made table, as the engine keeps it; "" when none.
QString StatementOf(const QString& file, const QString& table);

// Adds after to the declaration of table's column; the rows keep their
// layout. False when the column was not found or the file not written.
bool DeclareColumn(const QString& file, const QString& table, const QString& column, const QString& after);

// Runs statements on file through the engine, where "%SQL%" stands for
// table's own statement without AUTOINCREMENT; then, when given, adds after
// to column's declaration. False when that declaration was not found.
bool Reshape(const QString& file, const QStringList& statements, const QString& table = {},
    const QString& column = {}, const QString& declaredAfter = {});

} // namespace vx::test
