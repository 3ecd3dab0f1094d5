// Opens the Control Panel or one of its applets. Each member asks the shell to
// run "rundll32.exe" with the applet's parameters; on this desktop the panel
// and the internet options open the desktop's settings program, and the other
// applets have no counterpart, which raises ObjectError(17001) "Could not open
// applet" (17002 "Could not open control panel" for the panel). Source is
// "<program>.CControlPanel".
#pragma once

#include <QString>

namespace vx::services {

namespace CControlPanelErrors {
inline constexpr long CouldNotOpenApplet = 17001;
inline constexpr long CouldNotOpenControlPanel = 17002;
inline constexpr long ComponentFailure = 17019;
} // namespace CControlPanelErrors

class CControlPanel {
public:
    void ShowControlPanel();
    void OpenAccessibility();
    void OpenAddRemovePrograms(long tab); // tabs count from 1, as given
    void OpenDateTime();
    void OpenDisplay(long tab); // tabs count from 1; the applet's from 0
    void OpenGameControllers();
    void OpenInternetOptions();
    void OpenFonts();
    void OpenKeyboard();
    void OpenMail();
    void OpenModems();
    void OpenMouse();
    void OpenMultimedia();
    void OpenNetwork();
    void OpenPasswords();
    void OpenPowerManagement();
    void OpenPrinters();
    void OpenRegionalSettings();
    void OpenSounds();
    void OpenSystem();
    void OpenTelephony();
    void OpenUsers();

private:
    void Run(const QString& parameters, long failure);
};

} // namespace vx::services
