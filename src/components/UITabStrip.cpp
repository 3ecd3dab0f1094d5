/*
 * Owns six tabs and keeps their captions and the index of the active one, from which it sets their
 * states, places and visibility. Changed captions and loaded properties go through SetVisibility,
 * which hands the captions down, lays out the strip and, unless told not to, forces Activate.
 * Clicks and arrow keys reach Activate through TabClicked; it assigns the states, lays out again
 * and emits Click. A tab's mouse move starts a timer that polls the cursor until it has left the
 * strip. Inside, tabs count from 0, while SetActiveTab and the caption numbers count from 1.
 */
#include "components/UITabStrip.h"

#include "platform/basic/Twips.h"
#include "platform/timer/Timer.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

namespace vx::components {
namespace {

const QString kClass = QStringLiteral("UITabStrip.");
constexpr int kHoverInterval = 10;
// Twips: 5 pixels before the first tab and above the tabs.
constexpr int kMargin = 75;
constexpr int kMinWidthExtra = 120;

int Px(int twips)
{
    return TwipsToPixels(twips);
}

// Takes the index counted from 0 and names it so in the message. It throws, so callers run it
// inside a guarded step.
void CheckTabIndex(int tab)
{
    if (tab < 0 || tab >= UITabStrip::TabCount)
        throw Error(340, QStringLiteral("Control array element '%1' doesn't exist").arg(tab));
}

} // namespace

UITabStrip::UITabStrip(QWidget* parent, ErrorReporter report)
    : QWidget(parent)
    , m_report(std::move(report))
{
    setObjectName(QStringLiteral("UITabStrip"));
    setMouseTracking(true);
    setAutoFillBackground(false);
    for (int i = 0; i < TabCount; ++i) {
        auto* tab = new UITab(this);
        tab->setObjectName(QStringLiteral("UITab1_%1").arg(i));
        tab->SetErrorReporter(m_report);
        // Each connection captures its own i, which is how the shared handlers know the tab that
        // sent the signal.
        connect(tab, &UITab::Click, this, [this, i] { TabClicked(i); });
        connect(tab, &UITab::MouseMove, this, [this, i] { TabMouseMove(i); });
        connect(tab, &UITab::StepRequested, this, [this, i](int direction) { Step(i, direction); });
        m_tabs[static_cast<std::size_t>(i)] = tab;
    }
    // The library may be missing (the diagnosis tool mends that); the strip then lights its
    // tabs but cannot see the mouse leave.
    Guarded(m_report, kClass + QStringLiteral("UserControl_Initialize"),
        [&] { m_oTimer = std::make_unique<timer::Timer>(kHoverInterval, [this] { ThatTime(); }); });
    // Comes after the loop because it reaches SetVisibility, which uses all the tabs.
    InitProperties();
}

UITabStrip::~UITabStrip()
{
    // The timer calls back into this object, so it is stopped and destroyed while the strip is
    // still whole. Quietly keeps a failure from leaving the destructor.
    Quietly([&] {
        SetTimerInterval(0);
        m_oTimer.reset();
    });
}

void UITabStrip::SetErrorReporter(ErrorReporter report)
{
    m_report = std::move(report);
    // Each tab holds a copy of the reporter, so a new one has to be handed to all of them.
    for (UITab* tab : m_tabs)
        tab->SetErrorReporter(m_report);
}

int UITabStrip::HoverInterval() const
{
    // Stays 0 when there is no timer or the query fails, which callers read as not running.
    int interval = 0;
    Quietly([&] { interval = m_oTimer ? m_oTimer->Interval() : 0; });
    return interval;
}

void UITabStrip::SetTimerInterval(int milliseconds)
{
    if (m_oTimer)
        m_oTimer->SetInterval(milliseconds);
}

void UITabStrip::InitProperties()
{
    Guarded(m_report, kClass + QStringLiteral("UserControl_InitProperties"), [&] {
        m_activeTab = 0;
        m_captions = { QStringLiteral("Tab1"), QStringLiteral("Tab2"), {}, {}, {}, {} };
        SetVisibility(false);
    });
}

void UITabStrip::ReadProperties(const PropertyBag& bag)
{
    Guarded(m_report, kClass + QStringLiteral("UserControl_ReadProperties"), [&] {
        const int active
            = bag.ReadProperty(QStringLiteral("ActiveTab"), Variant(std::int16_t(0))).ToInteger();
        // Checked before it is stored, because m_activeTab is used as an index without a further
        // check. A bad value ends the step, and the captions are then left as they were.
        CheckTabIndex(active);
        m_activeTab = active;
        for (int i = 0; i < TabCount; ++i) {
            // The same defaults as in WriteProperties and InitProperties; they must agree, or a
            // caption left out of the bag as a default would come back different.
            const QString fallback = i == 0 ? QStringLiteral("Tab1")
                : i == 1                    ? QStringLiteral("Tab2")
                                            : QString();
            m_captions[static_cast<std::size_t>(i)]
                = bag.ReadProperty(QStringLiteral("TabCaption%1").arg(i + 1), fallback).ToString();
        }
        SetVisibility(false);
    });
}

void UITabStrip::WriteProperties(PropertyBag& bag) const
{
    Guarded(m_report, kClass + QStringLiteral("UserControl_WriteProperties"), [&] {
        bag.WriteProperty(QStringLiteral("ActiveTab"), Variant(static_cast<std::int16_t>(m_activeTab)),
            Variant(std::int16_t(0)));
        for (int i = 0; i < TabCount; ++i) {
            const QString fallback = i == 0 ? QStringLiteral("Tab1")
                : i == 1                    ? QStringLiteral("Tab2")
                                            : QString();
            bag.WriteProperty(
                QStringLiteral("TabCaption%1").arg(i + 1), m_captions[static_cast<std::size_t>(i)], fallback);
        }
    });
}

void UITabStrip::SetActiveTab(std::int16_t tab)
{
    Guarded(m_report, kClass + QStringLiteral("ActiveTab"), [&] {
        // The caller counts from 1: tab 3 is index 2, and 0 is refused as index -1.
        const int k = tab - 1;
        CheckTabIndex(k);
        // A tab that is already active causes no Click, but PropertyChanged below is still sent.
        if (Tab(k)->State() == TabActive)
            return;
        AssignStates(k);
        // Must be set before SetVisibility, which activates the tab at m_activeTab and emits
        // Click.
        m_activeTab = k;
        SetVisibility(false);
    });
    emit PropertyChanged(QStringLiteral("ActiveTab"));
}

void UITabStrip::Refresh()
{
    Guarded(m_report, kClass + QStringLiteral("Refresh"), [&] {
        for (UITab* tab : m_tabs)
            tab->Refresh();
        update();
    });
}

QString UITabStrip::TabCaption(int number) const
{
    // Reading out of range gives an empty text without an error, while SetTabCaption reports one.
    if (number < 1 || number > TabCount)
        return {};
    return m_captions[static_cast<std::size_t>(number - 1)];
}

void UITabStrip::SetTabCaption(int number, const QString& caption)
{
    Guarded(m_report, kClass + QStringLiteral("TabCaption%1").arg(number), [&] {
        CheckTabIndex(number - 1);
        m_captions[static_cast<std::size_t>(number - 1)] = caption;
        // This also activates the current tab again, so changing a caption emits Click.
        SetVisibility(false);
    });
    emit PropertyChanged(QStringLiteral("TabCaption%1").arg(number));
}

void UITabStrip::SetTabState(std::int16_t iTab, std::int32_t iState)
{
    Guarded(m_report, kClass + QStringLiteral("SetTabState"), [&] {
        // Counts from 0, unlike SetActiveTab. It changes this one tab and leaves m_activeTab and
        // the neighbours' states alone.
        CheckTabIndex(iTab);
        Tab(iTab)->SetState(iState);
    });
}

void UITabStrip::SetTabCaptions(const QString& tab1, const QString& tab2, const QString& tab3,
    const QString& tab4, const QString& tab5, const QString& tab6, const QString& tryToKeepThisTab)
{
    Guarded(m_report, kClass + QStringLiteral("SetTabCaptions"), [&] {
        m_captions = { tab1, tab2, tab3, tab4, tab5, tab6 };
        // Click is held back here, so that listeners do not hear of the old index with the new
        // captions. SetActiveTab below emits it if the kept tab is not already active.
        SetVisibility(true);
        std::int16_t keep = 1;
        // An empty name is not looked up, since it would match a tab without a caption, which is
        // hidden. With no match the first tab is taken; with equal captions the leftmost one wins.
        if (!tryToKeepThisTab.isEmpty()) {
            for (int i = 0; i < TabCount; ++i) {
                if (m_captions[static_cast<std::size_t>(i)] == tryToKeepThisTab) {
                    keep = static_cast<std::int16_t>(i + 1);
                    break;
                }
            }
        }
        SetActiveTab(keep);
    });
}

void UITabStrip::SetTooltips(const QString& tab1, const QString& tab2, const QString& tab3,
    const QString& tab4, const QString& tab5, const QString& tab6)
{
    Guarded(m_report, kClass + QStringLiteral("SetTooltips"), [&] {
        const std::array<QString, TabCount> tips { tab1, tab2, tab3, tab4, tab5, tab6 };
        for (int i = 0; i < TabCount; ++i)
            Tab(i)->setToolTip(tips[static_cast<std::size_t>(i)]);
    });
}

std::int32_t UITabStrip::GetMinWidth() const
{
    std::int32_t width = 0;
    Guarded(m_report, kClass + QStringLiteral("GetMinWidth"), [&] {
        for (const UITab* tab : m_tabs) {
            // Tabs without a caption take no room. Two shown tabs of 735 and 600 twips give 1335 +
            // 120 = 1455.
            if (!tab->Caption().isEmpty())
                width += tab->WidthTwips();
        }
        width += kMinWidthExtra;
    });
    return width;
}

QString UITabStrip::ActiveTabCaption() const
{
    // Needs no check, because m_activeTab is set only to 0 or to an index that CheckTabIndex has
    // passed.
    return Tab(m_activeTab)->Caption();
}

void UITabStrip::SetVisibility(bool suppressClick)
{
    Guarded(m_report, kClass + QStringLiteral("SetVisibility"), [&] {
        // The captions go down first, because LayoutStrip and the loop below read them, and the
        // widths they give, from the tabs.
        for (int i = 0; i < TabCount; ++i)
            Tab(i)->SetCaption(m_captions[static_cast<std::size_t>(i)]);
        LayoutStrip();
        for (UITab* tab : m_tabs) {
            const bool shown = !tab->Caption().isEmpty();
            // isVisibleTo tells whether the tab would show with the strip, so the comparison also
            // holds while the strip itself is hidden.
            if (tab->isVisibleTo(this) != shown)
                tab->setVisible(shown);
        }
        if (!suppressClick) {
            // Without the flag Activate would return at once for a tab that is already active, and
            // neither the states nor Click would follow.
            m_force = true;
            Activate(m_activeTab);
        }
    });
}

void UITabStrip::AssignStates(int k)
{
    // With k = 2, tab 0 is left of the active one, tab 1 just left, tab 2 active and tabs 3 to 5
    // right of it. The caller sets m_activeTab.
    for (int j = 0; j < TabCount; ++j) {
        UITab* tab = Tab(j);
        if (j == k) {
            tab->SetState(TabActive);
            // Focus follows the active tab, as a click would put it; a hidden strip has none
            // to give.
            if (tab->isVisible())
                tab->setFocus(Qt::OtherFocusReason);
        } else if (j == k - 1) {
            tab->SetState(TabJustLeftOfActive);
        } else if (j < k - 1) {
            tab->SetState(TabLeftOfActive);
        } else {
            tab->SetState(TabRightOfActive);
        }
    }
}

void UITabStrip::Activate(int k)
{
    CheckTabIndex(k);
    if (Tab(k)->State() == TabActive && !m_force)
        return;
    // The flag serves one call; cleared here, it cannot force a later click on the active tab.
    m_force = false;
    AssignStates(k);
    m_activeTab = k;
    // Laid out after the states, because the active caption is bold and its tab wider. Click comes
    // last, so that handlers find the new tab in place.
    LayoutStrip();
    emit Click();
}

void UITabStrip::TabClicked(int tab)
{
    Guarded(m_report, kClass + QStringLiteral("UITab1_Click"), [&] { Activate(tab); });
}

// The arrow keys move to the next tab that shows a caption, as a click on it would.
void UITabStrip::Step(int tab, int direction)
{
    // Stops at either end without wrapping round, so with no captioned tab in that direction
    // nothing happens.
    for (int j = tab + direction; j >= 0 && j < TabCount; j += direction) {
        if (!Tab(j)->Caption().isEmpty()) {
            TabClicked(j);
            return;
        }
    }
}

void UITabStrip::LayoutStrip()
{
    Quietly([&] {
        const int height = Px(Tab(0)->HeightTwips() + kMargin);
        // Setting the height brings a resize event, which calls this method again; the test lets
        // that second pass go by without another resize.
        if (this->height() != height || minimumHeight() != height)
            setFixedHeight(height);
        int x = kMargin;
        for (UITab* tab : m_tabs) {
            // Shown tabs are packed without gaps: widths of 735, none and 600 put the first at 75
            // and the third at 810, and x ends at 1410. Tabs without a caption are parked left of
            // the strip.
            if (!tab->Caption().isEmpty()) {
                const QPoint at(Px(x), Px(kMargin));
                if (tab->pos() != at)
                    tab->move(at);
                x = x + tab->WidthTwips();
            } else if (tab->x() != Px(-1000)) {
                tab->move(Px(-1000), tab->y());
            }
        }
        const int y = height - 1;
        m_line1 = QLine(Px(-30), y, Px(195), y);
        m_line2 = QLine(Px(x), y, this->width(), y);
        update();
    });
}

void UITabStrip::TabMouseMove(int k)
{
    Quietly([&] {
        // The timer is started only when stopped, so a stream of moves does not keep restarting
        // it.
        if (HoverInterval() == 0)
            SetTimerInterval(kHoverInterval);
        for (int j = 0; j < TabCount; ++j)
            Tab(j)->MouseIn(j == k, false);
    });
}

void UITabStrip::mouseMoveEvent(QMouseEvent* event)
{
    Quietly([&] {
        // Reached when the mouse is over the strip's own background, between or beside the tabs,
        // where none should stay lit.
        for (UITab* tab : m_tabs)
            tab->MouseIn(false, false);
    });
    QWidget::mouseMoveEvent(event);
}

void UITabStrip::ThatTime()
{
    Quietly([&] {
        // Stopped first and started again only while the cursor is inside. Once it is outside, the
        // timer rests until the next move over a tab's label. Both the rectangle and the cursor
        // are in screen coordinates.
        SetTimerInterval(0);
        const QRect window(mapToGlobal(QPoint(0, 0)), size());
        if (VBPtInRect(window, QCursor::pos())) {
            SetTimerInterval(kHoverInterval);
            return;
        }
        for (UITab* tab : m_tabs)
            tab->MouseIn(false, false);
    });
}

bool UITabStrip::VBPtInRect(const QRect& rect, const QPoint& point)
{
    // All four edges count as inside, the right and bottom one included.
    return point.x() >= rect.left() && point.x() <= rect.left() + rect.width() && point.y() >= rect.top()
        && point.y() <= rect.top() + rect.height();
}

void UITabStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor shadow = SystemColourOf(*this, SystemColour::ButtonShadow);
    painter.fillRect(rect(), shadow);
    QPen pen(shadow, 1);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(m_line1);
    painter.drawLine(m_line2);
}

void UITabStrip::resizeEvent(QResizeEvent* event)
{
    LayoutStrip();
    QWidget::resizeEvent(event);
}

void UITabStrip::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored, and
    // must not cause another Click.
    if (event->spontaneous())
        return;
    // The Click from the constructor comes before a caller can connect to it; this one reaches the
    // listeners when the strip is shown.
    SetVisibility(false);
    LayoutStrip();
}

void UITabStrip::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        LayoutStrip();
    QWidget::changeEvent(event);
}

} // namespace vx::components
