// The library-wide objects of one loaded add-in: what the connection starts
// when the environment connects it and shuts down when it disconnects it. The
// add-in's commands (the store wizard, the get dialog, the database selection)
// are handed the engine and reach the environment, the settings, the window
// placements, the help files and the folder pictures through it. Both add-ins
// build on it; what tells them apart is Kind.
#pragma once

#include "addin/AddinTexts.h"
#include "platform/com/Unknown.h"
#include "platform/vbe/Vbe.h"
#include "services/AppContext.h"

#include <QString>
#include <memory>

namespace vx::services {
class CHtmlHelp;
namespace ui {
class CFormRestore;
}
}

namespace vx::dao {
class Workspace;
}

namespace vx::link {

class cMainCommandbar;

struct Engine {
    addin::AddinKind Kind = addin::AddinKind::Vb;

    // The environment's root object, kept while the library is loaded.
    com::ComPtr<vbe::IVBE> VBInstance;

    // The folder of the loaded add-in library, without a trailing "/": the
    // help files, the log folder and the first run's databases lie there.
    QString LibraryFolder;

    // AppSettings on HKEY_LOCAL_MACHINE\Software\Quilmar\Vorlex 2000; its
    // error report writes "Logs/<add-in> Log.txt" and titles its box
    // "Application error".
    std::unique_ptr<services::AppContext> App;
    // The error report's and message box's own settings store.
    std::unique_ptr<services::CAppSettings> ServiceSettings;
    std::unique_ptr<services::ui::CFormRestore> FormRestore;
    std::unique_ptr<cMainCommandbar> MainCommandbar;
    std::unique_ptr<dao::Workspace> JetWorkspace;

    QString FolderImageKey = QStringLiteral("ImgCollapsed16");
    QString FolderExpandedImageKey = QStringLiteral("ImgExpanded16");

    std::unique_ptr<services::CHtmlHelp> HtmlHelp;
    std::unique_ptr<services::CHtmlHelp> TutorHelp;
};

// The commands that differ between the two add-ins; each add-in library
// fills these in with its own wizard and dialog.
struct Commands {
    void (*StoreTo)(Engine&) = nullptr; // "Store to" wizard
    void (*GetFrom)(Engine&) = nullptr; // "Get from" dialog
};

} // namespace vx::link
