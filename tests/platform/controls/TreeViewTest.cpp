// The tree control as its owners use it: the user's clicks and keys against
// the program's own changes, expansion events, label edits and check boxes.
#include "platform/controls/TreeView.h"
#include "platform/controls/ImageList.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "Printers.h"

using namespace vx::controls;

namespace {

// Makes a one-colour 16 by 16 picture as UTF-8 SVG, so that a drawing test can look for an exact
// pixel colour. The colour replaces %1, which must stay the only place marker in the markup.
QByteArray Square(const char* colour)
{
    return QStringLiteral(
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16' width='16' height='16'>"
        "<rect x='0' y='0' width='16' height='16' fill='%1'/></svg>")
        .arg(colour)
        .toUtf8();
}

// Each test gets a tree of its own: DB001 over DB001A1 (Alpha, Beta) and DB001A2 (Gamma). DB001
// and DB001A1 start open and DB001A2 closed, which leaves five visible rows. The tests count on
// these keys and this shape.
class TreeViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        tree = std::make_unique<TreeView>();
        tree->setObjectName("tvwCode");
        tree->resize(300, 400);
        TreeModel& nodes = tree->Nodes();
        nodes.Add({}, Relation::Last, "DB001", "Library");
        nodes.Add("DB001", Relation::Child, "DB001A1", "Tools");
        nodes.Add("DB001A1", Relation::Child, "DB001B1", "Alpha");
        nodes.Add("DB001A1", Relation::Child, "DB001B2", "Beta");
        nodes.Add("DB001", Relation::Child, "DB001A2", "Forms");
        nodes.Add("DB001A2", Relation::Child, "DB001B3", "Gamma");
        tree->show();
        // Row positions and clicks need a window that is really on screen. If it never appears,
        // this fatal failure keeps gtest from running the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tree.get()));
        // Opened before a test can attach a spy or handler, so these expansions never show up in
        // its counts.
        tree->SetExpanded("DB001", true);
        tree->SetExpanded("DB001A1", true);
        QCoreApplication::processEvents();
    }

    // The point is in the viewport's coordinates, as the mouse events and HitTest take it. The
    // node needs a visible row, so its ancestors must be open.
    QPoint Centre(const QString& key) { return tree->NodeRect(key).center(); }

    void Click(const QString& key, Qt::MouseButton button = Qt::LeftButton)
    {
        // Mouse events go to the viewport because a Qt item view receives them there; the
        // navigation keys in these tests go to the tree itself.
        QTest::mouseClick(tree->viewport(), button, Qt::NoModifier, Centre(key));
    }

    std::unique_ptr<TreeView> tree;
};

TEST_F(TreeViewTest, OnlyTheUsersSelectionRaisesNodeClick)
{
    QSignalSpy clicks(tree.get(), &TreeView::NodeClick);

    // A selection made by the program moves SelectedKey but must leave the spy empty.
    tree->Select("DB001B2");
    EXPECT_EQ(tree->SelectedKey(), "DB001B2");
    EXPECT_EQ(clicks.count(), 0);

    Click("DB001B1");
    ASSERT_EQ(clicks.count(), 1);
    // takeFirst also empties the spy, so the next count of 1 stands for one new event and not for
    // a total.
    EXPECT_EQ(clicks.takeFirst().at(0).toString(), "DB001B1");
    // Clicking the selected node again is a click again.
    Click("DB001B1");
    EXPECT_EQ(clicks.count(), 1);
    clicks.clear();

    // The right button selects and clicks as the left one does.
    Click("DB001A2", Qt::RightButton);
    EXPECT_EQ(tree->SelectedKey(), "DB001A2");
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.takeFirst().at(0).toString(), "DB001A2");

    // A keyboard step is a click on the node it reaches.
    tree->setFocus();
    // Select is silent, so the single click counted below can only come from the Down key, which
    // goes from Alpha to the next visible row, Beta.
    tree->Select("DB001B1");
    QTest::keyClick(tree.get(), Qt::Key_Down);
    EXPECT_EQ(tree->SelectedKey(), "DB001B2");
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.takeFirst().at(0).toString(), "DB001B2");

    // Removing the selected node moves the selection without a click.
    tree->Nodes().Remove("DB001B2");
    // Beta was the selected node when it was removed, so the selection had to move, and still no
    // click may be raised.
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(TreeViewTest, MouseEventsComeInOrderAroundTheNodeClick)
{
    QStringList order;
    // The position is put through HitTest inside the handler, which checks that the signal carries
    // viewport coordinates and that the row can already be found at button-down time.
    QObject::connect(tree.get(), &TreeView::MouseDown, [&](Qt::MouseButton button, auto, const QPoint& at) {
        order << QStringLiteral("down %1 %2").arg(int(button)).arg(tree->HitTest(at));
    });
    QObject::connect(tree.get(), &TreeView::NodeClick, [&](const QString& key) { order << "click " + key; });
    QObject::connect(tree.get(), &TreeView::MouseUp, [&](Qt::MouseButton button, auto, const QPoint&) {
        order << QStringLiteral("up %1").arg(int(button));
    });

    // Qt::RightButton has the value 2, hence "down 2" and "up 2". Comparing the whole list also
    // rules out a second click event.
    Click("DB001B1", Qt::RightButton);
    EXPECT_EQ(order, (QStringList { "down 2 DB001B1", "click DB001B1", "up 2" }));
}

