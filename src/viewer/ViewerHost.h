// What the viewer needs of the main window and of the program-wide flags it
// shares with the explorer tree, as a small interface that the viewer owns
// and the main window plugs in. The viewer never reaches the tree itself.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

namespace vx::viewer {

// The terms of the tree's last search, for highlighting an opened hit.
struct SearchTerms {
    QStringList terms;
    bool wholeWord = false;
    bool matchCase = false;
};

class ViewerHost {
public:
    virtual ~ViewerHost() = default;

    // The key of the explorer tree's selected node; "" when none.
    virtual QString SelectedNodeKey() = 0;
    // Gives the keyboard focus to the explorer tree.
    virtual void FocusTree() = 0;
    // Panel 2 (progress texts) or 3 ("Read-only", "Editable") of the status bar.
    virtual void SetPanelText(int panel, const QString& text) = 0;

    // ForceViewReload: the next pane load fills its pane whatever it holds.
    virtual bool ForceViewReload() = 0;
    virtual void SetForceViewReload(bool force) = 0;
    // LibraryEditable: library examples may be edited.
    virtual bool LibraryEditable() = 0;
    virtual viewer::SearchTerms SearchTerms() = 0;
    // NavigatingFromTree, read and cleared: the next documentation page was
    // asked for by the tree.
    virtual bool TakeNavigatingFromTree() = 0;

    // fMain.RefreshDB: reopens the database of the shown node and reloads.
    virtual void RefreshDB() = 0;
    // The viewer is the main window's active control.
    virtual bool ViewerIsActive() = 0;
    // The main window's edit pop-up menu at a screen position.
    virtual void ShowEditPopup(const QPoint& globalPosition) = 0;
    // The browser's tools ("ID_WebBrowser/InfoViewerFontSize", "ID_TS").
    virtual void SetBrowserToolsEnabled(bool enabled) = 0;
};

} // namespace vx::viewer
