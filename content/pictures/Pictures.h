// The names of the pictures that ship inside the programs: one SVG each, reached
// as ":/pictures/NAME.svg" once the library vorlex_pictures is linked. Code names
// a picture through these constants, so a typo is a compile error, and the
// pictures test checks that every name here has its file. Nothing here owns
// state; ResourcePath is the only function.
#pragma once

#include <QString>
#include <array>
#include <span>
#include <string_view>

namespace vx::pictures {

// Tree pictures, 16 x 16. The keys are the tree's picture keys; the pictures
// without a key are named here for what they show.
namespace tree {
inline constexpr std::string_view ImgCollapsed256 = "ImgCollapsed256";
inline constexpr std::string_view ImgExpanded256 = "ImgExpanded256";
// The same folders in the sixteen fixed colours, for screens of 8 bits or fewer.
inline constexpr std::string_view ImgCollapsed16 = "ImgCollapsed16";
inline constexpr std::string_view ImgExpanded16 = "ImgExpanded16";
inline constexpr std::string_view SimpleCode = "SimpleCode";
inline constexpr std::string_view Database = "Database";
inline constexpr std::string_view GenericCode = "GenericCode";
inline constexpr std::string_view Document = "Document";
inline constexpr std::string_view Form = "frm";
inline constexpr std::string_view Module = "bas";
inline constexpr std::string_view ClassModule = "cls";
inline constexpr std::string_view UserControl = "ctl";
inline constexpr std::string_view UserDocument = "dob";
inline constexpr std::string_view Designer = "dsr";
inline constexpr std::string_view PropertyPage = "pag";
inline constexpr std::string_view AspPage = "asp";
inline constexpr std::string_view JScriptFile = "js";
inline constexpr std::string_view VbScriptFile = "vbs";
inline constexpr std::string_view WebPage = "htm";
inline constexpr std::string_view Project = "vbp";
// Routine kinds, keyed by the Members type text.
inline constexpr std::string_view Sub = "Sub";
inline constexpr std::string_view Declare = "Declare";
inline constexpr std::string_view Property = "Property";
inline constexpr std::string_view Type = "Type";
inline constexpr std::string_view Enum = "Enum";
inline constexpr std::string_view Const = "Const";
inline constexpr std::string_view Event = "Event";
// Overlays are transparent but for one corner, so they can be drawn over any
// node picture: the dragged mark sits bottom right, public and friend bottom left.
inline constexpr std::string_view OverlayDragged = "OverlayDragged";
inline constexpr std::string_view OverlayPublic = "OverlayPublic";
inline constexpr std::string_view OverlayFriend = "OverlayFriend";
} // namespace tree

// One entry of the explorer tree's picture list; an empty key means the picture
// is reached by its position only.
struct TreeImage {
    std::string_view key;
    std::string_view picture;
};

// The explorer tree's 22 pictures in list order (position 1 first).
inline constexpr std::array<TreeImage, 22> TreeImageList { {
    { "ImgCollapsed256", tree::ImgCollapsed256 },
    { "ImgExpanded256", tree::ImgExpanded256 },
    { "SimpleCode", tree::SimpleCode },
    { "", tree::Database },
    { "", tree::OverlayDragged },
    { "Sub", tree::Sub },
    { "Declare", tree::Declare },
    { "Property", tree::Property },
    { "Type", tree::Type },
    { "Enum", tree::Enum },
    { "Const", tree::Const },
    { "", tree::OverlayPublic },
    { "", tree::OverlayFriend },
    { "GenericCode", tree::GenericCode },
    { "pag", tree::PropertyPage },
    { "cls", tree::ClassModule },
    { "Document", tree::Document },
    { "Event", tree::Event },
    { "ImgCollapsed16", tree::ImgCollapsed16 },
    { "ImgExpanded16", tree::ImgExpanded16 },
    { "js", tree::JScriptFile },
    { "asp", tree::AspPage },
} };

// The add-ins' database browser keeps a shorter list, in this order; its fifth
// picture has no key and no use, and is the dragged mark here too. Its export
// variant adds the key "UserDocument" for the user document's picture.
inline constexpr std::array<TreeImage, 10> BrowserImageList { {
    { "ImgCollapsed256", tree::ImgCollapsed256 },
    { "ImgExpanded256", tree::ImgExpanded256 },
    { "SimpleCode", tree::SimpleCode },
    { "", tree::Database },
    { "", tree::OverlayDragged },
    { "GenericCode", tree::GenericCode },
    { "pag", tree::PropertyPage },
    { "cls", tree::ClassModule },
    { "ImgCollapsed16", tree::ImgCollapsed16 },
    { "ImgExpanded16", tree::ImgExpanded16 },
} };

// Overlay number (1 to 3) to picture.
inline constexpr std::array<std::string_view, 3> TreeOverlays { tree::OverlayDragged, tree::OverlayPublic,
    tree::OverlayFriend };

// Our own pictures for the file-type keys that the tree adds when an item first
// needs them; the system's icon for the type comes first where it has one.
inline constexpr std::array<std::string_view, 8> FileTypePictures { tree::Form, tree::Module,
    tree::UserControl, tree::UserDocument, tree::Designer, tree::VbScriptFile, tree::WebPage, tree::Project };

// Drag cursors, 32 x 32. The hot spot is in units of that grid (so at 200% it is
// doubled with the picture); all seven share the arrow's tip, so the pointer
// does not jump when the picture changes under it.
struct CursorPicture {
    std::string_view name;
    int hotX;
    int hotY;
};

namespace cursor {
inline constexpr CursorPicture CodeMove { "imgCodeMove", 1, 1 };
inline constexpr CursorPicture CodeCopy { "imgCodeCopy", 1, 1 };
inline constexpr CursorPicture NoDrop { "imgNoDrop", 1, 1 };
inline constexpr CursorPicture FolderMove { "imgFolderMove", 1, 1 };
inline constexpr CursorPicture FolderCopy { "imgFolderCopy", 1, 1 };
inline constexpr CursorPicture FolderOpenMove { "imgFolderOMove", 1, 1 };
inline constexpr CursorPicture FolderOpenCopy { "imgFolderOCopy", 1, 1 };
} // namespace cursor

inline constexpr std::array<CursorPicture, 7> DragCursors { cursor::CodeMove, cursor::CodeCopy,
    cursor::NoDrop, cursor::FolderMove, cursor::FolderCopy, cursor::FolderOpenMove, cursor::FolderOpenCopy };

// Command pictures, 16 x 16, named by command ID: the main window's menus and
// toolbars, the tree's and the attachments' pop-up menus, the notes toolbar.
inline constexpr auto CommandPictures = std::to_array<std::string_view>({
    // File
    "ID_FileNewDatabase",
    "ID_FileOpen",
    "ID_FileSaveDatabaseAs",
    "ID_FileClose",
    "ID_ExportThisItem",
    "ID_FileExportItem",
    "ID_FilePrint",
    "ID_RecentFiles",
    "ID_FileExit",
    // Edit
    "ID_EditUndo",
    "ID_EditCut",
    "ID_EditCopy",
    "ID_EditPaste",
    "ID_EditDelete",
    "ID_EditClear",
    "ID_EditSelectAll",
    "ID_EditFind",
    "ID_FindNext",
    // Record
    "ID_FileNewFolder",
    "ID_FileNewItem",
    "ID_REditSave",
    "ID_REditCancel",
    "ID_AutoSave",
    "ID_AutoCancel",
    "ID_AskWhatToDo",
    "ID_REditDelete",
    // View
    "ID_Tree",
    "ID_ViewIndex",
    "ID_Search",
    "ID_Favorites",
    "ID_ItemContents",
    "ID_Preview",
    "ID_Documentation",
    "ID_UserNotes",
    "ID_Example",
    "ID_Attachment",
    "ID_Viewstyle",
    "ID_Highlightsearchmatches",
    "ID_TS",
    "ID_ViewAttachmentsListView",
    "ID_ViewAttachmentsListViewList",
    "ID_ViewAttachmentsListViewDetails",
    // Navigation
    "ID_NavigationBack",
    "ID_NavigationForward",
    "ID_NavigationUp",
    "ID_NavigationStop",
    "ID_ToolsRefresh",
    // Tools
    "ID_ToolsCompactRepair",
    "ID_EmergencyRepair",
    "ID_ToolsImport",
    "ID_ProcessVorlexLibraryUpdate",
    "ID_InternetOptions",
    "ID_ToolsOptions",
    // Help
    "ID_Contents",
    "ID_Index",
    "ID_HelpSearch",
    "ID_About",
    // Pop-up menus
    "ID_Rename",
    "ID_Properties",
    "ID_FavoritesAdd",
    "ID_AttachFiles",
    "ID_Open",
    "ID_MoveHere",
    "ID_CopyHere",
    // Notes toolbar
    "ID_Bold",
    "ID_Italic",
    "ID_Underline",
    "ID_Left",
    "ID_Center",
    "ID_Right",
    "ID_Color",
    "ID_Bullet",
    "ID_Outdent",
    "ID_Indent",
});

// Commands that show another command's picture: the same action reached from
// another menu, or an ID that cannot be a file name.
struct CommandAlias {
    std::string_view command;
    std::string_view picture;
};

inline constexpr auto CommandAliases = std::to_array<CommandAlias>({
    { "ID_WebBrowser/InfoViewerFontSize", "ID_TS" },
    { "ID_FakeShiftInsert", "ID_EditPaste" },
    { "ID_NewFolder", "ID_FileNewFolder" },
    { "ID_NewItem", "ID_FileNewItem" },
    { "ID_Delete", "ID_EditDelete" },
    { "ID_ExportItem", "ID_ExportThisItem" },
    { "ID_Export", "ID_ExportThisItem" },
    { "ID_RepairCompact", "ID_ToolsCompactRepair" },
    { "ID_DBClose", "ID_FileClose" },
    { "ID_FavoritesDisplay", "ID_Favorites" },
    { "ID_View", "ID_ViewAttachmentsListView" },
});

namespace detail {
constexpr bool SameId(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}
} // namespace detail

// The picture of a command ID, matched without regard to case as the tool set
// matches IDs ("ID_ViewStyle" is "ID_Viewstyle"); empty for a command without
// one (menus, separators, recent-file entries, Cancel).
constexpr std::string_view CommandPicture(std::string_view command)
{
    for (std::string_view picture : CommandPictures)
        if (detail::SameId(picture, command))
            return picture;
    for (const CommandAlias& alias : CommandAliases)
        if (detail::SameId(alias.command, command))
            return alias.picture;
    return {};
}

// The message box's pictures by image type: 0 information, 1 warning, 2 critical,
// 3 question; 32 x 32. SaveQuestion is the save prompt's fixed picture.
namespace message {
inline constexpr std::string_view Information = "Information";
inline constexpr std::string_view Warning = "Warning";
inline constexpr std::string_view Critical = "Critical";
inline constexpr std::string_view Question = "Question";
inline constexpr std::string_view SaveQuestion = "SaveQuestion";
} // namespace message

inline constexpr std::array<std::string_view, 4> MessageImageTypes { message::Information, message::Warning,
    message::Critical, message::Question };

// The add-ins' buttons, 16 x 16: the explorer, Get from, and the online
// documentation's face that the development environment has built in.
namespace addin {
inline constexpr std::string_view StartExplorer = "imgVX";
inline constexpr std::string_view AddFrom = "imgAddFrom";
inline constexpr std::string_view OnlineDocumentation = "FaceId926";
} // namespace addin

// The diagnosis tool's step states, 16 x 16.
namespace diagnosis {
inline constexpr std::string_view Passed = "imgOK";
inline constexpr std::string_view Failed = "imgFail";
inline constexpr std::string_view InProgress = "imgRed";
} // namespace diagnosis

// The viewer's code position marker and the attachments' generic file, 16 x 16,
// and the maker's logo on the pages' black banner (152 x 16).
namespace viewer {
inline constexpr std::string_view CodeArrow = "imgArrow";
inline constexpr std::string_view GenericFile = "File";
inline constexpr std::string_view Logo = "Logo";
} // namespace viewer

// Program icons (32 x 32 grid, drawn for any size), the splash picture
// (398 x 244, its lowest 72 pixels plain white for the status line) and the About
// box's picture (104 x 206).
namespace program {
inline constexpr std::string_view Explorer = "Vorlex";
inline constexpr std::string_view Diagnosis = "VxDiag";
inline constexpr std::string_view Host = "VxHost";
inline constexpr std::string_view Splash = "Splash";
inline constexpr std::string_view About = "About";
} // namespace program

// Every picture with the size it is drawn for at 100%.
struct Picture {
    std::string_view name;
    int width;
    int height;
};

// Resource path of a picture, ":/pictures/NAME.svg". Calling it also makes sure
// the resource is registered, which a static library cannot do on its own.
QString ResourcePath(std::string_view name);

// Every picture of the set, each once.
std::span<const Picture> AllPictures();

} // namespace vx::pictures
