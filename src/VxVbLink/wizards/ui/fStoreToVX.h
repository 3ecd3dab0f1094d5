// The IDE add-in's "Store to Vorlex" wizard: its first step ticks components
// of the environment's projects, optionally with the user controls they
// depend on (the dependency records the store writes with each item); the
// folder structure counts only without that detection.
#pragma once

#include "VxVbLink/wizards/ProjectTree.h"
#include "linkcore/ui/StoreToWizard.h"

namespace vx::vblink::ui {

using link::ui::WizardContext;

class ctlVBBrowser;

class fStoreToVX : public link::ui::StoreToWizard {
    Q_OBJECT
public:
    explicit fStoreToVX(WizardContext context, QWidget* parent = nullptr);
    ~fStoreToVX() override;

    ctlVBBrowser& ctlVBBrowser1() { return *m_vbBrowser; }
    DependencyRecords& Records() { return m_records; }

protected:
    void TryToSelect(vbe::IVBProject& project, const QString& name) override;
    void SelectAll(bool value) override;
    bool AtLeastOneChecked() const override;
    int ProjectNodeCount() const override;
    void FocusProjects() override;
    bool CreateFoldersOffered() const override;
    void ShowStep1Options(bool shown) override;
    void Store(const QString& folder, bool createFolders, services::mGlobals::ProgressBar& bar) override;

private:
    bool DetectDependencies() const;
    void chkDep_Click();
    void SetPointer(int pointer);

    DependencyRecords m_records;
    ctlVBBrowser* m_vbBrowser;
    QCheckBox* m_chkDep;
    QLabel* m_lblDep;
    QLabel* m_lblDep2;
};

} // namespace vx::vblink::ui
