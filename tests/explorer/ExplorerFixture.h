// A navigator pane of its own for each test, over real code databases made
// through the store: a registry file, a program folder, scripted boxes (an
// unexpected box or error report fails the test), the history list, a store
// host that stands for the main window's bars and the viewer's panes, and a
// viewer stand-in that loads what OnShowStyle asks for. The timer, colouring
// and parser servers are registered once per process.
#pragma once

#include "ScriptedBoxes.h"
#include "TestEnvironment.h"
#include "explorer/ExplorerFlags.h"
#include "explorer/ui/NavigatorHost.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/registry/Registry.h"
#include "services/AppContext.h"
#include "services/CHistoryList.h"
#include "store/mDatabaseSupport.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace vx::test {

// The main window's side of the store, and the viewer's code pane.
class ViewerHost : public store::StoreHost {
public:
    void SetStatusText(const QString& text) override { statusTexts.append(text); }
    void Repaint() override { }
    void LockExplorerDrawing(bool) override { }
    void AddRecentFile(const QString&) override { }
    void RemoveRecentFile(const QString&) override { }
    void UpdateMRUMenu() override { }
    void SelectNode(const QString& key) override;
    void ExpandNode(const QString& key) override;
    QString GetChangedCodeText() override { return code; }
    QString GetChangedNotesText() override { return {}; }
    QString GetChangedExampleText() override { return {}; }
    void SetChangedNotesText(const QString&) override { }
    void SetChangedExampleText(const QString&) override { }
    void LoadCodePane(const QString& text, bool) override { code = text; }
    int AskSaveChanges() override { return 0; }
    QString AskSavePath(const store::SaveDialogRequest&) override { return {}; }

    explorer::ui::ctlNavigator* navigator = nullptr;
    QStringList statusTexts;
    QString code; // the viewer's code pane
};

// What the navigator asks of the main window, recorded.
class MainWindowHost : public explorer::ui::NavigatorHost {
public:
    void RefreshDB(int index) override { refreshed.append(index); }
    void ShowProperties(const QString& key) override { properties.append(key); }
    QList<int> refreshed;
    QStringList properties;
};

class ExplorerTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A new code database in the test's folder, opened; its index.
    int NewDatabase(const QString& name);
    qint64 Execute(int index, const QString& sql, const QList<Variant>& parameters = {});
    qint32 AddFolder(int index, const QString& name, qint32 parent = 0, int level = 0);
    qint32 AddItem(int index, const QString& name, qint32 categ, int type, const QString& code = {});
    void AddMember(int index, qint32 codeId, const QString& name, const QString& type, const QString& subType,
        int scope, int line, const QString& code);
    Variant Field(int index, const QString& table, const QString& idField, qint32 id, const QString& field);
    void MakeLibrary(int index);
    // Sets Settings\OnlyPublicVisible: the Exportable or Full Code Browse style.
    void SetExportable(bool exportable);

    // Expands a node as the user's click on its button would.
    void Expand(const QString& key);
    // The texts of a node's children, in order.
    QStringList ChildTexts(const QString& key);
    QString ChildByText(const QString& parent, const QString& text);
    // A left (or right) click on a node's row.
    void Click(const QString& key, Qt::MouseButton button = Qt::LeftButton);
    void Key(int key);

    controls::TreeView& Tree() { return navigator->tvwCode(); }
    controls::TreeModel& Nodes();

    QString folder;
    std::unique_ptr<registry::Registry> registry;
    std::unique_ptr<services::AppContext> app;
    std::unique_ptr<ScriptedBoxes> boxes;
    explorer::ExplorerFlags flags;
    services::CHistoryList history;
    ViewerHost host;
    MainWindowHost mainWindow;
    std::unique_ptr<explorer::ui::ctlNavigator> navigator;
    std::unique_ptr<store::StoreContext> store;

    // The events as they came: "OnShowStyle 3 DB001B2", "LocateCode ...".
    QStringList events;
    QString shownItem; // what the viewer stand-in shows
};

} // namespace vx::test

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
