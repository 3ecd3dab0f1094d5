// The explorer on a small screen (a netbook's 1024 by 600): the main window
// and the help window, both larger than the screen by design, open wholly
// inside its free area.
#include "DesktopWindows.h"
#include "MainWindowFixture.h"
#include "platform/help/ui/HelpWindow.h"
#include "platform/help/ui/HtmlHelp.h"

#include <QFile>
#include <QTest>

namespace vx::test {
namespace {

TEST_F(MainWindowTest, TheMainWindowAndTheHelpWindowOpenInsideASmallScreen)
{
    QFile::copy(BuildBinFolder() + QStringLiteral("Vorlex.chm"), program + QStringLiteral("Vorlex.chm"));
    Start();
    ASSERT_TRUE(WaitFramed(*window));
    const QRect available = AvailableArea();
    ASSERT_TRUE(QTest::qWaitFor([&] { return available.contains(Outer(*window)); }))
        << Describe(Outer(*window));

    Click(QStringLiteral("ID_Contents"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !help::OpenHelpWindows().isEmpty(); }));
    help::HelpWindow* helpWindow = help::OpenHelpWindows().first();
    ASSERT_TRUE(WaitFramed(*helpWindow));
    EXPECT_TRUE(QTest::qWaitFor([&] { return available.contains(Outer(*helpWindow)); }))
        << Describe(Outer(*helpWindow));
    helpWindow->close();
}

} // namespace
} // namespace vx::test
