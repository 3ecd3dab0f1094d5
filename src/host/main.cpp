// VxHost: the stand-in development environment that the add-ins run in.
#include "host/ui/HostWindow.h"

#include "platform/registry/Registry.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VxHost"));
    if (const auto damage = vx::registry::Registry::Default().TakeDamageReport())
        QMessageBox::warning(nullptr, QStringLiteral("VxHost"), *damage);
    return vx::host::ui::RunVxHost(QApplication::arguments().mid(1));
}
