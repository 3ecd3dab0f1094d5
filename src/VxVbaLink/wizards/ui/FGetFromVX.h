// The VBA add-in's "Get from Vorlex" dialog: the open code databases with the
// items a VBA project can take, ticked one by one or a folder at a time, with
// what they name as dependencies ticked along; Finish gets them into the
// editor's active project. Its handlers pass over their own failures; the
// get reports each failing step. Shown modally; a new one for each showing.
#pragma once

#include "addin/WorkspaceSource.h"
#include "addin/ui/WizardDialog.h"
#include "platform/vbe/Vbe.h"
#include "services/AppContext.h"

#include <memory>

class QProgressBar;
class QPushButton;

namespace vx::addin::ui {
class ctlVXBrowser;
class DialogProgressBar;
} // namespace vx::addin::ui

namespace vx::vbalink {
class VbaDependencyMarking;
}

namespace vx::vbalink::ui {

class FGetFromVX : public addin::ui::WizardDialog {
    Q_OBJECT
public:
    // workspaces: the engine's, in which the browser opens its databases.
    FGetFromVX(services::AppContext& app, const QString& libraryFolder, vbe::IVBE& host,
        addin::WorkspaceSource* workspaces = nullptr, QWidget* parent = nullptr);
    ~FGetFromVX() override;

    addin::ui::ctlVXBrowser& ctlVXBrowser1() { return *m_databases; }

    void cmdNext_Click();
    void cmdSelectDB_Click();
    void cmdSpecific1_Click();
    void cmdSpecific2_Click();
    void cmdHelp_Click();

protected:
    void done(int result) override;

private:
    void SetButtonsState();

    services::AppContext& m_app;
    QString m_libraryFolder;
    vbe::IVBE& m_host;

    addin::ui::ctlVXBrowser* m_databases;
    std::unique_ptr<VbaDependencyMarking> m_marking;
    QPushButton* m_cmdSelectDB;
    QPushButton* m_cmdSpecific1;
    QPushButton* m_cmdFSel;
    QPushButton* m_cmdFUnsel;
    QPushButton* m_cmdSpecific2;
    QPushButton* m_cmdHelp;
    QPushButton* m_cmdNext;
    QPushButton* m_cmdCancel;
    QProgressBar* m_pbrX;
    std::unique_ptr<addin::ui::DialogProgressBar> m_bar;
};

} // namespace vx::vbalink::ui
