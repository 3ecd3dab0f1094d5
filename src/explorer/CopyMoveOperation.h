// Copying and moving a folder's branch or a single item into a folder or to
// the top of a database, in the same or another open database: the row work
// behind a drop and the drop menu. Pending edits are settled first; the rows
// are read from the database under the operation's write locks, the target is
// checked there, and everything is one workspace transaction. A failure rolls
// it back and is reported, and the tree stays as it was; the tree changes only
// after the commit.
#pragma once

#include "explorer/TreeNodes.h"

#include <QString>

namespace vx::store {
class StoreContext;
}

namespace vx::explorer::mOperations {

struct TransferResult {
    // The rows were written and the tree follows them.
    bool Done = false;
    // The node the operation made (the moved node's key for a move inside
    // one database); "" when the target's branch is not built yet.
    QString FirstNewKey;
    // The source's rows were gone (another user deleted them): a move took
    // the stale node out of the tree.
    bool SourceGone = false;
};

// Copies the source (folder or item node) under the target (folder or
// database node). Into the source's own container the top gets "Copy of ".
TransferResult DoCopy(store::StoreContext& context, const QString& sourceKey, const QString& targetKey,
    const FolderPictures& pictures = {});

// Moves it there: inside one database the rows keep their numbers (the top
// gets its new Parent, every folder of the branch its new Level); into
// another database they are copied and then deleted from the source.
TransferResult DoMove(store::StoreContext& context, const QString& sourceKey, const QString& targetKey,
    const FolderPictures& pictures = {});

} // namespace vx::explorer::mOperations
