// The vertical splitter between two panes of a real window: layout and clamping, live and
// ghost drags driven by the mouse on the bar, Escape during a drag, and the keyboard.
#include "ComponentsTest.h"

#include "components/CVSplitter.h"

#include <QFrame>
#include <QTest>

namespace vx::test {
namespace {

using namespace components;

class SplitterTest : public ComponentsTest {
protected:
    void SetUp() override
    {
        ComponentsTest::SetUp();
        m_window = std::make_unique<QWidget>();
        m_window->setObjectName(QStringLiteral("MainWindow"));
        m_window->resize(800, 600);
        m_left = new QFrame(m_window.get());
        m_left->setObjectName(QStringLiteral("Navigator"));
        m_left->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        m_right = new QWidget(m_window.get());
        m_right->setObjectName(QStringLiteral("Viewer"));
        m_right->setFocusPolicy(Qt::StrongFocus);
        m_bar = new QFrame(m_window.get());
        m_bar->setObjectName(QStringLiteral("frmSplit"));
        // The splitter is held by the fixture, while the panes and the bar are children of the
        // window and go with it.
        m_splitter = std::make_unique<CVSplitter>(Report());
        // As the main window sets it up.
        m_splitter->SetControls(m_window.get(), m_left, m_right, m_bar);
        m_splitter->SetLeft(228);
        m_splitter->SetTop(5);
        m_splitter->SetBottom(23);
        m_splitter->SetLeftOffset(1);
        m_splitter->SetRightOffset(1);
        m_splitter->SetTrackSplit(true);
        m_splitter->SetWidth(4);
        m_drive = new CVSplitterDrive(*m_splitter, m_window.get(), m_bar);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        // The Escape tests send their key to whichever widget has the focus, so one must have it,
        // and here it is a pane and not the bar.
        m_right->setFocus();
    }

    // Checks the whole layout for a bar at the given x in the 800 by 600 window. 798 is the width
    // less both offsets of 1, and 572 the height less 5 above and 23 below. With left 228, the
    // left pane is 229 wide from x 1, the bar covers 228 to 231, and the right pane starts at 231
    // and is 567 wide. Both panes reach under the bar.
    void ExpectLayout(int left)
    {
        EXPECT_EQ(m_splitter->Left(), left);
        EXPECT_EQ(m_left->geometry(), QRect(1, 5, left + 1, 572));
        EXPECT_EQ(m_bar->geometry(), QRect(left, 5, 4, 572));
        EXPECT_EQ(m_right->geometry(), QRect(left + 4 - 1, 5, 798 + 1 - (left + 4), 572));
    }

