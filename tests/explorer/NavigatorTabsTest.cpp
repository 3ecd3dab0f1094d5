// The navigator's drag, delete, Search, Index and Favorites tabs driven as a
// user would: mouse events on the tree, keys in the boxes, scripted answers.
#include "RowsFixture.h"
#include "explorer/ExplorerFlags.h"
#include "explorer/ui/FavoritesPane.h"
#include "explorer/ui/IndexList.h"
#include "explorer/ui/IndexPane.h"
#include "explorer/ui/ItemList.h"
#include "explorer/ui/SearchPane.h"
#include "explorer/ui/TreeDragDrop.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/com/Creation.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/FaultInjection.h"
#include "services/NodeKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace vx::test {
namespace {

using explorer::ui::ctlNavigator;
namespace keys = services::mGlobals;

// Runs the rows fixture with a real pane in place of its bare tree. Its database holds Lib with
// Utils, Sub and the item Clipboard nested inside, and beside Lib the folder Other with the item
// Class1. The nesting gives the drags a parent, a descendant and an unrelated folder to aim at.
class NavigatorTabsTest : public RowsTest {
protected:
    static void SetUpTestSuite()
    {
        // Hiding the inherited function would skip its work, so it is called first; the timer
        // server is then added.
        StoreTest::SetUpTestSuite();
        const com::ServerLibrary timers
            = com::ServerLibrary::Load(BuildBinFolder() + QStringLiteral("libQmSubTmr.so"));
        ASSERT_EQ(timers.RegisterServer(), com::Result::Ok);
    }
    void SetUp() override
    {
        RowsTest::SetUp();
        // The store made by the base setup works on another tree. It is dropped so that
        // NewNavigator can make one on the pane's tree, and the database is opened only after
        // that.
        store.reset();
        NewNavigator();
        index = OpenBuilt(QStringLiteral("tabs.vxb"));
        db = keys::DatabaseKey(index);
        lib = Folder(db, QStringLiteral("Lib"));
        utils = Folder(lib, QStringLiteral("Utils"));
        sub = Folder(utils, QStringLiteral("Sub"));
        item = Item(sub, QStringLiteral("Clipboard"));
        other = Folder(db, QStringLiteral("Other"));
        Item(other, QStringLiteral("Class1"));
    }
    void TearDown() override
    {
        navigator.reset();
        RowsTest::TearDown();
    }
    // Also serves as a restart within a test: pane and store are made anew while app and its
    // settings stay. The new store has no database open. The pane must exist before the store,
    // which takes its tree, and is attached once the store is ready.
    void NewNavigator()
    {
        navigator.reset();
        store.reset();
        navigator = std::make_unique<ctlNavigator>(*app, flags);
        store = std::make_unique<store::StoreContext>(*app, navigator->CodeTree(), host);
        // These tests run without a history list and without a main window, so the pane has to
        // work with neither.
        navigator->Attach(*store, nullptr, nullptr);
        navigator->resize(400, 600);
        navigator->show();
    }
    controls::TreeView& Tree() { return navigator->tvwCode(); }
    QWidget* Viewport() { return Tree().viewport(); }
    // Returns the centre of the node's row in viewport coordinates. Scrolling and pending layout
    // come first, so a point is good only until the tree scrolls or changes; callers ask again for
    // each target.
    QPoint Row(const QString& key)
    {
        Tree().EnsureVisible(key);
        QApplication::processEvents();
        return Tree().NodeRect(key).center();
    }
    // Sends the event straight to the viewport and returns when it has been handled. The button is
    // the one that changed and held is the state after it: a move passes NoButton with the button
    // held, a release passes the button with nothing held.
    void Mouse(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, Viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(Viewport(), &event);
    }
    // Presses on the node and moves 8 pixels: the drag has started.
    void StartDrag(const QString& key, Qt::MouseButton button = Qt::LeftButton)
    {
        // Eight pixels are 120 twips, beyond the distance at which a drag begins.
        const QPoint at = Row(key);
        Mouse(QEvent::MouseButtonPress, at, button, button);
        Mouse(QEvent::MouseMove, at + QPoint(0, 8), Qt::NoButton, button);
    }
    void Over(const QString& key, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseMove, Row(key), Qt::NoButton, button);
    }
    // The move comes before the release so that the drag has taken the node as its target by the
    // time the button goes up.
    void DropOn(const QString& key, Qt::MouseButton button = Qt::LeftButton)
    {
        Over(key, button);
        Mouse(QEvent::MouseButtonRelease, Row(key), button, Qt::NoButton);
    }
    QStringList ChildTexts(const QString& key)
    {
        // Reads the store's tree, which is the pane's tree, in the order the children are shown.
        QStringList texts;
        for (const QString& child : store->CodeTree.Children(key))
            texts << store->CodeTree.Text(child);
        return texts;
    }

