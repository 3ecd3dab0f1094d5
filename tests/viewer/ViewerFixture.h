// A real viewer over a real code database for each test: a registry file, a
// program folder, scripted boxes (an unexpected box or error report fails
// the test), the store's tree model, and one host that plays the main
// window: it relays the store's pane requests to the viewer and answers the
// viewer's questions as the main window would, recording status texts.
#pragma once

#include "CodeDatabaseFixture.h"
#include "ViewerStoreHost.h"
#include "viewer/ViewerHost.h"
#include "viewer/ui/ctlView.h"

#include <QMap>

namespace vx::test {

class MainWindowStandIn : public ViewerStoreHost, public viewer::ViewerHost {
public:
    // Store side.
    void SetStatusText(const QString& text) override { panels[2] = text; }
    void SelectNode(const QString& key) override { selected = key; }
    int AskSaveChanges() override { return saveAnswer; }

    // Viewer side.
    QString SelectedNodeKey() override { return selected; }
    void FocusTree() override { }
    void SetPanelText(int panel, const QString& text) override { panels[panel] = text; }
    bool ForceViewReload() override { return forceViewReload; }
    void SetForceViewReload(bool force) override { forceViewReload = force; }
    bool LibraryEditable() override { return libraryEditable; }
    viewer::SearchTerms SearchTerms() override { return search; }
    bool TakeNavigatingFromTree() override { return std::exchange(navigatingFromTree, false); }
    void RefreshDB() override { ++refreshes; }
    bool ViewerIsActive() override { return true; }
    void ShowEditPopup(const QPoint&) override { ++popups; }
    void SetBrowserToolsEnabled(bool) override { }

    QMap<int, QString> panels;
    QString selected;
    bool forceViewReload = false;
    bool libraryEditable = false;
    bool navigatingFromTree = false;
    viewer::SearchTerms search;
    int refreshes = 0;
    int popups = 0;
    int saveAnswer = 0;
};

class ViewerTest : public CodeDatabaseTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A new code database in the test's folder, opened; its index.
    int OpenNewDatabase(const QString& name);
    // A folder row at the top of the database and its node.
    QString AddFolder(int index, const QString& name, const QString& notes = {});
    // An item row and its node under parentKey (the database node when empty).
    QString AddItem(
        int index, const QString& name, int type, const QString& code, const QString& parentKey = {});
    Variant Stored(const QString& itemKey, const QString& field);
    void SetOnlyPublicVisible(bool on);

    // Selects a node as the tree does: the viewer shows its item, and the
    // viewed key follows unless the viewer kept the edited node.
    bool Select(const QString& key, bool searchHighlight = false);
    // Makes a tab active by its caption, as a click on it does.
    void ClickTab(const QString& caption);
    // Keys typed into the focused pane of the viewer.
    void Type(QWidget& pane, const QString& text);

    MainWindowStandIn host;
    std::unique_ptr<viewer::ui::ctlView> view;
};

} // namespace vx::test
