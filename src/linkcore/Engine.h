// The library-wide objects of one loaded add-in: what the connection starts
// when the environment connects it and shuts down when it disconnects it. The
// add-in's commands (the store wizard, the get dialog, the database selection)
// are handed the engine and reach the environment, the settings, the window
// placements, the help files and the folder pictures through it. Both add-ins
// build on it; what tells them apart is its AddinProfile. The add-in's
// connection object owns the engine; the objects in it exist only between
// StartEngine and ShutdownEngine.
#pragma once

#include "addin/AddinTexts.h"
#include "addin/WorkspaceSource.h"
#include "platform/com/Unknown.h"
#include "platform/vbe/Vbe.h"
#include "services/AppContext.h"

#include <QString>
#include <QTime>
#include <memory>
#include <source_location>

namespace vx::services {
class CHtmlHelp;
namespace ui {
class CFormRestore;
class MessageBoxes;
} // namespace ui
} // namespace vx::services

namespace vx::dao {
class Workspace;
}

namespace vx::link {

class cMainCommandbar;
struct Engine;

// The commands that differ between the two add-ins; each add-in library
// fills these in with its own wizard and dialog. A null entry makes its menu
// entry and toolbar button do nothing.
struct Commands {
    void (*StoreTo)(Engine&) = nullptr; // "Store to" wizard
    void (*GetFrom)(Engine&) = nullptr; // "Get from" dialog
};

// What sets one add-in library apart from the other; everything else of the
// engine is shared.
struct AddinProfile {
    addin::AddinKind Kind = addin::AddinKind::Vb;
    // The library's name: the ProgID's first part, the workspace's name before
    // its time, the log's name, the error sources.
    QString LibraryName;
    // Appended to the five toolbar placement values of section "Settings".
    QString ToolbarSuffix;
    // The IDE add-in's browser control opens every database in the engine's
    // default workspace; the VBA add-in keeps the named one throughout.
    bool DefaultWorkspaceAtOpen = true;
};

const AddinProfile& ProfileOf(addin::AddinKind kind);

struct Engine : addin::WorkspaceSource {
    Engine(const AddinProfile& profile, QString libraryFolder, Commands commands = {});
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const AddinProfile& Profile;
    addin::AddinKind Kind;
    // The add-in's own wizard and dialog.
    const link::Commands AddinCommands;

    // The environment's root object, kept while the library is loaded.
    com::ComPtr<vbe::IVBE> VBInstance;

    // The folder of the loaded add-in library, without a trailing "/": the
    // help files, the log folder and the first run's databases lie there.
    QString LibraryFolder;

    // AppSettings (App->AppSettings) on the branch Software\Quilmar\Vorlex 2000
    // of HKEY_LOCAL_MACHINE; its error report writes "Logs/<add-in> Log.txt" beside the
    // library and titles its box with the add-in's own title.
    std::unique_ptr<services::AppContext> App;
    // The error report's and message box's own settings store, on the same branch.
    std::unique_ptr<services::CAppSettings> ServiceSettings;
    std::unique_ptr<services::ui::CFormRestore> FormRestore;
    // The add-in's message box; it shows the error report's boxes too.
    std::unique_ptr<services::ui::MessageBoxes> Boxes;
    std::unique_ptr<cMainCommandbar> MainCommandbar;

    // The workspace made at start and its name (library name and the time as
    // "hhmmsssss"). DefaultWorkspace stands for the engine's workspace 0,
    // which the IDE add-in's browser takes for every database it opens; the
    // VBA add-in's stays on JetWorkspace.
    std::unique_ptr<dao::Workspace> JetWorkspace;
    QString JetWorkspaceName;
    std::unique_ptr<dao::Workspace> DefaultWorkspace;
    // The workspace in which databases are opened now.
    dao::Workspace* CurrentWorkspace() const override;
    // What the browser calls before each database it opens.
    dao::Workspace* WorkspaceForOpen() override;

    QString FolderImageKey = QStringLiteral("ImgCollapsed16");
    QString FolderExpandedImageKey = QStringLiteral("ImgExpanded16");

    std::unique_ptr<services::CHtmlHelp> HtmlHelp;
    std::unique_ptr<services::CHtmlHelp> TutorHelp;

    // Between StartEngine and ShutdownEngine.
    bool Started() const { return m_started; }

    // The add-in's error report: logs and shows, never throws. Before the
    // engine starts (or after it stops) a report still reaches the log
    // through a report of its own.
    void ProcessError(const QString& description, const QString& location, long line, long number);

    // Runs one step; what it throws goes to the error report under location
    // with the caller's line, and the caller goes on. True when it ran through.
    template <class Step>
    bool Guarded(
        const QString& location, Step&& step, std::source_location where = std::source_location::current())
    {
        try {
            step();
            return true;
        } catch (...) {
            ReportCurrentException(location, static_cast<long>(where.line()));
            return false;
        }
    }

private:
    friend void StartEngine(Engine& engine);
    friend void ShutdownEngine(Engine& engine);
    void ReportCurrentException(const QString& location, long line) noexcept;
    bool m_started = false;
    bool m_defaultInUse = false;
};

// The add-in's error report and log, as its windows and dialogs call them.
namespace mDebug {
// Logs the failure (when General\Logging is on) and shows it in the add-in's
// "Application error" box (when General\ReportErrors is on); never throws.
void ProcessError(
    Engine& engine, const QString& description, const QString& location, long line, long number);
// One free line in the add-in's log, whatever the switches.
void DbgWriteToLog(Engine& engine, const QString& text);
} // namespace mDebug

// Creates the library-wide objects, the menu and the toolbar, each step on its
// own: a failing step is reported and the next one runs. The first start ever
// (of either add-in) opens the tutor.
void StartEngine(Engine& engine);
// Removes the menu and toolbar (saving the toolbar's placement) and releases
// what StartEngine made; every failure is ignored. Doing it twice, or before
// a start, does nothing.
void ShutdownEngine(Engine& engine);

// "hhmmsssss": hours and minutes in two digits, then the seconds twice in two
// digits and once without a leading zero, as the workspace name has it.
QString WorkspaceTime(const QTime& time);

} // namespace vx::link
