// The navigator pane, the left pane of the explorer's main window: a tab strip
// with Contents (the explorer tree tvwCode), Index, Search and Favorites, the
// pop-up menus of the tree and three timers. This class is the front: it lays
// the panes out, switches tabs, raises the nine events and offers the members
// the main window calls; each job is a class of its own (TreePane,
// NodeSelection, NavigatorMenus, TreeEditing, the tab panes, the drag and the
// branch operations). The main window owns one instance, ctlNavigator1.
//
// The tree's node model is created with the pane; the program builds its
// store context on it (CodeTree) and then attaches the store.
#pragma once

#include "explorer/ExplorerFlags.h"
#include "services/ErrorSink.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <source_location>
#include <utility>

namespace vx::services {
class AppContext;
class CHistoryList;
} // namespace vx::services
namespace vx::store {
class StoreContext;
}
namespace vx::controls {
class TreeModel;
class TreeView;
} // namespace vx::controls
namespace vx::components {
class UITabStrip;
}

namespace vx::explorer {
class TreeBuilder;
}

namespace vx::explorer::ui {

class NavigatorHost;
class TreePane;
class NodeSelection;
class NavigatorMenus;
class TreeEditing;
class IndexPane;
class SearchPane;
class FavoritesPane;
class TreeDragDrop;
class BranchOperations;

namespace Tabs {
inline constexpr int Contents = 1;
inline constexpr int Index = 2;
inline constexpr int Search = 3;
inline constexpr int Favorites = 4;
} // namespace Tabs

// OnShowStyle's Style.
namespace ShowStyles {
inline constexpr int Database = 1;
inline constexpr int Folder = 2;
inline constexpr int Code = 3;
} // namespace ShowStyles

class ctlNavigator : public QWidget {
    Q_OBJECT
public:
    // The history may be none (the add-ins have none); the host none shows
    // nothing of the main window.
    ctlNavigator(services::AppContext& app, ExplorerFlags& flags, QWidget* parent = nullptr);
    ~ctlNavigator() override;

    // The tree's node model, to build the store's context on.
    controls::TreeModel& CodeTree();
    // Hands over what the program made after the pane: the store (built on
    // CodeTree), the history and the host. Call once, before the pane shows.
    void Attach(store::StoreContext& store, services::CHistoryList* history, NavigatorHost* host);

    // Public members the main window calls.
    void Focus();
    void SelectTabItem(int iItem);
    QString ActiveTabCaption() const;
    long GetUITabStripHeight() const; // twips
    long GetUITabStripWidth() const; // twips
    int TabstripHeight() const; // twips
    WId hwnd() const { return winId(); }
    void UserControl_Resize();

    bool fAddToHistory() const;
    void SetAddToHistory(bool add);

    void SyncSelected(bool forceNow = false);
    void SimulateNodeClickEx(const QString& nodeKey);
    bool IsRoutineNodeMovedOrDeleted(const QString& nodeKey);

    void BuildTreeDatabase(int iDim);
    void ClearAllMemberNodes();
    void InsureNodeIsOrdered(const QString& parentKey, bool recurse);
    void InsureIconExists(const QString& key);

    void EditAction(int action);
    void LaunchCompact();
    bool ATextIsSelected() const;
    bool ATextIsVisible() const;

    void OnNewFolder();
    // Folders for the import; the new folder's key, or "" when none was made.
    QString OnNewFolderEx(const QString& name);
    QString OnNewFolderEx2(const QString& parentKey, const QString& name);
    void OnDelete();

    void ClearCodeSearchLists();
    void RefreshSearch();
    void SetViewFavoritesText(const QString& sKeyTemp, const QString& sTopic);

    // Work of the import and export, passed on to the main window.
    void OnNewCode(int initialTab);
    void ExportCode(const QString& nodeKey);

    // The import's options: Imports\UseProjectName and Imports\UseFolders.
    bool ImportCreateName = true;
    bool ImportCreateFolders = true;
    // The last folder an import asked for was refused by the file, its box shown.
    bool ImportWriteRefused = false;

    // The active tab as the last tab change took it over (0 before the first).
    int CurrentTab() const { return m_currentTab; }
    // The active pane's rectangle, twips.
    int PaneLeft = 0;
    int PaneTop = 0;
    int PaneWidth = 0;
    int PaneHeight = 0;

    // The parts, for each other and for tests.
    services::AppContext& App() { return m_app; }
    ExplorerFlags& Flags() { return m_flags; }
    store::StoreContext& Store();
    bool HasStore() const { return m_store != nullptr; }
    services::CHistoryList* History() { return m_history; }
    NavigatorHost& Host();
    controls::TreeView& tvwCode();
    components::UITabStrip& UITabStrip1() { return *m_tabStrip; }
    int UITabStrip1ActiveTab() const;
    TreePane& Tree() { return *m_tree; }
    TreeBuilder& Builder();
    NodeSelection& Selection() { return *m_selection; }
    NavigatorMenus& Menus() { return *m_menus; }
    TreeEditing& Editing() { return *m_editing; }
    IndexPane& Index() { return *m_index; }
    SearchPane& Search() { return *m_search; }
    FavoritesPane& Favorites() { return *m_favorites; }
    TreeDragDrop& Drag() { return *m_drag; }
    BranchOperations& Operations() { return *m_operations; }

    // Runs one step; a failure goes to the error report as
    // "ctlNavigator.<procedure>" and the caller goes on. True when it ran through.
    template <class Step>
    bool Guarded(
        const QString& procedure, Step&& step, std::source_location where = std::source_location::current())
    {
        return services::Guarded(
            &ErrorSinkOf(), QStringLiteral("ctlNavigator.") + procedure, std::forward<Step>(step), where);
    }
    services::ErrorSink& ErrorSinkOf();

    // The node is in a library database and LibraryEditable is off.
    bool IsReadOnlyNode(const QString& nodeKey);
    // The view style: Settings\OnlyPublicVisible, True for "Exportable".
    bool IsExportableStyle();

signals:
    // The nine events, in their declared order. Nodes are passed by key.
    void OnCheckViewMenuEntry(int iItem);
    void OnNoValidSelection();
    void RefreshHistory();
    void OnShowStyle(int Style, const QString& Node, bool ManualLoad, bool SearchHighlight);
    void LocateCode(const QString& Node);
    void OnFocusItem();
    void ActiveTabChanged(int TabIndex);
    void ShowCodeMember(const QString& sText);
    void ShowCodeWithoutSettingStyle();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void UITabStrip1_Click();
    // True when every open database's branch is built afterwards.
    bool BuildAllBranches();
    void ShowTreeItemInFavorites();

    services::AppContext& m_app;
    ExplorerFlags& m_flags;
    store::StoreContext* m_store = nullptr;
    services::CHistoryList* m_history = nullptr;
    NavigatorHost* m_host = nullptr;
    std::unique_ptr<NavigatorHost> m_noHost;
    int m_currentTab = 0;

    components::UITabStrip* m_tabStrip;
    TreePane* m_tree;
    IndexPane* m_index;
    SearchPane* m_search;
    FavoritesPane* m_favorites;
    std::unique_ptr<NodeSelection> m_selection;
    std::unique_ptr<NavigatorMenus> m_menus;
    std::unique_ptr<TreeEditing> m_editing;
    std::unique_ptr<TreeDragDrop> m_drag;
    std::unique_ptr<BranchOperations> m_operations;
};

} // namespace vx::explorer::ui
