/*
 * Runs a two-step wizard in one window: project components are ticked first, then a database
 * folder is chosen to store them in. ShowStep swaps the widgets, and the enabled state of
 * m_cmdBack is the record of the current step, read through IsStep2 by the shared buttons and the
 * handlers. OnClickOnNode keeps the chosen folder's key in m_selectedFolderNode, which StoreToVX
 * hands to the derived class's Store. The derived constructor calls SetProjectBrowser before Load,
 * since Load shows and counts what that browser holds.
 */
#include "linkcore/ui/StoreToWizard.h"

#include "HelpTopics.h"
#include "addin/ui/FSelectDatabases.h"
#include "addin/ui/WizardParts.h"
#include "addin/ui/ctlVXBrowser.h"
#include "platform/com/Result.h"
#include "services/ErrorSink.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vx::link::ui {

namespace {
const QString kSettings = QStringLiteral("Settings");
const QString kCreateFolders = QStringLiteral("CreateProjectStructure");
} // namespace

BoxLabel::BoxLabel(const QString& text, QCheckBox& box, QWidget* parent)
    : QLabel(text, parent)
    , m_box(box)
{
}

// Flipping the box raises its toggled signal, so a click on the label saves the setting just as a
// click on the box does. A disabled box keeps its value.
void BoxLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (!m_box.isEnabled())
        return;
    m_box.setChecked(!m_box.isChecked());
    m_box.setFocus();
}

