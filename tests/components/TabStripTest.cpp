// The tab strip in a real window, offscreen: layout from the captions, activation and Click,
// the hot tab under the pointer and its timer, the keyboard, and the stored properties.
#include "ComponentsTest.h"

#include "components/UITabStrip.h"
#include "platform/basic/Twips.h"

#include <QTest>

namespace vx::test {
namespace {

using namespace components;

class TabStripTest : public ComponentsTest {
protected:
    void SetUp() override
    {
        ComponentsTest::SetUp();
        m_window = std::make_unique<QWidget>();
        m_window->setObjectName(QStringLiteral("Host"));
        m_window->resize(640, 120);
        m_strip = new UITabStrip(m_window.get(), Report());
        // Only the width is set; the strip keeps the height it gave itself, which the layout test
        // compares with the bottom of the tabs.
        m_strip->resize(640, m_strip->height());
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        // The states are copied inside the Click handler, so a test can tell what a listener would
        // see at that moment, and not just what they are after everything has settled.
        QObject::connect(m_strip, &UITabStrip::Click, [this] {
            ++m_clicks;
            m_statesAtClick = States();
        });
    }

    // One state for each tab in index order, hidden tabs included, so the result has TabCount
    // entries.
    std::vector<int> States() const
    {
        std::vector<int> states;
        for (int i = 0; i < UITabStrip::TabCount; ++i)
            states.push_back(m_strip->Tab(i)->State());
        return states;
    }

    // Takes the index from 0, as Tab does. It aims at the middle of the label because the label,
    // not the whole tab widget, decides what counts as a click.
    void ClickTab(int index)
    {
        UITab* tab = m_strip->Tab(index);
        QTest::mouseClick(tab, Qt::LeftButton, {}, tab->LabelRect().center());
    }

