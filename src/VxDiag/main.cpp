// VxDiag: the diagnosis tool. Started with a registration argument it is the
// child that loads one server and calls its entry point (CRegisterServer).
#include "VxDiag/CRegisterServer.h"
#include "VxDiag/ui/FMain.h"
#include "services/ErrorSink.h"

#include <QApplication>
#include <QMessageBox>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 3
        && (std::strcmp(argv[1], vx::diag::kRegisterArgument) == 0
            || std::strcmp(argv[1], vx::diag::kUnregisterArgument) == 0))
        return vx::diag::RunRegistrationHelper(argv[1], argv[2]);

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VxDiag"));
    vx::services::SetComponentProgramName(QStringLiteral("VxDiag"));
    vx::diag::ui::FMain window(vx::registry::Registry::Default());
    window.show();
    if (const auto damage = vx::registry::Registry::Default().TakeDamageReport())
        QMessageBox::warning(&window, QStringLiteral("Vorlex Diagnostics"), *damage);
    QObject::connect(&window, &QObject::destroyed, &application, &QApplication::quit);
    QApplication::setQuitOnLastWindowClosed(true);
    return application.exec();
}
