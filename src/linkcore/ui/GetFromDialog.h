// The "Get from Vorlex" dialog of both add-ins: the open code databases with
// their folders and items in the database browser, where the user ticks
// items, a folder at a time when wanted, and Finish gets the ticked items
// into the environment's active project. Each add-in derives its own: the
// items its projects can take, its options under the browser, how its
// handlers treat their failures and the get itself. Modal; the "Get from"
// command makes a new one each time.
#pragma once

#include "addin/AddinTexts.h"
#include "addin/ui/WizardDialog.h"
#include "linkcore/ui/WizardContext.h"
#include "services/Progress.h"

class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace vx::link::ui {

class GetFromDialog : public addin::ui::WizardDialog {
    Q_OBJECT
public:
    ~GetFromDialog() override;

    addin::ui::ctlVXBrowser& ctlVXBrowser1() { return *m_browser; }

    void cmdNext_Click();
    void cmdSelectDB_Click();
    void cmdSpecific1_Click();
    void cmdSpecific2_Click();
    void cmdHelp_Click();

protected:
    // reportFailures: the handlers report what they throw to the error
    // report; otherwise they pass over it silently.
    GetFromDialog(WizardContext context, addin::AddinKind kind, bool reportFailures, QWidget* parent);

    // Fills the browser and the buttons; the derived dialog calls it last in
    // its constructor, once its options and hooks are in place.
    void Load();
    // Every ticked item into the active project, moving the bar.
    virtual void InsertComponents(services::mGlobals::ProgressBar& bar) = 0;
    // Its own options, disabled while the get runs.
    virtual void SetOptionsEnabled(bool) { }

    bool HasProject();
    // One handler's work under the dialog's failure rule.
    template <class Step> void Handle(const char* procedure, Step&& step);

    WizardContext m_context;
    // Where the derived dialog adds its options, under the browser.
    QVBoxLayout* m_options;
    QPushButton* m_cmdNext;

private:
    void SetButtonsState();

    bool m_reportFailures;
    addin::ui::ctlVXBrowser* m_browser;
    QPushButton* m_cmdSelectDB;
    QPushButton* m_cmdSpecific1;
    QPushButton* m_cmdFSel;
    QPushButton* m_cmdFUnsel;
    QPushButton* m_cmdSpecific2;
    QPushButton* m_cmdHelp;
    QPushButton* m_cmdCancel;
    QProgressBar* m_pbrX;
};

} // namespace vx::link::ui
