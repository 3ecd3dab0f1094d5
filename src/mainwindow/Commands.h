// The main window's commands as tables: every tool with its caption, kind,
// group and shortcut; the menus, the five toolbars; and the rules that enable,
// show and check the tools for an empty tree and for the selected node. The
// main window reads these; nothing here holds state.
#pragma once

#include "platform/controls/ToolSet.h"

#include <QString>
#include <QStringList>
#include <span>

namespace vx::mainwindow {

// Every tool of the main window, menus included.
std::span<const controls::ToolDef> MainTools();
// The entries of each menu ("-" a separator).
std::span<const controls::MenuDef> MainMenus();
// The menus of the menu bar, in order.
QStringList MenuBarMenus();

struct ToolBarDef {
    const char* ObjectName;
    const char* Title; // the name the options dialog shows
    QStringList Entries;
};
std::span<const ToolBarDef> MainToolBars();

// The six content tools, each for one tab caption of the viewer.
struct ContentTool {
    const char* Id;
    QStringList Captions; // the tab captions it stands for
};
std::span<const ContentTool> ContentTools();

// The five keys that the shown content tools get, in order.
QStringList ContentShortcuts();

// How a tool is set for a kind of selected node.
enum class NodeRule {
    Enabled,
    Disabled,
    EnabledUnlessProtected,
    ShownEnabled, // shown and enabled
};

struct NodeRuleRow {
    const char* Id;
    NodeRule Database;
    NodeRule Folder;
    NodeRule Item;
};
std::span<const NodeRuleRow> NodeRules();

// The tools disabled, and those hidden, while the tree is empty; the tools
// enabled once it has a node.
QStringList EmptyTreeDisabled();
QStringList EmptyTreeHidden();
QStringList NonEmptyTreeEnabled();

// The tooltip of a tool: its caption without accelerators and dots, with its
// shortcut.
QString ToolTipFor(const QString& caption, const QString& shortcut);

namespace Ids {
inline const QString RecentFiles = QStringLiteral("ID_RecentFiles");
inline const QString MenuBack = QStringLiteral("ID_MenuBack");
inline const QString MenuForward = QStringLiteral("ID_MenuForward");
inline const QString Back = QStringLiteral("ID_NavigationBack");
inline const QString Forward = QStringLiteral("ID_NavigationForward");
inline const QString ViewStyle = QStringLiteral("ID_Viewstyle");
inline const QString TextSizeMenu = QStringLiteral("ID_WebBrowser/InfoViewerFontSize");
inline const QString TextSizeButton = QStringLiteral("ID_TS");
inline const QString Record = QStringLiteral("ID_Record");
inline const QString Edit = QStringLiteral("ID_Edit");
} // namespace Ids

namespace Tags {
inline const QString Mru = QStringLiteral("MRU");
inline const QString Back = QStringLiteral("Back");
inline const QString Forward = QStringLiteral("Forward");
inline const QString InWork = QStringLiteral("InWork");
} // namespace Tags

// The entries of the view-style box.
namespace ViewStyles {
inline constexpr int Exportable = 0;
inline constexpr int FullCodeBrowse = 1;
} // namespace ViewStyles
QStringList ViewStyleEntries();

// The documentation text size tools by zoom (0 smallest to 4 largest).
QString TextSizeTool(int zoom);
// The zoom of a size tool; -1 for another ID.
int ZoomOfTextSizeTool(const QString& id);

} // namespace vx::mainwindow
