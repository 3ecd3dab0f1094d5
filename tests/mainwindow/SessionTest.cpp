// Start-up and shut-down: the first run, what a restart brings back, the
// command line, and the history that follows its databases' new numbers.
#include "MainWindowFixture.h"

#include "components/CVSplitter.h"
#include "components/UITabStrip.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/controls/ToolSet.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"
#include "services/BusyPointer.h"
#include "services/CHistoryList.h"
#include "services/NodeKeys.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QTest>
#include <QTimer>

namespace vx::test {

// The only test here that leaves FirstRun unset, so start-up takes its first-run path and finds
// the three databases under the program's Data folder with no path passed to Start. The second
// half changes the session, restarts, and checks that each change came back.
TEST_F(MainWindowTest, FirstRunOpensTheShippedDatabasesAndARestartBringsTheSessionBack)
{
    MakeDatabase(program + QStringLiteral("Data/Vorlex Library.vxb"), { true, { "Strings" } });
    MakeDatabase(program + QStringLiteral("Data/User Database.vxb"), { false, { "Mine" } });
    MakeDatabase(program + QStringLiteral("Data/Samples.vxb"));
    Start();

    EXPECT_EQ(OpenPaths().size(), 3);
    EXPECT_EQ(Selected(), QStringLiteral("DB001"));
    EXPECT_TRUE(window->ctlNavigator1().tvwCode().IsExpanded(QStringLiteral("DB001")));
    EXPECT_EQ(Setting("Settings", "FirstRun"), QStringLiteral("False"));
    EXPECT_TRUE(context->App.UnloadSplash() == false);

    window->Splitter().SetLeft(300);
    window->ShowToolBar(QStringLiteral("Tools"), false);
    // The second database's nodes are built first, because the selections below look them up by
    // their text.
    window->ctlNavigator1().BuildTreeDatabase(2);
    Select(KeyOf(QStringLiteral("Mine")));
    Select(KeyOf(QStringLiteral("Mine Item")));
    // A key begins with its database's number. Comparing it across the restart works because the
    // same three databases reopen in the same order.
    const QString itemKey = Selected();
    const QRect placement = window->geometry();
    Restart();

    EXPECT_EQ(OpenPaths().size(), 3);
    EXPECT_EQ(Selected(), itemKey);
    EXPECT_EQ(window->Splitter().Left(), 300);
    EXPECT_FALSE(window->ToolBarShown(QStringLiteral("Tools")));
    // The counterpart to the hidden toolbar: hiding one must not be restored as hiding both.
    EXPECT_TRUE(window->ToolBarShown(QStringLiteral("Standard")));
    EXPECT_EQ(window->geometry().size(), placement.size());
    EXPECT_TRUE(Enabled(QStringLiteral("ID_NavigationBack")));
    EXPECT_TRUE(
        window->Tools().Action(QStringLiteral("ID_NavigationBack"))->toolTip().startsWith("Back to "));
}

// After a run that did not end cleanly the keys no longer follow the order;
// opening the first ones rewrites keys not read yet.
TEST_F(MainWindowTest, AnOpenListOutOfOrderOpensEveryDatabase)
{
    SetSetting("Settings", "FirstRun", "False");
    const QString a = MakeDatabase(folder + QStringLiteral("a.vxb"));
    const QString b = MakeDatabase(folder + QStringLiteral("b.vxb"));
    const QString c = MakeDatabase(folder + QStringLiteral("c.vxb"));
    // The entries are written as 1, 3, 2. The expected result follows the order of writing, a, b,
    // c, where sorting by number would give a, c, b. Being second, b takes the number DB002, under
    // which c is still waiting to be read, so c is lost unless the whole list is read before the
    // first database opens.
    SetSetting("OpenList", "DB001", a);
    SetSetting("OpenList", "DB003", b);
    SetSetting("OpenList", "DB002", c);
    Start();
    EXPECT_EQ(OpenPaths(), (QStringList { a, b, c }));
}

TEST_F(MainWindowTest, CommandLineOpensEachFileAndAMissingOneGetsItsMessage)
{
    SetSetting("Settings", "FirstRun", "False");
    const QString a = MakeDatabase(folder + QStringLiteral("a.vxb"));
    const QString b = MakeDatabase(folder + QStringLiteral("my b.vxb"));
    // The fixture's context is destroyed before its successor is built; assigning the new one
    // directly would have both alive for a moment.
    context.reset();
    boxes.reset();
    // The missing file stands between two good ones, so b also shows that start-up carries on
    // after a failure. Its name has a space and must still arrive as one path.
    context = std::make_unique<mainwindow::ExplorerContext>(
        *registry, program, QStringList { a, folder + QStringLiteral("gone.vxb"), b });
    boxes = std::make_unique<ScriptedBoxes>(context->App);
    // Must be registered before the window is shown, because the message comes up during start-up.
    boxes->Expect({ { "gone.vxb" } });
    context->LoadSettings();
    window = std::make_unique<mainwindow::fMain>(*context);
    window->Show();
    // Start-up goes on after Show returns, so the event loop runs until it reports its end, for 10
    // seconds at most. This is an assertion because the checks below mean nothing on a
    // half-started window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Started(); }, 10000));

    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_EQ(OpenPaths(), (QStringList { a, b }));
}

// Node keys carry the database's number: b is DB002 while the visits are recorded and DB001 after
// the restart. Back finds the nodes only if the stored entries follow that change.
TEST_F(MainWindowTest, HistoryReachesItsNodesAfterADatabaseBeforeThemWasClosed)
{
    SetSetting("Settings", "FirstRun", "False");
    const QString a = MakeDatabase(folder + QStringLiteral("a.vxb"), { false, { "Alpha" } });
    const QString b = MakeDatabase(folder + QStringLiteral("b.vxb"), { false, { "One", "Two", "Three" } });
    Start({ a, b });
    window->ctlNavigator1().BuildTreeDatabase(2);
    // Visits are kept as texts, not keys, since the keys differ after the restart.
    QStringList visits { "One", "One Item", "Two", "Two Item", "Three Item" };
    for (const QString& text : visits) {
        const QString key = KeyOf(text);
        // Guards the premise: were b not the second database, its number would not change and the
        // test would prove nothing.
        ASSERT_TRUE(key.startsWith("DB002")) << text.toStdString();
        Select(key);
    }
    // A routine too, whose node exists only once its item was listed.
    const QString item = KeyOf(QStringLiteral("One Item"));
    window->ctlNavigator1().tvwCode().SetExpanded(item, true);
    const QString routine = services::mGlobals::RoutineNodeKey(2, item);
    ASSERT_TRUE(window->ctlNavigator1().CodeTree().Exists(routine));
    Select(routine);
    visits << QStringLiteral("Go");
    // The first database goes: the second is DB001 in the next run.
    Select(QStringLiteral("DB001"));
    // The command closes the database of the selected node, hence the selection of DB001 just
    // before.
    Click(QStringLiteral("ID_FileClose"));
    ASSERT_EQ(OpenPaths(), QStringList { b });
    Select(KeyOf(QStringLiteral("Three Item")));
    Restart();

    ASSERT_EQ(Selected(), KeyOf(QStringLiteral("Three Item")));
    EXPECT_TRUE(Selected().startsWith("DB001"));
    // The closed database's own entry is gone for good, and says so once.
    boxes->Expect({ { "The navigation history item 'a' is not accessible any more." } });
    QStringList reached;
    // Goes back until the command is disabled, letting events run after each step. Prepending puts
    // the oldest entry first.
    while (Enabled(QStringLiteral("ID_NavigationBack"))) {
        Click(QStringLiteral("ID_NavigationBack"));
        QTest::qWait(20);
        reached.prepend(window->ctlNavigator1().CodeTree().Text(Selected()));
    }
    // Checks presence only, not order or repeats. The node selected at the restart is not noted by
    // the loop, so "Three Item" has to be reached through an earlier visit.
    for (const QString& text : visits)
        EXPECT_TRUE(reached.contains(text))
            << text.toStdString() << " not in " << reached.join(", ").toStdString();
    EXPECT_EQ(boxes->Pending(), 0);
}

TEST_F(MainWindowTest, AfterGoingBackARestartKeepsTheNodeAndTheForwardEntries)
{
    SetSetting("Settings", "FirstRun", "False");
    const QString a = MakeDatabase(folder + QStringLiteral("a.vxb"), { false, { "One", "Two", "Three" } });
    Start({ a });
    window->ctlNavigator1().BuildTreeDatabase(1);
    for (const char* text : { "One Item", "Two Item", "Three Item" })
        Select(KeyOf(QString::fromLatin1(text)));
    Click(QStringLiteral("ID_NavigationBack"));
    // Runs the event loop so that work the step back put off is finished before the selection and
    // the count are read.
    QTest::qWait(600);
    ASSERT_EQ(Selected(), KeyOf(QStringLiteral("Two Item")));
    const std::int16_t count = context->HistoryList.Count();
    Restart();
    QTest::qWait(600);

    EXPECT_EQ(Selected(), KeyOf(QStringLiteral("Two Item")));
    // The start-up's own selection of that node is no visit: the entry
    // after it stays, and nothing is added.
    EXPECT_TRUE(Enabled(QStringLiteral("ID_NavigationForward")));
    // The count alone would not do: a visit to "Two Item" that replaced "Three Item" would leave
    // it unchanged, and only the Forward check would notice.
    EXPECT_EQ(context->HistoryList.Count(), count);
}

TEST_F(MainWindowTest, AnEmptyTreeDisablesTheDatabaseCommands)
{
    SetSetting("Settings", "FirstRun", "False");
    Start();
    EXPECT_TRUE(window->isVisible());
    // An empty tree: the command states of no database.
    for (const char* id : { "ID_FileClose", "ID_FileSaveDatabaseAs", "ID_ToolsRefresh",
             "ID_ToolsCompactRepair", "ID_NavigationUp", "ID_REditDelete", "ID_FilePrint" })
        EXPECT_FALSE(Enabled(QString::fromLatin1(id))) << id;
    // These two are hidden, not merely disabled, while no database is open.
    EXPECT_FALSE(Shown(QStringLiteral("ID_ItemContents")));
    EXPECT_FALSE(Shown(QStringLiteral("ID_Viewstyle")));
    EXPECT_TRUE(Enabled(QStringLiteral("ID_FileOpen")));
}

TEST_F(MainWindowTest, BusyPointerShowsOnTheWindowAndTheTreeAndTheBareWindowHasNoMenu)
{
    SetSetting("Settings", "FirstRun", "False");
    Start();
    QWidget& tree = window->ctlNavigator1().tvwCode();
    auto& pointer = context->App.MousePointer;
    // Both widgets are checked because a child with a cursor of its own does not take its
    // parent's.
    pointer.SetMousePointer(services::mGlobals::MousePointers::Hourglass);
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(tree.cursor().shape(), Qt::WaitCursor);
    pointer.SetMousePointer(services::mGlobals::MousePointers::Default, true);
    EXPECT_NE(window->cursor().shape(), Qt::WaitCursor);
    EXPECT_NE(tree.cursor().shape(), Qt::WaitCursor);

    // A right click on the window's bare frame opens no menu (the toolbars'
    // own would offer hiding the menu bar). A menu that opened is closed, so
    // that a failure cannot hang the test.
    bool menuShown = false;
    // Set before the event is sent: a menu run modally would block sendEvent, and only a timer
    // firing in the menu's own loop could close it.
    QTimer::singleShot(50, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), window->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(window.get(), &request);
    // Longer than the timer's 50 ms, so it has fired even when no menu opened, and before the
    // local it captures by reference goes away.
    QTest::qWait(100);
    EXPECT_FALSE(menuShown);
}

TEST_F(MainWindowTest, FoldersTakeThePicturesChosenForTheScreen)
{
    SetSetting("Settings", "FirstRun", "False");
    const QString a = MakeDatabase(folder + QStringLiteral("a.vxb"), { false, { "Alpha" } });
    context.reset();
    boxes.reset();
    context = std::make_unique<mainwindow::ExplorerContext>(*registry, program, QStringList { a });
    boxes = std::make_unique<ScriptedBoxes>(context->App);
    // The picture keys are set between loading the settings and building the window, so that
    // loading cannot replace them and the tree has them when it makes its nodes. That is why the
    // context is built by hand here.
    context->LoadSettings();
    // As a screen of 256 colours or fewer makes the start-up choose them.
    context->FolderImageKey = QStringLiteral("ImgCollapsed16");
    context->FolderExpandedImageKey = QStringLiteral("ImgExpanded16");
    window = std::make_unique<mainwindow::fMain>(*context);
    window->Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Started(); }, 10000));

    window->ctlNavigator1().BuildTreeDatabase(1);
    const controls::NodeData alpha = window->ctlNavigator1().CodeTree().Data(KeyOf(QStringLiteral("Alpha")));
    EXPECT_EQ(alpha.Image, QStringLiteral("ImgCollapsed16"));
    EXPECT_EQ(alpha.ExpandedImage, QStringLiteral("ImgExpanded16"));
}

TEST_F(MainWindowTest, TheTabStripsBandRunsAcrossTheSplitterBar)
{
    SetSetting("Settings", "FirstRun", "False");
    Start();
    window->resize(900, 700);
    // Lets the layout settle after the resize, before sizes are read.
    QApplication::processEvents();
    auto* bar = window->findChild<QFrame*>(QStringLiteral("frmSplit"));
    ASSERT_TRUE(bar);
    auto* shape = bar->findChild<QFrame*>(QStringLiteral("Shape1"));
    ASSERT_TRUE(shape);
    const int strip = window->ctlNavigator1().UITabStrip1().height();
    // The shape starts one pixel above and left of the bar, and the extra pixel of height makes up
    // for that, so it ends level with the strip. A strip of 24 gives a height of 25, covering rows
    // -1 to 23.
    EXPECT_EQ(shape->geometry(), QRect(-1, -1, 8, strip + 1));
    auto* line = window->findChild<QFrame*>(QStringLiteral("Line1"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->width(), window->centralWidget()->width());
}

} // namespace vx::test
