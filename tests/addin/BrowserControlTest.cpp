/*
 * Drives the browser control as its host would: a database file is made and opened, the tree is
 * changed, and the control's signals are recorded in lists. The first test covers label edits and
 * new folders, the second the link between ticks and the selected node. Both connect their
 * recorders after OpenVXDatabase, so whatever opening announces is not counted. Node keys start
 * with the database's slot, DB001 here, followed by A and a folder number or B and an item number.
 */
#include "ScriptedBoxes.h"
#include "TestEnvironment.h"
#include "addin/TreeKeys.h"
#include "addin/ui/ctlVXBrowser.h"
#include "platform/dao/Database.h"
#include "platform/dao/Workspace.h"
#include "platform/registry/Registry.h"
#include "store/CodeDatabaseFile.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace vx::addin::ui {
namespace {

TEST(BrowserControlTest, OnlyTheControlStartsLabelEditsAndANewFolderIsAnnouncedAsNew)
{
    const QString folder = test::NewFolder(QStringLiteral("control"));
    registry::Registry registry(folder + QStringLiteral("Registry"));
    services::AppContext app(registry, folder);
    app.UseVorlexBranch();
    test::ScriptedBoxes boxes(app);
    ctlVXBrowser control(app, folder, nullptr);
    const QString path = folder + QStringLiteral("a.vxb");
    ASSERT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(control.Databases().Store(), path));
    ASSERT_TRUE(control.OpenVXDatabase(path));
    control.show();

    // Asking the tree directly is refused, even for a node that exists; the edit further down
    // starts because OnNewFolder goes through the control.
    control.tvwX().StartLabelEdit(QStringLiteral("DB001"));
    EXPECT_FALSE(control.tvwX().IsEditingLabel());

    QList<int> clicks;
    QObject::connect(
        &control, &ctlVXBrowser::ClickOnNode, [&](int kind, const QString&) { clicks.append(kind); });
    const QString key = control.OnNewFolder();
    // Exactly one announcement, of kind 2, whereas the plain tick in the next test is announced
    // with kind 0.
    EXPECT_EQ(clicks, QList<int> { 2 });
    EXPECT_TRUE(control.IsNewFolder(key));
    // The edit need not have begun when OnNewFolder returns, so the event loop runs until it has,
    // or until the wait times out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return control.tvwX().IsEditingLabel(); }));
    EXPECT_EQ(SectionPaths(app.AppSettings, kOpenList), QStringList { path });
}

TEST(BrowserControlTest, ATickSelectsItsItemAndAFolderTickGivesTheSelectionBackToTheFolder)
{
    const QString folder = test::NewFolder(QStringLiteral("control-tick"));
    registry::Registry registry(folder + QStringLiteral("Registry"));
    services::AppContext app(registry, folder);
    app.UseVorlexBranch();
    test::ScriptedBoxes boxes(app);
    ctlVXBrowser control(app, folder, nullptr);
    const QString path = folder + QStringLiteral("a.vxb");
    ASSERT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(control.Databases().Store(), path));
    {
        // The block ends the workspace and its database before the control opens the same file.
        // Folder 2 lies in folder 1; items 10 and 11 belong to folder 1 and item 12 to folder 2.
        dao::Workspace workspace;
        auto db = workspace.OpenDatabase(path);
        db->Execute(
            QStringLiteral("INSERT INTO Categories (Categ, Name, Parent, Level) VALUES (1, 'Tools', 0, 0)"));
        db->Execute(
            QStringLiteral("INSERT INTO Categories (Categ, Name, Parent, Level) VALUES (2, 'Sub', 1, 1)"));
        db->Execute(QStringLiteral("INSERT INTO CodeChunks (CodeID, Categ, Name, Type, Code) VALUES "
                                   "(10, 1, 'A', 2, ''), (11, 1, 'B', 2, ''), (12, 2, 'C', 3, '')"));
    }
    ASSERT_TRUE(control.OpenVXDatabase(path));
    control.show();
    QList<std::pair<int, QString>> clicks;
    QObject::connect(&control, &ctlVXBrowser::ClickOnNode, [&](int kind, const QString& key) {
        clicks.append({ kind, key });
    });
    QList<bool> changes;
    QObject::connect(&control, &ctlVXBrowser::CheckChange, [&](bool any) { changes.append(any); });

    // Starting from the database node makes the move to B11 visible. This call itself announces
    // nothing, as the recorded clicks hold a single entry afterwards.
    control.tvwX().Select(QStringLiteral("DB001"));
    controls::TreeModel& nodes = control.tvwX().Nodes();
    // Setting the check state through the model is the route a view takes for a user's tick, so
    // the control reacts as it would to a real one.
    nodes.setData(nodes.IndexOf(QStringLiteral("DB001B11")), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(control.CurrentKey(), QStringLiteral("DB001B11"));
    EXPECT_EQ(clicks, (QList<std::pair<int, QString>> { { 0, QStringLiteral("DB001B11") } }));
    EXPECT_EQ(changes, QList<bool> { true });

    // From an item: its folder and the folder below it.
    control.SelectFolder(true);
    // The current node is item B11, so the folder meant is A1. Its items 10 and 11 are ticked and
    // so is 12, which lies one folder deeper; the selection then moves up to A1.
    for (const char* key : { "DB001B10", "DB001B11", "DB001B12" })
        EXPECT_EQ(nodes.Data(QString::fromLatin1(key)).Check, controls::CheckMark::Checked) << key;
    EXPECT_EQ(control.CurrentKey(), QStringLiteral("DB001A1"));
}

} // namespace
} // namespace vx::addin::ui