TEST_F(TreeViewTest, DraggingWithAButtonHeldLeavesTheSelectionAlone)
{
    QSignalSpy moves(tree.get(), &TreeView::MouseMove);
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Centre("DB001B1"));
    // The move is built by hand to set both button fields: NoButton because a move changes no
    // button, and LeftButton among the held ones because the press above has not been released.
    QMouseEvent move(QEvent::MouseMove, QPointF(Centre("DB001A2")),
        tree->viewport()->mapToGlobal(QPointF(Centre("DB001A2"))), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Centre("DB001A2"));

    // The press selected Alpha; neither the move to Forms nor the release there may take the
    // selection along.
    EXPECT_EQ(tree->SelectedKey(), "DB001B1");
    // Further moves do no harm, since only the last one is looked at; its position is the signal's
    // third argument.
    ASSERT_GE(moves.count(), 1);
    EXPECT_EQ(tree->HitTest(moves.last().at(2).toPoint()), "DB001A2");
}

TEST_F(TreeViewTest, HitTestFindsTheRowAcrossItsWidth)
{
    // Only the height of the label is used. The x values 2 and width - 2 lie near the two edges of
    // the viewport, so a hit there shows that the whole row counts and not just its text.
    const QRect text = tree->NodeRect("DB001B1");
    EXPECT_EQ(tree->HitTest(QPoint(tree->viewport()->width() - 2, text.center().y())), "DB001B1");
    EXPECT_EQ(tree->HitTest(QPoint(2, text.center().y())), "DB001B1");
    // The five visible rows end well above the bottom of the viewport, so this point is on no row
    // and gives an empty key.
    EXPECT_EQ(tree->HitTest(QPoint(10, tree->viewport()->height() - 2)), "");
    // The height matches a row, but x = -5 is outside the viewport, and that alone must make it a
    // miss.
    EXPECT_EQ(tree->HitTest(QPoint(-5, text.center().y())), "");
}

