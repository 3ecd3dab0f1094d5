/*
 * Reads a widget's show state and normal rectangle into a Placement record and applies such a
 * record again. Applying one also stores the asked rectangle as a property on the widget, which
 * StandsWhereFitPutIt later compares with the window's real position. Rectangles are client ones;
 * the frame is added only while fitting or centring and is then taken off again.
 */
#include "services/ui/WindowPlacement.h"

#include "platform/basic/Variant.h"
#include "platform/controls/ScreenFit.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <limits>

namespace vx::services::ui {
namespace {

int HalfToEven(double value)
{
    return static_cast<int>(RoundHalfEven(value));
}

// Dividing by 2.0 keeps the half for the rounding: 801 pixels over 1920 leave 559.5, which becomes
// 560, while 803 leave 558.5, which becomes 558. A size larger than the area gives a negative
// offset.
QRect Centered(const QSize& size, const QRect& over)
{
    const int left = over.left() + HalfToEven((over.width() - size.width()) / 2.0);
    const int top = over.top() + HalfToEven((over.height() - size.height()) / 2.0);
    return QRect(QPoint(left, top), size);
}

// The normal rectangle that the window's last placement asked for.
const char* const kAskedRect = "vxPlacementAsked";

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
    // Minimised is tested first, so a window that is both minimised and maximised reads as 2.
    if (state & Qt::WindowMinimized)
        placement.showCommand = ShowCommands::ShowMinimized;
    else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        placement.showCommand = ShowCommands::Maximize;
    QRect normal = window.geometry();
    if (state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
        const QRect restored = window.normalGeometry();
        // Without a valid normal geometry, the present one stands in.
        if (restored.isValid())
            normal = restored;
    }
    placement.left = normal.left();
    placement.top = normal.top();
    // QRect::right() is left + width - 1, so the edge is computed: left 100 and width 300 give
    // 400, not 399.
    placement.right = normal.left() + normal.width();
    placement.bottom = normal.top() + normal.height();
    return placement;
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
        // Show (5), for instance, leaves a maximised window exactly as it is, and Hide hides it
        // with its rectangle untouched.
        if (!changesState) {
            if (command == ShowCommands::Hide)
                window.hide();
            return;
        }
        // The state has to be cleared before the geometry is set below; the show call at the end
        // then brings in the state the command asks for.
        window.setWindowState(window.windowState() & ~sized);
    }

    const QRect normal(
        placement.left, placement.top, std::max(placement.Width(), 0), std::max(placement.Height(), 0));
    // A record without width or height still gives a position, so the window moves and keeps its
    // size.
    if (normal.isEmpty()) {
        window.move(normal.topLeft());
    } else {
        const QRect outer = normal.marginsAdded(controls::FrameMargins(window));
        controls::SetOuterGeometry(window, controls::PulledOnScreen(outer));
        // Stores the rectangle as asked, before any pull onto a screen, since StandsWhereFitPutIt
        // needs the difference between the two.
        window.setProperty(kAskedRect, normal);
    }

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

bool StandsWhereFitPutIt(const QWidget& window)
{
    const QRect asked = window.property(kAskedRect).toRect();
    if (asked.isEmpty())
        return false;
    // With the frame the window has now: the one guessed when it was placed
    // may have been corrected since, and the window pulled again with it.
    const QMargins frame = controls::FrameMargins(window);
    const QRect outer = window.geometry().marginsAdded(frame);
    const QRect askedOuter = asked.marginsAdded(frame);
    // A placement that fitted makes both outer rectangles equal, and a window moved by the user
    // matches neither; both cases give false.
    return outer != askedOuter && outer == controls::PulledOnScreen(askedOuter);
}

QRect DesktopRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void CenterPlacement(Placement& placement, const QRect& desktop, const QMargins& frame)
{
    if (placement.showCommand != ShowCommands::Normal)
        return;
    // For a 400 by 300 client, a frame of 5 left, right and below and 30 above, and a desktop of
    // 1000 by 800 at 0,0, the outer 410 by 335 lands at 295,232, so the client starts at 300,262.
    const QRect centred = Centered(QSize(placement.Width(), placement.Height()).grownBy(frame), desktop)
                              .marginsRemoved(frame);
    placement.left = centred.left();
    placement.top = centred.top();
    placement.right = centred.left() + centred.width();
    placement.bottom = centred.top() + centred.height();
}

bool HasSizableBorder(const QWidget& window)
{
    if (window.windowFlags() & Qt::MSWindowsFixedSizeDialogHint)
        return false;
    // A window fixed in one direction only still counts as sizable.
    return window.minimumSize() != window.maximumSize();
}

} // namespace vx::services::ui

namespace vx::services::mSupport {

void CenterWindow(QWidget& window, const QWidget* parent)
{
    controls::PlaceOnScreen(window, parent ? parent->frameGeometry() : ui::DesktopRect());
}

} // namespace vx::services::mSupport
