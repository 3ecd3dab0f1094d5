/*
 * Draws a flat frame over a QComboBox that rises while the mouse is on it or its list is open, and
 * sinks while it is pressed. Message hooks on the box and its edit field lead to WindowProc, which
 * passes each message to its handler. A mouse move only starts a timer; OnTimer compares the
 * cursor with the box, sets the marks m_hot and m_pressedLook and requests a repaint. OnPaint runs
 * after the box has painted itself and draws over it what the marks say. Attaching to another box
 * always goes through Destroy first.
 */
#include "components/CFlatCombo.h"

#include "platform/timer/Timer.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QTimer>

namespace vx::components {
namespace {

const QString kClass = QStringLiteral("CFlatCombo.");
// In milliseconds. The timer runs on while the pointer rests on the box, because no hooked message
// tells that it has left.
constexpr int kHoverInterval = 10;

using timer::Message::LeftButtonDown;
using timer::Message::LeftButtonUp;
using timer::Message::MouseMove;
using timer::Message::Paint;

} // namespace

CFlatCombo::CFlatCombo(ErrorReporter report)
    : m_report(std::move(report))
    , m_timer(std::make_unique<QTimer>())
{
    m_timer->setInterval(kHoverInterval);
    // The lambda holds this object; the timer is its member, so the connection ends with it.
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { OnTimer(); });
}

CFlatCombo::~CFlatCombo()
{
    Quietly([&] { Destroy(); });
}

void CFlatCombo::Attach(QComboBox* ctlThis)
{
    Guarded(m_report, kClass + QStringLiteral("Attach"), [&] { AttachTo(ctlThis); });
}

void CFlatCombo::AttachEx(QWidget* ctlThis)
{
    Guarded(m_report, kClass + QStringLiteral("AttachEx"), [&] {
        auto* combo = qobject_cast<QComboBox*>(ctlThis);
        // A container may be passed as well: its first combo box at any depth is taken. With none
        // found, AttachTo gets null and only detaches.
        if (!combo && ctlThis)
            combo = ctlThis->findChild<QComboBox*>();
        AttachTo(combo);
    });
}

void CFlatCombo::AttachTo(QComboBox* combo)
{
    // Drops the hooks and the timer of the former box before m_combo changes, since Destroy still
    // repaints that box.
    Destroy();
    m_combo = nullptr;
    m_edit = nullptr;
    if (!combo)
        return;
    m_combo = combo;
    // Windows sends every window its mouse moves; Qt only to those that track the mouse.
    if (!m_notHotCombo)
        combo->setMouseTracking(true);
    // Runs after the box's own painting, which would otherwise cover the frame. It must stay the
    // first hook made, because MsgResponse looks only at the front of the list.
    Hook(combo, Paint, true);
    if (!m_notHotCombo)
        Hook(combo, MouseMove, false);
    Hook(combo, LeftButtonDown, false);
    Hook(combo, LeftButtonUp, false);
    // An editable box has an edit field over most of it, which gets the mouse moves.
    if (combo->isEditable() && combo->lineEdit()) {
        m_edit = combo->lineEdit();
        if (!m_notHotCombo) {
            m_edit->setMouseTracking(true);
            // WindowProc ignores which window a message came from, so moves over the edit field
            // count as moves over the box.
            Hook(m_edit, MouseMove, false);
            m_editRouted = true;
        }
    }
    m_attached = true;
    combo->update();
}

void CFlatCombo::Hook(QObject* window, std::int32_t message, bool afterWindow)
{
    m_hooks.push_back(std::make_unique<timer::MessageHook>(window, message,
        afterWindow ? timer::Response::WindowFirst : timer::Response::ClientFirst,
        [this](const timer::MessageHook::Routed& routed) {
            return WindowProc(routed.window, routed.message, routed.wParam, routed.lParam);
        }));
}

void CFlatCombo::Destroy()
{
    Guarded(m_report, kClass + QStringLiteral("Destroy"), [&] {
        if (m_attached) {
            // The hooks go before the repaint, so the box then appears with its own frame. A
            // second call finds m_attached false and skips this block.
            m_hooks.clear();
            m_editRouted = false;
            m_attached = false;
            if (m_combo)
                m_combo->update();
        }
        if (m_timerRunning)
            KillTimer();
    });
}

