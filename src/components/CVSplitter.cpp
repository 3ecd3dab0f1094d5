/*
 * Lays out two panes and the bar between them around one number, m_position, the left edge of the
 * bar. SetControls comes first; after that ParentResize reads the parent's size, takes the
 * position from the bar, clamps it and lets MoveControls place the widgets. A drag runs from
 * BeginSplit through MoveSplitter to EndSplit or CancelSplit, with m_splitting set in between, and
 * either moves the panes live or toggles a ghost widget. CVSplitterDrive turns the events of the
 * bar, the parent and, during a drag, the whole application into these calls.
 */
#include "components/CVSplitter.h"

#include "components/WindowStyle.h"
#include "platform/basic/Twips.h"
#include "platform/basic/Variant.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>

namespace vx::components {
namespace {

const QString kClass = QStringLiteral("CVSplitter.");
// Pixels per arrow key press: from 200 the left key goes to 192, and with Shift to 199.
constexpr int kKeyboardStep = 8;

} // namespace

CVSplitter::CVSplitter(ErrorReporter report)
    : m_report(std::move(report))
{
}

CVSplitter::~CVSplitter()
{
    Quietly([&] {
        m_splitting = false;
        // The ghost is a child of the parent window, which may have deleted it already; the
        // QPointer is then null and the delete does nothing.
        delete m_ghost.data();
        m_bar = nullptr;
    });
}

void CVSplitter::SetControls(QWidget* hWndParent, QWidget* hwndCtrl1, QWidget* hwndCtrl2, QFrame* fraSplit)
{
    Guarded(m_report, kClass + QStringLiteral("SetControls"), [&] {
        m_parent = hWndParent;
        m_left = hwndCtrl1;
        m_right = hwndCtrl2;
        m_bar = fraSplit;
        if (m_bar) {
            m_bar->setFrameShape(QFrame::NoFrame);
            // Without this the bar would not paint the Window colour set below.
            m_bar->setAutoFillBackground(true);
            QPalette palette = m_bar->palette();
            palette.setColor(QPalette::Window, SystemColourOf(*m_bar, SystemColour::ActiveBorder));
            m_bar->setPalette(palette);
            m_bar->setCursor(Qt::SplitHCursor);
            m_bar->raise();
        }
        FillSplitterMetrics();
    });
}

void CVSplitter::FillSplitterMetrics()
{
    Guarded(m_report, kClass + QStringLiteral("FillSplitterMetrics"), [&] {
        if (!m_parent)
            return;
        // Zero means that no width was set; the default is 4 - 1 = 3 pixels.
        if (m_width == 0)
            m_width = static_cast<std::uint8_t>(FrameWidth - BorderWidth);
        m_overlap = 0;
        try {
            // A left pane with both a border and a client edge lets the panes reach one border
            // width under the bar. If its style cannot be read, the same overlap is assumed.
            const std::int32_t style = GetWindowStyle(m_left, StyleKind::Style);
            const std::int32_t exStyle = GetWindowStyle(m_left, StyleKind::ExStyle);
            if ((style & WindowStyleBit::Border) && (exStyle & WindowStyleBit::ExClientEdge))
                m_overlap = BorderWidth;
        } catch (const Error&) {
            m_overlap = BorderWidth;
        }
        // The narrowest window, less its two frames and the bar, is shared by both panes: (136 - 8
        // - 3) / 2 gives 62 with the default width.
        m_minPaneWidth = (MinTrackWidth - 2 * FrameWidth - m_width) / 2;
    });
}

std::int32_t CVSplitter::Left() const
{
    std::int32_t left = 0;
    Guarded(m_report, kClass + QStringLiteral("Left"), [&] { left = m_position; });
    return left;
}

// The value travels through the bar: ParentResize reads the bar's x back and clamps it, so the bar
// has to move first, and Left() may then answer another value than the one passed in.
void CVSplitter::SetLeft(std::int32_t value)
{
    Guarded(m_report, kClass + QStringLiteral("Left"), [&] {
        if (m_bar)
            m_bar->move(value, m_bar->y());
        ParentResize(true);
    });
}

std::int32_t CVSplitter::Top() const
{
    return m_top;
}

void CVSplitter::SetTop(std::int32_t value)
{
    Guarded(m_report, kClass + QStringLiteral("Top"), [&] {
        m_top = value;
        ParentResize(true);
    });
}

std::int32_t CVSplitter::Bottom() const
{
    return m_bottom;
}

void CVSplitter::SetBottom(std::int32_t value)
{
    Guarded(m_report, kClass + QStringLiteral("Bottom"), [&] {
        m_bottom = value;
        ParentResize(true);
    });
}

std::uint8_t CVSplitter::Width() const
{
    return m_width == 0 ? static_cast<std::uint8_t>(FrameWidth - BorderWidth) : m_width;
}

void CVSplitter::SetWidth(std::uint8_t value)
{
    Guarded(m_report, kClass + QStringLiteral("Width"), [&] {
        // Zero is kept as the mark for "not set", so it cannot be chosen as a width.
        if (value == 0)
            return;
        m_width = value;
        ParentResize(true);
    });
}

bool CVSplitter::Splitting() const
{
    return m_splitting;
}

bool CVSplitter::TrackSplit() const
{
    return m_trackSplit;
}

void CVSplitter::SetTrackSplit(bool value)
{
    Guarded(m_report, kClass + QStringLiteral("TrackSplit"), [&] { m_trackSplit = value; });
}

// When the upper bound lies below the lower one, the upper one wins.
std::int32_t CVSplitter::Clamp(std::int32_t position) const
{
    // With a client width of 600, a bar of 3 and a minimum of 62, the position stays within 62 and
    // 600 - 3 - 62 = 535. With a client width of 100 the upper bound is 35 and wins, which leaves
    // the right pane its 62 and the left one less.
    return Min(Max(m_minPaneWidth, position), m_clientWidth - Width() - m_minPaneWidth);
}

// The mouse X counts from the bar's left edge, so the bar's present place is added. That holds for
// a live drag, where the bar moves at each step, and for a ghost drag, where it stays until the
// release.
std::int32_t CVSplitter::PositionFromMouse(float x) const
{
    const auto twips = static_cast<std::int32_t>(RoundHalfEven(x));
    return (m_bar ? m_bar->x() : 0) + twips / TwipsPerPixel;
}

void CVSplitter::ParentResize(bool fUpdateCtrls)
{
    Quietly([&] {
        if (!m_parent)
            return;
        const QRect client = m_parent->rect();
        m_clientWidth = client.width() - m_leftOffset - m_rightOffset;
        m_clientHeight = client.height();
        // A parent too low to reach the top edge of the panes would give them a negative height,
        // so the last layout stays.
        if (m_clientHeight < m_top)
            return;
        m_position = Clamp(m_bar ? m_bar->x() : m_position);
        MoveControls(fUpdateCtrls);
    });
}

// The pane that shrinks moves first, so that the two never overlap on the way.
void CVSplitter::MoveControls(bool fUpdateCtrls)
{
    try {
        const std::int32_t height = m_clientHeight - m_top - m_bottom;
        const std::int32_t w = Width();
        auto moveLeft = [&] {
            if (!m_left)
                return;
            m_left->setGeometry(m_leftOffset, m_top, m_position + m_overlap, height);
            if (fUpdateCtrls)
                m_left->repaint();
        };
        auto moveRight = [&] {
            if (!m_right)
                return;
            // The right pane starts under the bar by the overlap and still ends at the client
            // width. For a client width of 600, position 200, bar 3 and overlap 1, it starts at
            // 202 and is 600 + 1 - 203 = 398 wide.
            m_right->setGeometry(
                m_position + w - m_overlap, m_top, m_clientWidth + m_overlap - (m_position + w), height);
            if (fUpdateCtrls)
                m_right->repaint();
        };
        // The bar is not hidden on the way: that would end the mouse grab of a live drag.
        auto moveBar = [&] {
            if (!m_bar)
                return;
            m_bar->setGeometry(m_position, m_top, w, height);
            m_bar->raise();
            if (fUpdateCtrls)
                m_bar->repaint();
        };
        // Going from 300 to 200 the left pane gives up its space before the right one grows into
        // it. An unchanged position takes the other branch.
        if (m_position < m_previousLayout) {
            moveLeft();
            moveBar();
            moveRight();
        } else {
            moveRight();
            moveBar();
            moveLeft();
        }
    } catch (...) {
    }
    m_previousLayout = m_position;
}

QWidget* CVSplitter::Ghost() const
{
    // isVisibleTo still says yes while the parent itself is hidden, where isVisible would say no
    // and the toggling would lose track of the ghost.
    return m_ghost && m_ghost->isVisibleTo(m_parent) ? m_ghost.data() : nullptr;
}

// Inverting the same rectangle twice erased it; the ghost widget does the same by toggling.
void CVSplitter::DrawSplitter(int x, int y, int cx, int cy)
{
    Guarded(m_report, kClass + QStringLiteral("DrawSplitter"), [&] {
        if (!m_parent)
            return;
        if (!m_ghost) {
            m_ghost = new QWidget(m_parent);
            m_ghost->setObjectName(QStringLiteral("SplitterGhost"));
            // The ghost lies on top of the other widgets, so it has to let the mouse through to
            // them.
            m_ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_ghost->setAutoFillBackground(true);
            QPalette palette = m_ghost->palette();
            palette.setColor(QPalette::Window, m_ghost->palette().color(QPalette::WindowText));
            m_ghost->setPalette(palette);
            m_ghost->hide();
        }
        const QRect area(x, y, cx, cy);
        if (m_ghost->isVisibleTo(m_parent) && m_ghost->geometry() == area) {
            m_ghost->hide();
            return;
        }
        m_ghost->setGeometry(area);
        m_ghost->show();
        m_ghost->raise();
    });
}

// Shows the ghost or, when called again with nothing changed, hides it. The callers therefore
// erase it before they change m_position.
void CVSplitter::DrawGhostHere()
{
    DrawSplitter(m_position, 0, Width(), m_clientHeight);
}

void CVSplitter::BeginSplit(float x, float)
{
    Guarded(m_report, kClass + QStringLiteral("BeginSplit"), [&] {
        if (!m_parent)
            return;
        m_splitting = true;
        // Cancelling goes back to where the panes stood, not to where the press put the bar's
        // left edge, which lies up to the bar's width beside it.
        m_startPosition = m_position;
        // A press 2 pixels inside a bar at 200 makes this 202. The panes and the bar do not move
        // yet; only the ghost, if used, shows the new place.
        m_position = Clamp(PositionFromMouse(x));
        if (!m_trackSplit)
            DrawGhostHere();
    });
}

bool CVSplitter::MoveSplitter(float x, float y)
{
    bool moved = false;
    Guarded(m_report, kClass + QStringLiteral("MoveSplitter"), [&] {
        // An event that repeats the last coordinates is no step of the drag, and the caller gets
        // false for it.
        if (x == m_lastX && y == m_lastY)
            return;
        m_lastX = x;
        m_lastY = y;
        if (!m_splitting)
            return;
        // Erasing and drawing are two calls on purpose of the toggle: when Clamp holds the
        // position at its bound, the rectangle stays the same and a single call would hide the
        // ghost.
        if (!m_trackSplit)
            DrawGhostHere();
        m_position = Clamp(PositionFromMouse(x));
        if (m_trackSplit)
            MoveControls(true);
        else
            DrawGhostHere();
        moved = true;
    });
    return moved;
}

void CVSplitter::EndSplit(float x, float, bool fUpdateCtrls)
{
    Guarded(m_report, kClass + QStringLiteral("EndSplit"), [&] {
        if (!m_splitting)
            return;
        // Must come before the position changes; with a new rectangle the call would move the
        // ghost and leave it standing.
        if (!m_trackSplit)
            DrawGhostHere();
        m_splitting = false;
        m_position = Clamp(PositionFromMouse(x));
        MoveControls(fUpdateCtrls);
    });
}

void CVSplitter::CancelSplit()
{
    Guarded(m_report, kClass + QStringLiteral("CancelSplit"), [&] {
        if (!m_splitting)
            return;
        if (m_bar && QWidget::mouseGrabber() == m_bar)
            m_bar->releaseMouse();
        // A live drag has already moved the panes, so they are laid out again at the place they
        // had before the press.
        if (m_trackSplit) {
            m_position = m_startPosition;
            MoveControls(true);
        } else {
            DrawGhostHere();
        }
        m_splitting = false;
    });
}

// The splitter is held by reference and has to outlive the bar, which owns this object as its
// child.
CVSplitterDrive::CVSplitterDrive(CVSplitter& splitter, QWidget* parent, QFrame* bar)
    : QObject(bar)
    , m_splitter(splitter)
    , m_parent(parent)
    , m_bar(bar)
{
    setObjectName(QStringLiteral("SplitterDrive"));
    // Tab brings the focus here for the arrow keys, while a click to start a drag leaves the focus
    // where it was.
    bar->setFocusPolicy(Qt::TabFocus);
    bar->setAccessibleName(QStringLiteral("Splitter"));
    bar->installEventFilter(this);
    if (parent)
        parent->installEventFilter(this);
}

// Escape goes to whichever widget has the focus, so the application is listened to while a
// drag runs.
void CVSplitterDrive::Listen(bool escape)
{
    if (escape == m_listening)
        return;
    m_listening = escape;
    if (escape)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

// During a drag an event for the bar comes here first through the application's filter; returning
// true stops it there, so the bar's own filter does not handle the same step again.
bool CVSplitterDrive::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_parent && event->type() == QEvent::Resize) {
        // Laying out at the size of a minimised window could clamp the bar to a tiny width and
        // lose its place.
        if (!m_parent->isMinimized())
            m_splitter.ParentResize(true);
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tested before the watched object is looked at, because during a drag the key may be
        // meant for any widget.
        if (key->key() == Qt::Key_Escape && m_splitter.Splitting()) {
            m_splitter.CancelSplit();
            Listen(false);
            emit Moved();
            return true;
        }
        if (watched == m_bar && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            const int step = key->modifiers() & Qt::ShiftModifier ? 1 : kKeyboardStep;
            m_splitter.SetLeft(m_splitter.Left() + (key->key() == Qt::Key_Left ? -step : step));
            emit Moved();
            return true;
        }
        return false;
    }
    if (watched != m_bar)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Qt gives pixels and the drag methods take twips; PositionFromMouse divides by the same
        // factor again.
        const QPointF at = mouse->position() * TwipsPerPixel;
        m_splitter.BeginSplit(static_cast<float>(at.x()), static_cast<float>(at.y()));
        // BeginSplit starts nothing when the parent is gone, so the listening follows the
        // splitter's own state.
        Listen(m_splitter.Splitting());
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_splitter.Splitting())
            return false;
        const QPointF at = static_cast<QMouseEvent*>(event)->position() * TwipsPerPixel;
        if (m_splitter.MoveSplitter(static_cast<float>(at.x()), static_cast<float>(at.y())))
            emit Moved();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_splitter.Splitting())
            return false;
        const QPointF at = static_cast<QMouseEvent*>(event)->position() * TwipsPerPixel;
        m_splitter.EndSplit(static_cast<float>(at.x()), static_cast<float>(at.y()), true);
        Listen(false);
        emit Moved();
        return true;
    }
    default:
        return false;
    }
}

} // namespace vx::components