    explorer::ExplorerFlags flags;
    std::unique_ptr<ctlNavigator> navigator;
    int index = 0;
    QString db, lib, utils, sub, item, other;
};

TEST_F(NavigatorTabsTest, DraggingUtilsNoDropOverItsSubfolderCopyOnItsParentExpandOnRestEscCancels)
{
    explorer::ui::TreeDragDrop& drag = navigator->Drag();
    // 6 pixels are 90 twips: no drag yet.
    const QPoint at = Row(utils);
    // Both moves are measured from the press, not from the move before. Six pixels are 90 twips
    // and seven are 105, so the limit lies between them; the second step alone would be a single
    // pixel.
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, at + QPoint(0, 6), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(drag.DragInProgress());
    Mouse(QEvent::MouseMove, at + QPoint(0, 7), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(drag.DragInProgress());
    // A running drag counts as modal for the rest of the program; the flag must be down again once
    // the drags are over.
    EXPECT_TRUE(app->ModalActive);

    // Sub lies inside Utils, so a drop here would put the folder into its own branch. The picture
    // shows the refusal and the action is 0.
    Over(sub);
    EXPECT_EQ(drag.DragPicture, QStringLiteral("imgNoDrop"));
    EXPECT_EQ(drag.DropAction, 0);
    // Comparing the whole list of keys also catches a node that was added or removed elsewhere in
    // the tree.
    const QStringList before = store->CodeTree.Keys();
    DropOn(sub);
    EXPECT_FALSE(drag.DragInProgress());
    EXPECT_EQ(store->CodeTree.Keys(), before) << "nothing happens";

    // Lib is already the parent of Utils, so a drop there makes a copy instead of a move. The
    // second round shows how a taken name is avoided: Copy of Utils, then Copy of Utils 1.
    for (int copy = 0; copy < 2; ++copy) {
        StartDrag(utils);
        Over(lib);
        EXPECT_EQ(drag.DragPicture, QStringLiteral("imgFolderOCopy")) << "Utils is open";
        DropOn(lib);
    }
    EXPECT_EQ(ChildTexts(lib),
        QStringList(
            { QStringLiteral("Copy of Utils"), QStringLiteral("Copy of Utils 1"), QStringLiteral("Utils") }));
    EXPECT_FALSE(app->ModalActive);

    // Resting over a collapsed folder for 1.5 s opens it; Escape ends the drag.
    Tree().SetExpanded(other, false);
    StartDrag(item);
    Over(other);
    EXPECT_EQ(drag.DragPicture, QStringLiteral("imgCodeMove"));
    // One second is short of the 1.5 s, and 900 ms more make 1.9 s. The checks lie well to either
    // side, so a slightly late timer does no harm.
    QTest::qWait(1000);
    EXPECT_FALSE(Tree().IsExpanded(other));
    QTest::qWait(900);
    EXPECT_TRUE(Tree().IsExpanded(other));
    QTest::keyClick(&Tree(), Qt::Key_Escape);
    EXPECT_FALSE(drag.DragInProgress());
    // The button is still down after Escape. Its release arrives over a valid target and must not
    // be taken for a drop.
    Mouse(QEvent::MouseButtonRelease, Row(other), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(store->CodeTree.Parent(item), sub) << "the cancelled drag drops nothing";
}

TEST_F(NavigatorTabsTest, AFolderMovedInItsDatabaseIsShownAfreshWithItsNewPlace)
{
    // The moved node keeps its key: without a forced reload the viewer would
    // keep the page it made for the old place.
    QStringList shown;
    // Plays the viewer: it notes whether a reload was forced and then clears the flag, so a later
    // request is marked only if the flag was set again.
    QObject::connect(navigator.get(), &ctlNavigator::OnShowStyle, navigator.get(),
        [&](int, const QString& node, bool, bool) {
            shown << node + (flags.ForceViewReload ? QStringLiteral(" afresh") : QString());
            flags.ForceViewReload = false; // the viewer takes the request as it fills its page
        });
    StartDrag(utils);
    // The press that begins the drag already selects Utils and shows it once, without a forced
    // reload. The request after the drop is therefore the second entry.
    ASSERT_EQ(shown, QStringList({ utils }));
    DropOn(other);
    ASSERT_EQ(store->CodeTree.Parent(utils), other);
    // More requests may follow the move; only the one right after it is checked.
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[1], utils + QStringLiteral(" afresh"));
}

TEST_F(NavigatorTabsTest, RightPressOpensTheNodesMenuAtTheReleaseWhenNoDragBegan)
{
    // A jitter of a few pixels, also over the database's row, is no drag.
    QStringList shownAtRelease;
    bool shownBeforeRelease = false;
    bool released = false;
    QTimer watch;
    // Polls for an open popup, since a menu can hold up the code that opened it. It notes whether
    // the button was still down, collects the visible entries and closes the menu so that the test
    // can go on.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        if (!released)
            shownBeforeRelease = true;
        for (QAction* action : menu->actions())
            if (action->isVisible() && !action->isSeparator())
                shownAtRelease << action->text();
        menu->close();
    });
    watch.start(20);
    const QPoint at = Row(utils);
    Mouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    // Three pixels are 45 twips, too little for a drag, so the press must still count as a plain
    // right click.
    Mouse(QEvent::MouseMove, at + QPoint(0, 3), Qt::NoButton, Qt::RightButton);
    // Gives the 20 ms timer time to notice a menu that opened too early.
    QTest::qWait(60);
    EXPECT_TRUE(shownAtRelease.isEmpty()) << "no menu while the button is held";
    // Set before the release is sent, because the menu may open and be polled while that event is
    // still being handled.
    released = true;
    Mouse(QEvent::MouseButtonRelease, at + QPoint(0, 3), Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(shownBeforeRelease);
    EXPECT_TRUE(shownAtRelease.contains(QStringLiteral("New &folder")))
        << shownAtRelease.join(u'|').toStdString();
    EXPECT_EQ(Tree().SelectedKey(), utils);
}

