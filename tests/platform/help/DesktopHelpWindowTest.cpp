// The help window on a desktop with a window manager, clicked as the user
// does: a pane chosen by its tab takes what the user types next.
#include "SampleHelp.h"
#include "platform/help/ui/HelpWindow.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

using namespace vx::help;

TEST(DesktopHelpWindowTest, ATabClickedPutsTheFocusInItsPane)
{
    VX_REQUIRE_SAMPLE(sample);
    HelpWindow window;
    ASSERT_TRUE(window.OpenFile(sample));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window manager may keep the activation for itself a while; the
    // window's own focus widget is where its keys go once it is active.
    (void)QTest::qWaitFor([&] { return window.isActiveWindow(); }, 1000);
    window.ShowContents();
    QTabBar* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabNavigation"))->tabBar();

    const struct {
        HelpWindow::Pane pane;
        const char* focused;
    } cases[] = {
        { HelpWindow::Pane::Index, "txtIndex" },
        { HelpWindow::Pane::Search, "txtSearch" },
        { HelpWindow::Pane::Contents, "tvwContents" },
    };
    for (const auto& c : cases) {
        // Through the window system, as the mouse clicks.
        const QPoint at = tabs->mapTo(&window, tabs->tabRect(static_cast<int>(c.pane)).center());
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
        ASSERT_EQ(window.CurrentPane(), c.pane);
        ASSERT_NE(window.focusWidget(), nullptr);
        EXPECT_EQ(window.focusWidget()->objectName().toStdString(), c.focused);
    }

    // What is typed after the click finds the keyword.
    const QPoint index
        = tabs->mapTo(&window, tabs->tabRect(static_cast<int>(HelpWindow::Pane::Index)).center());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, index);
    QTest::keyClicks(window.focusWidget(), QStringLiteral("zeb"));
    QListWidgetItem* current = window.findChild<QListWidget*>(QStringLiteral("lstIndex"))->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(), QStringLiteral("zebras"));
}
