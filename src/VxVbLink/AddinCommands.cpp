#include "VxVbLink/AddinCommands.h"

namespace vx::vblink {

// An entry without its command leaves the menu entry and the button inert.
link::Commands AddinCommands()
{
    return link::Commands {};
}

} // namespace vx::vblink
