// The explorer tree's helper that walks its shown nodes: the collapse of the
// branch that held the last item. It holds keys only, raises nothing and
// reports a failure under "mGlobals.ColapseLastParentNode". The depth of a
// node, which needs no widgets, is in services/TreeLevel.h.
#pragma once

#include "services/ErrorSink.h"

#include <QString>

namespace vx::controls {
class TreeView;
} // namespace vx::controls

namespace vx::services::mGlobals {

// Collapses the top-level folder (the ancestor right under its database) that
// holds the node; a node outside any database collapses nothing.
void ColapseLastParentNode(controls::TreeView& tree, const QString& key, ErrorSink* errors = nullptr);

} // namespace vx::services::mGlobals
