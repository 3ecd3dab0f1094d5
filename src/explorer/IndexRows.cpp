#include "explorer/IndexRows.h"

#include "platform/controls/TreeModel.h"
#include "services/NodeKeys.h"

namespace vx::explorer {

IndexRows BuildIndexRows(const controls::TreeModel& tree, const std::function<void()>& step)
{
    IndexRows rows;
    rows.Rows.reserve(std::size_t(tree.Count()));
    // The nodes above the one visited, by depth, each with its path once an
    // item below it needed it (-1 before).
    struct Above {
        const controls::NodeData* node;
        int location;
    };
    std::vector<Above> above;
    tree.Walk([&](const controls::NodeData& node, int depth) {
        above.resize(std::size_t(depth));
        if (depth > 0 && services::mGlobals::IsCodeNode(node.Key)) {
            Above& parent = above.back();
            if (parent.location < 0) {
                QString path = above.front().node->Text;
                for (std::size_t up = 1; up < above.size(); ++up) {
                    path += u'\\';
                    path += above[up].node->Text;
                }
                parent.location = int(rows.Locations.size());
                rows.Locations.append(path);
            }
            rows.Rows.push_back(IndexRow { node.Key, node.Text, parent.location });
        }
        above.push_back(Above { &node, -1 });
        if (step)
            step();
    });
    return rows;
}

} // namespace vx::explorer