TEST_F(TreeViewTest, ExpandingFromCodeRaisesExpandAndKeepsLazyChildren)
{
    TreeModel& nodes = tree->Nodes();
    nodes.Add("DB001A2", Relation::Child, "DB001A9", "Lazy");
    nodes.Add("DB001A9", Relation::Child, "DB001A9_Fake", "Fake");
    QStringList expanded;
    // As the explorer does: the first expansion swaps the placeholder for the rows.
    QObject::connect(tree.get(), &TreeView::Expand, [&](const QString& key) {
        expanded << key;
        // The test for the placeholder makes the swap happen once; a later opening would find the
        // real rows and leave them alone.
        if (key == "DB001A9" && nodes.Exists("DB001A9_Fake")) {
            // For a moment the node has no children in the middle of its own expansion. The checks
            // after EnsureVisible show that it must still end up open.
            nodes.Remove("DB001A9_Fake");
            const NewNode rows[] = { { "DB001B7", "Seven" }, { "DB001B8", "Eight" } };
            nodes.AddChildren("DB001A9", rows);
        }
    });

    // Both closed ancestors have to open, the outer one first. The handler removes the very node
    // asked for while this call is running, so the call must cope with a key that vanishes.
    tree->EnsureVisible("DB001A9_Fake");
    EXPECT_EQ(expanded, (QStringList { "DB001A2", "DB001A9" }));
    // The Qt view's own state and the control's answer are both checked, so that they cannot drift
    // apart.
    EXPECT_TRUE(tree->isExpanded(nodes.IndexOf("DB001A9")));
    EXPECT_TRUE(tree->IsExpanded("DB001A9"));
    EXPECT_EQ(nodes.Children("DB001A9"), (QStringList { "DB001B7", "DB001B8" }));

    // Opening what is open, or what has no children, raises nothing.
    expanded.clear();
    tree->SetExpanded("DB001A9", true);
    tree->SetExpanded("DB001B7", true);
    EXPECT_TRUE(expanded.isEmpty());
    EXPECT_FALSE(tree->IsExpanded("DB001B7"));

    // The user's expansion, with the keyboard, raises the same event.
    tree->setFocus();
    // Closed first so that the Right key has something to open. The list must end with one entry,
    // so neither the closing nor Select may raise Expand.
    tree->SetExpanded("DB001A1", false);
    tree->Select("DB001A1");
    QTest::keyClick(tree.get(), Qt::Key_Right);
    EXPECT_EQ(expanded, QStringList { "DB001A1" });
}

TEST_F(TreeViewTest, RemovingABranchAroundTheSelectionSelectsANeighbour)
{
    TreeModel& nodes = tree->Nodes();
    nodes.Add({}, Relation::Last, "DB002", "User");
    nodes.Add("DB002", Relation::Child, "DB002A1", "Own");
    tree->SetExpanded("DB002", true);
    QSignalSpy clicks(tree.get(), &TreeView::NodeClick);
    // The cases share one shrinking tree, so their order matters: the third finds DB001A2 as an
    // only child just because the second has removed DB001A1.
    const struct {
        const char* selected;
        const char* removed;
        const char* then;
    } cases[] = {
        { "DB002A1", "DB002", "DB001" }, // the last branch: the one above
        { "DB001B1", "DB001A1", "DB001A2" }, // the first branch: the one below
        { "DB001B3", "DB001A2", "DB001" }, // the only child left: its parent
        { "DB001", "DB001", "" }, // nothing left
    };
    for (const auto& c : cases) {
        tree->Select(c.selected);
        nodes.Remove(c.removed);
        EXPECT_EQ(tree->SelectedKey(), c.then) << c.removed;
    }
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(TreeViewTest, CollapsingAroundTheSelectionSelectsTheCollapsedNode)
{
    QSignalSpy clicks(tree.get(), &TreeView::NodeClick);
    // Holds the selection as the handler sees it. When Collapse is raised, the selection must
    // already have left the row that is being hidden; checking after the call alone would not show
    // that.
    QString selectedAtCollapse;
    QObject::connect(tree.get(), &TreeView::Collapse, [&](const QString& key) {
        EXPECT_EQ(key, "DB001A1");
        selectedAtCollapse = tree->SelectedKey();
    });
    tree->Select("DB001B2");

    tree->SetExpanded("DB001A1", false);
    EXPECT_EQ(selectedAtCollapse, "DB001A1");
    EXPECT_EQ(tree->SelectedKey(), "DB001A1");
    EXPECT_FALSE(tree->IsExpanded("DB001A1"));
    EXPECT_EQ(clicks.count(), 0);
}

class LabelEditTest : public TreeViewTest {
protected:
    // Opens the editor on a node, types a text and ends with a key.
    void Edit(const QString& key, const QString& typed, Qt::Key end)
    {
        // The editor must start with the node's present text. Selecting it all makes the typed
        // text replace the old name instead of being added to it.
        tree->StartLabelEdit(key);
        QLineEdit* editor = tree->LabelEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), tree->Nodes().Text(key));
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        // After this key the old editor may be deleted, or replaced when a handler starts another
        // edit. The pointer is therefore only compared from here on, never followed, and the wait
        // does not ask for null.
        QTest::keyClick(editor, end);
        // Enter ends the edit from the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return tree->LabelEditor() != editor; }));
    }
};

