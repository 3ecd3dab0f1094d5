// A real viewer over a real store for each test: its own registry, program
// folder and code databases, scripted boxes and dialogs (an unexpected box or
// error report fails the test), the tree's node model, and hosts that stand
// for the main window and record what the viewer asks of it.
#pragma once

#include "ScriptedBoxes.h"
#include "TestEnvironment.h"
#include "platform/controls/TreeModel.h"
#include "platform/registry/Registry.h"
#include "services/AppContext.h"
#include "store/mDatabaseSupport.h"
#include "viewer/ViewerHost.h"
#include "viewer/ui/ctlView.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace vx::test {

class NullBar : public services::mGlobals::ProgressBar {
public:
    int Value() const override { return value; }
    void SetValue(int v) override { value = v; }
    int Max() const override { return max; }
    void SetMax(int m) override { max = m; }
    void SetMin(int) override { }
    void SetVisible(bool) override { }
    int value = 0;
    int max = 100;
};

// The main window as the store sees it: the panes are the viewer's.
class PaneStoreHost : public store::StoreHost {
public:
    void SetStatusText(const QString& text) override { statusTexts.append(text); }
    void Repaint() override { }
    void LockExplorerDrawing(bool) override { }
    void AddRecentFile(const QString&) override { }
    void RemoveRecentFile(const QString&) override { }
    void UpdateMRUMenu() override { }
    void SelectNode(const QString&) override { }
    void ExpandNode(const QString&) override { }
    QString GetChangedCodeText() override { return view->GetChangedCodeText(); }
    QString GetChangedNotesText() override { return view->GetChangedNotesText(); }
    QString GetChangedExampleText() override { return view->GetChangedExampleText(); }
    void SetChangedNotesText(const QString& text) override { view->SetChangedNotesText(text); }
    void SetChangedExampleText(const QString& text) override { view->SetChangedExampleText(text); }
    void LoadCodePane(const QString& text, bool isRtf) override { view->LoadCodePane(text, isRtf); }
    int AskSaveChanges() override;
    QString AskSavePath(const store::SaveDialogRequest&) override { return {}; }

    services::AppContext* app = nullptr;
    viewer::ui::ctlView* view = nullptr;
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

class ViewerTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A new code database in the test's folder, opened; its index.
    int OpenNewDatabase(const QString& name, bool library = false);
    qint32 AddFolder(int index, const QString& name, qint32 parent = 0, int level = 1);
    qint32 AddItem(int index, const QString& name, qint32 categ, int type, const QString& code);
    qint64 Execute(int index, const QString& sql, const QList<Variant>& parameters = {});
    Variant Field(int index, const QString& table, const QString& idField, qint32 id, const QString& field);
    // The tree's nodes for them, as the tree's build adds them.
    QString AddFolderNode(int index, const QString& parentKey, qint32 categ, const QString& name);
    QString AddItemNode(int index, const QString& parentKey, qint32 codeId, const QString& name, int type);

    // Selects a node in the tree and shows it, as the main window does.
    void Select(const QString& key);
    void ShowTab(const QString& caption);
    // A viewer made anew, as at the next start of the program.
    void RestartViewer();

    QString folder;
    std::unique_ptr<registry::Registry> registry;
    std::unique_ptr<services::AppContext> app;
    std::unique_ptr<ScriptedBoxes> boxes;
    std::unique_ptr<controls::TreeModel> tree;
    PaneStoreHost storeHost;
    PaneViewerHost viewerHost;
    std::unique_ptr<store::StoreContext> store;
    std::unique_ptr<viewer::ui::ctlView> view;
};

} // namespace vx::test

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
