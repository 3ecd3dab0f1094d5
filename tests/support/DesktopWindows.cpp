#include "DesktopWindows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace vx::test {

std::string Describe(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .toStdString();
}

QRect AvailableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

bool WaitFramed(QWidget& window)
{
    return QTest::qWaitForWindowExposed(&window) && window.windowHandle()
        && QTest::qWaitFor([&] { return !window.windowHandle()->frameMargins().isNull(); });
}

QRect Outer(const QWidget& window)
{
    return window.windowHandle() ? window.windowHandle()->frameGeometry() : window.frameGeometry();
}

bool MoveBy(QWidget& window, const QPoint& offset)
{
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
    const QRect outer = Outer(*window);
    if (road.closing)
        road.closing(*window);
    window->close();
    window.reset();
    return outer;
}

void ExpectSamePlaceEachTime(const WindowRoad& road, int times)
{
    const QRect first = OpenAndClose(road, [](QWidget& window) {
        // Dragged by its title bar to a place of the user's.
        EXPECT_TRUE(MoveBy(window, QPoint(37, 61)))
            << window.objectName().toStdString() << " did not move: " << Describe(Outer(window));
    });
    EXPECT_TRUE(AvailableArea().contains(first)) << Describe(first);
    for (int time = 1; time <= times; ++time) {
        const QRect again = OpenAndClose(road);
        ASSERT_EQ(Describe(again), Describe(first)) << "opened the " << time + 1 << ". time";
    }
}

} // namespace vx::test
