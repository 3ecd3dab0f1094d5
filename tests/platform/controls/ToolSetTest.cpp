// The command tools of a window: one action per ID, shared by its menus and
// bars, with the events its owner handles, built from tables.
#include "platform/controls/ToolSet.h"
#include "TestEnvironment.h"
#include "platform/basic/Error.h"
#include "platform/controls/ToolLayout.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

#include "Printers.h"

using namespace vx::controls;

namespace {

// Drives a ToolSet inside a real, shown main window and checks what its user and its owner would
// notice. SetUp registers the tools of this table, then the menus, then a menu bar and two tool
// bars that refer to them by ID. The tests change a tool through the ToolSet, or click and type on
// the widgets, and compare the state of the menus and bars with the signals that arrive. Tests of
// menus that block until closed queue a timer first, which does its checks from inside the open
// menu.
const ToolDef kTools[] = {
    { "ID_File", "&File", ToolKind::Menu },
    { "ID_FileOpen", "&Open Database", ToolKind::Button, nullptr, "Ctrl+O", "Open a code database" },
    { "ID_FileClose", "&Close Current Database" },
    { "ID_RecentFiles", "Recent &Files", ToolKind::Menu },
    { "ID_View", "&View", ToolKind::Menu },
    { "ID_Tree", "&Contents", ToolKind::Group, "GNavigator" },
    { "ID_ViewIndex", "&Index", ToolKind::Group, "GNavigator" },
    { "ID_Highlightsearchmatches", "Highlight search matches", ToolKind::Check },
    { "ID_NavigationBack", "&Back", ToolKind::DropDown },
    { "ID_MenuBack", "Back", ToolKind::Menu },
    { "ID_Viewstyle", "&View style", ToolKind::Combo },
};

// A "-" stands for a separator. It counts as an entry, so ID_File has four, but it takes no number
// in EntryPosition.
const MenuDef kMenus[] = {
    { "ID_File", { "ID_FileOpen", "ID_FileClose", "-", "ID_RecentFiles" } },
    { "ID_View", { "ID_Tree", "ID_ViewIndex", "-", "ID_Highlightsearchmatches" } },
};

class ToolSetTest : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QMainWindow>();
        window->setObjectName("fMain");
        tools = new ToolSet(window.get());
        // Tools come before the menus and bars that name them, since entries with an unknown ID
        // are refused.
        tools->Add(kTools);
        tools->SetMenus(kMenus);
        tools->BuildMenuBar(window->menuBar(), { "ID_File", "ID_View" });
        standard = tools->BuildToolBar(
            "Standard", "Standard", { "ID_FileOpen", "-", "ID_NavigationBack" }, window.get());
        view = tools->BuildToolBar(
            "View", "View", { "ID_Viewstyle", "ID_Highlightsearchmatches" }, window.get());
        window->addToolBar(standard);
        window->addToolBar(view);
        window->resize(600, 400);
        window->show();
        // Clicks and visibility checks in the tests need a window that is really on screen, so a
        // failed wait ends the setup here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Finds the widget the bar made for the tool's action. Gives null when the bar does not hold
    // the action or shows it as something other than a tool button, as with a combo; an unknown ID
    // throws in Action.
    QToolButton* Button(QToolBar* bar, const QString& id)
    {
        return qobject_cast<QToolButton*>(bar->widgetForAction(tools->Action(id)));
    }

    std::unique_ptr<QMainWindow> window;
    ToolSet* tools = nullptr;
    // Both bars are added to the window, which owns them as their parent, so these plain pointers
    // are good for as long as window lives.
    QToolBar* standard = nullptr;
    QToolBar* view = nullptr;
};

