// The spinner: its value runs opposite to the scroll bar, the arrows step it within its
// limits, and a value that does not fit 16 bits is reported.
#include "ComponentsTest.h"

#include "components/ctlUpDown.h"

#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

namespace vx::test {
namespace {

using namespace components;

class SpinnerTest : public ComponentsTest {
protected:
    void SetUp() override
    {
        ComponentsTest::SetUp();
        m_window = std::make_unique<QWidget>();
        // The window is the spinner's parent and deletes it, so m_spinner is a plain pointer that
        // must not be deleted or used after m_window is gone.
        m_spinner = new ctlUpDown(m_window.get(), Report());
        m_spinner->setGeometry(10, 10, 17, 30);
        QObject::connect(m_spinner, &ctlUpDown::Change, [this] { ++m_changes; });
        QObject::connect(
            m_spinner, &ctlUpDown::PropertyChanged, [this](const QString& name) { m_changed << name; });
        m_window->show();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no click is sent to a
        // window that was not shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // A click on one of the scroll bar's arrows, where the style draws it.
    void ClickArrow(QStyle::SubControl arrow)
    {
        // The option is filled by hand from the bar's state because QScrollBar's own
        // initStyleOption is protected. Range, position and steps must match the bar, or the style
        // may compute another layout than the one drawn.
        QScrollBar* bar = m_spinner->ScrollBar();
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.subControls = QStyle::SC_All;
        const QRect where = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar);
        // An ASSERT in a helper leaves the helper, not the test: the failure is recorded and the
        // caller runs on without a click.
        ASSERT_TRUE(where.isValid());
        QTest::mouseClick(bar, Qt::LeftButton, {}, where.center());
    }

    std::unique_ptr<QWidget> m_window;
    ctlUpDown* m_spinner = nullptr;
    int m_changes = 0;
    QStringList m_changed;
};

TEST_F(SpinnerTest, TheUpArrowRaisesTheValueWithinItsLimits)
{
    m_spinner->SetMinValue(1);
    m_spinner->SetMaxValue(99);
    m_spinner->SetValue(1);
    // The bar holds min + max - value, here 1 + 99 - 1 = 99, so the lowest value sits at the bar's
    // lower end and the upper arrow raises it.
    EXPECT_EQ(m_spinner->ScrollBar()->value(), 99);
    EXPECT_EQ(m_spinner->Value(), 1);
    m_changes = 0;

    ClickArrow(QStyle::SC_ScrollBarSubLine);
    EXPECT_EQ(m_spinner->Value(), 2);
    EXPECT_EQ(m_changes, 1);
    ClickArrow(QStyle::SC_ScrollBarAddLine);
    // The first click goes from 2 to 1; the second meets the limit and raises no Change, which is
    // why the count ends at 2 and not 3.
    ClickArrow(QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(m_spinner->Value(), 1) << "not below MinValue";
    EXPECT_EQ(m_changes, 2);

    m_spinner->SetValue(99);
    ClickArrow(QStyle::SC_ScrollBarSubLine);
    EXPECT_EQ(m_spinner->Value(), 99) << "not above MaxValue";

    // The keyboard does the same: up raises.
    m_spinner->SetValue(50);
    m_spinner->setFocus();
    // The key goes to the inner scroll bar, where Up lowers the bar's position by one step and so
    // raises the value from 50 to 51.
    QTest::keyClick(m_spinner->ScrollBar(), Qt::Key_Up);
    EXPECT_EQ(m_spinner->Value(), 51);
}

TEST_F(SpinnerTest, WritingValueRaisesChangeOnlyWhenThePositionMoves)
{
    m_spinner->SetMinValue(1);
    m_spinner->SetMaxValue(9999);
    m_spinner->SetValue(1);
    m_changes = 0;
    m_changed.clear();

    m_spinner->SetValue(1);
    EXPECT_EQ(m_changes, 0);
    m_spinner->SetValue(12);
    EXPECT_EQ(m_changes, 1);
    // PropertyChanged comes for each of the two writes, also for the one that left the value at 1,
    // while Change came once.
    EXPECT_EQ(m_changed, QStringList({ QStringLiteral("Value"), QStringLiteral("Value") }));

    m_spinner->SetStep(5);
    ClickArrow(QStyle::SC_ScrollBarSubLine);
    // 12 plus the step of 5.
    EXPECT_EQ(m_spinner->Value(), 17);
}

TEST_F(SpinnerTest, AValueBeyondSixteenBitsIsReportedAndTheWriterStillMarksIt)
{
    m_spinner->SetMaxValue(10);
    m_changed.clear();
    // 40000 is above 32767, the largest signed 16-bit value. The old maximum of 10 stays and the
    // error is reported instead of thrown, yet PropertyChanged still names MaxValue.
    m_spinner->SetMaxValue(40000);
    EXPECT_EQ(m_spinner->MaxValue(), 10);
    EXPECT_EQ(m_changed, QStringList { QStringLiteral("MaxValue") });
    const auto reports = TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.front().location, QStringLiteral("ctlUpDown.MaxValue"));
    EXPECT_EQ(reports.front().number, 6);
}

TEST_F(SpinnerTest, AHighSpinnerIsCutTo480TwipsAndLoadsItsStoredPosition)
{
    m_spinner->resize(17, 40); // 600 twips
    // At 15 twips to the pixel, 480 twips are 32 pixels; the inner bar must follow the cut height.
    EXPECT_EQ(m_spinner->height(), 32);
    EXPECT_EQ(m_spinner->ScrollBar()->geometry(), QRect(0, 0, 17, 32));

    PropertyBag bag;
    // The third argument is the default; each value here differs from it, as a bag may leave out
    // what equals its default.
    bag.WriteProperty(QStringLiteral("MinValue"), Variant(1), Variant(0));
    bag.WriteProperty(QStringLiteral("MaxValue"), Variant(99), Variant(0));
    bag.WriteProperty(QStringLiteral("Value"), Variant(90), Variant(0));
    bag.WriteProperty(QStringLiteral("Enabled"), Variant(false), Variant(true));
    ctlUpDown loaded(nullptr, Report());
    loaded.ReadProperties(bag);
    // The stored Value is the bar's position, not the spinner's value: position 90 in the range 1
    // to 99 reads as 10. Saving writes the position 90 again, so a round trip does not flip it.
    EXPECT_EQ(loaded.Value(), 99 + 1 - 90);
    EXPECT_FALSE(loaded.Enabled());
    EXPECT_EQ(loaded.Step(), 1);

    PropertyBag saved;
    loaded.WriteProperties(saved);
    EXPECT_EQ(saved.ReadProperty(QStringLiteral("Value"), Variant()).ToLong(), 90);
    EXPECT_FALSE(saved.Contains(QStringLiteral("Step")));
}

} // namespace
} // namespace vx::test
