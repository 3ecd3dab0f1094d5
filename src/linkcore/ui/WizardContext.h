// What the two add-ins' store wizards and get dialogs are handed and share
// outside their windows: the engine's objects, the "Open Database" run over
// the add-in's file dialog and the "Run Vorlex" button. The command that
// opens a dialog fills the context from the started engine.
#pragma once

#include "addin/AddinTexts.h"
#include "addin/WorkspaceSource.h"
#include "platform/vbe/Vbe.h"
#include "services/AppContext.h"

#include <QString>

class QWidget;

namespace vx::addin::ui {
class ctlVXBrowser;
}

namespace vx::link {
struct Engine;
}

namespace vx::link::ui {

struct WizardContext {
    services::AppContext& app;
    vbe::IVBE& host;
    QString libraryFolder;
    QString folderImageKey = QStringLiteral("ImgCollapsed16");
    QString folderExpandedImageKey = QStringLiteral("ImgExpanded16");
    services::HelpViewer* help = nullptr;
    // The engine's workspaces, in which the browser opens its databases.
    addin::WorkspaceSource* workspaces = nullptr;
};

// The objects of a started engine; throws when it has not started.
WizardContext ContextOf(Engine& engine);

// The dialog's database browser ctlVXBrowser1, showing what the add-in's
// projects can take, with the engine's folder pictures.
addin::ui::ctlVXBrowser* MakeDatabaseBrowser(WizardContext& context, addin::AddinKind kind, QWidget* parent);

// Shows the add-in's open dialog for code databases and opens each chosen
// file in the browser, in the dialog's order; noVxLib refuses the library.
void OpenDatabases(WizardContext& context, QWidget& owner, addin::ui::ctlVXBrowser& browser, bool noVxLib);

// "Run Vorlex": starts the explorer from Settings\AppPath (the add-in's
// folder by default) after writing the browser's selected node as
// History\LastKey, in the explorer's numbering of the shared list. A missing program is reported under
// location ("Error: Vorlex.exe not found at " and the folder) and writes nothing. True when the explorer
// started.
bool RunVorlex(WizardContext& context, addin::ui::ctlVXBrowser& browser, const QString& location);

} // namespace vx::link::ui
