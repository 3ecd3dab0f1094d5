// The explorer tree's helpers that walk its nodes: the depth of a node and
// the collapse of the branch that held the last item. They hold keys only,
// raise nothing and report a failure under "mGlobals.<member>".
#pragma once

#include "services/ErrorSink.h"

#include <QString>
#include <cstdint>

namespace vx::controls {
class TreeModel;
class TreeView;
} // namespace vx::controls

namespace vx::services::mGlobals {

// The number of the node's ancestors: 0 for a database, 1 for a folder right
// under it. Counted through the tree, not the text of its path, since names
// may hold "\". A missing node is reported and gives 0.
std::int16_t GetLevel(const controls::TreeModel& tree, const QString& key, ErrorSink* errors = nullptr);

// Collapses the top-level folder (the ancestor right under its database) that
// holds the node; a node outside any database collapses nothing.
void ColapseLastParentNode(controls::TreeView& tree, const QString& key, ErrorSink* errors = nullptr);

} // namespace vx::services::mGlobals