    std::unique_ptr<QWidget> m_window;
    QFrame* m_left = nullptr;
    QWidget* m_right = nullptr;
    QFrame* m_bar = nullptr;
    std::unique_ptr<CVSplitter> m_splitter;
    CVSplitterDrive* m_drive = nullptr;
};

TEST_F(SplitterTest, PanesAndBarFillTheParentAndTheSunkenPaneReachesUnderTheBar)
{
    EXPECT_EQ(m_splitter->BorderOverlap(), 1);
    // Integer division: (136 - 8 - 3) / 2 = 125 / 2 = 62.
    EXPECT_EQ(m_splitter->MinimumPaneWidth(), (136 - 2 * 4 - 3) / 2);
    ExpectLayout(228);
    EXPECT_EQ(m_bar->cursor().shape(), Qt::SplitHCursor);

    // A resize of the parent lays everything out again.
    m_window->resize(800, 600);
    m_window->resize(1000, 600);
    // The bar stays at 228 and the right pane takes all of the new width: 998 + 1 - 232 = 767.
    EXPECT_EQ(m_right->width(), 998 + 1 - 232);
}

TEST_F(SplitterTest, PositionsAreClampedAndASmallParentMovesNothing)
{
    m_splitter->SetLeft(10);
    // 10 is raised to the minimum of 62; below, 790 is lowered to 798 - 4 - 62 = 732, which leaves
    // the right pane its minimum.
    ExpectLayout(m_splitter->MinimumPaneWidth());
    m_splitter->SetLeft(790);
    ExpectLayout(798 - 4 - m_splitter->MinimumPaneWidth());

    // Narrower than both minimum panes: the right pane's minimum wins.
    m_window->resize(100, 600);
    // 98 - 4 - 62 = 32, which is less than the left pane's own minimum of 62.
    EXPECT_EQ(m_splitter->Left(), 98 - 4 - m_splitter->MinimumPaneWidth());

    m_window->resize(800, 600);
    m_splitter->SetLeft(300);
    const QRect before = m_left->geometry();
    // With 5 above and 23 below, a height of 4 leaves no room for the panes, so the layout is
    // skipped and the old geometry kept.
    m_window->resize(800, 4); // lower than Top, as a minimised window
    EXPECT_EQ(m_left->geometry(), before);

    m_splitter->SetWidth(0);
    EXPECT_EQ(m_splitter->Width(), 4) << "0 is ignored";
    EXPECT_EQ(CVSplitter().Width(), 3) << "frame width less border width";
}

TEST_F(SplitterTest, EscapeDuringALiveDragPutsThePanesBack)
{
    // Taken at x 2 within the bar and moved to 52, the bar should travel about 50 pixels, from 228
    // to near 278; the wait below accepts anything that makes the left pane wider than 270.
    QTest::mousePress(m_bar, Qt::LeftButton, {}, QPoint(2, 100));
    ASSERT_TRUE(m_splitter->Splitting());
    QTest::mouseMove(m_bar, QPoint(52, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_left->width() > 270; }, 2000)) << "the panes follow live";
    EXPECT_EQ(m_left->width(), m_splitter->Left() + 1);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(m_splitter->Splitting());
    ExpectLayout(228);
    // The button is still down after Escape. Its release, at another place, must not finish the
    // cancelled drag.
    QTest::mouseRelease(m_bar, Qt::LeftButton, {}, QPoint(80, 100));
    ExpectLayout(228);
}

TEST_F(SplitterTest, AGhostDragMovesThePanesOnlyAtTheRelease)
{
    m_splitter->SetTrackSplit(false);
    QTest::mousePress(m_bar, Qt::LeftButton, {}, QPoint(2, 100));
    // An ASSERT, since the ghost is dereferenced below.
    ASSERT_NE(m_splitter->Ghost(), nullptr);
    QTest::mouseMove(m_bar, QPoint(102, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_splitter->Left() > 320; }, 2000));
    // The place reached is read back instead of assumed, and the release at the same point must
    // put the panes exactly there.
    const int target = m_splitter->Left();
    // The ghost spans the full height of the parent, 0 to 600, unlike the bar, which keeps to the
    // area between the top and bottom margins.
    EXPECT_EQ(m_splitter->Ghost()->geometry(), QRect(target, 0, 4, 600));
    EXPECT_EQ(m_left->width(), 229) << "the panes wait";

    QTest::mouseRelease(m_bar, Qt::LeftButton, {}, QPoint(102, 100));
    EXPECT_EQ(m_splitter->Ghost(), nullptr);
    ExpectLayout(target);

    // Cancelled, the ghost goes and the panes stay.
    QTest::mousePress(m_bar, Qt::LeftButton, {}, QPoint(2, 100));
    QTest::mouseMove(m_bar, QPoint(-60, 100));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(m_splitter->Ghost(), nullptr);
    EXPECT_EQ(m_left->width(), target + 1);
    QTest::mouseRelease(m_bar, Qt::LeftButton, {}, QPoint(-60, 100));
}

TEST_F(SplitterTest, TheDragMembersAnswerOnlyDuringADragAndForRealMoves)
{
    // Without a BeginSplit, ending and cancelling do nothing, even with apply-like arguments and a
    // position far from the bar.
    m_splitter->EndSplit(600, 0, true);
    m_splitter->CancelSplit();
    ExpectLayout(228);
    EXPECT_FALSE(m_splitter->MoveSplitter(300, 15)) << "no drag";

    m_splitter->BeginSplit(0, 0);
    // The members take twips: 450 / 15 = 30 pixels, so the bar goes from 228 to 258.
    EXPECT_TRUE(m_splitter->MoveSplitter(450, 15)); // 30 pixels
    ExpectLayout(258);
    EXPECT_FALSE(m_splitter->MoveSplitter(450, 15)) << "the mouse did not move";
    // The position counts from the bar, which has moved since the drag began: 150 twips are 10
    // pixels from 258, giving 268 and not 238.
    m_splitter->EndSplit(150, 15, true);
    ExpectLayout(268);
    EXPECT_FALSE(m_splitter->Splitting());
}

TEST_F(SplitterTest, TheFocusedBarMovesWithTheArrowKeys)
{
    m_bar->setFocus();
    // An arrow key moves the bar by 8 pixels, 228 to 236; with Shift it moves by 1.
    QTest::keyClick(m_bar, Qt::Key_Right);
    ExpectLayout(236);
    QTest::keyClick(m_bar, Qt::Key_Left, Qt::ShiftModifier);
    ExpectLayout(235);
}

} // namespace
} // namespace vx::test