    std::unique_ptr<QWidget> m_window;
    UITabStrip* m_strip = nullptr;
    int m_clicks = 0;
    std::vector<int> m_statesAtClick;
};

TEST_F(TabStripTest, CaptionsLayTheTabsOutSideBySideAndHideTheEmptyOnes)
{
    m_strip->SetTabCaptions(QStringLiteral("Contents"), QStringLiteral("Index"));

    const UITab* first = m_strip->Tab(0);
    const UITab* second = m_strip->Tab(1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(first->pos(), QPoint(5, 5)); // 75 twips
    // No gap and no overlap between neighbours: the second tab begins where the first one ends.
    EXPECT_EQ(second->x(), first->x() + first->width());
    EXPECT_EQ(first->y() + first->height(), m_strip->height());
    for (int i = 2; i < UITabStrip::TabCount; ++i) {
        EXPECT_FALSE(m_strip->Tab(i)->isVisible()) << i;
        // Tabs without a caption are hidden and also parked to the left of the strip, 1000 twips
        // outside it.
        EXPECT_EQ(m_strip->Tab(i)->x(), TwipsToPixels(-1000)) << i;
    }
    // The minimum width is the sum of the visible tabs plus 120 twips. With all captions empty the
    // sum is 0 and the 120 alone remain, as checked below.
    EXPECT_EQ(m_strip->GetMinWidth(), first->WidthTwips() + second->WidthTwips() + 120);
    // Line2 fills the rest of the strip, from the end of the last visible tab to the right edge.
    EXPECT_EQ(m_strip->Line2().x1(), second->x() + second->width());
    EXPECT_EQ(m_strip->Line2().x2(), m_strip->width());
    // The label fits its caption: nothing is clipped.
    EXPECT_GE(first->LabelRect().width(),
        QFontMetrics(ClassicFont(QStringLiteral("Tahoma"), 8.25, true))
            .horizontalAdvance(QStringLiteral("Contents")));

    // With every caption left at its empty default, no tab is shown and Line2 starts at x 5, where
    // the first tab would have been.
    m_strip->SetTabCaptions();
    EXPECT_EQ(m_strip->GetMinWidth(), 120);
    EXPECT_EQ(m_strip->Line2().x1(), 5);
    for (int i = 0; i < UITabStrip::TabCount; ++i)
        EXPECT_FALSE(m_strip->Tab(i)->isVisible()) << i;
}

TEST_F(TabStripTest, ClickingAnotherTabRaisesClickOnceAfterAllStatesAreSet)
{
    m_strip->SetTabCaptions(QStringLiteral("Code"), QStringLiteral("Preview"), QStringLiteral("User Notes"),
        QStringLiteral("Example"), QStringLiteral("Attachments"));
    // Setting captions can raise Click itself, so the count starts again here.
    m_clicks = 0;

    ClickTab(3);
    EXPECT_EQ(m_clicks, 1);
    // The clicked tab, index 3, has state 2 and its left neighbour 3; tabs further left have 1,
    // those to the right 0. Seeing this inside Click means that all neighbours were updated before
    // the signal was raised.
    const std::vector<int> expected { 1, 1, 3, 2, 0, 0 };
    EXPECT_EQ(m_statesAtClick, expected);
    // ActiveTab counts from 1 while Tab counts from 0, so index 3 is active tab 4.
    EXPECT_EQ(m_strip->ActiveTab(), 4);
    EXPECT_EQ(m_strip->ActiveTabCaption(), QStringLiteral("Example"));
    EXPECT_TRUE(m_strip->Tab(3)->hasFocus());

    ClickTab(3);
    EXPECT_EQ(m_clicks, 1) << "the active tab was clicked again";

    // A press that ends outside the label is no click.
    UITab* tab = m_strip->Tab(0);
    QTest::mousePress(tab, Qt::LeftButton, {}, tab->LabelRect().center());
    // The press is on the label but the release in the tab's bottom right corner. The click count
    // stays at 1 even though this tab was not the active one.
    QTest::mouseRelease(tab, Qt::LeftButton, {}, QPoint(tab->width() - 1, tab->height() - 1));
    EXPECT_EQ(m_clicks, 1);
}

TEST_F(TabStripTest, SetTabCaptionsKeepsTheTabOfThatCaptionOrFallsBackToTheFirst)
{
    struct Case {
        const char* keep;
        int active;
    };
    // The match is by exact spelling: "example" in lower case does not find "Example" and falls
    // back to tab 1, as do an unknown and an empty caption.
    const Case cases[]
        = { { "Example", 4 }, { "History", 1 }, { "example", 1 }, { "", 1 }, { "Attachments", 5 } };
    for (const Case& c : cases) {
        // Tab 2 is not the expected result of any case, so each case has to change the tab and
        // therefore raise Click once. Starting from tab 1 would make the fallback cases raise
        // nothing.
        m_strip->SetActiveTab(2);
        m_clicks = 0;
        m_strip->SetTabCaptions(QStringLiteral("Code"), QStringLiteral("Preview"),
            QStringLiteral("User Notes"), QStringLiteral("Example"), QStringLiteral("Attachments"), {},
            QString::fromUtf8(c.keep));
        EXPECT_EQ(m_strip->ActiveTab(), c.active) << c.keep;
        EXPECT_EQ(m_clicks, 1) << c.keep << ": the tab changed, so Click came once";
    }
    // Keeping the tab that is active already raises nothing.
    m_strip->SetActiveTab(1);
    m_clicks = 0;
    m_strip->SetTabCaptions(
        QStringLiteral("Code"), QStringLiteral("Preview"), {}, {}, {}, {}, QStringLiteral("Code"));
    EXPECT_EQ(m_clicks, 0);
}

TEST_F(TabStripTest, WritingActiveTabOrACaptionRaisesClick)
{
    m_strip->SetTabCaptions(QStringLiteral("Contents"), QStringLiteral("Index"), QStringLiteral("Search"),
        QStringLiteral("Favorites"));
    m_clicks = 0;

    m_strip->SetActiveTab(3);
    EXPECT_EQ(m_clicks, 1);
    m_strip->SetActiveTab(3);
    EXPECT_EQ(m_clicks, 1) << "already active";

    // A caption written raises Click for the active tab though it stays the same.
    m_strip->SetTabCaption(4, QStringLiteral("Favourites"));
    EXPECT_EQ(m_clicks, 2);
    EXPECT_EQ(m_strip->ActiveTab(), 3);

    // The active tab loses its caption: it stays the active index, hidden, and the next tab
    // moves into its place.
    const int placeOfThird = m_strip->Tab(2)->x();
    m_strip->SetTabCaption3({});
    EXPECT_EQ(m_strip->ActiveTab(), 3);
    EXPECT_FALSE(m_strip->Tab(2)->isVisible());
    EXPECT_EQ(m_strip->Tab(3)->x(), placeOfThird);

    // An index out of range is reported, not obeyed.
    m_strip->SetActiveTab(7);
    const auto reports = TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.front().location, QStringLiteral("UITabStrip.ActiveTab"));
    EXPECT_EQ(m_strip->ActiveTab(), 3);
}

TEST_F(TabStripTest, TheTabUnderThePointerLightsUpUntilThePointerLeavesTheStrip)
{
    m_strip->SetTabCaptions(QStringLiteral("Contents"), QStringLiteral("Index"), QStringLiteral("Search"));
    UITab* active = m_strip->Tab(0);
    UITab* other = m_strip->Tab(1);
    // The starting state has to be cold, or the wait below would succeed without the move having
    // done anything.
    ASSERT_FALSE(other->IsMouseIn());
    EXPECT_EQ(other->CurrentLook().caption, kLightGrey);
    EXPECT_FALSE(other->CurrentLook().underlined);

    QTest::mouseMove(other, other->LabelRect().center());
    // Polled for up to two seconds, because the hot state may arrive some time after the move.
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->IsMouseIn(); }, 2000));
    EXPECT_FALSE(active->IsMouseIn());
    EXPECT_EQ(other->CurrentLook().caption, QColor(255, 255, 255));
    EXPECT_TRUE(other->CurrentLook().underlined);
    EXPECT_EQ(other->cursor().shape(), Qt::PointingHandCursor);
    // The hover timer runs while a tab is hot; the interval is 0 again once the pointer has left,
    // as checked at the end.
    EXPECT_EQ(m_strip->HoverInterval(), 10);

    // The hot active tab: black caption, white top and left lines.
    QTest::mouseMove(active, active->LabelRect().center());
    // Both conditions are awaited together: the new tab lights up and the old one goes dark, so
    // that no two tabs stay hot.
    ASSERT_TRUE(QTest::qWaitFor([&] { return active->IsMouseIn() && !other->IsMouseIn(); }, 2000));
    EXPECT_EQ(active->CurrentLook().caption, QColor(0, 0, 0));
    EXPECT_EQ(active->CurrentLook().top, QColor(255, 255, 255));
    EXPECT_EQ(active->CurrentLook().left, QColor(255, 255, 255));
    EXPECT_TRUE(active->CurrentLook().bold);

    // Out of the strip: the timer sees it and stops.
    QTest::mouseMove(m_window.get(), QPoint(320, 110));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !active->IsMouseIn(); }, 2000));
    EXPECT_EQ(active->CurrentLook().caption, SystemColourOf(*active, SystemColour::DarkShadow3D));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_strip->HoverInterval() == 0; }, 2000));
}

