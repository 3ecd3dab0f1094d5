/*
 * Turns a wanted name into the first candidate that a rule does not find in use. FirstFree runs
 * the loop, and the rules hand it a test that looks either at the texts of tree nodes or, through
 * AnyRow, at the database the parent key belongs to. The rule for database names is passed on to
 * the store's mDatabaseSupport. No name is reserved here, so a caller has to use the result before
 * something else takes it.
 */
#include "explorer/mOperations.h"

#include "platform/basic/Text.h"
#include "platform/controls/TreeModel.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "services/NodeKeys.h"
#include "services/TreeLevel.h"
#include "store/OpenDatabases.h"
#include "store/StoreContext.h"

#include <QSet>
#include <functional>

namespace vx::explorer::mOperations {

namespace {

using Taken = std::function<bool(const QString& candidate)>;

QString FirstFree(const QString& name, int counter, const Taken& taken)
{
    // Counting starts at the caller's number: with "Utils" and "Utils 1" taken, 0 gives "Utils 2",
    // while a start at 3 tries "Utils 3" first. The loop has no upper limit, so a test must answer
    // false at some point.
    for (int n = counter;; ++n) {
        QString candidate = NumberedName(name, n);
        if (!taken(candidate))
            return candidate;
    }
}

// The folder a node stands for in the database: its Categ, 0 for any other node.
qint32 FolderNumber(const QString& nodeKey)
{
    return services::mGlobals::IsFolderNode(nodeKey) ? services::mGlobals::GetRecordId(nodeKey) : 0;
}

// A query that cannot be opened counts as free: the name is made and the
// write that follows reports what is wrong with the database.
bool AnyRow(store::StoreContext& store, const QString& parentKey, const QString& sql,
    const QList<Variant>& parameters, const QString& location)
{
    // Stays false unless the query gets as far as a row, so a null database also reads as "free".
    bool found = false;
    store.Guarded(location, [&] {
        dao::Database* database = store.OpenDatabases.OpenDbDatabase(services::mGlobals::GetIndex(parentKey));
        if (!database)
            return;
        auto rows = database->OpenQuery(sql, parameters);
        found = !rows->IsEOF();
    });
    return found;
}

} // namespace

QString NumberedName(const QString& name, int counter)
{
    return counter == 0 ? name : name + u' ' + QString::number(counter);
}

QString ValidateUniqueDatabaseName(store::StoreContext& store, const QString& name, int ownIndex, int counter)
{
    return store::mDatabaseSupport::ValidateUniqueDatabaseName(store, name, ownIndex, counter);
}

QString ValidateUniqueNodeName(
    store::StoreContext& store, const QString& nodeKey, const QString& name, int counter)
{
    QStringList siblings;
    bool hasParent = false;
    store.Guarded(QStringLiteral("mOperations.ValidateUniqueNodeName"), [&] {
        const QString parent = store.CodeTree.Parent(nodeKey);
        hasParent = !parent.isEmpty();
        // The node's own text is in the list too: asking for "Utils" on the node that is already
        // called so gives "Utils 1".
        for (const QString& child : store.CodeTree.Children(parent))
            siblings.append(FoldCase(store.CodeTree.Text(child)));
    });
    // Nothing is compared without a parent, but the counter still counts: 2 gives "name 2".
    if (!hasParent)
        return NumberedName(name, counter);
    return FirstFree(
        name, counter, [&](const QString& candidate) { return siblings.contains(FoldCase(candidate)); });
}

QString ValidateUniqueChildName(
    store::StoreContext& store, const QString& parentKey, const QString& name, int counter)
{
    // Each candidate against the children as they stand: an import asks this
    // once per item, in folders of thousands.
    const bool hasChildren = !parentKey.isEmpty() && store.CodeTree.Exists(parentKey);
    // With an empty or unknown parent key the first candidate is taken as free.
    return FirstFree(name, counter, [&](const QString& candidate) {
        return hasChildren && store.CodeTree.HasChildText(parentKey, candidate);
    });
}

QString ValidateUniqueCodeInDB(
    store::StoreContext& store, const QString& parentKey, const QString& name, int counter)
{
    const qint32 folder = FolderNumber(parentKey);
    return FirstFree(name, counter, [&](const QString& candidate) {
        // Runs one query per candidate. The name is bound as a parameter, so quotes in it need no
        // escaping.
        return AnyRow(store, parentKey,
            QStringLiteral("SELECT CodeId FROM CodeChunks WHERE Name = ? AND Categ = ?"),
            { Variant(candidate), Variant(folder) }, QStringLiteral("mOperations.ValidateUniqueCodeInDB"));
    });
}

QString ValidateUniqueCategoryInDB(
    store::StoreContext& store, const QString& parentKey, const QString& name, int counter)
{
    if (parentKey.isEmpty())
        return NumberedName(name, counter);
    const qint32 folder = FolderNumber(parentKey);
    // The depth by parent links, since names may hold "\".
    const int level = services::mGlobals::GetLevel(store.CodeTree, parentKey, &store.App.ErrorReport);
    // Folder and level were worked out once above, since only the name differs between candidates.
    return FirstFree(name, counter, [&](const QString& candidate) {
        return AnyRow(store, parentKey,
            QStringLiteral("SELECT Categ FROM Categories WHERE Name = ? AND Parent = ? AND Level = ?"),
            { Variant(candidate), Variant(folder), Variant(static_cast<qint32>(level)) },
            QStringLiteral("mOperations.ValidateUniqueCategoryInDB"));
    });
}

} // namespace vx::explorer::mOperations
