// The depth of a node in the explorer tree's model, which the row work and the
// tree's windows both need. It holds keys only and raises nothing.
#pragma once

#include "services/ErrorSink.h"

#include <QString>
#include <cstdint>

namespace vx::controls {
class TreeModel;
} // namespace vx::controls

namespace vx::services::mGlobals {

// The number of the node's ancestors: 0 for a database, 1 for a folder right
// under it. Counted through the tree, not the text of its path, since names
// may hold "\". A missing node is reported under "mGlobals.GetLevel" and gives 0.
std::int16_t GetLevel(const controls::TreeModel& tree, const QString& key, ErrorSink* errors = nullptr);

} // namespace vx::services::mGlobals
