// One flat tab of the tab strip UITabStrip, which owns and places six of them. The tab draws
// its caption label, its four one-pixel edge lines and its background from its state and from
// whether it is the hot tab under the mouse. Sizes are in twips, 15 to a pixel.
#pragma once

#include "components/Component.h"
#include "components/PropertyBag.h"

#include <QWidget>
#include <cstdint>
#include <variant>

namespace vx::components {

// The four states that the strip gives its tabs, by their place beside the active tab.
enum TabState : std::int32_t {
    TabRightOfActive = 0,
    TabLeftOfActive = 1,
    TabActive = 2,
    TabJustLeftOfActive = 3,
};

class UITab : public QWidget {
    Q_OBJECT
public:
    explicit UITab(QWidget* parent = nullptr);

    void SetErrorReporter(ErrorReporter report) { m_report = std::move(report); }

    void MouseIn(bool value, bool force);
    bool IsMouseIn() const { return m_mouseIn; }

    std::int32_t State() const { return m_state; }
    void SetState(std::int32_t state);

    void Refresh();

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);

    // Width and height of the tab in twips, from its last layout.
    int WidthTwips() const { return m_widthTwips; }
    int HeightTwips() const { return m_heightTwips; }
    // Where the caption label lies, in the tab's pixels.
    QRect LabelRect() const { return m_label; }

    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // What the drawing shows, for those that check it.
    struct Look {
        QColor background;
        QColor caption;
        bool bold = false;
        bool underlined = false;
        bool leftLineShown = false;
        QColor top, left, right, bottom;
    };
    Look CurrentLook() const;

signals:
    void Click();
    // Button and Shift as the label's mouse events give them; X and Y in twips on the label.
    void MouseMove(std::int16_t button, std::int16_t shift, float x, float y);
    // Arrow keys on the focused tab: -1 the tab on the left, +1 the one on the right.
    void StepRequested(int direction);
    void PropertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    using Colour = std::variant<SystemColour, QColor>;
    QColor Resolve(const Colour& colour) const;
    QColor CaptionColour() const;

    void Layout();
    void SetColors();
    QFont LabelFont() const;

    ErrorReporter m_report;
    std::int32_t m_state = TabRightOfActive;
    bool m_mouseIn = false;
    bool m_pressedOnLabel = false;
    QString m_caption = QStringLiteral("Label1");

    int m_widthTwips = 0;
    int m_heightTwips = 0;
    QRect m_label;
    bool m_leftLineShown = false;
    QLine m_lnTop, m_lnLeft, m_lnRight, m_lnBottom;
    Colour m_topColour = SystemColour::ButtonShadow;
    Colour m_leftColour = SystemColour::ButtonShadow;
    Colour m_rightColour = kLightGrey;
    Colour m_bottomColour = SystemColour::ButtonShadow;
    Colour m_background = SystemColour::ButtonShadow;
    Colour m_captionColour = kLightGrey;
    bool m_bold = false;
    bool m_underlined = false;
};

} // namespace vx::components