bool CFlatCombo::TimerRunning() const
{
    return m_timerRunning && m_timer->isActive();
}

bool CFlatCombo::DroppedDown() const
{
    bool dropped = false;
    Guarded(m_report, kClass + QStringLiteral("DroppedDown"),
        [&] { dropped = m_combo && m_combo->view() && m_combo->view()->isVisible(); });
    return dropped;
}

// Gives 2 while the first hook, the one for Paint, is handling its message, and 1 otherwise.
std::int32_t CFlatCombo::MsgResponse() const
{
    std::int32_t response = 1;
    Guarded(m_report, kClass + QStringLiteral("ISubclass_MsgResponse"), [&] {
        if (!m_hooks.empty() && m_hooks.front()->ActiveMessage() == Paint)
            response = 2;
    });
    return response;
}

std::int32_t CFlatCombo::WindowProc(QObject*, std::int32_t iMsg, std::int32_t, std::int32_t)
{
    Guarded(m_report, kClass + QStringLiteral("ISubclass_WindowProc"), [&] {
        switch (iMsg) {
        case LeftButtonDown:
            OnLButtonDown();
            break;
        case LeftButtonUp:
            OnLButtonUp();
            break;
        case MouseMove:
            OnMouseMove();
            break;
        case Paint:
            OnPaint();
            break;
        default:
            break;
        }
    });
    return 0;
}

void CFlatCombo::OnLButtonDown()
{
    // Only notes the press; the sunken look comes with the next OnTimer.
    Guarded(m_report, kClass + QStringLiteral("OnLButtonDown"), [&] { m_mouseDown = true; });
}

void CFlatCombo::OnLButtonUp()
{
    Guarded(m_report, kClass + QStringLiteral("OnLButtonUp"), [&] {
        m_mouseDown = false;
        m_pressedLook = false;
        if (m_combo)
            m_combo->update();
    });
}

void CFlatCombo::OnMouseMove()
{
    Guarded(m_report, kClass + QStringLiteral("OnMouseMove"), [&] {
        if (m_notHotCombo)
            return;
        // Starting a running QTimer begins its interval anew, so during quick movement the tick
        // comes 10 ms after the last move.
        m_timer->start();
        m_timerRunning = true;
    });
}

void CFlatCombo::KillTimer()
{
    m_timer->stop();
    m_timerRunning = false;
}

