/*
 * Defines the main window's commands as constant tables and hands them out through small
 * functions. kTools gives each command its caption, kind and, where it has them, group, shortcut
 * and help text; the menus, toolbars, content tools and node rules refer to its rows by ID string.
 * Nothing here checks those IDs, so a renamed one has to change in each table and list that names
 * it. The lists for an empty and a filled tree work together with kNodeRules, and the last
 * functions turn captions into tooltips and zoom levels into tool IDs and back.
 */
#include "mainwindow/Commands.h"

#include <array>

namespace vx::mainwindow {

using controls::MenuDef;
using controls::ToolDef;
using controls::ToolKind;

namespace {

// Shortcuts stay off the edit commands: the text boxes of both panes handle
// those keys themselves, and a window-wide shortcut would take them away.
// Ctrl+Q is the viewer's key back to the tree; F1, F6 and Esc are the window's.
const std::array kTools = std::to_array<ToolDef>({
    // Menus of the menu bar.
    { "ID_File", "&File", ToolKind::Menu },
    { "ID_Edit", "&Edit", ToolKind::Menu },
    { "ID_Record", "&Record", ToolKind::Menu },
    { "ID_View", "&View", ToolKind::Menu },
    { "ID_Navigation", "&Navigation", ToolKind::Menu },
    { "ID_Tools", "&Tools", ToolKind::Menu },
    { "ID_Help", "&Help", ToolKind::Menu },
    // File
    { "ID_FileNewDatabase", "New Vorlex &Database", ToolKind::Button, nullptr, nullptr,
        "Create a new, empty Vorlex database" },
    { "ID_FileOpen", "&Open Database", ToolKind::Button, nullptr, "Ctrl+O", "Open a Vorlex database" },
    { "ID_FileSaveDatabaseAs", "&Save Database As...", ToolKind::Button, nullptr, nullptr,
        "Save a copy of the current database under another name" },
    { "ID_FileClose", "&Close Current Database", ToolKind::Button, nullptr, nullptr,
        "Close the database of the selected item" },
    { "ID_ExportThisItem", "&Export This Item", ToolKind::Button, nullptr, nullptr,
        "Export the selected item to a file" },
    { "ID_FileExportItem", "Export &Multiple Items", ToolKind::Button, nullptr, nullptr,
        "Export several items to files" },
    { "ID_FilePrint", "&Print", ToolKind::Button, nullptr, "Ctrl+P", "Print the selected item" },
    { "ID_RecentFiles", "Recent &Files", ToolKind::Menu },
    { "ID_FileExit", "E&xit", ToolKind::Button, nullptr, nullptr, "Close Vorlex" },
    // Edit
    { "ID_EditUndo", "&Undo", ToolKind::Button, nullptr, nullptr, "Undo the last change" },
    { "ID_EditCut", "Cu&t", ToolKind::Button, nullptr, nullptr, "Cut the selected text" },
    { "ID_EditCopy", "&Copy", ToolKind::Button, nullptr, nullptr, "Copy the selected text" },
    { "ID_EditPaste", "&Paste", ToolKind::Button, nullptr, nullptr, "Paste from the clipboard" },
    { "ID_EditDelete", "&Delete", ToolKind::Button, nullptr, nullptr, "Delete the selection" },
    { "ID_EditClear", "Clear", ToolKind::Button, nullptr, nullptr, "Remove the selected text" },
    { "ID_EditSelectAll", "Select &All", ToolKind::Button, nullptr, nullptr, "Select the whole text" },
    { "ID_EditFind", "&Find", ToolKind::Button, nullptr, "Ctrl+F", "Find text in the shown pane" },
    { "ID_FindNext", "Find &Next", ToolKind::Button, nullptr, "F3", "Find the next match" },
    { "ID_FakeShiftInsert", "FakeShiftInsert", ToolKind::Button, nullptr, nullptr,
        "Paste from the clipboard" },
    // Record
    { "ID_FileNewFolder", "New &Folder", ToolKind::Button, nullptr, "Ctrl+Shift+N",
        "Create a folder under the selected node" },
    { "ID_FileNewItem", "New &Item", ToolKind::Button, nullptr, "Ctrl+N", "Create or import an item" },
    { "ID_REditSave", "&Save Changes", ToolKind::Button, nullptr, "Ctrl+S", "Save the changes of this item" },
    { "ID_REditCancel", "&Cancel Changes", ToolKind::Button, nullptr, nullptr,
        "Discard the changes of this item" },
    { "ID_AutoSave", "Auto Sa&ve", ToolKind::Group, "GAutoSave", nullptr,
        "Save changes automatically when moving to another item" },
    { "ID_AutoCancel", "Auto Ca&ncel", ToolKind::Group, "GAutoSave", nullptr,
        "Discard changes automatically when moving to another item" },
    { "ID_AskWhatToDo", "Ask &What To Do", ToolKind::Group, "GAutoSave", nullptr,
        "Ask what to do with changes when moving to another item" },
    { "ID_REditDelete", "&Delete Record", ToolKind::Button, nullptr, nullptr,
        "Delete the selected folder or item" },
    // View
    { "ID_Tree", "&Contents", ToolKind::Group, "GNavigator", nullptr, "Show the database tree" },
    { "ID_ViewIndex", "&Index", ToolKind::Group, "GNavigator", nullptr, "Show the index of all items" },
    { "ID_Search", "&Search", ToolKind::Group, "GNavigator", nullptr, "Search the databases" },
    { "ID_Favorites", "&Favorites", ToolKind::Group, "GNavigator", nullptr, "Show your favourite items" },
    { "ID_ItemContents", "I&tem Contents", ToolKind::Group, "GView", nullptr, "Show the item's contents" },
    { "ID_Preview", "&Preview", ToolKind::Group, "GView", nullptr, "Show the preview of the item" },
    { "ID_Documentation", "&Documentation", ToolKind::Group, "GView", nullptr, "Show the documentation" },
    { "ID_UserNotes", "&User Notes", ToolKind::Group, "GView", nullptr, "Show your notes on the item" },
    { "ID_Example", "E&xample", ToolKind::Group, "GView", nullptr, "Show the example of the item" },
    { "ID_Attachment", "&Attachments", ToolKind::Group, "GView", nullptr,
        "Show the files attached to the item" },
    { "ID_Viewstyle", "&View style", ToolKind::Combo, nullptr, nullptr,
        "Exportable shows the public members; Full Code Browse shows all and allows editing" },
    { "ID_Highlightsearchmatches", "Highlight search matches", ToolKind::Check, "GHighlights", nullptr,
        "Highlight the words found by the last search" },
    { "ID_WebBrowser/InfoViewerFontSize", "D&ocumentation Text Size", ToolKind::Menu },
    { "ID_TS", "D&ocumentation Text Size", ToolKind::DropDown, nullptr, nullptr,
        "Choose the size of the documentation text" },
    { "ID_FSLargest", "&Largest", ToolKind::Group, "FS", nullptr, "Largest documentation text" },
    { "ID_FSLarger", "L&arger", ToolKind::Group, "FS", nullptr, "Larger documentation text" },
    { "ID_FSMedium", "&Medium", ToolKind::Group, "FS", nullptr, "Medium documentation text" },
    { "ID_FSSmaller", "Smalle&r", ToolKind::Group, "FS", nullptr, "Smaller documentation text" },
    { "ID_FSSmallest", "&Smallest", ToolKind::Group, "FS", nullptr, "Smallest documentation text" },
    { "ID_ViewAttachmentsListView", "Attachments &List View", ToolKind::Menu },
    { "ID_ViewAttachmentsListViewList", "&List", ToolKind::Group, "GAttachmentView", nullptr,
        "Show the attachments as a list" },
    { "ID_ViewAttachmentsListViewDetails", "&Details", ToolKind::Group, "GAttachmentView", nullptr,
        "Show the attachments with their details" },
    // Navigation
    { "ID_NavigationBack", "&Back", ToolKind::DropDown, nullptr, "Alt+Left", "Back" },
    { "ID_NavigationForward", "&Forward", ToolKind::DropDown, nullptr, "Alt+Right", "Forward" },
    { "ID_MenuBack", "Back", ToolKind::Menu },
    { "ID_MenuForward", "Forward", ToolKind::Menu },
    { "ID_NavigationUp", "&Up One Level", ToolKind::Button, nullptr, "Alt+Up", "Go to the parent node" },
    { "ID_NavigationStop", "&Stop", ToolKind::Button, nullptr, nullptr, "Stop loading the page" },
    { "ID_ToolsRefresh", "&Refresh Current View", ToolKind::Button, nullptr, "F5",
        "Read the current database again from its file" },
    // Tools
    { "ID_ToolsCompactRepair", "&Compact Databases", ToolKind::Button, nullptr, nullptr,
        "Repair and compact open databases" },
    { "ID_EmergencyRepair", "Emergency &Repair Database...", ToolKind::Button, nullptr, nullptr,
        "Repair a database file that cannot be opened" },
    { "ID_ToolsImport", "&Database Import", ToolKind::Button, nullptr, nullptr,
        "Import a database of an older product" },
    { "ID_ProcessVorlexLibraryUpdate", "&Vorlex Library Update", ToolKind::Button, nullptr, nullptr,
        "Update the Vorlex Library from a package" },
    { "ID_InternetOptions", "Internet &Options", ToolKind::Button, nullptr, nullptr,
        "Open the system's network settings" },
    { "ID_ToolsOptions", "Configure &Vorlex", ToolKind::Button, nullptr, nullptr,
        "Change the options of Vorlex" },
    // Help
    { "ID_Contents", "&Contents...", ToolKind::Button, nullptr, nullptr, "Show the help contents" },
    { "ID_Index", "&Index...", ToolKind::Button, nullptr, nullptr, "Show the help index" },
    { "ID_HelpSearch", "&Search...", ToolKind::Button, nullptr, nullptr, "Search the help" },
    { "ID_About", "&About Quilmar Vorlex 2000...", ToolKind::Button, nullptr, nullptr,
        "Show the version of Vorlex" },
});

// Each row gives a menu's ID and its entries in order; "-" is no tool's ID and parts the groups.
// An entry that is itself a menu, such as ID_ViewAttachmentsListView under ID_View, has a row of
// its own. ID_RecentFiles, ID_MenuBack and ID_MenuForward are menus in kTools without a row, so
// this table does not give their entries.
const std::array kMenus = std::to_array<MenuDef>({
    { "ID_File",
        { "ID_FileNewDatabase", "ID_FileOpen", "ID_FileSaveDatabaseAs", "ID_FileClose", "-",
            "ID_ExportThisItem", "ID_FileExportItem", "-", "ID_FilePrint", "-", "ID_RecentFiles", "-",
            "ID_FileExit" } },
    { "ID_Edit",
        { "ID_EditUndo", "-", "ID_EditCut", "ID_EditCopy", "ID_EditPaste", "ID_EditDelete", "ID_EditClear",
            "-", "ID_EditSelectAll", "-", "ID_EditFind", "ID_FindNext" } },
    { "ID_Record",
        { "ID_FileNewFolder", "ID_FileNewItem", "-", "ID_REditSave", "ID_REditCancel", "-", "ID_AutoSave",
            "ID_AutoCancel", "ID_AskWhatToDo", "-", "ID_REditDelete" } },
    { "ID_View",
        { "ID_Tree", "ID_ViewIndex", "ID_Search", "ID_Favorites", "-", "ID_ItemContents", "ID_Preview",
            "ID_Documentation", "ID_UserNotes", "ID_Example", "ID_Attachment", "-", "ID_Viewstyle", "-",
            "ID_Highlightsearchmatches", "ID_WebBrowser/InfoViewerFontSize", "ID_ViewAttachmentsListView" } },
    { "ID_WebBrowser/InfoViewerFontSize",
        { "ID_FSLargest", "ID_FSLarger", "ID_FSMedium", "ID_FSSmaller", "ID_FSSmallest" } },
    { "ID_ViewAttachmentsListView",
        { "ID_ViewAttachmentsListViewList", "ID_ViewAttachmentsListViewDetails" } },
    { "ID_Navigation",
        { "ID_NavigationBack", "ID_NavigationForward", "-", "ID_NavigationUp", "-", "ID_NavigationStop", "-",
            "ID_ToolsRefresh" } },
    { "ID_Tools",
        { "ID_ToolsCompactRepair", "ID_EmergencyRepair", "-", "ID_ToolsImport", "-",
            "ID_ProcessVorlexLibraryUpdate", "-", "ID_InternetOptions", "ID_ToolsOptions" } },
    { "ID_Help", { "ID_Contents", "ID_Index", "ID_HelpSearch", "-", "ID_About" } },
});

// The bars name the same IDs as the menus, so one row of kTools serves both places. ID_TS is the
// exception: it stands on the View bar and in no menu, while the View menu offers the text sizes
// through ID_WebBrowser/InfoViewerFontSize.
const std::array kToolBars = std::to_array<ToolBarDef>({
    { "tbrStandard", "Standard",
        { "ID_FileOpen", "-", "ID_ExportThisItem", "ID_FileExportItem", "-", "ID_FilePrint", "-",
            "ID_EditCut", "ID_EditCopy", "ID_EditPaste", "ID_EditUndo", "-", "ID_EditFind", "ID_FindNext",
            "-", "ID_Contents" } },
    { "tbrNavigation", "Navigation",
        { "ID_NavigationBack", "ID_NavigationForward", "ID_NavigationUp", "-", "ID_NavigationStop", "-",
            "ID_ToolsRefresh" } },
    { "tbrRecordEdit", "Record Edit",
        { "ID_FileNewFolder", "ID_FileNewItem", "-", "ID_REditSave", "ID_REditCancel", "-",
            "ID_REditDelete" } },
    { "tbrView", "View", { "ID_Viewstyle", "-", "ID_TS", "ID_Highlightsearchmatches" } },
    { "tbrTools", "Tools",
        { "ID_ToolsCompactRepair", "ID_EmergencyRepair", "ID_ProcessVorlexLibraryUpdate" } },
});

// Ties each content tool to the names it answers for. ID_ItemContents has four, so "Folder" and
// "Code" share one tool; the other rows have one name each. EmptyTreeHidden walks this table, so a
// row added here is also hidden with an empty tree.
const std::array kContentTools = std::to_array<ContentTool>({
    { "ID_ItemContents", { "Database", "Folder", "Code", "Contents" } },
    { "ID_Preview", { "Preview" } },
    { "ID_Documentation", { "Documentation" } },
    { "ID_UserNotes", { "User Notes" } },
    { "ID_Example", { "Example" } },
    { "ID_Attachment", { "Attachments" } },
});

using R = NodeRule;
// Three rules follow each ID: ID_NavigationUp reads Disabled, Enabled, Enabled, and
// ID_ExportThisItem is enabled in the last column alone. A row with one rule throughout still
// matters: EmptyTreeDisabled names ID_FileClose and NonEmptyTreeEnabled does not, so this table is
// the one that enables it again.
const std::array kNodeRules = std::to_array<NodeRuleRow>({
    { "ID_FileNewFolder", R::EnabledUnlessProtected, R::EnabledUnlessProtected, R::EnabledUnlessProtected },
    { "ID_FileNewItem", R::Disabled, R::EnabledUnlessProtected, R::EnabledUnlessProtected },
    { "ID_REditDelete", R::Disabled, R::EnabledUnlessProtected, R::EnabledUnlessProtected },
    { "ID_ExportThisItem", R::Disabled, R::Disabled, R::Enabled },
    { "ID_FileClose", R::Enabled, R::Enabled, R::Enabled },
    { "ID_FileSaveDatabaseAs", R::Enabled, R::Enabled, R::Enabled },
    { "ID_ToolsCompactRepair", R::Enabled, R::Enabled, R::Enabled },
    { "ID_ToolsRefresh", R::Enabled, R::Enabled, R::Enabled },
    { "ID_Viewstyle", R::ShownEnabled, R::ShownEnabled, R::ShownEnabled },
    { "ID_ViewAttachmentsListView", R::Disabled, R::Disabled, R::ShownEnabled },
    { "ID_NavigationUp", R::Disabled, R::Enabled, R::Enabled },
});

} // namespace

// The span views kTools without copying it. The array has static storage duration, so the view
// stays valid until the program ends; the same goes for the other functions here that return a
// span.
std::span<const ToolDef> MainTools()
{
    return kTools;
}

std::span<const MenuDef> MainMenus()
{
    return kMenus;
}

// Leaves out the menus that open inside another one, such as ID_RecentFiles, and also ID_MenuBack
// and ID_MenuForward. A new menu on the bar needs a row in kTools, one in kMenus and an entry
// here.
QStringList MenuBarMenus()
{
    return { "ID_File", "ID_Edit", "ID_Record", "ID_View", "ID_Navigation", "ID_Tools", "ID_Help" };
}

std::span<const ToolBarDef> MainToolBars()
{
    return kToolBars;
}

std::span<const ContentTool> ContentTools()
{
    return kContentTools;
}

// Kept apart from kTools, whose Alt shortcuts use the arrow keys Left, Right and Up. A tool given
// one of these digits would clash: Qt treats a key bound twice in the same window as ambiguous and
// triggers neither action.
QStringList ContentShortcuts()
{
    return { "Alt+1", "Alt+2", "Alt+3", "Alt+4", "Alt+5" };
}

std::span<const NodeRuleRow> NodeRules()
{
    return kNodeRules;
}

// Of these seventeen tools, seven come back through NonEmptyTreeEnabled and eight more have a row
// in kNodeRules. ID_NavigationBack and ID_NavigationForward are in neither, so these tables do not
// say when they can be pressed again. ID_FileOpen and ID_EmergencyRepair are absent: opening a
// database, or repairing a file that cannot be opened, has to work with an empty tree.
QStringList EmptyTreeDisabled()
{
    return { "ID_FileNewFolder", "ID_FileNewItem", "ID_FileClose", "ID_FileExportItem",
        "ID_FileSaveDatabaseAs", "ID_ExportThisItem", "ID_FilePrint", "ID_REditDelete", "ID_Viewstyle",
        "ID_ViewAttachmentsListView", "ID_NavigationBack", "ID_NavigationForward", "ID_NavigationUp",
        "ID_NavigationStop", "ID_ToolsCompactRepair", "ID_ToolsRefresh", "ID_ProcessVorlexLibraryUpdate" };
}

// ID_Viewstyle is in EmptyTreeDisabled as well; its rule in kNodeRules is ShownEnabled in all
// three columns, which answers both lists.
QStringList EmptyTreeHidden()
{
    QStringList hidden;
    for (const ContentTool& tool : kContentTools)
        hidden << QString::fromUtf8(tool.Id);
    hidden << QStringLiteral("ID_Viewstyle");
    return hidden;
}

// Each ID here is also in EmptyTreeDisabled, which this list undoes in part. An ID added to that
// list needs an entry here or a node rule, or nothing in these tables enables it again.
QStringList NonEmptyTreeEnabled()
{
    return { "ID_FileExportItem", "ID_FilePrint", "ID_FileSaveDatabaseAs", "ID_NavigationStop",
        "ID_ToolsCompactRepair", "ID_ToolsRefresh", "ID_ProcessVorlexLibraryUpdate" };
}

// Makes tooltip text from a menu caption. "&Open Database" with "Ctrl+O" gives "Open Database
// (Ctrl+O)"; "&Save Database As..." with an empty shortcut gives "Save Database As".
QString ToolTipFor(const QString& caption, const QString& shortcut)
{
    // Every "&" that no "&" follows goes, then "&&" becomes "&". By hand: a
    // pattern made for each of the sixty tools cost a millisecond at start-up.
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The bound is tested before caption[i + 1] is read, so a "&" at the very end is dropped
        // without reading past the text.
        if (caption[i] != u'&' || (i + 1 < caption.size() && caption[i + 1] == u'&'))
            text += caption[i];
    }
    // Matters for runs of three or more: "A&&&B" leaves the loop as "A&&B" and becomes "A&B" here,
    // while "A&&B" has already left it as "A&B".
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    // Done before the shortcut is added, as the text would then end in ")" and keep its dots.
    while (text.endsWith(u'.'))
        text.chop(1);
    if (!shortcut.isEmpty())
        text += QStringLiteral(" (%1)").arg(shortcut);
    return text;
}

