/*
 * Supplies the Visual Basic side of the shared store wizard: the project tree, the dependency
 * option and the call that stores the ticked components. The base class drives the steps and asks
 * this class about ticks, nodes and options through the overrides, most of which pass straight to
 * the tree control. The dependency option lives in the settings, and the box and the folder choice
 * both go by that stored value. The records are handed to the tree when it is built and reach the
 * store through it.
 */
#include "VxVbLink/wizards/ui/fStoreToVX.h"

#include "VxVbLink/wizards/StoreComponents.h"
#include "VxVbLink/wizards/ui/ctlVBBrowser.h"
#include "addin/ui/WizardParts.h"
#include "addin/ui/ctlVXBrowser.h"
#include "platform/com/Result.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::vblink::ui {

namespace {
const QString kSettings = QStringLiteral("Settings");
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

fStoreToVX::fStoreToVX(WizardContext context, QWidget* parent)
    : StoreToWizard(std::move(context), addin::AddinKind::Vb, true, parent)
{
    m_vbBrowser = new ctlVBBrowser(m_context.app, m_context.host, m_records, this);
    m_vbBrowser->setObjectName(QStringLiteral("ctlVBBrowser1"));
    m_vbBrowser->SetFolderImageKeys(m_context.folderImageKey, m_context.folderExpandedImageKey);
    SetProjectBrowser(m_vbBrowser);

    m_chkDep = new QCheckBox(
        QStringLiteral("Generate dependency lists and automatically select all the user"), this);
    m_chkDep->setObjectName(QStringLiteral("chkDep"));
    // The box and the two labels carry one sentence broken over three lines; the labels are
    // indented to sit under the box's text.
    m_lblDep = new link::ui::BoxLabel(
        QStringLiteral("controls that the components depend upon (slow selection, so"), *m_chkDep, this);
    m_lblDep->setObjectName(QStringLiteral("lblDep"));
    m_lblDep2 = new link::ui::BoxLabel(QStringLiteral("please be patient)."), *m_chkDep, this);
    m_lblDep2->setObjectName(QStringLiteral("lblDep2"));
    m_lblDep->setIndent(20);
    m_lblDep2->setIndent(20);
    // Positions 0 to 2 keep the three lines together, in reading order, ahead of the other
    // options.
    m_options->insertWidget(0, m_chkDep);
    m_options->insertWidget(1, m_lblDep);
    m_options->insertWidget(2, m_lblDep2);

    connect(m_vbBrowser, &ctlVBBrowser::CheckChange, this, &fStoreToVX::ProjectsCheckChange);
    // The signal's value is not used: Next is disabled for true and false alike.
    connect(m_vbBrowser, &ctlVBBrowser::ChangeEnable, this, [this](bool) { m_cmdNext->setEnabled(false); });
    connect(m_vbBrowser, &ctlVBBrowser::MousePointerRequest, this, &fStoreToVX::SetPointer);
    connect(m_chkDep, &QCheckBox::toggled, this, &fStoreToVX::chkDep_Click);

    // The box starts clear, so a stored 1 runs its click: the value is
    // written back, the (still empty) browser cleared and Next disabled.
    m_chkDep->setChecked(DetectDependencies());
    // The tree is filled with no dependency records left from before.
    m_records.Clear();
    Guarded("Form_Load", [&] { m_vbBrowser->FillTree(); });
    Load();
}

fStoreToVX::~fStoreToVX() = default;

// Detection is on when the setting was never written, since the default is 1. Only 1 counts as on:
// a stored 0 or 2 turns it off.
bool fStoreToVX::DetectDependencies() const
{
    return m_context.app.AppSettings.GetSetting(kSettings, QStringLiteral("AutoDepDetect"), Variant(1))
               .ToLong()
        == 1;
}

// The tree is searched by project name, so a project that refuses its name is passed over without
// a message.
void fStoreToVX::TryToSelect(vbe::IVBProject& project, const QString& name)
{
    QString projectName;
    if (com::Succeeded(project.GetName(&projectName)))
        m_vbBrowser->TryToSelect(projectName, name);
}

void fStoreToVX::SelectAll(bool value)
{
    m_vbBrowser->SelectAll(value);
}

bool fStoreToVX::AtLeastOneChecked() const
{
    return m_vbBrowser->AtLeastOneChecked();
}

int fStoreToVX::ProjectNodeCount() const
{
    return m_vbBrowser->NodeCount();
}

void fStoreToVX::FocusProjects()
{
    m_vbBrowser->m_tvwVB().setFocus();
}

bool fStoreToVX::CreateFoldersOffered() const
{
    // Reads the setting rather than the box; chkDep_Click writes the setting at every change,
    // which keeps the two in step.
    return !DetectDependencies();
}

void fStoreToVX::ShowStep1Options(bool shown)
{
    m_chkDep->setVisible(shown);
    m_lblDep->setVisible(shown);
    m_lblDep2->setVisible(shown);
}

void fStoreToVX::SetPointer(int pointer)
{
    // Any value other than Hourglass gives the normal cursor back.
    if (pointer == Pointer::Hourglass)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void fStoreToVX::chkDep_Click()
{
    m_context.app.AppSettings.SaveSetting(
        kSettings, QStringLiteral("AutoDepDetect"), Variant(m_chkDep->isChecked() ? 1 : 0));
    // Ticks chosen under the old setting do not fit the new one, so the selection starts again and
    // Next stays disabled until then.
    m_vbBrowser->UncheckAll();
    m_cmdNext->setEnabled(false);
}

void fStoreToVX::Store(const QString& folder, bool createFolders, services::mGlobals::ProgressBar& bar)
{
    setCursor(Qt::WaitCursor);
    Guarded("StoreToVX", [&] {
        // The braces fill StoreOptions in the order of its fields: folder key, subfolder switch,
        // progress bar. A change to that order must be matched here.
        vblink::StoreToVX(
            m_vbBrowser->Projects(), ctlVXBrowser1().Databases(), { folder, createFolders, &bar });
    });
    bar.SetValue(bar.Max());
    // Runs the message pump so that the full bar can be painted before the message box opens.
    addin::ui::LetMessagesRun();
    unsetCursor();
    m_context.app.ShowMessage({ QStringLiteral("Finished"),
        QStringLiteral("Finished storing components to Vorlex"),
        QStringLiteral("The 'Store to Vorlex' operation you initiated has completed.") + kCrLf + kCrLf
            + QStringLiteral("From now on you will be able to import these components from Vorlex into any "
                             "Visual Basic project by using a 'Get from Vorlex' operation."),
        services::ImageTypes::Information, QString(), QStringLiteral("&OK") });
}

} // namespace vx::vblink::ui