TEST_F(TabStripTest, ArrowKeysAndSpaceWorkTheTabsFromTheKeyboard)
{
    m_strip->SetTabCaptions(
        QStringLiteral("Contents"), {}, QStringLiteral("Search"), QStringLiteral("Favorites"));
    m_strip->Tab(0)->setFocus();
    m_clicks = 0;

    // The second tab has no caption, so Right goes from index 0 straight to index 2, which is
    // active tab 3. The focus goes with it, and the next key is therefore sent to Tab(2).
    QTest::keyClick(m_strip->Tab(0), Qt::Key_Right);
    EXPECT_EQ(m_strip->ActiveTab(), 3) << "the empty tab is skipped";
    EXPECT_TRUE(m_strip->Tab(2)->hasFocus());
    QTest::keyClick(m_strip->Tab(2), Qt::Key_Left);
    EXPECT_EQ(m_strip->ActiveTab(), 1);
    // Left on the first tab stays there and does not wrap round to the last.
    QTest::keyClick(m_strip->Tab(0), Qt::Key_Left);
    EXPECT_EQ(m_strip->ActiveTab(), 1);
    m_strip->Tab(3)->setFocus();
    QTest::keyClick(m_strip->Tab(3), Qt::Key_Space);
    EXPECT_EQ(m_strip->ActiveTab(), 4);
    // Three changes of tab, 1 to 3, 3 to 1 and 1 to 4, give three Clicks; the Left that had
    // nowhere to go gives none.
    EXPECT_EQ(m_clicks, 3);
}

