// The VBA add-in's "Store to Vorlex" wizard: step 1 ticks components of the
// open VBA projects, step 2 picks or makes a folder of a code database, and
// Finish stores every ticked component there, a folder per kind when asked.
// Shown modally by the add-in's command; a new one for each showing.
#pragma once

#include "addin/WorkspaceSource.h"
#include "addin/ui/WizardDialog.h"
#include "platform/vbe/Vbe.h"
#include "services/AppContext.h"

#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vx::addin::ui {
class ctlVXBrowser;
class DialogProgressBar;
} // namespace vx::addin::ui

namespace vx::vbalink::ui {

class ctlVBBrowser;

class FStoreToVX : public addin::ui::WizardDialog {
    Q_OBJECT
public:
    // workspaces: the engine's, in which the browser opens its databases.
    FStoreToVX(services::AppContext& app, const QString& libraryFolder, vbe::IVBE& host,
        const QString& folderImageKey, const QString& folderExpandedImageKey,
        addin::WorkspaceSource* workspaces = nullptr, QWidget* parent = nullptr);
    ~FStoreToVX() override;

    ctlVBBrowser& ctlVBBrowser1() { return *m_projects; }
    addin::ui::ctlVXBrowser& ctlVXBrowser1() { return *m_databases; }
    bool IsStep2() const;
    const QString& SelectedFolderNode() const { return m_selectedFolder; }

    void cmdNext_Click();
    void cmdBack_Click();
    void cmdSpecific1_Click();
    void cmdSpecific2_Click();
    void cmdSelectDb_Click();
    void cmdOpenDb_Click();
    void cmdRunVX_Click();
    void cmdHelp_Click();
    void StoreToVX(bool createFolders);

protected:
    void done(int result) override;

private:
    void Load();
    void OnClickOnNode(int iNode, const QString& key);
    void SetStep(bool step2);
    void FocusDatabases();
    template <class Step> void Guarded(const char* procedure, Step&& step);

    services::AppContext& m_app;
    QString m_libraryFolder;
    vbe::IVBE& m_host;
    QString m_selectedFolder;

    QFrame* m_frame2;
    QFrame* m_frame3;
    ctlVBBrowser* m_projects;
    addin::ui::ctlVXBrowser* m_databases;
    QCheckBox* m_chkCreateFolders;
    QLabel* m_lblCreateFolders;
    QPushButton* m_cmdSpecific1;
    QPushButton* m_cmdSpecific2;
    QPushButton* m_cmdSelectDb;
    QPushButton* m_cmdOpenDb;
    QPushButton* m_cmdRunVX;
    QPushButton* m_cmdHelp;
    QPushButton* m_cmdBack;
    QPushButton* m_cmdNext;
    QPushButton* m_cmdCancel;
    QProgressBar* m_pbrX;
    std::unique_ptr<addin::ui::DialogProgressBar> m_bar;
};

} // namespace vx::vbalink::ui
