/*
 * Fills the engine's command table with the VBA add-in's own store and get functions.
 */
#include "VxVbaLink/AddinCommands.h"

#include "VxVbaLink/wizards/ui/VbaCommands.h"

namespace vx::vbalink {

link::Commands AddinCommands()
{
    link::Commands commands;
    commands.StoreTo = &StoreTo;
    commands.GetFrom = &GetFrom;
    return commands;
}

} // namespace vx::vbalink
