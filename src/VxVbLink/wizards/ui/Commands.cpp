#include "VxVbLink/wizards/ui/Commands.h"

#include "VxVbLink/wizards/ui/fGetFromVX.h"
#include "VxVbLink/wizards/ui/fStoreToVX.h"
#include "linkcore/Engine.h"
#include "platform/basic/Error.h"
#include "services/BusyPointer.h"
#include "services/ErrorSink.h"
#include "services/help/ui/CHtmlHelp.h"
#include "services/ui/CFormRestore.h"

#include <QApplication>

namespace vx::vblink::ui {

WizardContext ContextOf(link::Engine& engine)
{
    if (!engine.App || !engine.VBInstance)
        throw Error(91, QStringLiteral("The add-in has not been started."));
    services::AppContext& app = *engine.App;
    if (!app.FormRestore && engine.FormRestore)
        app.FormRestore = engine.FormRestore.get();
    WizardContext context { app, *engine.VBInstance.Get(), engine.LibraryFolder };
    context.folderImageKey = engine.FolderImageKey;
    context.folderExpandedImageKey = engine.FolderExpandedImageKey;
    context.help = engine.HtmlHelp ? engine.HtmlHelp.get() : app.HtmlHelp;
    return context;
}

void StoreTo(link::Engine& engine)
{
    services::ErrorSink* errors = engine.App ? &engine.App->ErrorReport : nullptr;
    services::Guarded(errors, QStringLiteral("cMainCommandbar.cbeToolbarAddToVX_Click"), [&] {
        WizardContext context = ContextOf(engine);
        context.app.MousePointer.SetMousePointer(services::mGlobals::MousePointers::Hourglass);
        fStoreToVX wizard(std::move(context), QApplication::activeWindow());
        wizard.exec();
    });
}

void GetFrom(link::Engine& engine)
{
    services::ErrorSink* errors = engine.App ? &engine.App->ErrorReport : nullptr;
    services::Guarded(errors, QStringLiteral("cMainCommandbar.cbeToolbarAddFromVX_Click"), [&] {
        fGetFromVX dialog(ContextOf(engine), QApplication::activeWindow());
        dialog.exec();
    });
}

} // namespace vx::vblink::ui
