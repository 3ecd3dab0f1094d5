// A real viewer over a real code database for each test: a registry file, a
// program folder, scripted boxes (an unexpected box or error report fails
// the test), the store's tree model, and one host that plays the main
// window: it relays the store's pane requests to the viewer and answers the
// viewer's questions as the main window would, recording status texts.
#pragma once

#include "ScriptedBoxes.h"
#include "TestEnvironment.h"
#include "platform/controls/TreeModel.h"
#include "platform/registry/Registry.h"
#include "services/AppContext.h"
#include "store/mDatabaseSupport.h"
#include "viewer/ViewerHost.h"
#include "viewer/ui/ctlView.h"

#include <QMap>
#include <gtest/gtest.h>
#include <memory>

namespace vx::test {

class MainWindowStandIn : public store::StoreHost, public viewer::ViewerHost {
public:
    // Store side.
    void SetStatusText(const QString& text) override { panels[2] = text; }
    void Repaint() override { }
    void LockExplorerDrawing(bool) override { }
    void AddRecentFile(const QString&) override { }
    void RemoveRecentFile(const QString&) override { }
    void UpdateMRUMenu() override { }
    void SelectNode(const QString& key) override { selected = key; }
    void ExpandNode(const QString&) override { }
    QString GetChangedCodeText() override { return view->GetChangedCodeText(); }
    QString GetChangedNotesText() override { return view->GetChangedNotesText(); }
    QString GetChangedExampleText() override { return view->GetChangedExampleText(); }
    void SetChangedNotesText(const QString& text) override { view->SetChangedNotesText(text); }
    void SetChangedExampleText(const QString& text) override { view->SetChangedExampleText(text); }
    void LoadCodePane(const QString& text, bool isRtf) override { view->LoadCodePane(text, isRtf); }
    int AskSaveChanges() override { return saveAnswer; }
    QString AskSavePath(const store::SaveDialogRequest&) override { return {}; }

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

    viewer::ui::ctlView* view = nullptr;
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

class ViewerTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A new code database in the test's folder, opened; its index.
    int OpenNewDatabase(const QString& name);
    void MakeLibrary(int index);
    qint64 Execute(int index, const QString& sql, const QList<Variant>& parameters = {});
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

    QString folder;
    std::unique_ptr<registry::Registry> registry;
    std::unique_ptr<services::AppContext> app;
    std::unique_ptr<ScriptedBoxes> boxes;
    std::unique_ptr<controls::TreeModel> tree;
    MainWindowStandIn host;
    std::unique_ptr<store::StoreContext> store;
    std::unique_ptr<viewer::ui::ctlView> view;
};

} // namespace vx::test

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
