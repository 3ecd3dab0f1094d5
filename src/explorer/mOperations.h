// The unique-name rules that renaming, new folders, copy and move and the
// import share: each gives the first free one of name, "name 1", "name 2", ...
// A name that ends in a number is not parsed ("Utils 1" taken gives
// "Utils 1 1"). The rules differ on purpose in what they compare and how.
#pragma once

#include <QString>

namespace vx::store {
class StoreContext;
}

namespace vx::explorer::mOperations {

// Candidate n of a name: the name itself for 0, else name, a blank and n.
QString NumberedName(const QString& name, int counter);

// No other open database has the candidate as display name (upper case on
// both sides).
QString ValidateUniqueDatabaseName(
    store::StoreContext& store, const QString& name, int ownIndex, int counter = 0);

// No child of the node's parent, the node itself included, has the candidate
// as text (ignoring case). A node without a parent takes the name unchanged.
QString ValidateUniqueNodeName(
    store::StoreContext& store, const QString& nodeKey, const QString& name, int counter = 0);

// No child of the parent node has the candidate as text (exact).
QString ValidateUniqueChildName(
    store::StoreContext& store, const QString& parentKey, const QString& name, int counter = 0);

// The parent's database has no item of the candidate's name in the parent's
// folder (0 for a database node), letter case ignored.
QString ValidateUniqueCodeInDB(
    store::StoreContext& store, const QString& parentKey, const QString& name, int counter = 0);

// The parent's database has no folder of the candidate's name directly in the
// parent (its Categ, 0 for a database node), letter case ignored.
QString ValidateUniqueCategoryInDB(
    store::StoreContext& store, const QString& parentKey, const QString& name, int counter = 0);

} // namespace vx::explorer::mOperations
