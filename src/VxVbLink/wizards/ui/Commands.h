// The IDE add-in's two commands that open windows of their own: the "Store
// to" wizard and the "Get from" dialog, each shown modally over the active
// window. The engine's command table points at them; its menu handlers
// report what they throw.
#pragma once

#include "VxVbLink/wizards/ui/WizardParts.h"

namespace vx::link {
struct Engine;
}

namespace vx::vblink::ui {

// The objects of a started engine that the dialogs use.
WizardContext ContextOf(link::Engine& engine);

void StoreTo(link::Engine& engine);
void GetFrom(link::Engine& engine);

} // namespace vx::vblink::ui
