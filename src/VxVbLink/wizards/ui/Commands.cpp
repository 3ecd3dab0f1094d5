#include "VxVbLink/wizards/ui/Commands.h"

#include "VxVbLink/wizards/ui/fGetFromVX.h"
#include "VxVbLink/wizards/ui/fStoreToVX.h"
#include "linkcore/Engine.h"
#include "platform/basic/Error.h"

#include <QApplication>

namespace vx::vblink::ui {

WizardContext ContextOf(link::Engine& engine)
{
    if (!engine.App || !engine.VBInstance)
        throw Error(91, QStringLiteral("The add-in has not been started."));
    WizardContext context { *engine.App, *engine.VBInstance.Get(), engine.LibraryFolder };
    context.folderImageKey = engine.FolderImageKey;
    context.folderExpandedImageKey = engine.FolderExpandedImageKey;
    context.help = engine.App->HtmlHelp;
    context.engine = &engine;
    context.workspaces = &engine;
    return context;
}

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
