/*
 * Reads folders and items straight from the tables Categories and CodeChunks. ReadFolderBranch
 * fetches the top folder and lets ReadBelow descend from it, while FolderChain climbs the Parent
 * links the other way. Both keep a set of folder numbers already met, so a loop in the links ends
 * the walk. The functions open no transaction themselves; a caller that needs the rows to stay
 * unchanged calls ClaimForWrite inside its own first.
 */
#include "explorer/BranchRows.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QSet>

namespace vx::explorer {
namespace {

// The depth comes from the walk, not from the table's Level field.
FolderRow ToFolder(const dao::Recordset& rows, int depth)
{
    return FolderRow { rows.Value(QStringLiteral("Categ")).ToLong(),
        rows.Value(QStringLiteral("Parent")).ToLong(), rows.Value(QStringLiteral("Name")).SafeString(),
        depth };
}

// Appends the folder, then its items, then its children's branches, which gives the order
// BranchRows promises. The caller must have put the folder into seen already.
void ReadBelow(dao::Database& database, const FolderRow& folder, BranchRows& branch, QSet<qint32>& seen)
{
    branch.Folders.push_back(folder);
    auto items = database.OpenQuery(
        QStringLiteral("SELECT CodeId, Name, Type FROM CodeChunks WHERE Categ = ? ORDER BY CodeId"),
        { Variant(folder.Categ) });
    for (; !items->IsEOF(); items->MoveNext())
        branch.Items.push_back(ItemRow { items->Value(QStringLiteral("CodeId")).ToLong(), folder.Categ,
            items->Value(QStringLiteral("Name")).SafeString(),
            items->Value(QStringLiteral("Type")).ToLong() });
    auto children = database.OpenQuery(
        QStringLiteral("SELECT Categ, Parent, Name FROM Categories WHERE Parent = ? ORDER BY Categ"),
        { Variant(folder.Categ) });
    // The children are collected before the descent, so that the recursion does not run in the
    // middle of a cursor's loop.
    std::vector<FolderRow> subfolders;
    for (; !children->IsEOF(); children->MoveNext())
        subfolders.push_back(ToFolder(*children, folder.Depth + 1));
    for (const FolderRow& child : subfolders) {
        // If 6 lies in 5 and 5 names 6 as its parent, reading 6 finds 5 again; 5 is in seen
        // already and the walk ends there.
        if (seen.contains(child.Categ))
            continue;
        seen.insert(child.Categ);
        ReadBelow(database, child, branch, seen);
    }
}

} // namespace

// A missing top folder gives an empty branch, which callers recognise by its empty Folders.
BranchRows ReadFolderBranch(dao::Database& database, qint32 categ)
{
    BranchRows branch;
    const std::optional<FolderRow> top = ReadFolder(database, categ);
    if (!top)
        return branch;
    QSet<qint32> seen { categ };
    ReadBelow(database, *top, branch, seen);
    return branch;
}

// Depth is 0 here wherever the folder lies, since it counts from the folder asked for.
std::optional<FolderRow> ReadFolder(dao::Database& database, qint32 categ)
{
    auto rows = database.OpenQuery(
        QStringLiteral("SELECT Categ, Parent, Name FROM Categories WHERE Categ = ?"), { Variant(categ) });
    if (rows->IsEOF())
        return std::nullopt;
    return ToFolder(*rows, 0);
}

std::optional<ItemRow> ReadItem(dao::Database& database, qint32 codeId)
{
    auto rows = database.OpenQuery(
        QStringLiteral("SELECT CodeId, Categ, Name, Type FROM CodeChunks WHERE CodeId = ?"),
        { Variant(codeId) });
    if (rows->IsEOF())
        return std::nullopt;
    return ItemRow { rows->Value(QStringLiteral("CodeId")).ToLong(),
        rows->Value(QStringLiteral("Categ")).ToLong(), rows->Value(QStringLiteral("Name")).SafeString(),
        rows->Value(QStringLiteral("Type")).ToLong() };
}

// For folder 12 in 7 in 3, with 3 at the top level (Parent 0), the chain is 12, 7, 3. Its length
// is thus the number of links above something placed in 12. A missing folder, or the number 0,
// gives an empty chain.
std::vector<qint32> FolderChain(dao::Database& database, qint32 categ)
{
    std::vector<qint32> chain;
    QSet<qint32> seen;
    for (qint32 at = categ; at != 0 && !seen.contains(at);) {
        const std::optional<FolderRow> row = ReadFolder(database, at);
        if (!row)
            break;
        seen.insert(at);
        chain.push_back(at);
        at = row->Parent;
    }
    return chain;
}

void ClaimForWrite(dao::Database& database)
{
    // A statement that changes no row still opens the write transaction.
    database.Execute(QStringLiteral("UPDATE QmSysDb SET Name = Name WHERE 0"));
}

} // namespace vx::explorer
