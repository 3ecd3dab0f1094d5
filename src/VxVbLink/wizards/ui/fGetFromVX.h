// The "Get from Vorlex" dialog: the open code databases with their folders
// and items in the database browser, where the user ticks items (following
// their dependencies when asked), and Finish brings the ticked items into the
// environment's active project in dependency order. Modal; the "Get from"
// command makes a new one each time.
#pragma once

#include "VxVbLink/wizards/ui/WizardParts.h"
#include "addin/ui/WizardDialog.h"

class QCheckBox;
class QProgressBar;
class QPushButton;

namespace vx::addin::ui {
class ctlVXBrowser;
}

namespace vx::vblink::ui {

class fGetFromVX : public addin::ui::WizardDialog {
    Q_OBJECT
public:
    explicit fGetFromVX(WizardContext context, QWidget* parent = nullptr);
    ~fGetFromVX() override;

    addin::ui::ctlVXBrowser& ctlVXBrowser1() { return *m_browser; }
    void cmdNext_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool HasProject() { return addin::ui::HasProjects(m_context.host); }
    void UpdateSelectDb();

    WizardContext m_context;
    bool m_loaded = false;

    addin::ui::ctlVXBrowser* m_browser;
    QCheckBox* m_wlCheck1;
    QPushButton* m_cmdSelectDB;
    QPushButton* m_cmdSpecific1;
    QPushButton* m_cmdFSel;
    QPushButton* m_cmdFUnsel;
    QPushButton* m_cmdSpecific2;
    QPushButton* m_cmdHelp;
    QPushButton* m_cmdNext;
    QPushButton* m_cmdCancel;
    QProgressBar* m_pbrX;
};

} // namespace vx::vblink::ui