TEST_F(TabStripTest, PropertiesLoadWithTheirDefaultsAndSaveOnlyWhatDiffers)
{
    PropertyBag bag;
    // The stored number counts from 0, so 1 loads as ActiveTab 2, and saving writes 1 again.
    // Storing the property's own value would shift the tab by one at each round trip.
    bag.WriteProperty(QStringLiteral("ActiveTab"), Variant(std::int16_t(1)), Variant(std::int16_t(0)));
    bag.WriteProperty(QStringLiteral("TabCaption3"), QStringLiteral("Search"), QString());
    m_clicks = 0;

    m_strip->ReadProperties(bag);
    EXPECT_EQ(m_clicks, 1) << "loading activates by force";
    EXPECT_EQ(m_strip->ActiveTab(), 2);
    // Captions missing from the bag load as their defaults, "Tab1" and "Tab2". For the same reason
    // an unchanged caption is left out when saving.
    EXPECT_EQ(m_strip->TabCaption1(), QStringLiteral("Tab1"));
    EXPECT_EQ(m_strip->TabCaption2(), QStringLiteral("Tab2"));
    EXPECT_EQ(m_strip->TabCaption3(), QStringLiteral("Search"));

    PropertyBag saved;
    m_strip->WriteProperties(saved);
    EXPECT_EQ(saved.ReadProperty(QStringLiteral("ActiveTab"), Variant()).ToInteger(), 1);
    EXPECT_FALSE(saved.Contains(QStringLiteral("TabCaption1")));
    EXPECT_EQ(
        saved.ReadProperty(QStringLiteral("TabCaption3"), Variant()).ToString(), QStringLiteral("Search"));

    PropertyBag tabBag;
    // A tab saves its own caption and state apart from the strip. Tab(1) is the active one here,
    // so the copy loaded outside any strip must come up active and bold.
    m_strip->Tab(1)->WriteProperties(tabBag);
    UITab loaded;
    loaded.ReadProperties(tabBag);
    EXPECT_EQ(loaded.Caption(), QStringLiteral("Tab2"));
    EXPECT_EQ(loaded.State(), TabActive);
    EXPECT_TRUE(loaded.CurrentLook().bold);
}

TEST_F(TabStripTest, TheActiveCaptionStaysReadableOnADarkPalette)
{
    m_strip->SetTabCaptions(QStringLiteral("Contents"), QStringLiteral("Index"));
    UITab* active = m_strip->Tab(0);
    UITab* other = m_strip->Tab(1);
    // Read on the light palette first, to show that the dark shadow colour is the normal choice
    // and the change below comes from the palette.
    const QColor lightCaption = active->CurrentLook().caption;
    EXPECT_EQ(lightCaption, SystemColourOf(*active, SystemColour::DarkShadow3D));

    QPalette dark = m_strip->palette();
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    // The shadow colour becomes black on a button face of 53, 53, 53, where a caption would hardly
    // be seen; the active caption must take the button text colour instead.
    dark.setColor(QPalette::Shadow, QColor(0, 0, 0));
    dark.setColor(QPalette::ButtonText, QColor(238, 238, 236));
    dark.setColor(QPalette::Dark, QColor(30, 30, 30));
    m_strip->setPalette(dark);
    EXPECT_EQ(active->CurrentLook().caption, QColor(238, 238, 236));
    EXPECT_EQ(other->CurrentLook().caption, kLightGrey) << "inactive captions keep their grey";
}

} // namespace
} // namespace vx::test
