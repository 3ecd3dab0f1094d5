// The VBA add-in's "Store to Vorlex" wizard: its first step ticks components
// of the open VBA projects, found again by their projects' labels; it has no
// dependency detection, so the folder structure option always counts.
#pragma once

#include "linkcore/ui/StoreToWizard.h"

namespace vx::vbalink::ui {

class ctlVBBrowser;

class FStoreToVX : public link::ui::StoreToWizard {
    Q_OBJECT
public:
    explicit FStoreToVX(link::ui::WizardContext context, QWidget* parent = nullptr);
    ~FStoreToVX() override;

    ctlVBBrowser& ctlVBBrowser1() { return *m_projects; }

protected:
    void TryToSelect(vbe::IVBProject& project, const QString& name) override;
    void SelectAll(bool value) override;
    bool AtLeastOneChecked() const override;
    int ProjectNodeCount() const override;
    void FocusProjects() override;
    void Store(const QString& folder, bool createFolders, services::mGlobals::ProgressBar& bar) override;

private:
    ctlVBBrowser* m_projects;
};

} // namespace vx::vbalink::ui
