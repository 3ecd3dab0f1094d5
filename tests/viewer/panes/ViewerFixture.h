// A real viewer over a real store for each test: its own registry, program
// folder and code databases, scripted boxes and dialogs (an unexpected box or
// error report fails the test), the tree's node model, and hosts that stand
// for the main window and record what the viewer asks of it.
#pragma once

#include "../ViewerStoreHost.h"
#include "CodeDatabaseFixture.h"
#include "RecordingBar.h"
#include "viewer/ViewerHost.h"
#include "viewer/ui/ctlView.h"

#include <QStringList>

namespace vx::test {

using NullBar = RecordingBar;

// The main window as the store sees it: the panes are the viewer's.
class PaneStoreHost : public ViewerStoreHost {
public:
    void SetStatusText(const QString& text) override { statusTexts.append(text); }
    int AskSaveChanges() override;

    services::AppContext* app = nullptr;
    NullBar bar;
    QStringList statusTexts;
};

class PaneViewerHost : public viewer::ViewerHost {
public:
    QString SelectedNodeKey() override { return selected; }
    void FocusTree() override { }
    void SetPanelText(int panel, const QString& text) override
    {
        if (panel == 3)
            panel3 = text;
    }
    bool ForceViewReload() override { return forceReload; }
    void SetForceViewReload(bool force) override { forceReload = force; }
    bool LibraryEditable() override { return false; }
    viewer::SearchTerms SearchTerms() override { return {}; }
    bool TakeNavigatingFromTree() override { return std::exchange(navigatingFromTree, false); }
    void RefreshDB() override { }
    bool ViewerIsActive() override { return true; }
    void ShowEditPopup(const QPoint&) override { }
    void SetBrowserToolsEnabled(bool) override { }

    QString selected;
    QString panel3;
    bool forceReload = false;
    bool navigatingFromTree = false;
};

class ViewerTest : public CodeDatabaseTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A new code database in the test's folder, opened, its node without
    // children; its index.
    int OpenNewDatabase(const QString& name, bool library = false);
    // A folder row, at level 1 unless said.
    qint32 AddFolder(int index, const QString& name, qint32 parent = 0, int level = 1)
    {
        return CodeDatabaseTest::AddFolder(index, name, parent, level);
    }

    // Selects a node in the tree and shows it, as the main window does.
    void Select(const QString& key);
    void ShowTab(const QString& caption);
    // A viewer made anew, as at the next start of the program.
    void RestartViewer();

    PaneStoreHost storeHost;
    PaneViewerHost viewerHost;
    std::unique_ptr<viewer::ui::ctlView> view;
};

} // namespace vx::test
