#include "services/ui/WindowPlacement.h"

#include "platform/basic/Variant.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <limits>

namespace vx::services::ui {
namespace {

QMargins MarginsOf(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
        outer.bottom() - inner.bottom());
}

// What the frame adds around the client area. A window not shown yet has no
// frame of its own: it will get the one its shown fellows have, else what the
// platform tells its new native window. Without this the stored outer size
// would grow by a frame at every restore.
QMargins FrameMargins(QWidget& window)
{
    if (window.isVisible())
        return MarginsOf(window);
    const Qt::WindowType type = window.windowType();
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible() && other->windowType() == type
            && !MarginsOf(*other).isNull())
            return MarginsOf(*other);
    window.winId();
    return window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
}

int HalfToEven(double value)
{
    return static_cast<int>(RoundHalfEven(value));
}

QRect Centered(const QSize& size, const QRect& over)
{
    const int left = over.left() + HalfToEven((over.width() - size.width()) / 2.0);
    const int top = over.top() + HalfToEven((over.height() - size.height()) / 2.0);
    return QRect(QPoint(left, top), size);
}

long long DistanceSquared(const QRect& a, const QRect& b)
{
    const long long dx = std::max({ 0, b.left() - a.right(), a.left() - b.right() });
    const long long dy = std::max({ 0, b.top() - a.bottom(), a.top() - b.bottom() });
    return dx * dx + dy * dy;
}

} // namespace

bool IsMinimizeCommand(int showCommand)
{
    return showCommand == ShowCommands::ShowMinimized || showCommand == ShowCommands::Minimize
        || showCommand == ShowCommands::ShowMinNoActive;
}

Placement GetWindowPlacement(const QWidget& window)
{
    Placement placement;
    const Qt::WindowStates state = window.windowState();
    if (state & Qt::WindowMinimized)
        placement.showCommand = ShowCommands::ShowMinimized;
    else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        placement.showCommand = ShowCommands::Maximize;
    QRect normal = window.geometry();
    if (state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
        const QRect restored = window.normalGeometry();
        if (restored.isValid())
            normal = restored;
    }
    normal = normal.marginsAdded(MarginsOf(window));
    placement.left = normal.left();
    placement.top = normal.top();
    placement.right = normal.left() + normal.width();
    placement.bottom = normal.top() + normal.height();
    return placement;
}

QRect PulledOnScreen(const QRect& outer)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty() || outer.isEmpty())
        return outer;
    // The screen that shows most of the window, else the nearest one.
    QRect area;
    long long shown = 0;
    long long best = std::numeric_limits<long long>::max();
    for (const QScreen* screen : screens) {
        const QRect available = screen->availableGeometry();
        if (available.contains(outer))
            return outer;
        const QRect common = available.intersected(outer);
        const long long overlap = static_cast<long long>(common.width()) * common.height();
        const long long distance = DistanceSquared(available, outer);
        if (overlap > shown || (shown == 0 && distance < best)) {
            shown = overlap;
            best = distance;
            area = available;
        }
    }
    // A placement saved on a larger screen may not fit at all: it keeps as
    // much of its size as the screen has, its title bar inside.
    QRect moved(outer.topLeft(), outer.size().boundedTo(area.size()));
    moved.moveLeft(std::max(area.left(), std::min(outer.left(), area.right() + 1 - moved.width())));
    moved.moveTop(std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - moved.height())));
    return moved;
}

void SetWindowPlacement(QWidget& window, const Placement& placement)
{
    const int command = placement.showCommand;
    constexpr Qt::WindowStates sized = Qt::WindowMinimized | Qt::WindowMaximized;
    const bool changesState = command == ShowCommands::Normal || command == ShowCommands::Restore
        || command == ShowCommands::Maximize || IsMinimizeCommand(command);
    // A shown window that is maximised or minimised takes a normal rectangle
    // only once it is back in its normal state, which Qt cannot set behind
    // its back: a command that keeps the state leaves the rectangle alone.
    if (window.isVisible() && (window.windowState() & sized)) {
        if (!changesState) {
            if (command == ShowCommands::Hide)
                window.hide();
            return;
        }
        window.setWindowState(window.windowState() & ~sized);
    }

    const QRect outer = PulledOnScreen(QRect(
        placement.left, placement.top, std::max(placement.Width(), 0), std::max(placement.Height(), 0)));
    const QMargins frame = FrameMargins(window);
    window.move(outer.topLeft());
    if (!outer.isEmpty())
        window.resize(outer.size().shrunkBy(frame).expandedTo(QSize(1, 1)));

    if (command == ShowCommands::Hide) {
        window.hide();
    } else if (IsMinimizeCommand(command)) {
        window.showMinimized();
    } else if (command == ShowCommands::Maximize) {
        window.showMaximized();
    } else if (command == ShowCommands::Normal || command == ShowCommands::Restore) {
        window.showNormal();
    } else {
        window.show();
    }
}

QRect DesktopRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

void CenterPlacement(Placement& placement, const QRect& desktop)
{
    if (placement.showCommand != ShowCommands::Normal)
        return;
    const QRect centred = Centered(QSize(placement.Width(), placement.Height()), desktop);
    placement.left = centred.left();
    placement.top = centred.top();
    placement.right = centred.left() + centred.width();
    placement.bottom = centred.top() + centred.height();
}

bool HasSizableBorder(const QWidget& window)
{
    if (window.windowFlags() & Qt::MSWindowsFixedSizeDialogHint)
        return false;
    return window.minimumSize() != window.maximumSize();
}

} // namespace vx::services::ui

namespace vx::services::mSupport {

void CenterWindow(QWidget& window, const QWidget* parent)
{
    const QRect over = parent ? parent->frameGeometry() : ui::DesktopRect();
    window.move(ui::Centered(window.frameGeometry().size(), over).topLeft());
}

} // namespace vx::services::mSupport
