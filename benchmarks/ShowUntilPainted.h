// The start-up floors' end: shows the window, paints it, says "painted" on
// standard output as the explorer does when asked to, and quits.
#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

inline int ShowUntilPainted(QMainWindow& window)
{
    window.resize(1000, 700);
    window.show();
    QTimer::singleShot(0, &window, [&] {
        window.repaint();
        std::fputs("painted\n", stdout);
        std::fflush(stdout);
        QApplication::quit();
    });
    return QApplication::exec();
}
