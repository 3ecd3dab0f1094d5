// The tab strip: a row of up to six flat tabs across the top of a pane. The host (navigator
// pane, item viewer, new-item dialog) owns it, drives it through the captions and ActiveTab,
// and hears Click when a tab has become active. The strip lights up the tab under the mouse and
// watches with a 10 ms timer for the mouse leaving it. Sizes are in twips, 15 to a pixel.
#pragma once

#include "components/Component.h"
#include "components/PropertyBag.h"
#include "components/UITab.h"

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

namespace vx::timer {
class Timer;
}

namespace vx::components {

class UITabStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int TabCount = 6;

    explicit UITabStrip(QWidget* parent = nullptr, ErrorReporter report = {});
    ~UITabStrip() override;

    void SetErrorReporter(ErrorReporter report);

    // 1-based. Writing activates that tab and raises Click unless it is active already.
    std::int16_t ActiveTab() const { return static_cast<std::int16_t>(m_activeTab + 1); }
    void SetActiveTab(std::int16_t tab);

    void Refresh();

    // Captions 1 to 6; writing one applies all and raises Click for the active tab.
    QString TabCaption(int number) const;
    void SetTabCaption(int number, const QString& caption);
    QString TabCaption1() const { return TabCaption(1); }
    QString TabCaption2() const { return TabCaption(2); }
    QString TabCaption3() const { return TabCaption(3); }
    QString TabCaption4() const { return TabCaption(4); }
    QString TabCaption5() const { return TabCaption(5); }
    QString TabCaption6() const { return TabCaption(6); }
    void SetTabCaption1(const QString& caption) { SetTabCaption(1, caption); }
    void SetTabCaption2(const QString& caption) { SetTabCaption(2, caption); }
    void SetTabCaption3(const QString& caption) { SetTabCaption(3, caption); }
    void SetTabCaption4(const QString& caption) { SetTabCaption(4, caption); }
    void SetTabCaption5(const QString& caption) { SetTabCaption(5, caption); }
    void SetTabCaption6(const QString& caption) { SetTabCaption(6, caption); }

    // iTab counts from 0.
    void SetTabState(std::int16_t iTab, std::int32_t iState);

    // All six captions at once ("" hides a tab), then the tab captioned tryToKeepThisTab
    // (exactly, letter case included) or else tab 1 becomes active.
    void SetTabCaptions(const QString& tab1 = {}, const QString& tab2 = {}, const QString& tab3 = {},
        const QString& tab4 = {}, const QString& tab5 = {}, const QString& tab6 = {},
        const QString& tryToKeepThisTab = {});

    void SetTooltips(const QString& tab1, const QString& tab2, const QString& tab3, const QString& tab4,
        const QString& tab5, const QString& tab6);

    // Twips: the widths of the tabs that have a caption, plus 120.
    std::int32_t GetMinWidth() const;

    QString ActiveTabCaption() const;

    // Design-time properties, as the host's bag keeps them.
    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // Tab iTab (from 0), and the two base lines in the strip's pixels.
    UITab* Tab(int iTab) const { return m_tabs.at(static_cast<std::size_t>(iTab)); }
    QLine Line1() const { return m_line1; }
    QLine Line2() const { return m_line2; }
    // The hover timer's interval now, 0 when stopped.
    int HoverInterval() const;

signals:
    void Click();
    void PropertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetVisibility(bool suppressClick);
    void Activate(int tab);
    void AssignStates(int tab);
    void LayoutStrip();
    void TabClicked(int tab);
    void TabMouseMove(int tab);
    void Step(int tab, int direction);
    void ThatTime();
    void SetTimerInterval(int milliseconds);
    static bool VBPtInRect(const QRect& rect, const QPoint& point);

    ErrorReporter m_report;
    std::array<UITab*, TabCount> m_tabs {};
    std::array<QString, TabCount> m_captions;
    int m_activeTab = 0;
    bool m_force = false;
    std::unique_ptr<timer::Timer> m_oTimer;
    QLine m_line1;
    QLine m_line2;
};

} // namespace vx::components