StoreToWizard::StoreToWizard(WizardContext context, addin::AddinKind kind, bool labelToggles, QWidget* parent)
    : WizardDialog(context.app, "fStoreToVX", QStringLiteral("Store to Vorlex"), parent)
    , m_context(std::move(context))
{
    QHBoxLayout* top = MakeHeading();

    m_vxBrowser = MakeDatabaseBrowser(m_context, kind, this);
    m_frame3 = MakeFrame("WLFrame3", m_vxBrowser);

    m_chkCreateFolders = new QCheckBox(
        QStringLiteral("Create Classes/Folders/Modules etc. folders structure to mimic"), this);
    m_chkCreateFolders->setObjectName(QStringLiteral("chkCreateFolders"));
    // Ticked before the toggled handler is connected below, so building the wizard does not write
    // the setting.
    m_chkCreateFolders->setChecked(true);
    // QCheckBox does not wrap its text, so the second half of the caption is a label of its own,
    // indented under the box.
    const QString second = QStringLiteral("the project's components organization");
    m_lblCreateFolders
        = labelToggles ? new BoxLabel(second, *m_chkCreateFolders, this) : new QLabel(second, this);
    m_lblCreateFolders->setObjectName(QStringLiteral("lblCreateFolders"));
    m_lblCreateFolders->setIndent(20);

    m_cmdSpecific1 = MakeButton("cmdSpecific1", QStringLiteral("Select &All"));
    m_cmdSpecific2 = MakeButton("cmdSpecific2", QStringLiteral("Select N&one"));
    m_cmdSelectDb = MakeButton("cmdSelectDb", QStringLiteral("&Select Databases"));
    m_cmdOpenDb = MakeButton("cmdOpenDb", QStringLiteral("&Open Database"));
    m_cmdRunVX = MakeButton("cmdRunVX", QStringLiteral("&Run Vorlex"));
    m_cmdHelp = MakeButton("cmdHelp", QStringLiteral("&Help"));
    m_cmdBack = MakeButton("cmdBack", QStringLiteral("<< &Back"));
    m_cmdNext = MakeButton("cmdNext", QStringLiteral("&Next >>"));
    m_cmdCancel = MakeButton("cmdCancel", QStringLiteral("&Cancel"));
    m_cmdNext->setDefault(true);
    m_pbrX = MakeProgressBar();

    auto* side = new QVBoxLayout;
    for (QPushButton* button : { m_cmdSpecific1, m_cmdSpecific2, m_cmdSelectDb, m_cmdOpenDb, m_cmdRunVX })
        side->addWidget(button);
    side->addStretch();
    m_frames = new QVBoxLayout;
    m_frames->addWidget(m_frame3);
    auto* middle = new QHBoxLayout;
    middle->addLayout(m_frames, 1);
    middle->addLayout(side);
    m_options = new QVBoxLayout;
    m_options->setSpacing(0);
    m_options->addWidget(m_chkCreateFolders);
    m_options->addWidget(m_lblCreateFolders);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_cmdHelp);
    bottom->addWidget(m_pbrX, 1);
    bottom->addStretch();
    for (QPushButton* button : { m_cmdBack, m_cmdNext, m_cmdCancel })
        bottom->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(m_options);
    layout->addLayout(bottom);
    resize(560, 440);

    connect(m_vxBrowser, &addin::ui::ctlVXBrowser::TreeChanged, this,
        [this](bool change) { m_cmdNext->setEnabled(!change); });
    connect(m_vxBrowser, &addin::ui::ctlVXBrowser::ClickOnNode, this, &StoreToWizard::OnClickOnNode);
    // toggled fires for setChecked too, so when cmdNext_Click loads a stored value that changes
    // the box, the same value is written back.
    connect(m_chkCreateFolders, &QCheckBox::toggled, this, [this](bool checked) {
        Guarded("chkCreateFolders_Click", [&] {
            m_context.app.AppSettings.SaveSetting(
                kSettings, kCreateFolders, Variant(checked ? QStringLiteral("1") : QStringLiteral("0")));
        });
    });
    // This button and the next have one job per step: ShowStep changes their texts and the click
    // asks IsStep2 for the matching action, so the two places must change together.
    connect(m_cmdSpecific1, &QPushButton::clicked, this, [this] {
        if (IsStep2())
            Guarded("cmdSpecific1_Click", [&] { m_vxBrowser->OnNewFolder(); });
        else
            Guarded("cmdSpecific1_Click", [&] { SelectAll(true); });
    });
    connect(m_cmdSpecific2, &QPushButton::clicked, this, [this] {
        if (IsStep2())
            Guarded("cmdSpecific2_Click", [&] { m_vxBrowser->DeleteNewNode(); });
        else
            Guarded("cmdSpecific2_Click", [&] { SelectAll(false); });
    });
    connect(m_cmdSelectDb, &QPushButton::clicked, this, [this] {
        Guarded("cmdSelectDb_Click", [&] {
            addin::ui::FSelectDatabases dialog(m_context.app, m_context.libraryFolder, this);
            dialog.bHideVXLib = true;
            dialog.SetParent(m_vxBrowser);
            dialog.exec();
        });
        FocusDatabases();
    });
    connect(m_cmdOpenDb, &QPushButton::clicked, this, [this] {
        Guarded("cmdOpenDb_Click", [&] { OpenDatabases(m_context, *this, *m_vxBrowser, true); });
        FocusDatabases();
    });
    connect(m_cmdRunVX, &QPushButton::clicked, this,
        [this] { RunVorlex(m_context, *m_vxBrowser, QStringLiteral("fStoreToVX.cmdRunVX_Click")); });
    addin::ui::HelpOnF1(*this, *m_cmdHelp);
    connect(m_cmdHelp, &QPushButton::clicked, this, [this] {
        Guarded("cmdHelp_Click", [&] {
            if (m_context.help)
                m_context.help->ShowTopic(QString::fromLatin1(content::topic::AddInStore));
        });
    });
    connect(m_cmdBack, &QPushButton::clicked, this, &StoreToWizard::cmdBack_Click);
    connect(m_cmdNext, &QPushButton::clicked, this, &StoreToWizard::cmdNext_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

StoreToWizard::~StoreToWizard() = default;

// Goes in above m_frame3; ShowStep shows one of the two at a time. Until this has run m_frame2 is
// null, which ShowStep allows for.
void StoreToWizard::SetProjectBrowser(QWidget* browser)
{
    m_frame2 = MakeFrame("WLFrame2", browser);
    m_frames->insertWidget(0, m_frame2);
}

// Has to run from the derived constructor's body: it calls pure virtual members such as
// AtLeastOneChecked, which are out of reach while this class's own constructor runs.
void StoreToWizard::Load()
{
    Guarded("Form_Load", [&] {
        com::ComPtr<vbe::IVBComponent> selected;
        com::ComPtr<vbe::IVBProject> project;
        QString name;
        // A COM call can succeed and still hand back null, so result and pointer are both tested
        // before the next call. With no component selected the chain stops and none is ticked.
        if (com::Succeeded(m_context.host.GetSelectedVBComponent(selected.ReceiveTyped())) && selected
            && com::Succeeded(selected->GetProject(project.ReceiveTyped())) && project
            && com::Succeeded(selected->GetName(&name)))
            TryToSelect(*project.Get(), name);
    });
    m_selectedFolderNode.clear();
    m_richText->setHtml(addin::ui::LibraryString(101));
    m_vxBrowser->bHideVXLib = true;
    // Guarded apart from the ticking above, so a failure there does not skip this call.
    Guarded("Form_Load", [&] { m_vxBrowser->SetShowCodeItems(false); });
    ShowStep(false);
    m_cmdNext->setEnabled(AtLeastOneChecked());
    // The keys start in the components' list, not on the first button made.
    FocusProjects();
}

// In step 2 the button is Finish and follows the chosen folder, so a change of ticks must not
// touch it.
void StoreToWizard::ProjectsCheckChange(bool atLeastOne)
{
    if (!IsStep2())
        m_cmdNext->setEnabled(atLeastOne);
}

// Qt also reports a widget as disabled while its parent is, so disabling the whole dialog would
// read as step 1. StoreToVX hides Back without disabling it, which leaves the answer at step 2.
bool StoreToWizard::IsStep2() const
{
    return m_cmdBack->isEnabled();
}

void StoreToWizard::ShowStep(bool step2)
{
    // Comes first because IsStep2 reads it: a signal raised by the changes below then sees the new
    // step.
    m_cmdBack->setEnabled(step2);
    m_lblStep->setText(step2 ? QStringLiteral("2") : QStringLiteral("1"));
    m_richText->setHtml(addin::ui::LibraryString(step2 ? 102 : 101));
    for (QWidget* widget : std::initializer_list<QWidget*> {
             m_cmdSelectDb, m_cmdOpenDb, m_cmdRunVX, m_frame3, m_chkCreateFolders, m_lblCreateFolders })
        widget->setVisible(step2);
    if (m_frame2)
        m_frame2->setVisible(!step2);
    ShowStep1Options(!step2);
    m_cmdSpecific1->setText(step2 ? QStringLiteral("&New Folder") : QStringLiteral("Select &All"));
    m_cmdSpecific2->setText(step2 ? QStringLiteral("&Delete Folder") : QStringLiteral("Select N&one"));
    m_cmdNext->setText(step2 ? QStringLiteral("&Finish") : QStringLiteral("&Next >>"));
    if (!step2) {
        const bool nodes = ProjectNodeCount() > 0;
        m_cmdSpecific1->setEnabled(nodes);
        m_cmdSpecific2->setEnabled(nodes);
    }
}

void StoreToWizard::FocusDatabases()
{
    m_vxBrowser->tvwX().setFocus();
    m_vxBrowser->SyncSelected();
}

// Stores and closes in step 2, moves on in step 1. When moving on, the order counts: ShowStep,
// then the buttons' defaults, then FocusDatabases, so that a ClickOnNode raised while syncing the
// selection would meet step 2 and overrule the defaults.
void StoreToWizard::cmdNext_Click()
{
    if (IsStep2()) {
        // The box keeps its tick while disabled, so the tick counts only together with
        // CreateFoldersOffered.
        StoreToVX(CreateFoldersOffered() && m_chkCreateFolders->isChecked());
        addin::ui::LetMessagesRun();
        accept();
        return;
    }
    const int nodes = m_vxBrowser->NodeCount();
    ShowStep(true);
    m_cmdNext->setEnabled(nodes > 0);
    m_cmdSpecific1->setEnabled(nodes > 0);
    m_cmdSpecific2->setEnabled(false);
    // Where the option does not count, the box keeps its value disabled.
    const bool offered = CreateFoldersOffered();
    m_chkCreateFolders->setEnabled(offered);
    m_lblCreateFolders->setEnabled(offered);
    if (offered)
        Guarded("cmdNext_Click", [&] {
            // With nothing stored yet the default 1 ticks the box; a stored "0" becomes the number
            // 0 and clears it.
            m_chkCreateFolders->setChecked(
                m_context.app.AppSettings.GetSetting(kSettings, kCreateFolders, Variant(1)).ToLong() != 0);
        });
    FocusDatabases();
}

void StoreToWizard::cmdBack_Click()
{
    ShowStep(false);
    m_cmdNext->setEnabled(AtLeastOneChecked());
    FocusProjects();
}

void StoreToWizard::OnClickOnNode(int iNode, const QString& key)
{
    // A click handled during a store would enable buttons again and change m_selectedFolderNode,
    // which is passed to Store by reference.
    if (!IsStep2() || IsBusy())
        return;
    // For iNode 1, New Folder and Finish are on and Delete Folder is off; for 2 all three are on.
    // For 3, Finish and Delete Folder are off, the key is emptied, and New Folder stays on while
    // the browser has nodes.
    const bool folder = iNode == 1 || iNode == 2;
    m_cmdSpecific1->setEnabled(folder || m_vxBrowser->NodeCount() > 0);
    m_cmdSpecific2->setEnabled(iNode == 2);
    m_cmdNext->setEnabled(folder);
    m_selectedFolderNode = folder ? key : QString();
}

void StoreToWizard::StoreToVX(bool createFolders)
{
    // An empty key means no folder is chosen; this returns before any widget is locked.
    if (m_selectedFolderNode.isEmpty())
        return;
    // Window messages run while storing: nothing else may be pressed, the
    // chosen folder stays chosen and the window stays until the store is over.
    const BusyScope storing(*this);
    for (QWidget* widget : std::initializer_list<QWidget*> { m_cmdSpecific1, m_cmdSpecific2, m_cmdSelectDb,
             m_cmdOpenDb, m_cmdRunVX, m_chkCreateFolders, m_lblCreateFolders, m_vxBrowser })
        widget->setEnabled(false);
    for (QWidget* widget : std::initializer_list<QWidget*> { m_cmdHelp, m_cmdBack, m_cmdNext, m_cmdCancel })
        widget->hide();
    m_pbrX->setValue(0);
    m_pbrX->show();
    repaint();

    addin::ui::DialogProgressBar bar(*m_pbrX);
    Guarded("StoreToVX", [&] { Store(m_selectedFolderNode, createFolders, bar); });
}

} // namespace vx::link::ui
