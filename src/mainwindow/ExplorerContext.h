// The program-wide objects of the explorer, owned by one context that main
// (or a test) creates before the main window and releases after it: the
// application services, the window placements, the recent-files list, the
// history, the help file, the edit commands, the explorer's flags and the
// program's command line. The main window is handed the context; it owns the
// panes and the store, which it builds on the navigator's tree. Two contexts
// in one process do not meet, and one context may serve two main windows one
// after another.
#pragma once

#include "explorer/ExplorerFlags.h"
#include "explorer/TreeBuilder.h"
#include "services/AppContext.h"
#include "services/CHistoryList.h"
#include "services/CMruList.h"
#include "services/help/ui/CHtmlHelp.h"
#include "services/ui/CFormRestore.h"
#include "services/ui/FMsgBox.h"
#include "viewer/ui/CEditCommands.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace vx::registry {
class Registry;
}

namespace vx::mainwindow {

class ExplorerContext {
public:
    // Builds the objects in their start-up order and points the settings at
    // the explorer's branch; installs nothing process-wide.
    ExplorerContext(registry::Registry& registry, QString programFolder, QStringList arguments = {});
    ~ExplorerContext();
    ExplorerContext(const ExplorerContext&) = delete;
    ExplorerContext& operator=(const ExplorerContext&) = delete;

    // Reads what the start-up reads before the main window loads: the
    // library switch, the placements, the recent files (with their chosen
    // size) and the history.
    void LoadSettings();

    services::AppContext App;
    services::ui::MessageBoxes Boxes;
    services::ui::CFormRestore FormRestore;
    services::CMruList MruList;
    services::CHistoryList HistoryList;
    services::CHtmlHelp HtmlHelp;
    viewer::ui::CEditCommands EditCommands;
    explorer::ExplorerFlags Flags;

    // The program's words after its name (file names to open).
    QStringList Arguments;
    bool AppRunning = false;
    QString ProgramPath; // with a trailing "/"
    QString FolderImageKey;
    QString FolderExpandedImageKey;

    // The branches of the last session's databases, read on threads of their
    // own from before the splash on; the main window takes them.
    explorer::BranchReadAheads BranchesAhead;

    // The splash's status line while the start-up runs; none shows nothing.
    std::function<void(const QString&)> SplashText;

    // The help file beside the program.
    QString HelpFile() const;
    // "Layout.atb" beside the program.
    QString LayoutFile() const;
};

// The explorer's start-up for the program's main: the crash filter, the
// context, the splash and the main window. Returns the event loop's result.
int RunVorlex(const QStringList& arguments);

} // namespace vx::mainwindow
