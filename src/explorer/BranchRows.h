// The rows of a folder's branch as the database holds them now, read for the
// operations that delete, copy or move it: the tree may lack what another user
// added since it was built, the database does not. Read under the operation's
// write lock (ClaimForWrite), the branch cannot change until the commit.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace vx::dao {
class Database;
}

namespace vx::explorer {

struct FolderRow {
    qint32 Categ = 0;
    qint32 Parent = 0;
    QString Name;
    // Parent links below the branch's top folder: 0 for the top itself.
    int Depth = 0;
};

struct ItemRow {
    qint32 CodeId = 0;
    qint32 Categ = 0;
    QString Name;
    int Type = 0;
};

struct BranchRows {
    // Pre-order: a folder, then its whole branch, before its next sibling.
    std::vector<FolderRow> Folders;
    // Grouped by folder, in the order of Folders.
    std::vector<ItemRow> Items;
};

// The folder and everything below it. A folder reached twice through a
// damaged Parent chain is read once, so the walk always ends.
BranchRows ReadFolderBranch(dao::Database& database, qint32 categ);

std::optional<FolderRow> ReadFolder(dao::Database& database, qint32 categ);
std::optional<ItemRow> ReadItem(dao::Database& database, qint32 codeId);

// The folder numbers from a folder up to the top of its database, the folder
// first; stops at a missing row or a loop.
std::vector<qint32> FolderChain(dao::Database& database, qint32 categ);

// Takes the database's write lock for the open workspace transaction now, so
// that nobody else writes between the reads that follow and the commit. A
// lock held by another user gives error 3186 here, before anything changed.
void ClaimForWrite(dao::Database& database);

} // namespace vx::explorer