TEST_F(NavigatorTabsTest, ADropMenuClosedWithoutAChoiceLeavesNoHighlightAndChangesNothing)
{
    bool shown = false;
    // Has to be armed before the drop, which opens the menu. A failed ASSERT ends only this
    // lambda, so the shown flag tells the test whether the lambda ran to the point of finding a
    // menu.
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        shown = true;
        EXPECT_EQ(Tree().DropHighlight(), other) << "the target is marked while the menu is open";
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    const QStringList before = store->CodeTree.Keys();
    StartDrag(utils, Qt::RightButton);
    DropOn(other, Qt::RightButton);
    EXPECT_TRUE(shown);
    // The mark on the target is there for the menu's sake, so it must go even when nothing is
    // chosen.
    EXPECT_TRUE(Tree().DropHighlight().isEmpty());
    EXPECT_EQ(store->CodeTree.Keys(), before);
}

TEST_F(NavigatorTabsTest, RightDragToAnUnbuiltDatabaseMovesWithTheMenu)
{
    const int target = Open(NewDatabase(QStringLiteral("target.vxb")));
    const QString targetKey = keys::DatabaseKey(target);
    // The right press opens no menu of its own, since a drag began; the drop
    // menu is answered with "&Move Here".
    QStringList offered;
    int otherMenus = 0;
    QTimer answer;
    // Tells the drop menu from others by its Move Here entry. A menu without it is counted and
    // closed, so a wrong menu makes the test fail instead of hang.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* move = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("&Move Here"))
                move = action;
        if (move) {
            for (QAction* action : menu->actions())
                if (action->isVisible() && !action->isSeparator())
                    offered << action->text();
            // Runs the command before the menu is closed below.
            move->trigger();
        } else {
            ++otherMenus;
        }
        menu->close();
    });
    answer.start(20);
    StartDrag(utils, Qt::RightButton);
    Over(targetKey, Qt::RightButton);
    // The target is another database, and the picture announces a copy; the menu still lets the
    // user choose a move.
    EXPECT_EQ(navigator->Drag().DragPicture, QStringLiteral("imgFolderCopy"));
    const QPoint drop = Row(targetKey);
    // The pointer is already over the target, so the release is sent alone.
    Mouse(QEvent::MouseButtonRelease, drop, Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(offered.contains(QStringLiteral("&Move Here")));
    EXPECT_EQ(otherMenus, 0) << "the folder's own menu opened during the drag";
    EXPECT_FALSE(store->CodeTree.Exists(utils));
    EXPECT_EQ(ChildTexts(targetKey), QStringList({ QStringLiteral("Utils") }));
    // In the target Utils stands at the top and Sub one step below it. A Level of 1 shows that the
    // levels of the whole branch were worked out for the new place, not just that of the dragged
    // folder.
    EXPECT_EQ(Count(target,
                  QStringLiteral("SELECT count(*) AS n FROM Categories WHERE Name = 'Sub' AND Level = 1")),
        1);
    // A copy would have left this row behind; its absence shows that the contents moved along with
    // the folder.
    EXPECT_EQ(
        Count(index, QStringLiteral("SELECT count(*) AS n FROM CodeChunks WHERE Name = 'Clipboard'")), 0);
}

