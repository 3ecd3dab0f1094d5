// Opening and closing a real window on the managed desktop as the user does,
// and the check that a remembered window comes back where it was left.
#pragma once

#include <QRect>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace vx::test {

std::string Describe(const QRect& rect);

// The available area of the primary screen.
QRect AvailableArea();

// Waits until the window is shown and the window manager has framed it.
bool WaitFramed(QWidget& window);

// The window's outer rectangle as the window manager has it now. A widget's
// own frameGeometry() may keep a frame read before the manager framed it.
QRect Outer(const QWidget& window);

// Moves a shown window by the offset, as the user's drag of its title bar
// does, and waits until it is there.
bool MoveBy(QWidget& window, const QPoint& offset);

struct WindowRoad {
    std::function<std::unique_ptr<QWidget>()> make;
    // What the window does before it is shown and when it is closed, when
    // its own show and close do not (restoring and saving its placement).
    std::function<void(QWidget&)> opened = {};
    std::function<void(QWidget&)> closing = {};
};

// Makes and shows the window, lets `use` act on it, closes and deletes it;
// the outer rectangle it had when it closed.
QRect OpenAndClose(const WindowRoad& road, const std::function<void(QWidget&)>& use = {});

// The user moves the window once; then it opens `times` times more, each
// time at that place and size, inside the screen.
void ExpectSamePlaceEachTime(const WindowRoad& road, int times = 10);

} // namespace vx::test