// Decides between three cases: pressed, pointer inside, pointer outside. Only the inside case
// leaves the timer running; the others stop it, and the next mouse move starts it again.
void CFlatCombo::OnTimer()
{
    Guarded(m_report, kClass + QStringLiteral("OnTimer"), [&] {
        if (!m_combo)
            return;
        // The list takes the release when the press opened it; no button held means none is.
        if (m_mouseDown && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
            m_mouseDown = false;
        const QPoint cursor = QCursor::pos();
        // The cursor is in screen coordinates, so the box's rectangle is moved there too.
        const QRect window(m_combo->mapToGlobal(QPoint(0, 0)), m_combo->size());
        if (m_mouseDown) {
            if (m_timerRunning)
                KillTimer();
            // Clearing m_hot makes the sunken look a one-time request: further ticks during the
            // same press draw nothing.
            if (m_hot) {
                DrawControl(StatePressed, SystemColour::ButtonShadow, SystemColour::Highlight3D);
                m_hot = false;
            }
            return;
        }
        if (VBPtInRect(window, cursor)) {
            if (m_hot)
                return;
            // Must be set before the nested call below, which returns at once on a hot box;
            // otherwise it would call itself without end while the pointer stays inside.
            m_hot = true;
            DrawControl(StateRaised, SystemColour::ButtonShadow, SystemColour::Highlight3D);
            OnTimer();
            return;
        }
        if (m_timerRunning)
            KillTimer();
        if (m_hot) {
            // m_hot may be cleared after this call, because update() only queues the paint event
            // and OnPaint reads the mark later.
            DrawControl(StateFlat, SystemColour::ButtonFace, SystemColour::ButtonFace);
            m_hot = false;
        }
    });
}

// Outside a paint event the drawing is a request: the marks say what the next paint shows.
void CFlatCombo::DrawControl(int state, SystemColour, SystemColour)
{
    Guarded(m_report, kClass + QStringLiteral("DrawControl"), [&] {
        // Any state but pressed ends the sunken look; whether the box is then raised or flat
        // follows from m_hot and the open list.
        m_pressedLook = state == StatePressed;
        if (m_combo)
            m_combo->update();
    });
}

void CFlatCombo::OnPaint()
{
    Guarded(m_report, kClass + QStringLiteral("OnPaint"), [&] {
        if (!m_combo || !m_attached)
            return;
        // Qt lets a widget be painted only during its paint event, so this method must be reached
        // through the Paint hook alone.
        QPainter painter(m_combo);
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QRect client(0, 0, m_combo->width(), m_combo->height());
        const int w = Offset();
        const QColor face = TranslateColor(SystemColour::ButtonFace);
        const QColor shadow = TranslateColor(SystemColour::ButtonShadow);
        const QColor highlight = TranslateColor(SystemColour::Highlight3D);
        const QColor window = TranslateColor(SystemColour::WindowBackground);
        // Rectangles as Windows has them: right and bottom lie just outside.
        auto rect = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); };
        const int l = client.left();
        const int t = client.top();
        // QRect's right() is the last pixel inside, so 1 is added for the outside edge that the
        // lambda expects.
        const int r = client.right() + 1;
        const int b = client.bottom() + 1;

        // The box without hover effect has one fixed look, which depends on neither the marks nor
        // the list.
        if (m_notHotCombo) {
            Draw3DRect(painter, rect(l, t, r, b), highlight, highlight);
            Draw3DRect(painter, rect(l + 1, t + 1, r - 1, b - 1), window, window);
            // In a box 100 wide with a button of 16, this spans x from 82 up to but not including
            // 98. The three rings paint over the button's rim and leave its middle, with the
            // arrow, alone.
            QRect button = rect(r - w - 2, t + 1, r - 2, b - 2);
            for (int ring = 0; ring < 3; ++ring) {
                Draw3DRect(painter, button, face, face);
                button.adjust(1, 1, -1, -1);
            }
            Draw3DRect(painter, rect(r - w - 3, t + 1, r - w - 1, b - 1), face, highlight);
            Draw3DRect(painter, rect(r - w - 2, t + 1, r - 1, b - 1), highlight, shadow);
            Draw3DRect(painter, rect(l, t, r - 1, b - 1), shadow, shadow);
            return;
        }

        int state = StateFlat;
        QColor topLeft = face;
        QColor bottomRight = face;
        if (DroppedDown() || m_hot || m_pressedLook) {
            // An open list wins over the press, so the box stays raised while the list shows.
            state = m_pressedLook && !DroppedDown() ? StatePressed : StateRaised;
            topLeft = shadow;
            bottomRight = highlight;
        }
        const bool enabled = m_combo->isEnabled();
        // These edges shrink as the drawing moves inward. For a box of 100 by 24 with a button of
        // 16, two steps give 2, 2, 98, 22; then the left edge jumps to 82, and after one more step
        // the button's inner ring is 83, 3, 97, 21.
        int rl = l, rt = t, rr = r, rb = b;
        Draw3DRect(painter, rect(rl, rt, rr, rb), topLeft, bottomRight);
        ++rl, ++rt, --rr, --rb;
        // A disabled box gets the highlight colour in its second ring and no edges around the
        // button.
        Draw3DRect(painter, rect(rl, rt, rr, rb), enabled ? face : highlight, enabled ? face : highlight);
        ++rl, ++rt, --rr, --rb;
        rl = rr - w;
        Draw3DRect(painter, rect(rl, rt, rr, rb), face, face);
        ++rl, ++rt, --rr, --rb;
        Draw3DRect(painter, rect(rl, rt, rr, rb), face, face);
        if (!enabled)
            return;
        switch (state) {
        case StateFlat:
            --rt, ++rb;
            Draw3DRect(painter, rect(rl, rt, rr, rb), highlight, highlight);
            --rl;
            // A rectangle of no width makes Draw3DRect draw one vertical line, here the divider
            // left of the button.
            rr = rl;
            Draw3DRect(painter, rect(rl, rt, rr, rb), window, window);
            break;
        case StateRaised:
            --rt, ++rb, ++rr;
            Draw3DRect(painter, rect(rl, rt, rr, rb), highlight, shadow);
            break;
        case StatePressed:
            // The result is the flat button's rectangle moved one pixel right and down: 83, 2, 97,
            // 22 becomes 84, 3, 98, 23.
            --rt, ++rb;
            ++rl, ++rt, ++rr, ++rb;
            Draw3DRect(painter, rect(rl, rt, rr, rb), shadow, highlight);
            break;
        default:
            break;
        }
    });
}

