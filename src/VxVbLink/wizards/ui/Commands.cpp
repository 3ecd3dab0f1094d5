#include "VxVbLink/wizards/ui/Commands.h"

#include "VxVbLink/wizards/ui/fGetFromVX.h"
#include "VxVbLink/wizards/ui/fStoreToVX.h"
#include "linkcore/Engine.h"

#include <QApplication>

namespace vx::vblink::ui {

// The menu's handlers guard both and set the hourglass before the wizard.
void StoreTo(link::Engine& engine)
{
    fStoreToVX wizard(ContextOf(engine), QApplication::activeWindow());
    wizard.exec();
}

void GetFrom(link::Engine& engine)
{
    fGetFromVX dialog(ContextOf(engine), QApplication::activeWindow());
    dialog.exec();
}

} // namespace vx::vblink::ui
