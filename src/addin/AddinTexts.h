// The texts that set an add-in's error report and message box apart from the
// explorer's: its own log beside the add-in library and its own box title.
// The add-in's engine passes them to the context it creates.
#pragma once

#include "services/AppContext.h"

namespace vx::addin {

enum class AddinKind { Vb, Vba };

services::ProgramTexts AddinTexts(AddinKind kind);

} // namespace vx::addin