TEST_F(ToolSetTest, OneActionPerIdFoundInAnyCase)
{
    QAction* open = tools->Action("ID_FileOpen");
    EXPECT_EQ(tools->Action("id_fileopen"), open);
    EXPECT_EQ(tools->Action("ID_FILEOPEN"), open);
    EXPECT_TRUE(tools->Contains("Id_FileOpen"));
    // Lookup ignores case, but the ID handed back keeps the spelling it was registered with.
    EXPECT_EQ(tools->IdOf(open), "ID_FileOpen");
    EXPECT_EQ(open->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(open->toolTip(), "Open a code database");

    try {
        // A plain EXPECT_THROW could not look at the error number, hence the try block. FAIL is
        // reached when no error is thrown.
        tools->Add("id_FILEOPEN", "Again");
        FAIL() << "a second tool with the same ID in other case was taken";
    } catch (const vx::Error& error) {
        EXPECT_EQ(error.Number(), ToolSet::ErrorToolExists);
    }
    EXPECT_THROW(tools->Action("ID_Nothing"), vx::Error);
    EXPECT_THROW(tools->SetEntries("ID_File", { "ID_Nothing" }), vx::Error);
    // Three tools and one separator: the refused SetEntries just above has left the old entries in
    // place.
    EXPECT_EQ(tools->Entries("ID_File").size(), 4);
}

TEST_F(ToolSetTest, StatesAreSharedByEveryMenuAndBar)
{
    QToolButton* button = Button(standard, "ID_FileOpen");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), "Standard.ID_FileOpen");
    QMenu* file = tools->Menu("id_file");
    // The menu holds the very action the bar's button stands for, which is why one call below
    // changes both.
    ASSERT_TRUE(file->actions().contains(tools->Action("ID_FileOpen")));

    tools->SetEnabled("id_fileopen", false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(tools->IsEnabled("ID_FileOpen"));
    tools->SetVisible("ID_FileOpen", false);
    // The bar may hide the button only once events have run, so the test waits instead of checking
    // at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !button->isVisible(); }));
    tools->SetVisible("ID_FileOpen", true);
    tools->SetCaption("ID_FileOpen", "&Open");
    EXPECT_EQ(file->actions().first()->text(), "&Open");

    // Groups keep one checked; a check set by code raises no click.
    QSignalSpy clicks(tools, &ToolSet::ToolClick);
    tools->SetChecked("ID_Tree", true);
    tools->SetChecked("ID_ViewIndex", true);
    // Both tools are in GNavigator, so checking the second has cleared the first.
    EXPECT_FALSE(tools->IsChecked("ID_Tree"));
    tools->SetChecked("ID_Highlightsearchmatches", true);
    EXPECT_TRUE(Button(view, "ID_Highlightsearchmatches")->isChecked());
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(ToolSetTest, ClicksAndShortcutsCarryTheId)
{
    QSignalSpy clicks(tools, &ToolSet::ToolClick);
    QTest::mouseClick(Button(standard, "ID_FileOpen"), Qt::LeftButton);
    ASSERT_EQ(clicks.count(), 1);
    // takeFirst also empties the spy, so the next count starts at 0 again.
    EXPECT_EQ(clicks.takeFirst().at(0).toString(), "ID_FileOpen");

    QTest::mouseClick(Button(view, "ID_Highlightsearchmatches"), Qt::LeftButton);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.takeFirst().at(0).toString(), "ID_Highlightsearchmatches");
    EXPECT_TRUE(tools->IsChecked("ID_Highlightsearchmatches"));

    // A shortcut reaches its action only in the active window; without this the key press could be
    // lost.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.takeFirst().at(0).toString(), "ID_FileOpen");

    tools->SetEnabled("ID_FileOpen", false);
    QTest::mouseClick(Button(standard, "ID_FileOpen"), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(ToolSetTest, APopupMenuOpensAtAPositionAfterItsOwnClickAndReportsTheChoice)
{
    QStringList order;
    QObject::connect(tools, &ToolSet::ToolClick, [&](const QString& id) { order << id; });
    // Popup does not return until the menu is closed, so the checks are queued before the call and
    // run while the menu is open. Without the close() at the end the test would hang in Popup.
    QTimer::singleShot(0, [&] {
        QMenu* menu = tools->Menu("ID_View");
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->pos(), QPoint(40, 50));
        tools->Action("ID_ViewIndex")->trigger();
        menu->close();
    });
    tools->Popup("ID_View", QPoint(40, 50));
    // The menu's own ID comes first, which gives an owner the chance to prepare the menu before
    // the choice is made.
    EXPECT_EQ(order, (QStringList { "ID_View", "ID_ViewIndex" }));
}

TEST_F(ToolSetTest, RunTimeEntriesArePlacedAndRemoved)
{
    for (int i = 1; i <= 3; ++i) {
        // ID and caption are the same text here, for i = 1 "&1 C:\db1.vxb".
        const QString id = QStringLiteral("&%1 C:\\db%1.vxb").arg(i);
        tools->Add(id, id);
        tools->SetTag(id, "MRU");
        tools->AppendEntry("ID_RecentFiles", id);
    }
    // Positions count from 1, so the second of the three added entries is at 2.
    EXPECT_EQ(tools->EntryPosition("ID_RecentFiles", "&2 C:\\db2.vxb"), 2);
    EXPECT_EQ(tools->EntryPosition("ID_File", "ID_FileClose"), 2);
    // Fourth in the table but at position 3, because the separator before it is not counted.
    EXPECT_EQ(tools->EntryPosition("ID_File", "ID_RecentFiles"), 3);
    EXPECT_EQ(tools->Menu("ID_RecentFiles")->actions().size(), 3);

    tools->Remove("&2 C:\\db2.vxb");
    // The entry after the removed one moves up, from 3 to 2.
    EXPECT_EQ(tools->EntryPosition("ID_RecentFiles", "&3 C:\\db3.vxb"), 2);
    EXPECT_EQ(tools->Menu("ID_RecentFiles")->actions().size(), 2);

    // Each ampersand is doubled, so a menu shows it as a character and does not take it for a
    // mnemonic: "&" becomes "&&", and "&&" becomes four.
    EXPECT_EQ(ToolSet::EntryText("Tips & Tricks && more"), "Tips && Tricks &&&& more");

    // With true the tools themselves go as well as the entries, as the next check shows; tools of
    // other menus stay.
    tools->ClearEntries("ID_RecentFiles", true);
    EXPECT_FALSE(tools->Contains("&1 C:\\db1.vxb"));
    EXPECT_TRUE(tools->Menu("ID_RecentFiles")->actions().isEmpty());
    EXPECT_TRUE(tools->Contains("ID_FileOpen"));
}

TEST_F(ToolSetTest, TheDropDownArrowAsksFirstThenShowsItsMenu)
{
    tools->SetDropDownMenu("ID_NavigationBack", "ID_MenuBack");
    QObject::connect(tools, &ToolSet::ToolDropDown, [&](const QString& id) {
        EXPECT_EQ(id, "ID_NavigationBack");
        // The old tools must be dropped along with their entries, or adding Back1 at a second
        // opening would be refused as a duplicate ID.
        tools->ClearEntries("ID_MenuBack", true);
        tools->Add("Back1", "Tools");
        tools->AppendEntry("ID_MenuBack", "Back1");
    });
    QToolButton* back = Button(standard, "ID_NavigationBack");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->popupMode(), QToolButton::MenuButtonPopup);
    QStringList shown;
    // showMenu blocks while the menu is open, so this reads the entries and closes it from within.
    QTimer::singleShot(0, [&] {
        for (QAction* action : back->menu()->actions())
            shown << action->text();
        back->menu()->close();
    });
    back->showMenu();
    // The menu was empty before, so "Tools" proves that the handler ran before the menu appeared.
    EXPECT_EQ(shown, QStringList { "Tools" });
}

