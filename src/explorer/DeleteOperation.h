// Deleting a folder's branch or a single item from its code database: the
// row work behind the navigator's Delete. The branch is read from the
// database, so rows that another user added since the tree was built go with
// it. The whole delete is one workspace transaction: a failure rolls it back
// and is reported, and nothing is deleted.
#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace vx::store {
class StoreContext;
}

namespace vx::explorer::mOperations {

// Counts or deletes a folder's branch, depth first. Each folder counts 5 steps
// and 2 for each item directly in it; the delete pass advances the main
// progress bar one step at a time, never beyond its Max. The caller holds the
// transaction. In a damaged file a folder's Parent chain can lead back into
// its own branch; each pass visits every folder once, so the walk ends.
class BranchDelete {
public:
    BranchDelete(store::StoreContext& context, int databaseIndex);

    // The running step count: unchanged by a delete pass.
    qint32 DoDeleteRecursive(qint32 folder, bool countOnly, bool resetCount);

    // The folders met again as the subfolder of one in their own branch.
    const QList<qint32>& LoopsBack() const { return m_loopsBack; }

private:
    qint32 Walk(qint32 folder, bool countOnly);
    void Step(bool countOnly);

    store::StoreContext& m_context;
    int m_index;
    qint32 m_count = 0;
    QSet<qint32> m_visited;
    QList<qint32> m_loopsBack;
};

enum class DeleteOutcome {
    Deleted, // the rows are gone
    NotFound, // another user deleted them first (logged): the node may go
    Ignored, // a node that is not deleted here (database, routine, placeholder)
    Failed, // rolled back and reported: the node must stay
};

// Deletes the node's folder branch or item; sets IndexListDirty whatever the
// outcome.
DeleteOutcome DoDeleteEx(store::StoreContext& context, const QString& nodeKey);

} // namespace vx::explorer::mOperations
