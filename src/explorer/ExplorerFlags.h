// The program-wide flags that the explorer tree writes and its neighbours read
// (the viewer through the main window's relay). The main window owns one set
// and hands it to its navigator pane; a test owns its own.
#pragma once

#include <QString>
#include <QStringList>

namespace vx::explorer {

struct ExplorerFlags {
    // Settings\IgnoreVXLib: the read-only library database may be edited.
    bool LibraryEditable = false;
    // The tree itself causes the next documentation page load.
    bool NavigatingFromTree = false;
    // The item of a routine was newly shown before LocateCode.
    bool MemberItemJustShown = false;
    // The next node click counts the shown node as new.
    bool ForceViewReload = false;
    // The Index, Search and Favorites panes collapse a branch themselves.
    bool SuppressCollapseClick = false;
    // An import selects and sorts a new folder: expanding does nothing.
    bool ExpandSuspended = false;
    // The last search, for the viewer's highlighting.
    QStringList SearchTerms;
    bool SearchWholeWord = false;
    bool SearchMatchCase = false;
};

} // namespace vx::explorer
