#include "VxVbaLink/AddinCommands.h"

namespace vx::vbalink {

// An entry without its command leaves the menu entry and the button inert.
link::Commands AddinCommands()
{
    return link::Commands {};
}

} // namespace vx::vbalink
