/*
 * Finds and collapses the top-level folder above a node by climbing the tree's parent keys.
 */
#include "services/ui/TreeHelpers.h"

#include "platform/controls/TreeView.h"
#include "services/NodeKeys.h"

namespace vx::services::mGlobals {

void ColapseLastParentNode(controls::TreeView& tree, const QString& key, ErrorSink* errors)
{
    Guarded(errors, QStringLiteral("mGlobals.ColapseLastParentNode"), [&] {
        const controls::TreeModel& nodes = tree.Nodes();
        // With database D, folder A, subfolder B and item I, the climb starts at B, moves to A,
        // sees D above it and collapses A.
        for (QString node = nodes.Parent(key); !node.isEmpty();) {
            const QString parent = nodes.Parent(node);
            if (parent.isEmpty())
                return;
            if (IsDatabaseNode(parent)) {
                tree.SetExpanded(node, false);
                return;
            }
            node = parent;
        }
    });
}

} // namespace vx::services::mGlobals
