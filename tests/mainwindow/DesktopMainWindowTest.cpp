// The main window on a desktop with a window manager: it reopens where the
// user left it, its help window opens inside the screen, and its check tools
// switch on and off as the user clicks them.
#include "DesktopWindows.h"
#include "MainWindowFixture.h"
#include "platform/controls/ToolSet.h"
#include "platform/help/ui/HelpWindow.h"
#include "platform/help/ui/HtmlHelp.h"

#include <QAction>
#include <QFile>
#include <QTest>

namespace vx::test {
namespace {

using DesktopMainWindowTest = MainWindowTest;

TEST_F(DesktopMainWindowTest, TheMainWindowReopensWhereItWasClosedAtEveryStart)
{
    Start();
    ASSERT_TRUE(WaitFramed(*window));
    // Where the user dragged it and the size the user gave it.
    ASSERT_TRUE(MoveBy(*window, QPoint(41, 57))) << Describe(Outer(*window));
    const QSize smaller = window->size() - QSize(30, 20);
    window->resize(smaller);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == smaller; }));
    const QRect left = Outer(*window);
    for (int start = 1; start <= 5; ++start) {
        Restart();
        ASSERT_TRUE(WaitFramed(*window));
        ASSERT_EQ(Describe(Outer(*window)), Describe(left)) << "start " << start;
    }
}

TEST_F(DesktopMainWindowTest, TheHelpWindowOpensInsideTheScreenWhereverTheMainWindowIs)
{
    QFile::copy(BuildBinFolder() + QStringLiteral("Vorlex.chm"), program + QStringLiteral("Vorlex.chm"));
    Start();
    ASSERT_TRUE(WaitFramed(*window));
    // The main window low on the screen, as a user may keep it: a help
    // window centred over it would hang off the bottom edge.
    const QRect available = AvailableArea();
    const QRect outer = Outer(*window);
    ASSERT_TRUE(MoveBy(
        *window, QPoint(available.left() + 40 - outer.left(), available.bottom() - 10 - outer.bottom())));
    Click(QStringLiteral("ID_Contents"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !help::OpenHelpWindows().isEmpty(); }));
    help::HelpWindow* helpWindow = help::OpenHelpWindows().first();
    ASSERT_TRUE(WaitFramed(*helpWindow));
    EXPECT_TRUE(available.contains(Outer(*helpWindow))) << Describe(Outer(*helpWindow));
    helpWindow->close();
}

TEST_F(DesktopMainWindowTest, HighlightSearchMatchesSwitchesOffAndOnAgain)
{
    Start();
    QAction* tool = window->Tools().Action(QStringLiteral("ID_Highlightsearchmatches"));
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->isChecked());
    tool->trigger();
    EXPECT_FALSE(tool->isChecked());
    EXPECT_EQ(Setting("Settings", "SearchHighlight"), QStringLiteral("False"));
    tool->trigger();
    EXPECT_TRUE(tool->isChecked());
    EXPECT_EQ(Setting("Settings", "SearchHighlight"), QStringLiteral("True"));
}

} // namespace
} // namespace vx::test