TEST_F(ToolSetTest, TheComboReportsOnlyTheUsersChoice)
{
    QSignalSpy changes(tools, &ToolSet::ComboChanged);
    tools->SetComboEntries("ID_Viewstyle", { "Exportable", "Full Code Browse" });
    tools->SetComboIndex("ID_Viewstyle", 1);
    EXPECT_EQ(tools->ComboIndex("ID_Viewstyle"), 1);
    EXPECT_EQ(changes.count(), 0);

    auto* combo = view->findChild<QComboBox*>("ID_Viewstyle");
    ASSERT_NE(combo, nullptr);
    // Up moves the choice from index 1 to 0, this time as a user would, so one signal with 0
    // follows.
    QTest::keyClick(combo, Qt::Key_Up);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.first().at(0).toString(), "ID_Viewstyle");
    EXPECT_EQ(changes.first().at(1).toInt(), 0);
}

TEST_F(ToolSetTest, InAMenuTheComboIsASubmenuOfItsEntriesThatFollowsItsStates)
{
    // Replaces the entries SetUp gave the View menu, so that the combo, so far on a bar only,
    // stands in a menu too.
    tools->SetEntries("ID_View", { "ID_Tree", "-", "ID_Viewstyle" });
    tools->SetComboEntries("ID_Viewstyle", { "Exportable", "Full Code Browse" });
    tools->SetComboIndex("ID_Viewstyle", 0);
    QSignalSpy changes(tools, &ToolSet::ComboChanged);

    QMenu* viewStyle = nullptr;
    for (QAction* action : tools->Menu("ID_View")->actions())
        if (action->menu() && action->text() == "&View style")
            viewStyle = action->menu();
    ASSERT_NE(viewStyle, nullptr);
    // Raises aboutToShow by hand, which refills the submenu without opening it, and marks the
    // checked entry with a star. Actions taken from the menu earlier must not be used after a
    // call.
    const auto entries = [&] {
        emit viewStyle->aboutToShow();
        QStringList texts;
        for (QAction* entry : viewStyle->actions())
            texts << entry->text() + (entry->isChecked() ? "*" : "");
        return texts;
    };
    EXPECT_EQ(entries(), (QStringList { "Exportable*", "Full Code Browse" }));

    // Opened again, the entries are made afresh: one of each, the choice checked.
    entries();
    // Choosing in the submenu counts as the user's choice: it reports index 1 and moves the combo
    // from 0 to 1, so the star is on the other entry next time.
    viewStyle->actions().at(1)->trigger();
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.first().at(0).toString(), "ID_Viewstyle");
    EXPECT_EQ(changes.first().at(1).toInt(), 1);
    EXPECT_EQ(tools->ComboIndex("ID_Viewstyle"), 1);
    EXPECT_EQ(entries(), (QStringList { "Exportable", "Full Code Browse*" }));

    tools->SetEnabled("ID_Viewstyle", false);
    EXPECT_FALSE(viewStyle->menuAction()->isEnabled());
    tools->SetVisible("ID_Viewstyle", false);
    EXPECT_FALSE(viewStyle->menuAction()->isVisible());
}

