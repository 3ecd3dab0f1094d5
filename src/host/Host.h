// VxHost's root object: what an add-in receives as the development environment. It holds the
// open projects, the selection, the command bars and the add-ins, and tells the window what
// changed through HostObserver. Works without widgets; the program's main owns it, tests build
// their own. Errors inside add-ins end in ReportError and never take the host down.
#pragma once

#include "host/AddIns.h"
#include "host/CommandBars.h"
#include "host/Project.h"
#include "platform/com/Object.h"
#include "platform/vbe/Vbe.h"

#include <functional>
#include <vector>

namespace vx::host {

// What the window hears. Every member may be left alone.
class HostObserver {
public:
    virtual ~HostObserver() = default;
    virtual void CommandBarsChanged() { }
    virtual void ProjectsChanged() { }
    // Its code or name changed, not by the editor.
    virtual void ComponentChanged(Component&) { }
    // An add-in asked for the component's code window.
    virtual void ShowComponent(Component&) { }
    // A failure to tell the user, already logged.
    virtual void ShowError(const QString&) { }
};

class Host final : public com::Object<vbe::IVBE> {
public:
    struct Options {
        vbe::HostKind kind = vbe::HostKind::Ide;
        QString logFile; // "" logs to standard error only
    };

    static com::ComPtr<Host> Create(Options options);
    Host(com::IUnknown* outer, Options options);

    vbe::HostKind Kind() const { return m_options.kind; }
    bool IsVba() const { return m_options.kind == vbe::HostKind::Vba; }
    void SetObserver(HostObserver* observer) { m_observer = observer; }
    HostObserver& Observer();

    // .vbp or .vbg (IDE), .vbaproj (VBA): the projects it holds are added and the first becomes
    // the active one. Error 53 for a missing file, Error 5 for one of another kind.
    void OpenFile(const QString& path);
    const std::vector<com::ComPtr<Project>>& Projects() const { return m_projects; }
    Project* ActiveProject() const { return m_active; }
    void SetActiveProject(Project* project);
    Component* SelectedComponent() const { return m_selected; }
    // The selection makes its project the active one; nothing clears it.
    void Select(Component* component);

    CommandBars& Bars() { return *m_bars; }
    vx::host::AddIns& AddIns() { return m_addIns; }
    // The menu bar and toolbar of the host's own commands; the window plugs in what they run.
    struct Commands {
        std::function<void()> open, save, addModule, addClass, import, rename, addInManager, exit;
    };
    void BuildMenus(const Commands& commands);

    // Logs "where: text" and shows it.
    void ReportError(const QString& where, const QString& text);
    const QStringList& Log() const { return m_log; }

    // Disconnects every add-in, then closes the projects and empties the command bars.
    void Shutdown();

    // IVBE
    com::HResult GetKind(vbe::HostKind* kind) override;
    com::HResult GetCommandBars(vbe::ICommandBars** bars) override;
    com::HResult GetEvents(vbe::IEvents** events) override;
    com::HResult GetVBProjects(vbe::IVBProjects** projects) override;
    com::HResult GetActiveVBProject(vbe::IVBProject** project) override;
    com::HResult GetSelectedVBComponent(vbe::IVBComponent** component) override;

private:
    class ProjectsPart;
    class EventsPart;

    void OpenGroup(const QString& path);
    void AddProject(const com::ComPtr<Project>& project);

    Options m_options;
    HostObserver m_quiet;
    HostObserver* m_observer = nullptr;
    std::vector<com::ComPtr<Project>> m_projects;
    Project* m_active = nullptr;
    Component* m_selected = nullptr;
    std::unique_ptr<CommandBars> m_bars;
    std::unique_ptr<ProjectsPart> m_projectsPart;
    std::unique_ptr<EventsPart> m_events;
    vx::host::AddIns m_addIns;
    QStringList m_log;

    ~Host() override;
};

} // namespace vx::host
