// The start-up row's floor: a process that shows an empty Qt main window
// and says "painted" once it has painted it, the way the explorer does
// when it is asked to.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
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
