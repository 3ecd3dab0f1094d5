// Free names for the folders and items that copy and move make: the first of
// name, "name 1", "name 2", ... that is not taken. A number already at the
// end of a name is not parsed ("Utils 1" taken gives "Utils 1 1").
#pragma once

#include <QString>

namespace vx::controls {
class TreeModel;
}
namespace vx::dao {
class Database;
}

namespace vx::explorer {

// Candidate n of a name: the name itself for 0, else name, blank and n.
QString NumberedName(const QString& name, int n);

// No folder directly in folder parent (0: the top of the database) has the
// name, letter case ignored by the engine's comparison.
QString FreeCategoryNameInDatabase(dao::Database& database, qint32 parent, const QString& name);
// No item directly in folder categ has the name.
QString FreeCodeNameInDatabase(dao::Database& database, qint32 categ, const QString& name);
// No child of the tree node has the name as its text, compared exactly.
QString FreeChildName(const controls::TreeModel& tree, const QString& parentKey, const QString& name);

} // namespace vx::explorer
