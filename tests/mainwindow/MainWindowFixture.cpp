/*
 * Drives a real main window for the tests, from the files on disk to the user's clicks. SetUp lays
 * out a folder, a program folder and a registry file, then a test may store settings and make
 * databases before Start builds the context, the boxes and the window on them. Exit takes those
 * three down but keeps the registry, which is how settings reach the next Start. Helpers that go
 * through the window or the context work only between Start and Exit, while SetSetting and
 * MakeDatabase bring their own context and need neither.
 */
#include "MainWindowFixture.h"

#include "explorer/ui/ctlNavigator.h"
#include "platform/com/Creation.h"
#include "platform/controls/ToolSet.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "store/StoreHost.h"
#include "store/mDatabaseSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QToolBar>

namespace vx::test {

void MainWindowTest::SetUpTestSuite()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the loop, so a registration that fails is reported once and not tried again in
    // this process.
    registered = true;
    for (const char* server : { "libQmSubTmr.so", "libQmSourceColEx.so", "libQmRoutineParser.so" }) {
        const com::ServerLibrary library
            = com::ServerLibrary::Load(BuildBinFolder() + QString::fromLatin1(server));
        ASSERT_EQ(library.RegisterServer(), com::Result::Ok) << server;
    }
}

void MainWindowTest::SetUp()
{
    folder = NewFolder(QStringLiteral("main"));
    program = folder + QStringLiteral("program/");
    QDir().mkpath(program + QStringLiteral("Data"));
    registry = std::make_unique<registry::Registry>(folder + QStringLiteral("Registry"));
}

void MainWindowTest::TearDown()
{
    // After Exit the window and the boxes are already gone, so this branch runs only for a test
    // that ended with its window open. The window goes first because it was built on the context,
    // and the boxes hang on the context's App.
    if (window) {
        boxes->Expect({});
        window.reset();
    }
    boxes.reset();
    context.reset();
    registry.reset();
}

QString MainWindowTest::MakeDatabase(const QString& path, const DatabaseContent& content)
{
    // A registry file of its own keeps whatever the maker stores out of the settings under test.
    registry::Registry makerRegistry(folder + QStringLiteral("MakerRegistry"));
    services::AppContext app(makerRegistry, program);
    ScriptedBoxes makerBoxes(app);
    controls::TreeModel tree;
    store::QuietStoreHost host(0);
    store::StoreContext maker(app, tree, host);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
    // the path.
    EXPECT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(maker, path)) << path.toStdString();
    EXPECT_TRUE(store::mDatabaseSupport::CodeDatabaseOpen(maker, path, false, false));
    // The count doubles as the index of the database just opened.
    const int index = maker.OpenDatabases.OpenDbCount();
    dao::Database* database = maker.OpenDatabases.OpenDbDatabase(index);
    {
        dao::Transaction transaction(maker.JetWorkspace);
        if (content.library)
            database->Execute(
                QStringLiteral("INSERT INTO QmSysDb (Name, Value) VALUES ('Special1', 'IsLibrary')"), {});
        for (const QString& name : content.folders) {
            database->Execute(QStringLiteral("INSERT INTO Categories (Name, Parent, Level) VALUES (?, 0, 0)"),
                { Variant(name) });
            // The highest Categ is taken as the row just inserted, so this query must directly
            // follow its INSERT. The Members row below finds its item by max(CodeId) in the same
            // way.
            auto rows = database->OpenQuery(QStringLiteral("SELECT max(Categ) AS Id FROM Categories"));
            const qint32 categ = rows->Value(QStringLiteral("Id")).ToLong();
            database->Execute(
                QStringLiteral("INSERT INTO CodeChunks (Categ, Name, Type, Code) VALUES (?, ?, ?, ?)"),
                { Variant(categ), Variant(name + QStringLiteral(" Item")), Variant(qint32(content.itemType)),
                    Variant(QStringLiteral("Attribute VB_Name = \"M\"\r\nPublic Sub Go()\r\nEnd Sub\r\n")) });
            // Its routine, as the store's scan lists it.
            database->Execute(QStringLiteral("INSERT INTO Members (CodeId, Name, SubType, Type, Scope, Line) "
                                             "SELECT max(CodeId), 'Go', 'A', 'Sub', 3, 2 FROM CodeChunks"),
                {});
        }
        transaction.Commit();
    }
    store::mDatabaseSupport::CloseAllCodeDatabases(maker);
    return path;
}

