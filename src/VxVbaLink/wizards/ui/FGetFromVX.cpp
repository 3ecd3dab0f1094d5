/*
 * Ties the base dialog's database browser to the VBA editor. The marking looks up names in the
 * active project and opens or scrolls the browser's tree through two callbacks, and
 * InsertComponents hands the same databases to a VbaGet for the actual run.
 */
#include "VxVbaLink/wizards/ui/FGetFromVX.h"

#include "VxVbaLink/wizards/VbaGet.h"
#include "VxVbaLink/wizards/VbaMarking.h"
#include "addin/ui/ctlVXBrowser.h"
#include "platform/com/Result.h"

namespace vx::vbalink::ui {

namespace {

bool ActiveProjectHas(vbe::IVBE& host, const QString& name)
{
    com::ComPtr<vbe::IVBProject> project;
    com::ComPtr<vbe::IVBComponents> components;
    com::ComPtr<vbe::IVBComponent> component;
    // Each step needs the object of the one before, so the chain stops at the first failure or
    // null pointer and the answer is then false.
    return com::Succeeded(host.GetActiveVBProject(project.ReceiveTyped())) && project
        && com::Succeeded(project->GetVBComponents(components.ReceiveTyped())) && components
        && com::Succeeded(components->GetItemByName(name, component.ReceiveTyped())) && component;
}

} // namespace

FGetFromVX::FGetFromVX(link::ui::WizardContext context, QWidget* parent)
    : GetFromDialog(std::move(context), addin::AddinKind::Vba, false, parent)
{
    addin::ui::ctlVXBrowser& browser = ctlVXBrowser1();
    m_marking = std::make_unique<VbaDependencyMarking>(
        browser.Databases(), [this](const QString& name) { return ActiveProjectHas(m_context.host, name); });
    m_marking->ExpandNode = [&browser](const QString& key) { browser.tvwX().SetExpanded(key, true); };
    m_marking->EnsureVisible = [&browser](const QString& key) { browser.tvwX().EnsureVisible(key); };
    Load();
}

FGetFromVX::~FGetFromVX()
{
    // The marking refers to the browser's databases, so it goes before the base dialog is taken
    // down.
    m_marking.reset();
}

void FGetFromVX::InsertComponents(services::mGlobals::ProgressBar& bar)
{
    VbaGet get(ctlVXBrowser1().Databases(), m_context.host);
    get.pbrX = &bar;
    get.InsertComponents();
}

} // namespace vx::vbalink::ui