// The help text of ID_Viewstyle in kTools repeats both names, so a renamed entry has to change
// there too.
QStringList ViewStyleEntries()
{
    return { QStringLiteral("Exportable"), QStringLiteral("Full Code Browse") };
}

// Zoom runs from 0, the smallest text, to 4, the largest, while kTools and the menu list the sizes
// the other way round; the array follows the zoom. 1 gives ID_FSSmaller, and a zoom outside the
// range gives an empty string.
QString TextSizeTool(int zoom)
{
    static const std::array<const char*, 5> tools { "ID_FSSmallest", "ID_FSSmaller", "ID_FSMedium",
        "ID_FSLarger", "ID_FSLargest" };
    // Has to come before the cast below, where -1 would turn into a huge index.
    if (zoom < 0 || zoom > 4)
        return {};
    return QString::fromLatin1(tools[std::size_t(zoom)]);
}

// Reverses TextSizeTool by asking it for each zoom, so the IDs stay listed in one place. Case does
// not count: "id_fslarger" gives 3. An ID that is no text size, the empty one included, gives -1,
// which TextSizeTool in turn answers with an empty string.
int ZoomOfTextSizeTool(const QString& id)
{
    for (int zoom = 0; zoom <= 4; ++zoom)
        if (TextSizeTool(zoom).compare(id, Qt::CaseInsensitive) == 0)
            return zoom;
    return -1;
}

} // namespace vx::mainwindow
