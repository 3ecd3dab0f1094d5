// What the store, the viewer and the navigator ask of the main window, each
// through the interface it owns. Three small adapters over fMain, owned by it.
#pragma once

#include "explorer/ui/NavigatorHost.h"
#include "store/StoreHost.h"
#include "viewer/ViewerHost.h"

namespace vx::mainwindow {

// Declares three adapters that let other parts reach the main window through narrow interfaces
// instead of through its full class. One MainHosts object holds all three, and each is handed out
// as the host interface it implements. They all refer to the same window, so a change made through
// one is seen by the others.
class fMain;

// Must not outlive the window it was made with, since the adapters hold plain references to it.
// Whoever is given one of the members as a host depends on this object staying alive and in its
// place.
class MainHosts {
public:
    explicit MainHosts(fMain& window);

    class Store : public store::StoreHost {
    public:
        explicit Store(fMain& window)
            : m_window(window)
        {
        }
        void SetStatusText(const QString& text) override;
        void Repaint() override;
        void LockExplorerDrawing(bool locked) override;
        void AddRecentFile(const QString& path) override;
        void RemoveRecentFile(const QString& path) override;
        void UpdateMRUMenu() override;
        void SelectNode(const QString& key) override;
        void ExpandNode(const QString& key) override;
        QString GetChangedCodeText() override;
        QString GetChangedNotesText() override;
        QString GetChangedExampleText() override;
        void SetChangedNotesText(const QString& text) override;
        void SetChangedExampleText(const QString& text) override;
        void LoadCodePane(const QString& text, bool isRtf) override;
        int AskSaveChanges() override;
        QString AskSavePath(const store::SaveDialogRequest& request) override;

    private:
        // A reference cannot be bound anew, so an adapter serves one window for its whole life and
        // cannot be assigned to.
        fMain& m_window;
    };

    class Viewer : public viewer::ViewerHost {
    public:
        explicit Viewer(fMain& window)
            : m_window(window)
        {
        }
        QString SelectedNodeKey() override;
        void FocusTree() override;
        void SetPanelText(int panel, const QString& text) override;
        bool ForceViewReload() override;
        void SetForceViewReload(bool force) override;
        bool LibraryEditable() override;
        viewer::SearchTerms SearchTerms() override;
        // Not a plain getter: it clears the flag it returns, so call it once per navigation and
        // keep the result.
        bool TakeNavigatingFromTree() override;
        void RefreshDB() override;
        bool ViewerIsActive() override;
        void ShowEditPopup(const QPoint& globalPosition) override;
        void SetBrowserToolsEnabled(bool enabled) override;

    private:
        fMain& m_window;
    };

    class Navigator : public explorer::ui::NavigatorHost {
    public:
        explicit Navigator(fMain& window)
            : m_window(window)
        {
        }
        void RefreshDB(int index) override;
        void UpdateMenu() override;
        void SetCommandEnabled(const QString& id, bool enabled) override;
        int ViewStyleSelectorIndex() override;
        void OnNewCode(int initialTab) override;
        void ExportCode(const QString& nodeKey) override;
        void ShowProperties(const QString& nodeKey) override;

    private:
        fMain& m_window;
    };

    // Public so that the window can pass each one on as its interface; all three are built from
    // the same window.
    Store StoreSide;
    Viewer ViewerSide;
    Navigator NavigatorSide;
};

} // namespace vx::mainwindow
