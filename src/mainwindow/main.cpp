// Vorlex: the explorer of the code databases.
#include "mainwindow/ExplorerContext.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorlex"));
    return vx::mainwindow::RunVorlex(QApplication::arguments().mid(1));
}
