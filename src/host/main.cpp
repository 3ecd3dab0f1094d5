// VxHost: the stand-in development environment that the add-ins run in.
#include "host/ui/HostWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VxHost"));
    return vx::host::ui::RunVxHost(QApplication::arguments().mid(1));
}
