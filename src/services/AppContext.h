// The program-wide objects of the application services, owned by one context
// that main (or an add-in's engine, or a test) creates: the settings store
// AppSettings, the error report, the busy pointer and the modal flag, plus the
// seams that the windows fill in (splash, placement store, help viewer, the
// box script of tests). Classes are handed the context or the member they use;
// two contexts in one process do not meet.
#pragma once

#include "platform/basic/Path.h"
#include "platform/registry/Registry.h"
#include "services/BusyPointer.h"
#include "services/CAppSettings.h"
#include "services/ErrorReport.h"
#include "services/MessageRequest.h"
#include "services/Progress.h"

#include <QString>
#include <functional>

namespace vx::services {

namespace ui {
class FormPlacement; // the window placement store, plugged in by the windows
}

// The help file of the program, as the About box and the Help buttons use it.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void ShowContents() = 0;
    virtual void ShowTopic(const QString& topic) = 0;
};

// What tells one program's reports and boxes from another's: the explorer's
// by default; an add-in's engine passes its own.
struct ProgramTexts {
    QString logName = mSupport::kExplorerLogName;
    QString errorBoxTitle = mSupport::kExplorerBoxTitle;
    // The message box's check box.
    QString dontAskAgain = QStringLiteral("Don't ask again");
};

class AppContext {
public:
    // The store starts on HKEY_CURRENT_USER\Software\Quilmar\QmApplication;
    // the explorer's start-up moves it to its own branch (UseVorlexBranch).
    explicit AppContext(
        registry::Registry& registry, QString programFolder = vx::ProgramFolder(), ProgramTexts texts = {});
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // HKEY_LOCAL_MACHINE\Software\Quilmar\Vorlex 2000, shared by the explorer
    // and the add-ins.
    void UseVorlexBranch();

    // The program folder (with a trailing "/"), where "Logs" lies.
    const QString& ProgramFolder() const { return m_programFolder; }

    // Unloads the start-up splash if it is still up: calls SplashForm once
    // and drops it. True when there was one.
    bool UnloadSplash();

    // A question or message through the program's message box: the test's
    // script when one is set, else the box the windows plugged in. Without
    // either the request is logged and the first button answers.
    MessageAnswer ShowMessage(const MessageRequest& request);

    // When the registry file was found damaged and set aside, tells the user
    // once and logs it: every setting now starts from its default. The program
    // calls it as soon as it can show a box.
    void ReportRegistryDamage();

    const ProgramTexts Texts;
    registry::Registry& Registry;
    CAppSettings AppSettings;
    mSupport::ErrorReport ErrorReport;
    mGlobals::BusyPointer MousePointer { &ErrorReport };
    // The main window plugs its status bar and progress bar in.
    mGlobals::Progress Progress { &ErrorReport };

    // True while one of the program's modal boxes or dialogs is shown.
    bool ModalActive = false;

    // Repaints the main window (MainForm.Refresh) at once: the boxes call it
    // when they are answered, before the long work that may follow. Plugged in
    // with the pointer by ui::AttachMainForm; none repaints nothing.
    std::function<void()> MainFormRefresh;
    void RefreshMainForm() const;

    // Set by the start-up while its splash window is loaded: unloads it.
    std::function<void()> SplashForm;

    // Window placements (FormRestore); none centres every box.
    ui::FormPlacement* FormRestore = nullptr;

    // The program's help file (HtmlHelp); none shows no help.
    HelpViewer* HtmlHelp = nullptr;

    // Tests answer every box here instead of the user.
    BoxScript* Boxes = nullptr;

private:
    QString m_programFolder;
};

} // namespace vx::services
