// VxHost's main window: the menu bar and toolbars drawn from the host's command bars, the list
// of projects and components, and a plain code editor whose edits make the component dirty.
// It draws the host and runs its commands; the host (owned by the program) keeps the state.
#pragma once

#include "host/Host.h"

#include <QHash>
#include <QMainWindow>
#include <functional>

class QPlainTextEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QMenu;

namespace vx::host::ui {

class HostWindow final : public QMainWindow, private HostObserver {
    Q_OBJECT
public:
    explicit HostWindow(Host& host, QWidget* parent = nullptr);
    ~HostWindow() override;

    // Draws the command bars and the project list at once, instead of after the current event.
    // While a command of a menu or toolbar runs, its bars are drawn again only once it returns:
    // the menu it was clicked in is still on the stack, under the command's own windows.
    void RefreshNow();
    // Where errors go instead of a message box; tests answer them.
    void SetErrorPresenter(std::function<void(const QString&)> presenter);
    // Tells the host's bars where the user left the toolbars.
    void TakePlacement();

    QTreeWidget* ProjectTree() const { return m_tree; }
    QPlainTextEdit* Editor() const { return m_editor; }
    QToolBar* ToolBarOf(const QString& barName) const;

    // The commands of the File and Project menus; the file pickers are replaceable for tests.
    void OpenProject(const QString& path);
    void SaveProject();
    void AddComponent(vbe::ComponentType type);
    void ImportFile(const QString& path);
    void RenameSelected(const QString& name);
    std::function<QString()> askOpenPath;
    std::function<QString()> askImportPath;
    std::function<QString(const QString& current)> askNewName;
    // Shows the Add-In Manager; replaceable for tests.
    std::function<void()> showAddInManager;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CommandBarsChanged() override;
    void ProjectsChanged() override;
    void ComponentChanged(Component& component) override;
    void ShowComponent(Component& component) override;
    void ShowError(const QString& text) override;

    void Schedule();
    // Runs the click of a control drawn in a menu or toolbar.
    void RunCommand(Control* control);
    void RebuildBars();
    void RebuildTree();
    void FillMenu(QMenu& menu, ControlList& controls);
    void ShowInEditor(Component* component);
    void Guarded(const QString& what, const std::function<void()>& body);
    QTreeWidgetItem* ItemOf(const Component& component) const;
    void UpdateItem(QTreeWidgetItem& item, const Component& component) const;

    Host& m_host;
    QTreeWidget* m_tree;
    QPlainTextEdit* m_editor;
    Component* m_shown = nullptr;
    bool m_loading = false;
    bool m_scheduled = false;
    int m_commandDepth = 0;
    bool m_barsPending = false;
    QHash<const CommandBar*, QToolBar*> m_toolBars;
    QList<QMenu*> m_menus; // made by the last drawing of the menu bar
    std::function<void(const QString&)> m_presentError;
};

// Builds the menus, opens the project named on the command line, connects the add-ins, and
// runs the window until it closes. arguments: [--vba] [PROJECT].
int RunVxHost(const QStringList& arguments);

} // namespace vx::host::ui