TEST_F(LabelEditTest, AcceptedCancelledAndEscapedEdits)
{
    // One way an edit can end: what is typed, the closing key, the handler's answer, and the label
    // expected afterwards.
    struct Case {
        const char* typed;
        Qt::Key end;
        bool cancel;
        bool nullText; // what the handler is given
        const char* shown;
    };
    const Case cases[] = {
        { "Renamed", Qt::Key_Return, false, false, "Renamed" },
        { "Refused", Qt::Key_Return, true, false, "Alpha" },
        { "Dropped", Qt::Key_Escape, false, true, "Alpha" },
    };
    for (const Case& test : cases) {
        // The first case leaves the node named "Renamed", so each round puts the old name back.
        tree->Nodes().SetText("DB001B1", "Alpha");
        int ends = 0;
        // Kept so that the handler can be cut off at the end of the round. It refers to this
        // round's counter, which is gone in the next one.
        const auto connection = QObject::connect(
            tree.get(), &TreeView::AfterLabelEdit, [&](const QString& key, QString& text, bool& cancel) {
                ++ends;
                EXPECT_EQ(key, "DB001B1");
                // Escape raises the event too, but with a null text, which an owner can tell apart
                // from a name that was typed as empty.
                EXPECT_EQ(text.isNull(), test.nullText);
                if (!test.nullText) {
                    EXPECT_EQ(text, test.typed);
                }
                // In the Escape case this stays false and the label must keep "Alpha" all the
                // same: a dropped edit needs no refusal.
                cancel = test.cancel;
            });
        Edit("DB001B1", test.typed, test.end);
        QObject::disconnect(connection);
        EXPECT_EQ(ends, 1) << test.typed;
        EXPECT_EQ(tree->Nodes().Text("DB001B1"), test.shown) << test.typed;
        EXPECT_FALSE(tree->IsEditingLabel());
    }
}

TEST_F(LabelEditTest, ARefusedNameIsOfferedAgainWithTheOldText)
{
    int ends = 0;
    QObject::connect(
        tree.get(), &TreeView::AfterLabelEdit, [&](const QString& key, QString& text, bool& cancel) {
            ++ends;
            // A null text holds no slash, so an edit ended with Escape would pass through here
            // untouched.
            if (text.contains('/')) {
                cancel = true;
                // The new edit is asked for while the old one is still ending, so its editor may
                // appear only later, from the event loop.
                tree->StartLabelEdit(key);
            }
        });

    Edit("DB001B1", "a/b", Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->LabelEditor() != nullptr; }));
    // The node's own text is offered, not the refused "a/b", because the refusal left the node as
    // it was.
    EXPECT_EQ(tree->LabelEditor()->text(), "Alpha");
    EXPECT_EQ(tree->Nodes().Text("DB001B1"), "Alpha");

    QLineEdit* editor = tree->LabelEditor();
    editor->selectAll();
    QTest::keyClicks(editor, "ab");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree->IsEditingLabel(); }));
    // One end for the refused name and one for the accepted one; reopening the editor must not
    // count as an end.
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(tree->Nodes().Text("DB001B1"), "ab");
}

TEST_F(LabelEditTest, ARefusalAnsweredInABoxReopensTheEditWithoutTouchingTheOldEditor)
{
    // The owner tells the user in a modal box, whose own event loop runs the
    // editor's queued commit and close, before the edit is offered again.
    QObject::connect(
        tree.get(), &TreeView::AfterLabelEdit, [&](const QString& key, QString& text, bool& cancel) {
            if (!text.contains('/'))
                return;
            cancel = true;
            // Set before exec, which returns only once the box is closed. The timer fires inside
            // the box's own event loop and accepts it.
            QTimer::singleShot(30, [] {
                if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    box->accept();
            });
            QDialog box;
            box.exec();
            // By now the box's loop has run, so the first editor may already be gone while its
            // AfterLabelEdit handler is still on the stack.
            tree->StartLabelEdit(key);
        });

    Edit("DB001B1", "a/b", Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->LabelEditor() != nullptr; }));
    EXPECT_EQ(tree->LabelEditor()->text(), "Alpha");
    QTest::keyClick(tree->LabelEditor(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree->IsEditingLabel(); }));
    EXPECT_EQ(tree->Nodes().Text("DB001B1"), "Alpha");
}

