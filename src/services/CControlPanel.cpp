#include "services/CControlPanel.h"

#include "platform/basic/Error.h"
#include "platform/shell/ShellRequest.h"
#include "services/ErrorSink.h"

namespace vx::services {
namespace {

const QString kEntry = QStringLiteral("shell32.dll,Control_RunDLL");

[[noreturn]] void Raise(long number, const char* description)
{
    throw Error(ObjectError(number), QString::fromLatin1(description),
        ComponentSource(QStringLiteral("CControlPanel")));
}

} // namespace

void CControlPanel::Run(const QString& applet, long failure)
{
    int result = 0;
    try {
        const QString parameters = applet.isEmpty() ? kEntry : kEntry + u' ' + applet;
        result
            = shell::ShellExecute({ QStringLiteral("open"), QStringLiteral("rundll32.exe"), parameters, {} });
    } catch (...) {
        Raise(CControlPanelErrors::ComponentFailure, "CControlPanel component failure");
    }
    if (result <= 32)
        Raise(failure,
            failure == CControlPanelErrors::CouldNotOpenControlPanel ? "Could not open control panel"
                                                                     : "Could not open applet");
}

void CControlPanel::ShowControlPanel()
{
    Run({}, CControlPanelErrors::CouldNotOpenControlPanel);
}

#define VX_APPLET(member, text)                                                                              \
    void CControlPanel::member()                                                                             \
    {                                                                                                        \
        Run(QStringLiteral(text), CControlPanelErrors::CouldNotOpenApplet);                                  \
    }

VX_APPLET(OpenAccessibility, "ACCESS.CPL")
VX_APPLET(OpenDateTime, "TIMEDATE.CPL")
VX_APPLET(OpenGameControllers, "JOY.CPL")
VX_APPLET(OpenInternetOptions, "INETCPL.CPL")
VX_APPLET(OpenFonts, "MAIN.CPL @3")
VX_APPLET(OpenKeyboard, "MAIN.CPL @1")
VX_APPLET(OpenMail, "MLCFG32.CPL")
VX_APPLET(OpenModems, "MODEM.CPL")
VX_APPLET(OpenMouse, "MAIN.CPL @0")
VX_APPLET(OpenMultimedia, "MMSYS.CPL")
VX_APPLET(OpenNetwork, "NETCPL.CPL")
VX_APPLET(OpenPasswords, "PASSWORD.CPL")
VX_APPLET(OpenPowerManagement, "POWERCFG.CPL")
VX_APPLET(OpenPrinters, "MAIN.CPL @2.CPL")
VX_APPLET(OpenRegionalSettings, "INTL.CPL, , 0")
VX_APPLET(OpenSounds, "MMSYS.CPL @1")
VX_APPLET(OpenSystem, "SYSDM.CPL")
VX_APPLET(OpenTelephony, "TELEPHON.CPL")
VX_APPLET(OpenUsers, "INETCPL.CPL @1")
#undef VX_APPLET

void CControlPanel::OpenAddRemovePrograms(long tab)
{
    Run(QStringLiteral("appwiz.cpl, , ") + QString::number(tab), CControlPanelErrors::CouldNotOpenApplet);
}

void CControlPanel::OpenDisplay(long tab)
{
    Run(QStringLiteral("desk.cpl, , ") + QString::number(tab - 1), CControlPanelErrors::CouldNotOpenApplet);
}

} // namespace vx::services
