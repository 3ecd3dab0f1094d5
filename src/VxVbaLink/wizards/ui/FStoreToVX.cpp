/*
 * Puts a ctlVBBrowser into the store wizard as its project step and answers the base wizard's
 * questions about ticks, node count and focus from it. When the wizard stores, the ticked
 * components go to a VbaStore made for that one run.
 */
#include "VxVbaLink/wizards/ui/FStoreToVX.h"

#include "VxVbaLink/wizards/ProjectLabels.h"
#include "VxVbaLink/wizards/VbaStore.h"
#include "VxVbaLink/wizards/ui/ctlVBBrowser.h"
#include "addin/ui/ctlVXBrowser.h"

#include <QPushButton>

namespace vx::vbalink::ui {

FStoreToVX::FStoreToVX(link::ui::WizardContext context, QWidget* parent)
    : StoreToWizard(std::move(context), addin::AddinKind::Vba, false, parent)
{
    // Created with this wizard as its Qt parent, which deletes it; m_projects is a plain pointer
    // and must not be deleted by hand.
    m_projects = new ctlVBBrowser(m_context.host, &m_context.app.ErrorReport, m_context.folderImageKey,
        m_context.folderExpandedImageKey, this);
    m_projects->setObjectName(QStringLiteral("ctlVBBrowser1"));
    SetProjectBrowser(m_projects);
    // Connected ahead of FillTree, so a tick signal sent while the tree is filled is not missed.
    connect(m_projects, &ctlVBBrowser::CheckChange, this, &FStoreToVX::ProjectsCheckChange);

    Guarded("Form_Load", [&] { m_projects->FillTree(); });
    Load();
    // The tick of the preselection shows when the tree is first shown.
    m_cmdNext->setEnabled(false);
}

FStoreToVX::~FStoreToVX() = default;

void FStoreToVX::TryToSelect(vbe::IVBProject& project, const QString& name)
{
    // Found under its project's label; a locked project lists nothing.
    if (!IsLocked(project))
        m_projects->TryToSelect(CreateProjectName(project), name);
}

void FStoreToVX::SelectAll(bool value)
{
    m_projects->SelectAll(value);
}

bool FStoreToVX::AtLeastOneChecked() const
{
    return m_projects->AtLeastOneChecked();
}

int FStoreToVX::ProjectNodeCount() const
{
    return m_projects->NodeCount();
}

void FStoreToVX::FocusProjects()
{
    m_projects->setFocus();
}

void FStoreToVX::Store(const QString& folder, bool createFolders, services::mGlobals::ProgressBar& bar)
{
    VbaStore store(ctlVXBrowser1().Databases(), m_context.host);
    // The store only borrows the bar, which has to live until StoreToVX returns.
    store.pbrX = &bar;
    store.StoreToVX(m_projects->Rows().CheckedComponents(), folder, createFolders);
}

} // namespace vx::vbalink::ui