TEST_F(LabelEditTest, OnlyTheOwnerStartsEditsAndEditorKeysStayInTheEditor)
{
    QSignalSpy keyUps(tree.get(), &TreeView::KeyUp);
    bool refuse = true;
    // The flag is captured by reference, so changing it later changes the answer without a new
    // connection.
    QObject::connect(
        tree.get(), &TreeView::BeforeLabelEdit, [&](const QString&, bool& cancel) { cancel = refuse; });
    tree->StartLabelEdit("DB001B1");
    EXPECT_FALSE(tree->IsEditingLabel());

    // Neither F2 nor a double click opens an editor by themselves.
    tree->setFocus();
    tree->Select("DB001B1");
    // From here the owner would allow an edit, so an editor that stays away below is not explained
    // by a refusal.
    refuse = false;
    QTest::keyClick(tree.get(), Qt::Key_F2);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Centre("DB001B1"));
    EXPECT_FALSE(tree->IsEditingLabel());
    // With this policy Qt gives the right button to the widget as ordinary mouse events, which the
    // right-button clicks rely on.
    EXPECT_EQ(tree->contextMenuPolicy(), Qt::PreventContextMenu);

    // The Delete that removes a character is no Delete for the tree.
    keyUps.clear();
    tree->StartLabelEdit("DB001B1");
    ASSERT_NE(tree->LabelEditor(), nullptr);
    // Home drops the selection and puts the cursor before the first letter, so Delete takes just
    // the "A": "Alpha" becomes "lpha".
    QTest::keyClick(tree->LabelEditor(), Qt::Key_Home);
    QTest::keyClick(tree->LabelEditor(), Qt::Key_Delete);
    EXPECT_EQ(tree->LabelEditor()->text(), "lpha");
    EXPECT_EQ(keyUps.count(), 0);
    QTest::keyClick(tree->LabelEditor(), Qt::Key_Escape);
    EXPECT_EQ(tree->Nodes().Text("DB001B1"), "Alpha");

    // The same key sent to the tree itself does come out, exactly once, so the silence above was
    // not a dead signal.
    QTest::keyClick(tree.get(), Qt::Key_Delete);
    ASSERT_EQ(keyUps.count(), 1);
    EXPECT_EQ(keyUps.first().at(0).toInt(), int(Qt::Key_Delete));
}

TEST_F(TreeViewTest, OnlyTheUsersTickRaisesNodeCheck)
{
    QSignalSpy checks(tree.get(), &TreeView::NodeCheck);
    // Setting a mark from code gives the two nodes opposite starting states, and raises no event.
    tree->Nodes().SetCheck("DB001B1", CheckMark::Unchecked);
    tree->Nodes().SetCheck("DB001B2", CheckMark::Checked);
    EXPECT_EQ(checks.count(), 0);

    tree->setFocus();
    tree->Select("DB001B1");
    QTest::keyClick(tree.get(), Qt::Key_Space);
    ASSERT_EQ(checks.count(), 1);
    EXPECT_EQ(checks.takeFirst().at(0).toString(), "DB001B1");
    EXPECT_EQ(tree->Nodes().Data("DB001B1").Check, CheckMark::Checked);

    // A click on the box itself.
    QStyleOptionViewItem option;
    // The style is asked where it draws the box. The features must name a check indicator, or the
    // style has no reason to leave room for one.
    option.initFrom(tree->viewport());
    option.rect = tree->visualRect(tree->Nodes().IndexOf("DB001B2"));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QRect box
        = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree.get());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    ASSERT_EQ(checks.count(), 1);
    // Beta started as checked, so one click on its box must clear it.
    EXPECT_EQ(tree->Nodes().Data("DB001B2").Check, CheckMark::Unchecked);
}

