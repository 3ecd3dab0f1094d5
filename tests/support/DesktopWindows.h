// Opening and closing a real window on the managed desktop as the user does,
// and the check that a remembered window comes back where it was left.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class QAbstractButton;
class QWidget;

namespace vx::test {

std::string Describe(const QRect& rect);
// The widget's object name, else its class, for a failure message.
std::string NameOf(const QWidget* widget);

// The available area of the primary screen.
QRect AvailableArea();

// Waits until the window is shown and the window manager has framed it.
bool WaitFramed(QWidget& window);

// The window's outer rectangle as the window manager has it now. A widget's
// own frameGeometry() may keep a frame read before the manager framed it.
QRect Outer(const QWidget& window);

// Waits until the window is the active one, as the manager makes a newly
// shown window; the widget inside it that the user's keys then reach, null
// when none has the focus.
QWidget* KeyboardFocus(QWidget& window);

// A key pressed on the keyboard: it goes to the application's focus widget,
// whichever that is.
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// What the window manager lets the user do with a window, as it tells other
// programs: the actions' names without their common start ("MOVE",
// "RESIZE", "MAXIMIZE_HORZ", ...).
QStringList AllowedActions(const QWidget& window);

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

// A modal window that the program opens when the user asks for it (a menu
// command, a tool, a button of another window) and that the user closes with
// one of its own buttons. `open` asks for it and returns once it is closed.
struct ModalRoad {
    ModalRoad(std::function<void()> ask, QString name, QString button = {})
        : open(std::move(ask))
        , window(std::move(name))
        , closeButton(std::move(button))
    {
    }

    // The window that a click on the button opens.
    static ModalRoad ClickOn(QAbstractButton& button, QString name, QString close);

    std::function<void()> open;
    QString window; // the modal window's object name
    // The object name of the button that closes it; empty when the use
    // closes it itself (with a key, say).
    QString closeButton;
};

// Makes and shows the window, lets `use` act on it, closes and deletes it;
// the outer rectangle it had when it closed.
QRect OpenAndClose(const WindowRoad& road, const std::function<void(QWidget&)>& use = {});
// Asks for the window, waits until it is framed, lets `use` act on it and
// clicks its close button; the outer rectangle it had then.
QRect OpenAndClose(const ModalRoad& road, const std::function<void(QWidget&)>& use = {});

// The user moves the window once; then it opens `times` times more, each
// time at that place and size, inside the screen.
void ExpectSamePlaceEachTime(const WindowRoad& road, int times = 10);
void ExpectSamePlaceEachTime(const ModalRoad& road, int times = 10);

} // namespace vx::test
