// The main window on a desktop with a window manager: it reopens where the
// user left it, its check tools switch on and off as the user clicks them,
// and its fixed dialogs offer no resizing or maximising.
#include "DesktopWindows.h"
#include "MainWindowFixture.h"
#include "platform/controls/ToolSet.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTest>

namespace vx::test {
namespace {

using DesktopMainWindowTest = MainWindowTest;

// What the window manager lets the user do with a window, as it tells other
// programs (the actions' names without their common start).
QStringList AllowedActions(const QWidget& window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
        { QStringLiteral("-id"), QString::number(window.winId()),
            QStringLiteral("_NET_WM_ALLOWED_ACTIONS") });
    if (!xprop.waitForFinished(5000))
        return { QStringLiteral("no answer from xprop") };
    QStringList actions;
    for (QString word : QString::fromLatin1(xprop.readAllStandardOutput()).split(u' ')) {
        word.remove(u',').remove(u'\n');
        if (word.startsWith(QStringLiteral("_NET_WM_ACTION_")))
            actions << word.mid(15);
    }
    return actions;
}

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

TEST_F(DesktopMainWindowTest, TheFixedDialogsCanBeNeitherResizedNorMaximised)
{
    SetSetting("Settings", "FirstRun", "False");
    Start({ MakeDatabase(folder + QStringLiteral("a.vxb")) });
    for (const char* command : { "ID_ToolsCompactRepair", "ID_EmergencyRepair", "ID_ToolsOptions" }) {
        SCOPED_TRACE(command);
        QStringList actions;
        const bool opened = WhileModal([&] { Click(QString::fromLatin1(command)); },
            [&](QWidget& dialog) {
                EXPECT_TRUE(WaitFramed(dialog));
                // The manager has the window's size hints once it has framed it.
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return AllowedActions(dialog).contains(QStringLiteral("MOVE")); }));
                actions = AllowedActions(dialog);
                dialog.close();
            });
        ASSERT_TRUE(opened);
        EXPECT_TRUE(actions.contains(QStringLiteral("CLOSE"))) << actions.join(u' ').toStdString();
        EXPECT_FALSE(actions.contains(QStringLiteral("RESIZE"))) << actions.join(u' ').toStdString();
        EXPECT_FALSE(actions.contains(QStringLiteral("MAXIMIZE_HORZ"))) << actions.join(u' ').toStdString();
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