TEST_F(NavigatorTabsTest, DeleteAsksAndAFailureKeepsTheNode)
{
    Tree().Select(sub);
    // The failure below is provoked, so error reports are switched off and the question about
    // deleting remains the one scripted box.
    app->AppSettings.SaveSetting(
        QStringLiteral("General"), QStringLiteral("ReportErrors"), Variant(QStringLiteral("False")));
    boxes->Expect({ { QStringLiteral("Delete this category and all the items it contains?"),
        QStringLiteral("&Delete") } });
    // Armed just before the deletion and disarmed right after it, so that no write of the setup
    // uses it up and the later deletion works.
    dao::faults::FailWrite(1);
    navigator->OnDelete();
    dao::faults::Disarm();
    // The node and the item's row must both survive: a failed deletion may not leave the tree and
    // the database telling different stories.
    EXPECT_TRUE(store->CodeTree.Exists(sub));
    EXPECT_EQ(
        Count(index, QStringLiteral("SELECT count(*) AS n FROM CodeChunks WHERE Name = 'Clipboard'")), 1);

    // OnDelete works on the selection, so the folder is selected afresh before each attempt.
    Tree().Select(sub);
    boxes->Expect({ { QStringLiteral("Confirmation request"), QStringLiteral("&Cancel") } });
    navigator->OnDelete();
    EXPECT_TRUE(store->CodeTree.Exists(sub));

    Tree().Select(sub);
    boxes->Expect({ { QStringLiteral("Confirmation request"), QStringLiteral("&Delete") } });
    navigator->OnDelete();
    EXPECT_FALSE(store->CodeTree.Exists(sub));
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Deleting - done."));
    // Sub was the only child of Utils, so nothing is left to show under it.
    EXPECT_FALSE(Tree().IsExpanded(utils)) << "the emptied folder collapses";
}

