// Where a table or an index starts in a file, for tests that damage that page.
#pragma once

#include <QList>
#include <QString>

namespace vx::test {

// The first pages of the tables and indexes that the query on the engine's own
// catalogue names, in its order.
QList<int> RootPages(const QString& file, const char* catalogueQuery);

} // namespace vx::test