void MainWindowTest::Start(const QStringList& arguments)
{
    context = std::make_unique<mainwindow::ExplorerContext>(*registry, program, arguments);
    boxes = std::make_unique<ScriptedBoxes>(context->App);
    context->LoadSettings();
    window = std::make_unique<mainwindow::fMain>(*context);
    window->Show();
    // Start-up goes on in the event loop after Show, so the wait has to pump events until the
    // window reports it is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Started(); }, 10000));
}

void MainWindowTest::Exit()
{
    Click(QStringLiteral("ID_FileExit"));
    // On a timeout the ASSERT leaves here with the window still in place, and TearDown then takes
    // it down.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
    window.reset();
    boxes.reset();
    context.reset();
}

void MainWindowTest::Select(const QString& key)
{
    ASSERT_TRUE(window->ctlNavigator1().CodeTree().Exists(key)) << key.toStdString();
    window->ctlNavigator1().SimulateNodeClickEx(key);
    // Lets the event loop deliver what the click posted before the selection is compared.
    QTest::qWait(50);
    ASSERT_EQ(Selected(), key);
}

void MainWindowTest::ClickNode(const QString& key)
{
    controls::TreeView& tree = window->ctlNavigator1().tvwCode();
    ASSERT_TRUE(tree.Nodes().Exists(key)) << key.toStdString();
    // Has to come before visualRect, which gives an invalid rectangle for a row under a collapsed
    // parent. The rectangle is in viewport coordinates, hence the click goes to the viewport and
    // not to the tree.
    tree.EnsureVisible(key);
    const QRect row = tree.visualRect(tree.Nodes().IndexOf(key));
    ASSERT_TRUE(row.isValid()) << key.toStdString();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QTest::qWait(20);
}

QString MainWindowTest::KeyOf(const QString& text) const
{
    const auto& tree = window->ctlNavigator1().CodeTree();
    for (const QString& key : tree.Keys())
        if (tree.Text(key) == text)
            return key;
    return {};
}

QStringList MainWindowTest::OpenPaths() const
{
    QStringList paths;
    auto& set = window->Store().OpenDatabases;
    for (int index : set.OpenIndexes())
        paths << set.OpenDbDatabase(index)->Name();
    return paths;
}

QString MainWindowTest::Setting(const QString& section, const QString& key) const
{
    return context->App.AppSettings.GetSetting(section, key).ToString();
}

void MainWindowTest::SetSetting(const QString& section, const QString& key, const QString& value)
{
    // A short-lived context on the same registry, so this works before Start. The branch is chosen
    // before saving, as it decides where the value lands.
    services::AppContext app(*registry, program);
    app.UseVorlexBranch();
    app.AppSettings.SaveSetting(section, key, Variant(value));
}

void MainWindowTest::UseTool(const QString& toolId)
{
    QAction* action = window->Tools().Action(toolId);
    ASSERT_NE(action, nullptr) << toolId.toStdString();
    ASSERT_TRUE(action->isEnabled()) << toolId.toStdString();
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        // widgetForAction gives null for a bar without this action, and a button may be hidden on
        // a shown bar. In both cases the search goes on, and trigger below stands in for the menu
        // entry.
        QWidget* button = bar->isVisible() ? bar->widgetForAction(action) : nullptr;
        if (button && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    action->trigger();
}

bool MainWindowTest::Enabled(const QString& id) const
{
    return window->Tools().IsEnabled(id);
}

bool MainWindowTest::Shown(const QString& id) const
{
    return window->Tools().IsVisible(id);
}

} // namespace vx::test