TEST_F(ToolSetTest, TheLayoutFileBringsBackHiddenBarsAndIsHarmlessWhenBad)
{
    const QString folder = vx::test::NewFolder("layout");
    const QString path = folder + "Layout.atb";
    view->hide();
    ASSERT_TRUE(SaveToolLayout(*window, path));
    view->show();
    ASSERT_TRUE(RestoreToolLayout(*window, path));
    EXPECT_FALSE(view->isVisible());
    // Shown again so that a bad file which still hid the bar would be noticed below.
    view->show();

    vx::test::WriteFile(folder + "Foreign.atb", "not a layout at all");
    QByteArray cut = vx::test::ReadFile(path);
    // Keeps the first half, a file that begins like a real layout and then breaks off.
    cut.chop(cut.size() / 2);
    vx::test::WriteFile(folder + "Cut.atb", cut);
    for (const QString& bad : { folder + "Missing.atb", folder + "Foreign.atb", folder + "Cut.atb" }) {
        EXPECT_FALSE(RestoreToolLayout(*window, bad)) << bad.toStdString();
        EXPECT_TRUE(view->isVisible());
    }
    // A missing folder makes saving fail with false; it is neither created nor reported by an
    // exception.
    EXPECT_FALSE(SaveToolLayout(*window, folder + "no/such/folder/Layout.atb"));
}

} // namespace
