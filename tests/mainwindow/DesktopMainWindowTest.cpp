// The main window on a desktop with a window manager: it and the dialogs its
// commands open reopen where the user left them, its check tools switch on
// and off as the user clicks them, and its fixed dialogs offer no resizing
// or maximising.
#include "DesktopWindows.h"
#include "MainWindowFixture.h"
#include "components/DialogScript.h"
#include "explorer/ui/NavigatorMenus.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/controls/ToolSet.h"
#include "viewer/ui/FPrint.h"

#include <QAction>
#include <QPrinter>
#include <QScopeGuard>
#include <QTest>

namespace vx::test {
namespace {

using DesktopMainWindowTest = MainWindowTest;

// The expected rectangle is read once, before the first restart, and each of the five starts is
// compared with it instead of with the start before. A shift of one pixel per start therefore
// fails at once, and a restart that only repeats the last wrong place cannot pass.
TEST_F(DesktopMainWindowTest, TheMainWindowReopensWhereItWasClosedAtEveryStart)
{
    Start();
    ASSERT_TRUE(WaitFramed(*window));
    // Where the user dragged it and the size the user gave it.
    ASSERT_TRUE(MoveBy(*window, QPoint(41, 57))) << Describe(Outer(*window));
    // The new size is taken relative to the present one, so 1000x700 would become 970x680. It
    // differs from the size the window opened with, so a start that restores only the position
    // fails too.
    const QSize smaller = window->size() - QSize(30, 20);
    window->resize(smaller);
    // On a desktop with a window manager a resize may take effect later. Without this wait the
    // rectangle read next could still have the old size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == smaller; }));
    const QRect left = Outer(*window);
    for (int start = 1; start <= 5; ++start) {
        Restart();
        ASSERT_TRUE(WaitFramed(*window));
        ASSERT_EQ(Describe(Outer(*window)), Describe(left)) << "start " << start;
    }
}

// Each dialog is opened by its own command, the actions the window manager allows are read while
// it is up, and they are judged after it has closed.
TEST_F(DesktopMainWindowTest, TheFixedDialogsCanBeNeitherResizedNorMaximised)
{
    SetSetting("Settings", "FirstRun", "False");
    components::DialogScript script;
    script.printers = components::PrinterList { { QStringLiteral("Desk") }, QStringLiteral("Desk") };
    // Held until the test ends, because the print dialog opens only in the loop further down.
    const components::ScopedDialogScript printers(script);
    Start({ MakeDatabase(folder + QStringLiteral("a.vxb"), { false, { "Tools" } }) });
    window->ctlNavigator1().BuildTreeDatabase(1);
    Select(KeyOf(QStringLiteral("Tools Item")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(QStringLiteral("ID_EditFind")); }));
    // Makes the opener for a command. The inner lambda copies the pointer, since the parameter is
    // gone when it runs; the names are string literals, so the pointer stays valid.
    const auto tool = [this](const char* id) { return [this, id] { UseTool(QString::fromLatin1(id)); }; };
    const struct {
        std::function<void()> open;
        const char* window;
        const char* close;
    } dialogs[] = {
        { tool("ID_ToolsCompactRepair"), "FCompactRepair", "cmdClose" },
        { tool("ID_EmergencyRepair"), "FEmergencyRepair", "cmdCancel" },
        { tool("ID_ToolsOptions"), "FOptions", "cmdMain1" },
        { tool("ID_EditFind"), "FFind", "Command2" },
        { tool("ID_FilePrint"), "FPrint", "WLCommand2" },
        { [this] { window->ctlNavigator1().Menus().atbNavigator_ToolClick(QStringLiteral("ID_Properties")); },
            "fProperties", "cmdClose" },
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.window);
        // Lives outside the callback so that the checks after closing can read it. If the callback
        // never fills it, it stays empty and the CLOSE check fails.
        QStringList actions;
        OpenAndClose(
            ModalRoad { dialog.open, QString::fromLatin1(dialog.window), QString::fromLatin1(dialog.close) },
            [&](QWidget& shown) {
                // The manager has the window's size hints once it has framed it.
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return AllowedActions(shown).contains(QStringLiteral("MOVE")); }));
                actions = AllowedActions(shown);
            });
        // This check gives the two below their weight: an empty list would also contain neither
        // RESIZE nor MAXIMIZE_HORZ.
        EXPECT_TRUE(actions.contains(QStringLiteral("CLOSE"))) << actions.join(u' ').toStdString();
        EXPECT_FALSE(actions.contains(QStringLiteral("RESIZE"))) << actions.join(u' ').toStdString();
        EXPECT_FALSE(actions.contains(QStringLiteral("MAXIMIZE_HORZ"))) << actions.join(u' ').toStdString();
    }
}

TEST_F(DesktopMainWindowTest, TheOptionsFindAndPrintDialogsReopenWhereTheyWereLeft)
{
    SetSetting("Settings", "FirstRun", "False");
    components::DialogScript script;
    script.printers = components::PrinterList { { QStringLiteral("Desk") }, QStringLiteral("Desk") };
    const components::ScopedDialogScript dialogs(script);
    // The capture's initialiser runs at once, so the test's factory is in place before the window
    // starts. The guard keeps the factory that was set before and puts it back on leaving the
    // test, also when an ASSERT returns early.
    const auto printers
        = qScopeGuard([previous = viewer::ui::FPrint::SetPrinterFactory([this](const QString&) {
              auto printer = std::make_shared<QPrinter>();
              // The output goes to a PDF file in the test's folder, so the print dialog needs no
              // printer on the machine.
              printer->setOutputFormat(QPrinter::PdfFormat);
              printer->setOutputFileName(folder + QStringLiteral("Desk.pdf"));
              return printer;
          })] { viewer::ui::FPrint::SetPrinterFactory(previous); });
    Start({ MakeDatabase(folder + QStringLiteral("a.vxb"), { false, { "Tools" } }) });
    window->ctlNavigator1().BuildTreeDatabase(1);
    Select(KeyOf(QStringLiteral("Tools Item")));
    // Find follows the shown code pane, as the idle timer finds it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(QStringLiteral("ID_EditFind")); }));

    const auto tool = [this](const char* id) { return [this, id] { UseTool(QString::fromLatin1(id)); }; };
    const struct {
        const char* name;
        ModalRoad road;
    } commands[] = {
        { "options", { tool("ID_ToolsOptions"), QStringLiteral("FOptions"), QStringLiteral("cmdMain1") } },
        { "find", { tool("ID_EditFind"), QStringLiteral("FFind"), QStringLiteral("Command2") } },
        { "print", { tool("ID_FilePrint"), QStringLiteral("FPrint"), QStringLiteral("WLCommand2") } },
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        ExpectSamePlaceEachTime(command.road);
    }
}

TEST_F(DesktopMainWindowTest, HighlightSearchMatchesSwitchesOffAndOnAgain)
{
    Start();
    QAction* tool = window->Tools().Action(QStringLiteral("ID_Highlightsearchmatches"));
    ASSERT_NE(tool, nullptr);
    // The two triggers only toggle, so the expected False and then True hold only if the tool
    // starts checked.
    ASSERT_TRUE(tool->isChecked());
    tool->trigger();
    EXPECT_FALSE(tool->isChecked());
    // The window is not closed in between, so the click itself has to store the setting.
    EXPECT_EQ(Setting("Settings", "SearchHighlight"), QStringLiteral("False"));
    tool->trigger();
    EXPECT_TRUE(tool->isChecked());
    EXPECT_EQ(Setting("Settings", "SearchHighlight"), QStringLiteral("True"));
}

} // namespace
} // namespace vx::test
