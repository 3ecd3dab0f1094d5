// A navigator pane of its own for each test, over real code databases made
// through the store: a registry file, a program folder, scripted boxes (an
// unexpected box or error report fails the test), the history list, a store
// host that stands for the main window's bars and the viewer's panes, and a
// viewer stand-in that loads what OnShowStyle asks for. The timer, colouring
// and parser servers are registered once per process.
#pragma once

#include "CodeDatabaseFixture.h"
#include "explorer/ExplorerFlags.h"
#include "explorer/ui/NavigatorHost.h"
#include "explorer/ui/ctlNavigator.h"
#include "services/CHistoryList.h"

#include <QStringList>

namespace vx::test {

// The main window's side of the store, and the viewer's code pane.
class ViewerHost : public store::QuietStoreHost {
public:
    ViewerHost()
        : QuietStoreHost(0)
    {
    }
    void SetStatusText(const QString& text) override { statusTexts.append(text); }
    void SelectNode(const QString& key) override;
    void ExpandNode(const QString& key) override;
    QString GetChangedCodeText() override { return code; }
    void LoadCodePane(const QString& text, bool) override { code = text; }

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

class ExplorerTest : public CodeDatabaseTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A new code database in the test's folder, opened; its index.
    int NewDatabase(const QString& name);
    void AddMember(int index, qint32 codeId, const QString& name, const QString& type, const QString& subType,
        int scope, int line, const QString& code);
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

    explorer::ExplorerFlags flags;
    services::CHistoryList history;
    ViewerHost host;
    MainWindowHost mainWindow;
    std::unique_ptr<explorer::ui::ctlNavigator> navigator;

    // The events as they came: "OnShowStyle 3 DB001B2", "LocateCode ...".
    QStringList events;
    QString shownItem; // what the viewer stand-in shows
};

} // namespace vx::test
