// The main window's menus and dialogs on a desktop with a window manager,
// run on a large screen and on a 1024x768 one: each dialog lies wholly on
// the screen with its texts whole, and each access key names one entry or
// control the user reaches at once, beside the pairs of captions that have
// always shared one.
#include "CutTexts.h"
#include "DesktopWindows.h"
#include "MainWindowFixture.h"

#include "explorer/ui/NavigatorMenus.h"
#include "explorer/ui/ctlNavigator.h"
#include "mainwindow/FOptions.h"
#include "mainwindow/ctlOptionsSelector.h"
#include "platform/controls/ToolSet.h"
#include "services/ui/FAbout.h"
#include "viewer/ui/FFind.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace vx::test {
namespace {

using DesktopTextsTest = MainWindowTest;

void ExpectMenuKeysOnce(const QMenu& menu)
{
    SCOPED_TRACE(menu.title().toStdString());
    EXPECT_EQ(ClashingMenuKeys(menu).join(u'\n').toStdString(), "");
    for (const QAction* action : menu.actions())
        if (action->menu())
            ExpectMenuKeysOnce(*action->menu());
}

TEST_F(DesktopTextsTest, EachMenuAccessKeyNamesOneEntryBesideTheCaptionPairsThatAlwaysSharedOne)
{
    Start();
    EXPECT_EQ(ClashingMenuKeys(*window->menuBar()).join(u'\n').toStdString(), "");
    for (const QAction* action : window->menuBar()->actions())
        if (action->menu())
            ExpectMenuKeysOnce(*action->menu());
    controls::ToolSet& popups = window->ctlNavigator1().Menus().atbNavigator();
    for (const char* id :
        { "ID_DatabaseNode", "ID_FolderNode", "ID_CodeNode", "ID_DragAction", "ID_Favorites" }) {
        QMenu* menu = popups.Menu(QString::fromLatin1(id));
        ASSERT_NE(menu, nullptr) << id;
        ExpectMenuKeysOnce(*menu);
    }
}

TEST_F(DesktopTextsTest, EveryPageOfTheOptionsLiesOnTheScreenWithWholeTexts)
{
    Start();
    mainwindow::FOptions options(*window, window.get());
    options.show();
    ASSERT_TRUE(WaitFramed(options));
    mainwindow::ctlOptionsSelector& selector = options.Selector();
    for (QTreeWidgetItemIterator it(&selector); *it; ++it) {
        SCOPED_TRACE((*it)->text(0).toStdString());
        selector.scrollToItem(*it);
        QTest::mouseClick(selector.viewport(), Qt::LeftButton, {}, selector.visualItemRect(*it).center());
        ExpectWholeOnTheScreen(options);
    }
}

TEST_F(DesktopTextsTest, TheAboutBoxAndFindLieOnTheScreenWithWholeTexts)
{
    Start();
    services::ui::FAbout about(context->App, window.get());
    about.show();
    ASSERT_TRUE(WaitFramed(about));
    ExpectWholeOnTheScreen(about);
    about.close();
    viewer::ui::FFind find(context->App, window.get());
    find.show();
    ASSERT_TRUE(WaitFramed(find));
    ExpectWholeOnTheScreen(find);
}

} // namespace
} // namespace vx::test
