// The main window on a desktop with a window manager: it reopens where the
// user left it, and its check tools switch on and off as the user clicks them.
#include "DesktopWindows.h"
#include "MainWindowFixture.h"
#include "platform/controls/ToolSet.h"

#include <QAction>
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
