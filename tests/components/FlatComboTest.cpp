// The flat combo box on real combo boxes, offscreen: the frame it paints over the box (read
// back from the box's own pixels), the hover timer, the pressed look, the static look of
// NotHotCombo and the edit field's routing.
#include "ComponentsTest.h"

#include "components/CFlatCombo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace vx::test {
namespace {

using namespace components;

const QColor kFace(200, 190, 180);
const QColor kShadow(100, 90, 80);
const QColor kHighlight(250, 240, 230);
const QColor kWindow(255, 255, 200);

// The window owns the boxes made by MakeCombo(). The tests hold their CFlatCombo as a local, so it
// is destroyed before the window and its boxes, except where a test deletes a box on purpose.
class FlatComboTest : public ComponentsTest {
protected:
    void SetUp() override
    {
        ComponentsTest::SetUp();
        m_window = std::make_unique<QWidget>();
        m_window->resize(300, 120);
        m_combo = MakeCombo(false, 10);
        m_window->show();
        // Mouse moves and painting need a window that is really up, so no test starts before it is
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // The boxes are 24 high, so the positions 10, 50 and 80 used by the tests keep them apart
    // within the window's height of 120.
    QComboBox* MakeCombo(bool editable, int y)
    {
        auto* combo = new QComboBox(m_window.get());
        combo->setEditable(editable);
        combo->addItems({ QStringLiteral("100%"), QStringLiteral("75%") });
        combo->setGeometry(10, y, 120, 24);
        // Colours apart from each other, so that each ring shows which colour drew it.
        QPalette palette = combo->palette();
        palette.setColor(QPalette::Button, kFace);
        palette.setColor(QPalette::Dark, kShadow);
        palette.setColor(QPalette::Light, kHighlight);
        palette.setColor(QPalette::Base, kWindow);
        combo->setPalette(palette);
        // A child added after its window was shown stays hidden until it is shown itself, which
        // matters for the boxes made inside a test.
        combo->show();
        return combo;
    }

    // grab() makes the box paint itself again, so the colour shows its present state and not what
    // an earlier paint left.
    static QColor Pixel(QComboBox* combo, QPoint at) { return combo->grab().toImage().pixelColor(at); }

    std::unique_ptr<QWidget> m_window;
    QComboBox* m_combo = nullptr;
};

TEST_F(FlatComboTest, TheRaisedFrameFollowsThePointerAndTheTimerStopsAfterLeaving)
{
    CFlatCombo flat(Report());
    flat.Attach(m_combo);
    ASSERT_TRUE(flat.IsAttached());
    EXPECT_FALSE(flat.EditFieldRouted());
    EXPECT_EQ(Pixel(m_combo, { 0, 0 }), kFace) << "flat: button face outside";
    EXPECT_EQ(Pixel(m_combo, { 1, 1 }), kFace);

    QTest::mouseMove(m_combo, QPoint(30, 12));
    ASSERT_TRUE(QTest::qWaitFor([&] { return flat.IsHot(); }, 2000));
    EXPECT_TRUE(flat.TimerRunning()) << "it watches for the pointer leaving";
    EXPECT_EQ(Pixel(m_combo, { 0, 0 }), kShadow) << "raised: shadow top left";
    EXPECT_EQ(Pixel(m_combo, { m_combo->width() - 1, m_combo->height() - 1 }), kHighlight);

    // The box covers x from 10 to 129 and y from 10 to 33, so this point is over the bare window.
    QTest::mouseMove(m_window.get(), QPoint(250, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !flat.IsHot(); }, 2000));
    EXPECT_FALSE(flat.TimerRunning());
    EXPECT_EQ(Pixel(m_combo, { 0, 0 }), kFace);
}

TEST_F(FlatComboTest, HoldingTheLeftButtonOverAHotBoxStopsTheTimerAndShowsThePressedButton)
{
    CFlatCombo flat(Report());
    flat.Attach(m_combo);
    QTest::mouseMove(m_combo, QPoint(30, 12));
    ASSERT_TRUE(QTest::qWaitFor([&] { return flat.IsHot(); }, 2000));

    QTest::mousePress(m_combo, Qt::LeftButton, {}, QPoint(30, 12));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !flat.TimerRunning(); }, 2000));
    EXPECT_FALSE(flat.IsHot());
    // An open list takes the mouse for itself, so it is closed before the button is released.
    m_combo->hidePopup();
    QTest::mouseRelease(m_combo, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(Pixel(m_combo, { 0, 0 }), kFace) << "released: repainted flat";
}

