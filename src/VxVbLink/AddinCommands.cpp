/*
 * Supplies the add-in's two wizard commands, storing first, then getting.
 */
#include "VxVbLink/AddinCommands.h"

#include "VxVbLink/wizards/ui/Commands.h"

namespace vx::vblink {

link::Commands AddinCommands()
{
    return link::Commands { &ui::StoreTo, &ui::GetFrom };
}

} // namespace vx::vblink
