// What the store wizard and the get dialog share: the add-in's objects they
// are handed, their progress bar, the instruction texts of the library's
// string table, and the "Open Database" and "Run Vorlex" buttons. Their frame
// and the busy state of a Finish are the add-in services' WizardDialog.
#pragma once

#include "addin/WorkspaceSource.h"
#include "addin/ui/WizardParts.h"
#include "platform/vbe/Vbe.h"
#include "services/AppContext.h"

#include <QString>

class QDialog;
class QWidget;

namespace vx::addin::ui {
class ctlVXBrowser;
}

namespace vx::link {
struct Engine;
}

namespace vx::vblink::ui {

// The engine's objects a dialog uses; the command that opens it fills them.
struct WizardContext {
    services::AppContext& app;
    vbe::IVBE& host;
    QString libraryFolder;
    QString folderImageKey = QStringLiteral("ImgCollapsed16");
    QString folderExpandedImageKey = QStringLiteral("ImgExpanded16");
    services::HelpViewer* help = nullptr;
    // The started engine, when the dialog runs inside the add-in: "Run
    // Vorlex" starts the explorer through it and does nothing without it.
    link::Engine* engine = nullptr;
    // The engine's workspaces, in which the browser opens its databases.
    addin::WorkspaceSource* workspaces = nullptr;
};

// The instruction texts, the progress bar and the message pump are the
// add-in services' own, shared with the other add-in.
using addin::ui::DialogProgressBar;
using addin::ui::LetMessagesRun;
using addin::ui::LibraryString;

// Shows the add-in's open dialog for code databases and opens each chosen
// file in the browser, in the dialog's order; noVxLib refuses the library.
void OpenDatabases(WizardContext& context, QWidget& owner, addin::ui::ctlVXBrowser& browser, bool noVxLib);

// "Run Vorlex": writes the browser's selected node as History\LastKey for
// the explorer and starts it; a missing program writes nothing.
void RunVorlex(WizardContext& context, addin::ui::ctlVXBrowser& browser, const QString& location);

} // namespace vx::vblink::ui
