// The Index tab's rows: every code item node of the tree with its name and
// the full path of its container, in the tree's order. The rows share the
// nodes' own key and text, and each container's path is made once for all
// its items, so that a library of 100,000 items is listed without a string
// made per item.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vx::controls {
class TreeModel;
}

namespace vx::explorer {

struct IndexRow {
    QString Key;
    QString Name;
    int Location = 0; // into IndexRows::Locations
};

struct IndexRows {
    std::vector<IndexRow> Rows;
    // Each container's full path once, in the order first met.
    QStringList Locations;

    const QString& LocationOf(const IndexRow& row) const { return Locations[row.Location]; }
};

// step runs once per node of the tree, whatever its kind, for the progress bar.
IndexRows BuildIndexRows(const controls::TreeModel& tree, const std::function<void()>& step = {});

} // namespace vx::explorer