TEST_F(NavigatorTabsTest, SearchListsHitsSaysNoTopicsAndRemembersTextsAndOptions)
{
    navigator->SelectTabItem(explorer::ui::Tabs::Search);
    explorer::ui::SearchPane& search = navigator->Search();
    // Clicking an option only switches it; with no text entered it must not leave any search
    // terms. The option is switched off again before the real search.
    search.chkSearch(0).click();
    EXPECT_TRUE(flags.SearchTerms.isEmpty());
    search.cmbSearch().setEditText(QStringLiteral("  Clipboard  "));
    search.chkSearch(0).setChecked(false);
    QTest::mouseClick(navigator->findChild<QPushButton*>(QStringLiteral("cmdSearch")), Qt::LeftButton);
    ASSERT_EQ(search.lstSearch().topLevelItemCount(), 1);
    // The expected path is written with the file's name, which is then replaced by the database
    // node's text, since the two need not be equal.
    EXPECT_EQ(search.lstSearch().topLevelItem(0)->text(1),
        QStringLiteral("tabs\\Lib\\Utils\\Sub").replace(QStringLiteral("tabs"), store->CodeTree.Text(db)));
    // The terms are kept without the surrounding blanks.
    EXPECT_EQ(flags.SearchTerms, QStringList({ QStringLiteral("Clipboard") }));

    // Return in the result list opens the hit, which selects its node in the tree.
    QTest::keyClick(&search.lstSearch(), Qt::Key_Return);
    EXPECT_EQ(Tree().SelectedKey(), item);

    // The answer is scripted before the search, because the box appears while the search is still
    // running.
    boxes->Expect({ { QStringLiteral("No topics found"), QStringLiteral("&Close") } });
    search.cmbSearch().setEditText(QStringLiteral("nowhere"));
    search.cmdSearch_Click();
    EXPECT_EQ(search.lstSearch().topLevelItemCount(), 0);

    // After a restart the texts and the Whole Words option are back.
    app->AppSettings.SaveSetting(
        QStringLiteral("Settings\\Search"), QStringLiteral("WholeWord"), Variant(true));
    NewNavigator();
    navigator->SelectTabItem(explorer::ui::Tabs::Search);
    QComboBox& combo = navigator->Search().cmbSearch();
    ASSERT_GE(combo.count(), 2);
    // The latest text comes first. A search without hits is remembered too.
    EXPECT_EQ(combo.itemText(0), QStringLiteral("nowhere"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Clipboard"));
    EXPECT_TRUE(navigator->Search().chkSearch(0).isChecked());
}

TEST_F(NavigatorTabsTest, IndexCompletesTypedNamesAndOpensTheItem)
{
    navigator->SelectTabItem(explorer::ui::Tabs::Index);
    explorer::ui::IndexPane& pane = navigator->Index();
    // The list holds the two items of the setup, Clipboard and Class1; the folders are not
    // counted.
    EXPECT_EQ(pane.lstCode().RowCount(), 2);
    QLineEdit& find = pane.txtListFind();
    // Both names begin with cl, and Clipboard wins because it comes first in the list. The typed
    // letters take the name's case and the completed rest stays selected, so the next key replaces
    // it.
    QTest::keyClicks(&find, QStringLiteral("cl"));
    EXPECT_EQ(find.text(), QStringLiteral("Clipboard")) << "the first such name in the list's order";
    EXPECT_EQ(find.selectedText(), QStringLiteral("ipboard"));
    // Deletes the selected ipboard and leaves Cl. Completing again here would put the same letters
    // back, and the user could not shorten the text.
    QTest::keyClick(&find, Qt::Key_Backspace);
    EXPECT_EQ(find.text(), QStringLiteral("Cl")) << "Backspace does not complete again";
    // The text is now Cla, which fits Class1 alone.
    QTest::keyClicks(&find, QStringLiteral("a"));
    EXPECT_EQ(find.text(), QStringLiteral("Class1"));
    QTest::keyClick(&find, Qt::Key_Return);
    EXPECT_EQ(store->CodeTree.Text(Tree().SelectedKey()), QStringLiteral("Class1"));
    // Coming back to the box selects its whole text.
    find.setSelection(0, 0);
    navigator->SelectTabItem(explorer::ui::Tabs::Contents);
    navigator->SelectTabItem(explorer::ui::Tabs::Index);
    // The text may be selected only after the tab change has been handled, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return find.selectedText() == QStringLiteral("Class1"); }, 2000));

    // A new item is listed on the next showing once the list is out of date.
    Item(other, QStringLiteral("Added"));
    // The list is kept between showings; this call marks it as out of date. Selecting the Index
    // tab again rebuilds it even though that tab is already the current one.
    navigator->ClearCodeSearchLists();
    navigator->SelectTabItem(explorer::ui::Tabs::Index);
    EXPECT_EQ(pane.lstCode().RowCount(), 3);

    // Column clicks: the first flips to descending, the same column flips
    // back, another column sorts ascending. No arrow shows before a click.
    explorer::ui::IndexList& list = pane.lstCode();
    QHeaderView& header = *list.header();
    EXPECT_FALSE(header.isSortIndicatorShown());
    // Clicks five pixels inside the left edge of the column, using its position in the viewport so
    // that a scrolled header is still hit.
    auto clickColumn = [&](int column) {
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
            QPoint(header.sectionViewportPosition(column) + 5, header.height() / 2));
    };
    auto names = [&] {
        QStringList texts;
        for (int row = 0; row < list.RowCount(); ++row)
            texts << list.NameAt(row);
        return texts;
    };
    clickColumn(0);
    EXPECT_EQ(names(), (QStringList { "Clipboard", "Class1", "Added" }));
    EXPECT_TRUE(header.isSortIndicatorShown());
    clickColumn(0);
    EXPECT_EQ(names(), (QStringList { "Added", "Class1", "Clipboard" }));
    // Added and Class1 have the same location. They keep the order of the name sort before, so
    // sorting by location has to be stable.
    clickColumn(1);
    EXPECT_EQ(list.Order(), Qt::AscendingOrder);
    EXPECT_EQ(names(), (QStringList { "Clipboard", "Added", "Class1" }))
        << "its Lib folder before Other; the two in Other as they were shown";

    // The selected row stays selected through a sort, and a rebuilt list
    // comes in the order its header shows.
    list.SelectRow(2);
    const QString selected = list.SelectedKey();
    EXPECT_EQ(store->CodeTree.Text(selected), QStringLiteral("Class1"));
    clickColumn(0);
    EXPECT_EQ(names(), (QStringList { "Added", "Class1", "Clipboard" }));
    EXPECT_EQ(list.SelectedKey(), selected);
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 1);
    Item(other, QStringLiteral("Bound"));
    navigator->ClearCodeSearchLists();
    navigator->SelectTabItem(explorer::ui::Tabs::Index);
    EXPECT_EQ(names(), (QStringList { "Added", "Bound", "Class1", "Clipboard" }));
    // A rebuilt list starts with its first row current instead of restoring the row chosen
    // earlier.
    EXPECT_EQ(list.CurrentRow(), 0);
    EXPECT_EQ(list.LocationAt(1), store->CodeTree.FullPath(other));

    // A double click on a row opens its item.
    QApplication::processEvents();
    const QPoint onRow = list.visualRect(list.model()->index(1, 0)).center();
    // A user's double click: a click, then the second press as a double click.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onRow);
    // The second press is built by hand as a double click event, and its release follows so that
    // the button does not stay down.
    QMouseEvent second(QEvent::MouseButtonDblClick, onRow, list.viewport()->mapToGlobal(onRow),
        Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(list.viewport(), &second);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, onRow);
    EXPECT_EQ(store->CodeTree.Text(Tree().SelectedKey()), QStringLiteral("Bound"));
}

