/*
 * Runs the store wizard and the get dialog for the engine's command table. Both commands do
 * nothing without an application context and an editor, and both build and run their dialog inside
 * a guard that has the engine's error report.
 */
#include "VxVbaLink/wizards/ui/VbaCommands.h"

#include "VxVbaLink/wizards/ui/FGetFromVX.h"
#include "VxVbaLink/wizards/ui/FStoreToVX.h"
#include "linkcore/Engine.h"
#include "services/ui/CFormRestore.h"

#include <QApplication>

namespace vx::vbalink {

namespace {

QWidget* Owner()
{
    // Null when no window of this Qt application is active; the dialog then has no parent.
    return QApplication::activeWindow();
}

} // namespace

void StoreTo(link::Engine& engine)
{
    if (!engine.App || !engine.VBInstance)
        return;
    services::Guarded(&engine.App->ErrorReport, QStringLiteral("cMainCommandbar.StoreTo"), [&] {
        ui::FStoreToVX wizard(link::ui::ContextOf(engine), Owner());
        // The wizard is up: the pointer the command set goes back.
        engine.App->MousePointer.SetMousePointer(services::mGlobals::MousePointers::Default, true);
        wizard.exec();
    });
}

void GetFrom(link::Engine& engine)
{
    if (!engine.App || !engine.VBInstance)
        return;
    services::Guarded(&engine.App->ErrorReport, QStringLiteral("cMainCommandbar.GetFrom"), [&] {
        ui::FGetFromVX dialog(link::ui::ContextOf(engine), Owner());
        // Has to come before exec, which returns only when the dialog is closed.
        engine.App->MousePointer.SetMousePointer(services::mGlobals::MousePointers::Default, true);
        dialog.exec();
    });
}

} // namespace vx::vbalink
