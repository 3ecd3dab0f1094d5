// The "Store to Vorlex" wizard: step 1 ticks components of the open projects
// in the project browser, step 2 picks or makes a folder of a code database
// in the database browser, and Finish stores the ticked components there.
// Modal; the "Store to" command makes a new one each time.
#pragma once

#include "VxVbLink/wizards/ProjectTree.h"
#include "VxVbLink/wizards/ui/WizardParts.h"
#include "addin/ui/WizardDialog.h"

class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vx::addin::ui {
class ctlVXBrowser;
}

namespace vx::vblink::ui {

class ctlVBBrowser;

class fStoreToVX : public addin::ui::WizardDialog {
    Q_OBJECT
public:
    explicit fStoreToVX(WizardContext context, QWidget* parent = nullptr);
    ~fStoreToVX() override;

    ctlVBBrowser& ctlVBBrowser1() { return *m_vbBrowser; }
    addin::ui::ctlVXBrowser& ctlVXBrowser1() { return *m_vxBrowser; }
    DependencyRecords& Records() { return m_records; }
    const QString& SelectedFolderNode() const { return m_selectedFolderNode; }
    // Step 2 when Back is enabled.
    int Step() const;

    void cmdNext_Click();
    void cmdBack_Click();
    void StoreToVX(bool createFolders);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void Load();
    void ShowStep(int step);
    void chkDep_Click();
    void OnClickOnNode(int iNode, const QString& key);
    void SetPointer(int pointer);
    void Report(const QString& procedure, std::source_location where = std::source_location::current());

    WizardContext m_context;
    DependencyRecords m_records;
    QString m_selectedFolderNode;
    bool m_loaded = false;

    QFrame* m_frame2;
    QFrame* m_frame3;
    ctlVBBrowser* m_vbBrowser;
    addin::ui::ctlVXBrowser* m_vxBrowser;
    QCheckBox* m_chkDep;
    QLabel* m_lblDep;
    QLabel* m_lblDep2;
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
};

} // namespace vx::vblink::ui
