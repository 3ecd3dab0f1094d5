// The Index tab's rows: every code item node of the tree with its name and
// the full path of its container, in the tree's order.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace vx::controls {
class TreeModel;
}

namespace vx::explorer {

struct IndexRow {
    QString Key;
    QString Name;
    QString Location;
};

// step runs once per node of the tree, whatever its kind, for the progress bar.
std::vector<IndexRow> BuildIndexRows(const controls::TreeModel& tree, const std::function<void()>& step = {});

} // namespace vx::explorer
