// The viewer's tab sets and pane states: which tabs a database, folder or
// item shows, and which pane a tab's caption opens. A table, so that the
// viewer's front and the main window's tab commands read the same rules.
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace vx::viewer {

// The style of the current tab set: what kind of node is shown.
enum class NavStyle { None = 0, Database = 1, Folder = 2, CodeItem = 3 };

// The pane shown (iPaneState).
enum class PaneState {
    None = 0,
    DatabaseInfo = 1,
    FolderInfo = 2,
    Code = 3,
    Preview = 4,
    Notes = 5,
    Example = 6,
    Attachments = 7,
    Documentation = 8,
    WebPreview = 9,
};

namespace Captions {
inline const QString NoSelection = QStringLiteral("No Selection");
inline const QString Database = QStringLiteral("Database");
inline const QString Folder = QStringLiteral("Folder");
inline const QString Code = QStringLiteral("Code");
inline const QString Preview = QStringLiteral("Preview");
inline const QString UserNotes = QStringLiteral("User Notes");
inline const QString Contents = QStringLiteral("Contents");
inline const QString Example = QStringLiteral("Example");
inline const QString Attachments = QStringLiteral("Attachments");
inline const QString Documentation = QStringLiteral("Documentation");
} // namespace Captions

inline constexpr int TabPlaces = 6;

struct TabSet {
    std::array<QString, TabPlaces> captions; // "" hides the place
    bool hasDesigner = false;
};

// The tab set of a selection. The library view is a library database shown
// "Exportable". Nothing for an item type that has no set: the viewer keeps
// the set it shows.
std::optional<TabSet> TabSetFor(NavStyle style, int itemType, bool libraryView);

// The pane a caption opens; a web page's "Preview" is the web page preview.
PaneState PaneStateOfCaption(const QString& caption, int itemType);

// Types whose tab set is that of a designer (form, user control, ...).
bool IsDesignerType(int itemType);

// The one-based place of a caption in the set; 0 when it is not there.
int TabIndexOf(const TabSet& set, const QString& caption);

} // namespace vx::viewer
