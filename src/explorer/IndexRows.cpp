#include "explorer/IndexRows.h"

#include "platform/controls/TreeModel.h"
#include "services/NodeKeys.h"

namespace vx::explorer {

std::vector<IndexRow> BuildIndexRows(const controls::TreeModel& tree, const std::function<void()>& step)
{
    std::vector<IndexRow> rows;
    for (const QString& key : tree.Keys()) {
        if (services::mGlobals::IsCodeNode(key)) {
            const QString parent = tree.Parent(key);
            if (!parent.isEmpty())
                rows.push_back(IndexRow { key, tree.Text(key), tree.FullPath(parent) });
        }
        if (step)
            step();
    }
    return rows;
}

} // namespace vx::explorer
