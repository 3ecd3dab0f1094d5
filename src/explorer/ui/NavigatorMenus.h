// The navigator's five pop-up menus (database, folder and item nodes, the
// right-button drop, the favourites list) as one tool set atbNavigator, one
// action per command ID, with the enabled states each menu sets before it
// opens and the commands they run. Also the Edit menu's actions on the
// navigator (EditAction) and LaunchCompact. Owned by ctlNavigator.
#pragma once

#include <QPoint>
#include <QString>

namespace vx::controls {
class ToolSet;
}

namespace vx::explorer::ui {

class ctlNavigator;

namespace EditActions {
inline constexpr int Cut = 1;
inline constexpr int Copy = 2;
inline constexpr int Paste = 3;
inline constexpr int Undo = 4;
inline constexpr int Delete = 5;
} // namespace EditActions

class NavigatorMenus {
public:
    explicit NavigatorMenus(ctlNavigator& navigator);
    ~NavigatorMenus() = default;

    controls::ToolSet& atbNavigator() { return *m_tools; }

    // Sets the states of the node's menu ("ID_CodeNode" for items and
    // routines, "ID_FolderNode", "ID_DatabaseNode") and gives its ID; "" for
    // a node that has none.
    QString PrepareNodeMenu(const QString& nodeKey);
    // Prepares and shows the node's menu at a screen position; returns when
    // it has closed and its command has run.
    void ShowNodeMenu(const QString& nodeKey, const QPoint& screenPosition);

    // The menu of a right-button drop; "&Move Here" only when a move is possible.
    void ShowDragActionMenu(bool movePossible);
    // The favourites list's menu, on a favourite or on empty space.
    void ShowFavoritesMenu(bool onFavorite, bool addEnabled);

    // A command of the menus, by ID (letter case ignored).
    void atbNavigator_ToolClick(const QString& id);

    void EditAction(int action);
    void LaunchCompact();
    bool ATextIsSelected() const;
    bool ATextIsVisible() const;

private:
    void OnContentsCommand(const QString& id);
    void OnFavoritesCommand(const QString& id);

    ctlNavigator& m_navigator;
    controls::ToolSet* m_tools;
};

} // namespace vx::explorer::ui
