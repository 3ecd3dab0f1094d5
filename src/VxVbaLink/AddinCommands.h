// The VBA add-in's own commands behind the menu's "Get from" and "Store to"
// entries; the connection hands them to the engine.
#pragma once

#include "linkcore/Engine.h"

namespace vx::vbalink {

link::Commands AddinCommands();

} // namespace vx::vbalink