TEST_F(NavigatorTabsTest, FavoritesAddOnceOpenAndOfferToDeleteADeadOne)
{
    Tree().Select(item);
    navigator->SelectTabItem(explorer::ui::Tabs::Favorites);
    explorer::ui::FavoritesPane& pane = navigator->Favorites();
    // Showing the tab fills the box with the name of the item selected in the tree, which is what
    // the Add button then takes.
    EXPECT_EQ(pane.txtFavCurrentTopic().text(), QStringLiteral("Clipboard"));
    QTest::mouseClick(&pane.cmdFavorites(2), Qt::LeftButton);
    ASSERT_EQ(pane.lstFavMain().topLevelItemCount(), 1);
    // A second Add of the same item brings a message, and the list must not grow.
    boxes->Expect({ { QStringLiteral("This topic is already marked in Favorites !") } });
    QTest::mouseClick(&pane.cmdFavorites(2), Qt::LeftButton);
    EXPECT_EQ(pane.lstFavMain().topLevelItemCount(), 1);

    // Moves the selection away first; otherwise the check after the button could not tell whether
    // the favourite was opened.
    Tree().Select(other);
    pane.lstFavMain().setCurrentItem(pane.lstFavMain().topLevelItem(0));
    QTest::mouseClick(&pane.cmdFavorites(1), Qt::LeftButton);
    EXPECT_EQ(Tree().SelectedKey(), item);

    // A right press asks for the menu; it opens at the release, set for the row.
    QWidget* rows = pane.lstFavMain().viewport();
    const QPoint onRow = pane.lstFavMain().visualItemRect(pane.lstFavMain().topLevelItem(0)).center();
    // Five pixels above the lower edge of the list, where its single row does not reach, so the
    // press hits no favourite.
    const QPoint below = QPoint(onRow.x(), rows->height() - 5);
    for (const QPoint& at : { onRow, below }) {
        QStringList enabled;
        bool openedAtPress = false;
        bool released = false;
        // Fires as soon as events are processed. A menu opened by the press would be found here
        // while released is still false, and would be closed so that it cannot block the test.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            openedAtPress = !released;
            for (QAction* action : menu->actions())
                if (action->isEnabled() && !action->isSeparator())
                    enabled << action->text();
            menu->close();
        });
        QMouseEvent press(QEvent::MouseButtonPress, at, rows->mapToGlobal(at), Qt::RightButton,
            Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(rows, &press);
        QApplication::processEvents();
        EXPECT_TRUE(enabled.isEmpty());
        released = true;
        // The first timer has been used up, so a new one is armed before the release, whose
        // handling opens the menu.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                if (action->isEnabled() && !action->isSeparator())
                    enabled << action->text();
            menu->close();
        });
        QMouseEvent release(QEvent::MouseButtonRelease, at, rows->mapToGlobal(at), Qt::RightButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(rows, &release);
        EXPECT_FALSE(openedAtPress);
        // On a row the commands for that favourite are enabled; on the empty area there is nothing
        // to display, delete or rename.
        if (at == onRow)
            EXPECT_EQ(enabled, QStringList({ "&Display", "&Delete", "Rena&me" }));
        else
            EXPECT_EQ(enabled, QStringList({ "&Add" })) << "as the pane's Add button";
    }

    // Takes only the node out of the tree. The favourite stays in its list and now leads nowhere.
    store->CodeTree.Remove(item);
    Tree().Select(other);
    boxes->Expect(
        { { QStringLiteral("Code item not found. Delete this favorite item?"), QStringLiteral("&Delete") } });
    // Opening the dead favourite brings the question, and the scripted Delete removes the row,
    // leaving the list empty.
    pane.lstFavMain().setCurrentItem(pane.lstFavMain().topLevelItem(0));
    pane.DisplayFavoritesItem();
    EXPECT_EQ(pane.lstFavMain().topLevelItemCount(), 0);
}

} // namespace
} // namespace vx::test
