/*
 * Drives real windows through Qt and reads back what the window manager made of them. OpenAndClose
 * walks one window through its life and returns the outer rectangle it had after the caller's use
 * and before closing. For a plain window it makes each step itself; for a modal one a timer does
 * the work, because the call that opens the window blocks until it closes. SamePlaceEachTime
 * builds on both: it moves the window once, then compares the rectangle of every later opening
 * with the first.
 */
#include "DesktopWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace vx::test {

QStringList AllowedActions(const QWidget& window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
        { QStringLiteral("-id"), QString::number(window.winId()),
            QStringLiteral("_NET_WM_ALLOWED_ACTIONS") });
    // The failure comes back as the only entry, so that a comparison in a test shows it.
    if (!xprop.waitForFinished(5000))
        return { QStringLiteral("no answer from xprop") };
    QStringList actions;
    // The answer reads like "_NET_WM_ALLOWED_ACTIONS(ATOM) = _NET_WM_ACTION_MOVE,
    // _NET_WM_ACTION_RESIZE". The property's own name lacks the prefix and drops out; cutting 15
    // characters from the first action leaves "MOVE".
    for (QString word : QString::fromLatin1(xprop.readAllStandardOutput()).split(u' ')) {
        word.remove(u',').remove(u'\n');
        if (word.startsWith(QStringLiteral("_NET_WM_ACTION_")))
            actions << word.mid(15);
    }
    return actions;
}

std::string Describe(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .toStdString();
}

std::string NameOf(const QWidget* widget)
{
    if (!widget)
        return "nothing";
    return (widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                           : widget->objectName())
        .toStdString();
}

QRect AvailableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

bool WaitFramed(QWidget& window)
{
    // The margins stay null until the manager has put its frame around the window, so a window
    // that gets no frame ends in a timeout and false.
    return QTest::qWaitForWindowExposed(&window) && window.windowHandle()
        && QTest::qWaitFor([&] { return !window.windowHandle()->frameMargins().isNull(); });
}

QRect Outer(const QWidget& window)
{
    return window.windowHandle() ? window.windowHandle()->frameGeometry() : window.frameGeometry();
}

QWidget* KeyboardFocus(QWidget& window)
{
    // Not qWaitForWindowActive: Qt counts a dialog active while the window it
    // belongs to is, before the manager has given the dialog the keyboard.
    if (!QTest::qWaitFor([&] { return window.isActiveWindow(); }))
        return nullptr;
    QWidget* focus = QApplication::focusWidget();
    // A focus widget in some other window counts as none.
    return focus && (focus == &window || window.isAncestorOf(focus)) ? focus : nullptr;
}

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        ADD_FAILURE() << "no widget has the keyboard focus";
        return;
    }
    QTest::keyClick(focus, key, modifiers);
}

bool MoveBy(QWidget& window, const QPoint& offset)
{
    // Taken before the move, since Outer changes with it. geometry() leaves out the frame and
    // Outer includes it, but both shift by the same offset: a frame at 100,80 moved by 37,61 must
    // arrive at 137,141.
    const QPoint wanted = Outer(window).topLeft() + offset;
    window.setGeometry(window.geometry().translated(offset));
    return QTest::qWaitFor([&] { return Outer(window).topLeft() == wanted; });
}

QRect OpenAndClose(const WindowRoad& road, const std::function<void(QWidget&)>& use)
{
    std::unique_ptr<QWidget> window = road.make();
    if (road.opened)
        road.opened(*window);
    window->show();
    EXPECT_TRUE(WaitFramed(*window)) << "the window manager did not frame "
                                     << window->objectName().toStdString();
    if (use)
        use(*window);
    // Read while the window is still shown and after `use`, so a move made there is included.
    const QRect outer = Outer(*window);
    if (road.closing)
        road.closing(*window);
    window->close();
    window.reset();
    return outer;
}

ModalRoad ModalRoad::ClickOn(QAbstractButton& button, QString name, QString close)
{
    // The button is held by reference and must outlive the road.
    return { [&button] { QTest::mouseClick(&button, Qt::LeftButton); }, std::move(name), std::move(close) };
}

QRect OpenAndClose(const ModalRoad& road, const std::function<void(QWidget&)>& use)
{
    const QString name = road.window;
    QRect outer;
    bool seen = false;
    QElapsedTimer waited;
    waited.start();
    // The window runs its own event loop under `open`: it is met there.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Another modal window may be up first, so the timer keeps looking for ten seconds. Then
        // it rejects the dialog that is in the way, since road.open() could otherwise block for
        // good.
        if (!modal || modal->objectName() != name || !modal->isVisible()) {
            if (waited.elapsed() > 10000) {
                watch.stop();
                ADD_FAILURE() << name.toStdString() << " did not open; shown instead: "
                              << (modal ? modal->objectName().toStdString() : std::string("nothing"));
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            }
            return;
        }
        // Stopped before anything else: WaitFramed and `use` process events, and a further tick
        // would enter this handler again for the same window.
        watch.stop();
        seen = true;
        EXPECT_TRUE(WaitFramed(*modal)) << "the window manager did not frame " << name.toStdString();
        if (use)
            use(*modal);
        // Must come before the click, which may close and delete the window.
        outer = Outer(*modal);
        if (road.closeButton.isEmpty()) {
            // Here `use` had to close the window; one still visible is a failure, and is rejected
            // so that road.open() can return.
            if (modal->isVisible()) {
                ADD_FAILURE() << name.toStdString() << " is still open";
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            }
            return;
        }
        auto* button = modal->findChild<QAbstractButton*>(road.closeButton);
        if (!button || !button->isVisible() || !button->isEnabled()) {
            ADD_FAILURE() << name.toStdString() << " has no button " << road.closeButton.toStdString()
                          << " to close it with";
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton);
    });
    watch.start();
    // Blocks in the modal window's event loop, where the timer fires. If it returns without
    // opening the window, `seen` stays false and the test fails below.
    road.open();
    watch.stop();
    EXPECT_TRUE(seen) << name.toStdString() << " did not open";
    const QWidget* still = QApplication::activeModalWidget();
    EXPECT_FALSE(still && still->objectName() == name && still->isVisible())
        << name.toStdString() << " stayed open";
    return outer;
}

namespace {

// The later openings pass no `use`, so a ModalRoad given here needs a closeButton; without one
// nothing would close its window.
template <typename Road> void SamePlaceEachTime(const Road& road, int times)
{
    const QRect first = OpenAndClose(road, [](QWidget& window) {
        // Dragged by its title bar to a place of the user's.
        EXPECT_TRUE(MoveBy(window, QPoint(37, 61)))
            << window.objectName().toStdString() << " did not move: " << Describe(Outer(window));
    });
    EXPECT_TRUE(AvailableArea().contains(first)) << Describe(first);
    for (int time = 1; time <= times; ++time) {
        const QRect again = OpenAndClose(road);
        // Stops at the first difference. With `times` at 10 the window opens eleven times, and the
        // first repeat is reported as the 2. time.
        ASSERT_EQ(Describe(again), Describe(first)) << "opened the " << time + 1 << ". time";
    }
}

} // namespace

void ExpectSamePlaceEachTime(const WindowRoad& road, int times)
{
    SamePlaceEachTime(road, times);
}

void ExpectSamePlaceEachTime(const ModalRoad& road, int times)
{
    SamePlaceEachTime(road, times);
}

} // namespace vx::test