namespace {

// A horizontal or vertical line that stops short of its end point, as the old drawing did,
// whichever way it runs.
void LineTo(QPainter& painter, QPoint& pen, QPoint to, const QColor& colour)
{
    // From (0, 9) to (0, 0) the rows 9 to 1 are filled; the end point is left to the next line,
    // which starts there. Equal points draw nothing.
    if (pen != to) {
        const QPoint step((to.x() > pen.x()) - (to.x() < pen.x()), (to.y() > pen.y()) - (to.y() < pen.y()));
        const QPoint last = to - step;
        painter.fillRect(QRect(QPoint(std::min(pen.x(), last.x()), std::min(pen.y(), last.y())),
                             QPoint(std::max(pen.x(), last.x()), std::max(pen.y(), last.y()))),
            colour);
    }
    pen = to;
}

} // namespace

// From the lower left up, across the top, down the right and back along the bottom.
void CFlatCombo::Draw3DRect(
    QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight)
{
    Guarded(m_report, kClass + QStringLiteral("Draw3DRect"), [&] {
        const int l = rect.left();
        const int t = rect.top();
        const int r = rect.right() + 1;
        const int b = rect.bottom() + 1;
        // As each line leaves out its end point, the lower left corner keeps the topLeft colour,
        // while the upper right one takes bottomRight.
        QPoint pen(l, b - 1);
        LineTo(painter, pen, QPoint(l, t), topLeft);
        LineTo(painter, pen, QPoint(r - 1, t), topLeft);
        // With no width the two lines so far have already filled the single column, and going on
        // would draw outside it.
        if (l == r)
            return;
        LineTo(painter, pen, QPoint(r - 1, b - 1), bottomRight);
        LineTo(painter, pen, QPoint(l, b - 1), bottomRight);
    });
}

// The drop-down button's width, as the style lays the box out.
int CFlatCombo::Offset() const
{
    // Used when no box is attached.
    int width = 16;
    Guarded(m_report, kClass + QStringLiteral("Offset"), [&] {
        if (!m_combo) {
            return;
        }
        QStyleOptionComboBox option;
        option.initFrom(m_combo);
        // initFrom fills in only the general widget state, and a style may place the arrow
        // differently for an editable box.
        option.editable = m_combo->isEditable();
        const QRect arrow = m_combo->style()->subControlRect(
            QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, m_combo);
        // A style that reports no arrow area gets the width of a scroll bar instead.
        width = arrow.width() > 0
            ? arrow.width()
            : m_combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_combo);
    });
    return width;
}

QColor CFlatCombo::TranslateColor(SystemColour colour) const
{
    QColor translated;
    Guarded(m_report, kClass + QStringLiteral("TranslateColor"), [&] {
        if (m_combo)
            translated = SystemColourOf(*m_combo, colour);
    });
    return translated;
}

bool CFlatCombo::VBPtInRect(const QRect& rect, const QPoint& point)
{
    // Both far edges count as inside, unlike in QRect::contains: with left 0 and width 10, x = 10
    // is still a hit.
    return point.x() >= rect.left() && point.x() <= rect.left() + rect.width() && point.y() >= rect.top()
        && point.y() <= rect.top() + rect.height();
}

} // namespace vx::components
