/*
 * Keeps one tab's state, caption and hot flag, and derives from them the size, edge lines and
 * colours that paintEvent draws. A state change goes through SetState, where SetColors sets the
 * resting colours and MouseIn then lays the hot or resting look over them, so that order matters.
 * Colours are held as system colours or fixed values and resolved when they are used, so they
 * follow the palette. Clicks and arrow keys leave as signals; the tab does not change its own
 * state in answer to them.
 */
#include "components/UITab.h"

#include "platform/basic/Twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <cstdlib>

namespace vx::components {
namespace {

const QString kClass = QStringLiteral("UITab.");

// Twips: the label starts 5 pixels from the left and 1 from the top, and the tab is 9 pixels wider
// and 4 higher than the label.
constexpr int kLabelLeft = 75;
constexpr int kLabelTop = 15;
constexpr int kExtraWidth = 135;
constexpr int kExtraHeight = 60;
constexpr int kLine = 15; // one pixel
// Below this difference in lightness a caption cannot be read on its tab.
constexpr int kMinCaptionContrast = 96;

int Px(int twips)
{
    return TwipsToPixels(twips);
}

} // namespace

UITab::UITab(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is held, and the tab could not
    // light up under a passing mouse.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
    InitProperties();
}

QFont UITab::LabelFont() const
{
    // The weight comes from m_bold, so the measured width is right only after SetColors has set it
    // for the current state.
    return ClassicFont(QStringLiteral("Tahoma"), 8.25, m_bold);
}

QColor UITab::Resolve(const Colour& colour) const
{
    if (const auto* system = std::get_if<SystemColour>(&colour))
        return SystemColourOf(*this, *system);
    return std::get<QColor>(colour);
}

QColor UITab::CaptionColour() const
{
    // The active tab's classic captions (black, the 3D dark shadow) vanish on
    // the button face of a dark palette: they take the button text then.
    const QColor caption = Resolve(m_captionColour);
    // Black on a face of lightness 240 differs by 240 and stays; on a face of lightness 50 it
    // differs by 50, below 96, and the button text is used. The stored colour is not changed.
    if (m_state != TabActive
        || std::abs(caption.lightness() - Resolve(m_background).lightness()) >= kMinCaptionContrast)
        return caption;
    return palette().color(QPalette::ButtonText);
}

void UITab::InitProperties()
{
    m_caption = QStringLiteral("Label1");
    SetState(TabRightOfActive);
}

void UITab::ReadProperties(const PropertyBag& bag)
{
    Guarded(m_report, kClass + QStringLiteral("UserControl_ReadProperties"), [&] {
        // The caption is set first and directly, so that the layout inside SetState measures the
        // new text.
        m_caption = bag.ReadProperty(QStringLiteral("Caption"), QStringLiteral("Label1")).ToString();
        SetState(bag.ReadProperty(QStringLiteral("State"), Variant(0)).ToLong());
    });
}

void UITab::WriteProperties(PropertyBag& bag) const
{
    Guarded(m_report, kClass + QStringLiteral("UserControl_WriteProperties"), [&] {
        // The defaults here must match those in ReadProperties, because a value equal to its
        // default is not stored and comes back as the reader's default.
        bag.WriteProperty(QStringLiteral("State"), Variant(static_cast<int>(m_state)), Variant(0));
        bag.WriteProperty(QStringLiteral("Caption"), m_caption, QStringLiteral("Label1"));
    });
}

// The label sits at (75, 15) and sizes itself to the caption; the tab is 135 wider and 60
// higher than the label. The lines depend on whether this is the active tab.
void UITab::Layout()
{
    Quietly([&] {
        const QFontMetrics metrics(LabelFont());
        // An empty caption still gives a tab 135 twips wide; it is the strip that hides such a
        // tab.
        const int labelWidth = m_caption.isEmpty() ? 0 : metrics.horizontalAdvance(m_caption);
        const int labelHeight = metrics.height();
        m_label = QRect(Px(kLabelLeft), Px(kLabelTop), labelWidth, labelHeight);
        // A label of 40 by 13 pixels gives 600 + 135 = 735 by 195 + 60 = 255 twips, a tab of 49 by
        // 17 pixels.
        m_widthTwips = PixelsToTwips(labelWidth) + kExtraWidth;
        m_heightTwips = PixelsToTwips(labelHeight) + kExtraHeight;
        const int w = m_widthTwips;
        const int h = m_heightTwips;

        m_lnTop = QLine(0, 0, Px(w), 0);
        if (m_state == TabActive) {
            // This is worked out at layout time, not when painting, so a change of visibility
            // shows in the left line after the next layout.
            m_leftLineShown = isVisibleTo(parentWidget()) || !parentWidget();
            m_lnLeft = QLine(0, 0, 0, Px(h));
            m_lnRight = QLine(Px(w - kLine), Px(15), Px(w - kLine), Px(h));
            m_lnBottom = QLine(0, Px(h - kLine), Px(w - kLine), Px(h - kLine));
        } else {
            m_leftLineShown = false;
            // A shortened separator: in a tab 255 twips high it runs from pixel 3 to pixel 13.
            // m_lnLeft keeps its old value here, which does no harm because the left line is not
            // drawn.
            m_lnRight = QLine(Px(w - kLine), Px(45), Px(w - kLine), Px(h - 60));
            m_lnBottom = QLine(0, Px(h - kLine), Px(w), Px(h - kLine));
        }
        const QSize size(Px(w), Px(h));
        if (this->size() != size)
            resize(size);
    });
}

void UITab::SetColors()
{
    // The edge colours must be set again on each state change, since MouseIn may have left the hot
    // colours of an active tab in them.
    switch (m_state) {
    case TabRightOfActive:
    case TabLeftOfActive:
        m_topColour = m_leftColour = m_bottomColour = SystemColour::ButtonShadow;
        m_rightColour = kLightGrey;
        break;
    case TabActive:
        m_topColour = m_leftColour = m_bottomColour = m_rightColour = SystemColour::ButtonFace;
        break;
    case TabJustLeftOfActive:
        m_topColour = m_leftColour = m_bottomColour = m_rightColour = SystemColour::ButtonShadow;
        break;
    // An unknown state keeps its line colours but takes the background and normal weight of an
    // inactive tab below.
    default: // the lines stay as they are
        break;
    }
    if (m_state == TabActive) {
        m_background = SystemColour::ButtonFace;
        m_bold = true;
    } else {
        m_background = SystemColour::ButtonShadow;
        m_bold = false;
    }
}

void UITab::SetState(std::int32_t state)
{
    Guarded(m_report, kClass + QStringLiteral("State"), [&] {
        m_state = state;
        Layout();
        SetColors();
        // The second layout is needed because SetColors may have switched the caption between bold
        // and normal, which changes the label's width.
        Layout();
        // Forced, because the hot flag itself has not changed and MouseIn would otherwise return
        // before applying the colours of the new state.
        MouseIn(m_mouseIn, true);
    });
    // Sent outside the guarded step, so it also goes out when the step failed or the state was the
    // same as before.
    emit PropertyChanged(QStringLiteral("State"));
}

void UITab::SetCaption(const QString& caption)
{
    Guarded(m_report, kClass + QStringLiteral("Caption"), [&] {
        m_caption = caption;
        setAccessibleName(caption);
        Layout();
        update();
    });
    emit PropertyChanged(QStringLiteral("Caption"));
}

void UITab::MouseIn(bool value, bool force)
{
    Guarded(m_report, kClass + QStringLiteral("MouseIn"), [&] {
        // This return leaves only the guarded step. It spares a repaint on each mouse move over a
        // tab that is already lit.
        if (value == m_mouseIn && !force)
            return;
        m_mouseIn = value;
        if (m_state == TabActive) {
            // The active tab shows the mouse by its edges, light at the top and left and dark at
            // the right, instead of by an underline. The bottom line keeps the colour from
            // SetColors.
            m_underlined = false;
            if (value) {
                m_captionColour = QColor(0, 0, 0);
                m_topColour = m_leftColour = QColor(255, 255, 255);
                m_rightColour = SystemColour::DarkShadow3D;
            } else {
                m_captionColour = SystemColour::DarkShadow3D;
                m_topColour = m_leftColour = m_rightColour = SystemColour::ButtonFace;
            }
        } else {
            // An inactive tab changes only its caption; its edges stay as SetColors left them.
            m_captionColour = value ? QColor(255, 255, 255) : kLightGrey;
            m_underlined = value;
        }
        Refresh();
    });
}

void UITab::Refresh()
{
    update();
}

UITab::Look UITab::CurrentLook() const
{
    return { Resolve(m_background), CaptionColour(), m_bold, m_underlined, m_leftLineShown,
        Resolve(m_topColour), Resolve(m_leftColour), Resolve(m_rightColour), Resolve(m_bottomColour) };
}

void UITab::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Resolve(m_background));

    QFont font = LabelFont();
    font.setUnderline(m_underlined);
    painter.setFont(font);
    painter.setPen(CaptionColour());
    painter.drawText(m_label, Qt::AlignCenter | Qt::TextSingleLine, m_caption);

    auto line = [&](const QLine& where, const Colour& colour) {
        QPen pen(Resolve(colour), 1);
        // A flat cap leaves out the end point, so a line from 0 to the tab's width covers exactly
        // the tab's pixels.
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(where);
    };
    line(m_lnTop, m_topColour);
    if (m_leftLineShown)
        line(m_lnLeft, m_leftColour);
    line(m_lnRight, m_rightColour);
    line(m_lnBottom, m_bottomColour);

    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // The frame is two pixels wider than the label on each side, which fits in the five pixels
        // left of it.
        option.rect = m_label.adjusted(-2, 0, 2, 0);
        option.backgroundColor = Resolve(m_background);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void UITab::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const bool onLabel = m_label.contains(at);
    setCursor(onLabel ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Off the label no signal is sent, so passing over the tab's border does not light it.
    if (!onLabel)
        return;
    // The values are bit masks, so they add up: left and right together give 3, and Ctrl with Alt
    // gives a shift of 6.
    const auto button = static_cast<std::int16_t>((event->buttons() & Qt::LeftButton ? 1 : 0)
        | (event->buttons() & Qt::RightButton ? 2 : 0) | (event->buttons() & Qt::MiddleButton ? 4 : 0));
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const auto shift = static_cast<std::int16_t>((modifiers & Qt::ShiftModifier ? 1 : 0)
        | (modifiers & Qt::ControlModifier ? 2 : 0) | (modifiers & Qt::AltModifier ? 4 : 0));
    Quietly([&] {
        emit MouseMove(button, shift, static_cast<float>(PixelsToTwips(at.x() - m_label.x())),
            static_cast<float>(PixelsToTwips(at.y() - m_label.y())));
    });
}

void UITab::mousePressEvent(QMouseEvent* event)
{
    // Each press sets the flag anew, so a press of another button while the left one is held
    // cancels the click.
    m_pressedOnLabel = event->button() == Qt::LeftButton && m_label.contains(event->position().toPoint());
}

void UITab::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressedOnLabel && event->button() == Qt::LeftButton
        && m_label.contains(event->position().toPoint());
    // Cleared before the signal goes out, so that whatever a Click handler does, the finished
    // press cannot count again.
    m_pressedOnLabel = false;
    if (click)
        emit Click();
}

void UITab::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit Click();
        return;
    case Qt::Key_Left:
        emit StepRequested(-1);
        return;
    case Qt::Key_Right:
        emit StepRequested(1);
        return;
    default:
        // Other keys must reach the base class, which leaves them unhandled for the parent.
        QWidget::keyPressEvent(event);
    }
}

void UITab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        Layout();
    QWidget::changeEvent(event);
}

void UITab::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void UITab::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

} // namespace vx::components
