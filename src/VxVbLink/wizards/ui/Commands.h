// The IDE add-in's two commands that open windows of their own: the "Store
// to" wizard and the "Get from" dialog, each shown modally over the active
// window. The engine's command table points at them; its menu handlers
// report what they throw.
#pragma once

#include "linkcore/ui/WizardContext.h"

namespace vx::link {
struct Engine;
}

namespace vx::vblink::ui {

using link::ui::ContextOf;
using link::ui::WizardContext;

void StoreTo(link::Engine& engine);
void GetFrom(link::Engine& engine);

} // namespace vx::vblink::ui