TEST_F(TreeViewTest, SortingKeepsTheSelectionAndOpenBranches)
{
    tree->Select("DB001B2");
    tree->Nodes().SortChildren(
        "DB001", [](const NodeData& a, const NodeData& b) { return a.Text < b.Text; }, true);
    // "Forms" sorts before "Tools", so the two branches change places.
    EXPECT_EQ(tree->Nodes().Children("DB001"), (QStringList { "DB001A2", "DB001A1" }));
    EXPECT_EQ(tree->SelectedKey(), "DB001B2");
    // The open state must follow the node and not the row: DB001A1 is now second and still open,
    // DB001A2 is first and still closed.
    EXPECT_TRUE(tree->isExpanded(tree->Nodes().IndexOf("DB001A1")));
    EXPECT_FALSE(tree->isExpanded(tree->Nodes().IndexOf("DB001A2")));
}

TEST_F(TreeViewTest, OverlayAndDropHighlightAreDrawn)
{
    ImageList images;
    images.AddSvg("Item", Square("#0000ff"));
    // The mark covers only x 0 to 7 and y 8 to 15 of the picture, so it changes the pixel at (2,
    // 13) but leaves the one at (0, 4) blue.
    images.AddSvg("Mark",
        QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16' width='16' "
                   "height='16'><rect x='0' y='8' width='8' height='8' fill='#ff0000'/></svg>"));
    images.SetOverlay(1, "Mark");
    tree->SetImageList(&images);
    tree->Nodes().SetImage("DB001B3", "Item");
    tree->SetExpanded("DB001A2", true);
    // Selecting another row keeps the highlight from tinting the picture that is about to be
    // measured.
    tree->Select("DB001");
    QCoreApplication::processEvents();

    // Finds the picture by its first blue pixel, four pixels below its top, and returns the colour
    // at an offset from there. A fresh grab each time shows the current state.
    const auto pictureCorner = [&](int dx, int dy) {
        QStyleOptionViewItem option;
        option.initFrom(tree->viewport());
        const QRect row = tree->visualRect(tree->Nodes().IndexOf("DB001B3"));
        const QImage shot = tree->viewport()->grab().toImage();
        // The picture is the first 16 pixels of the row's text area.
        const int top = row.top() + (row.height() - 16) / 2;
        for (int x = row.left(); x < row.left() + 24; ++x) {
            if (shot.pixelColor(x, top + 4) == QColor("#0000ff"))
                return shot.pixelColor(x + dx, top + dy);
        }
        // Without any blue pixel the result is an invalid colour, which equals neither of the
        // expected ones, so the check fails.
        return QColor();
    };
    EXPECT_EQ(pictureCorner(2, 13), QColor("#0000ff"));
    tree->Nodes().SetOverlay("DB001B3", 1);
    EXPECT_EQ(pictureCorner(2, 13), QColor("#ff0000"));

    const auto background = [&](const QString& key) {
        const QRect row = tree->visualRect(tree->Nodes().IndexOf(key));
        // Sampled two pixels inside the right end of the row, away from label and picture.
        return tree->viewport()->grab().toImage().pixelColor(row.right() - 2, row.center().y());
    };
    // Styles shade a highlight slightly; near enough is the same colour.
    const auto near = [](const QColor& a, const QColor& b) {
        // The differences of the three channels are added up: (0, 120, 215) against (10, 125, 220)
        // gives 20 and counts as the same colour.
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue())
            < 24;
    };
    const QColor plain = background("DB001B1");
    const QColor selected = background("DB001");
    // If the style drew both rows alike, none of the comparisons below would prove anything.
    ASSERT_FALSE(near(plain, selected));
    tree->SetDropHighlight("DB001B1");
    EXPECT_TRUE(near(background("DB001B1"), selected));
    // The drop target takes over the highlight: while it is set, the selected row is drawn as a
    // plain one.
    EXPECT_FALSE(near(background("DB001"), selected));
    tree->SetDropHighlight({});
    EXPECT_TRUE(near(background("DB001B1"), plain));
    EXPECT_TRUE(near(background("DB001"), selected));
    // The image list is local to this test while the tree lives on in the fixture, so it is
    // detached before it goes.
    tree->SetImageList(nullptr);
}

} // namespace
