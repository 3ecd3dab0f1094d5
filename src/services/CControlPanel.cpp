/*
 * Opens the control panel and its applets by having the shell start rundll32.exe with a
 * Control_RunDLL command line. Each public member only supplies the parameters and the error
 * number for a refused start; Run does the launch and turns failures into errors. A normal return
 * means that the shell accepted the request, not that the applet's window is open.
 */
#include "services/CControlPanel.h"

#include "platform/basic/Error.h"
#include "platform/shell/ShellRequest.h"
#include "services/ErrorSink.h"

namespace vx::services {
namespace {

// Does not return, so the catch block in Run cannot fall through to the test of result.
[[noreturn]] void Raise(long number, const char* description)
{
    throw Error(ObjectError(number), QString::fromLatin1(description),
        ComponentSource(QStringLiteral("CControlPanel")));
}

} // namespace

void CControlPanel::Run(const QString& parameters, long failure)
{
    int result = 0;
    try {
        result
            = shell::ShellExecute({ QStringLiteral("open"), QStringLiteral("rundll32.exe"), parameters, {} });
    } catch (...) {
        // Whatever the launch throws is replaced by this one error, so callers see a single number
        // for a broken launch whatever its cause.
        Raise(CControlPanelErrors::ComponentFailure, "CControlPanel component failure");
    }
    // ShellExecute reports success with a value above 32. The test stands outside the try block,
    // so that the error raised here is not caught and replaced by the component failure.
    if (result <= 32)
        Raise(failure,
            failure == CControlPanelErrors::CouldNotOpenControlPanel ? "Could not open control panel"
                                                                     : "Could not open applet");
}

void CControlPanel::ShowControlPanel()
{
    Run(QStringLiteral("shell32.dll,Control_RunDLL"), CControlPanelErrors::CouldNotOpenControlPanel);
}

// The parameters have to be a string literal, since QStringLiteral builds its text at compile
// time. Members that add a tab number at run time are therefore written out below.
#define VX_APPLET(member, parameters)                                                                        \
    void CControlPanel::member()                                                                             \
    {                                                                                                        \
        Run(QStringLiteral(parameters), CControlPanelErrors::CouldNotOpenApplet);                            \
    }

// One CPL file can hold several applets, and "@" with a number picks one: MAIN.CPL serves the
// mouse with @0 and the keyboard with @1.
VX_APPLET(OpenAccessibility, "shell32.dll,Control_RunDLL ACCESS.CPL")
VX_APPLET(OpenDateTime, "shell32.dll,Control_RunDLL TIMEDATE.CPL")
VX_APPLET(OpenGameControllers, "shell32.dll,Control_RunDLL JOY.CPL")
VX_APPLET(OpenInternetOptions, "shell32.dll,Control_RunDLL INETCPL.CPL")
VX_APPLET(OpenFonts, "shell32.dll,Control_RunDLL MAIN.CPL @3")
VX_APPLET(OpenKeyboard, "shell32.dll,Control_RunDLL MAIN.CPL @1")
VX_APPLET(OpenMail, "shell32.dll,Control_RunDLL MLCFG32.CPL")
VX_APPLET(OpenModems, "shell32.dll,Control_RunDLL MODEM.CPL")
VX_APPLET(OpenMouse, "shell32.dll,Control_RunDLL MAIN.CPL @0")
VX_APPLET(OpenMultimedia, "shell32.dll,Control_RunDLL MMSYS.CPL")
VX_APPLET(OpenNetwork, "shell32.dll,Control_RunDLL NETCPL.CPL")
VX_APPLET(OpenPasswords, "shell32.dll,Control_RunDLL PASSWORD.CPL")
VX_APPLET(OpenPowerManagement, "shell32.dll,Control_RunDLL POWERCFG.CPL")
VX_APPLET(OpenPrinters, "shell32.dll,Control_RunDLL MAIN.CPL @2.CPL")
VX_APPLET(OpenRegionalSettings, "shell32.dll,Control_RunDLL INTL.CPL, , 0")
VX_APPLET(OpenSounds, "shell32.dll,Control_RunDLL MMSYS.CPL @1")
VX_APPLET(OpenSystem, "shell32.dll,Control_RunDLL SYSDM.CPL")
VX_APPLET(OpenTelephony, "shell32.dll,Control_RunDLL TELEPHON.CPL")
VX_APPLET(OpenUsers, "shell32.dll,Control_RunDLL INETCPL.CPL @1")
#undef VX_APPLET

void CControlPanel::OpenAddRemovePrograms(long tab)
{
    // The number after the second comma is the tab, passed on unchanged: tab 1 ends the line with
    // "appwiz.cpl, , 1".
    Run(QStringLiteral("shell32.dll,Control_RunDLL appwiz.cpl, , ") + QString::number(tab),
        CControlPanelErrors::CouldNotOpenApplet);
}

void CControlPanel::OpenDisplay(long tab)
{
    // Callers count the tabs from 1 here, while the command line counts from 0: tab 1 becomes
    // "desk.cpl, , 0".
    Run(QStringLiteral("shell32.dll,Control_RunDLL desk.cpl, , ") + QString::number(tab - 1),
        CControlPanelErrors::CouldNotOpenApplet);
}

} // namespace vx::services