TEST_F(FlatComboTest, NotHotComboPaintsOneStaticLookAndRunsNoTimer)
{
    CFlatCombo flat(Report());
    // Set before attaching, so the static look is in force from the first paint.
    flat.SetNotHotCombo(true);
    QComboBox* editable = MakeCombo(true, 50);
    flat.Attach(editable);
    EXPECT_FALSE(flat.EditFieldRouted());
    // Two rings are checked: (1, 1) lies on the inner one and (0, 0) on the outer one, which is
    // painted last and so keeps its own colours.
    EXPECT_EQ(Pixel(editable, { 1, 1 }), kWindow) << "inner ring in the window colour";
    EXPECT_EQ(Pixel(editable, { 0, 0 }), kShadow) << "last: the outer ring in shadow";
    EXPECT_EQ(Pixel(editable, { editable->width() - 1, editable->height() - 1 }), kHighlight);

    QTest::mouseMove(editable->lineEdit(), QPoint(10, 10));
    QTest::mouseMove(editable, QPoint(editable->width() - 5, 10));
    // There is no event to wait for when nothing should happen, so a fixed pause gives a wrongly
    // started timer time to show itself.
    QTest::qWait(50);
    EXPECT_FALSE(flat.TimerRunning());
    EXPECT_FALSE(flat.IsHot());
}

TEST_F(FlatComboTest, AnEditableBoxRoutesItsEditFieldsMouseMoves)
{
    CFlatCombo flat(Report());
    QComboBox* editable = MakeCombo(true, 50);
    flat.AttachEx(editable);
    EXPECT_TRUE(flat.EditFieldRouted());
    // The edit field is a widget of its own that covers the text area and gets the mouse moves
    // there. Without routing, the box would not turn hot while the pointer is over the text.
    QTest::mouseMove(editable->lineEdit(), QPoint(10, 10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return flat.IsHot(); }, 2000));
}

TEST_F(FlatComboTest, ADisabledBoxGetsTheOuterFrameAndAHighlightRingOnly)
{
    CFlatCombo flat(Report());
    m_combo->setEnabled(false);
    flat.Attach(m_combo);
    EXPECT_EQ(Pixel(m_combo, { 0, 0 }), kFace);
    EXPECT_EQ(Pixel(m_combo, { 1, 1 }), kHighlight);
    // Inside the button area no raised or pressed edge is drawn: its rings are button face.
    const int buttonLeft = m_combo->width() - 2 - flat.ButtonWidth();
    // The box is 120 wide and its frame takes 2 at the right, so a button 16 wide would begin at
    // 102.
    EXPECT_EQ(Pixel(m_combo, { buttonLeft, 2 }), kFace);
}

TEST_F(FlatComboTest, DestroyEndsTheLookAndMayRunTwice)
{
    CFlatCombo never(Report());
    // Destroy() without an earlier Attach() must do nothing.
    never.Destroy();
    EXPECT_FALSE(never.IsAttached());

    CFlatCombo flat(Report());
    flat.Attach(m_combo);
    EXPECT_EQ(Pixel(m_combo, { 1, 1 }), kFace);
    flat.Destroy();
    // The second call finds nothing attached and must leave it so. The pointer then moves over the
    // box to show that neither the timer nor the hot look comes back.
    flat.Destroy();
    EXPECT_FALSE(flat.IsAttached());
    QTest::mouseMove(m_combo, QPoint(30, 12));
    QTest::qWait(30);
    EXPECT_FALSE(flat.TimerRunning());
    EXPECT_FALSE(flat.IsHot());

    // A box that goes first takes its hooks with it.
    auto* shortLived = MakeCombo(false, 80);
    CFlatCombo survivor(Report());
    survivor.Attach(shortLived);
    // Deleting the box also takes it out of the window's children, so it is not deleted twice.
    // Destroy() afterwards must cope with a box that no longer exists.
    delete shortLived;
    survivor.Destroy();
}

} // namespace
} // namespace vx::test
