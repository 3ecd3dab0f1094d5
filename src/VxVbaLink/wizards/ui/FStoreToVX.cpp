#include "VxVbaLink/wizards/ui/FStoreToVX.h"

#include "HelpTopics.h"
#include "VxVbaLink/wizards/ProjectLabels.h"
#include "VxVbaLink/wizards/VbaStore.h"
#include "VxVbaLink/wizards/ui/RunExplorer.h"
#include "VxVbaLink/wizards/ui/ctlVBBrowser.h"
#include "addin/ui/FSelectDatabases.h"
#include "addin/ui/WizardParts.h"
#include "addin/ui/ctlVXBrowser.h"
#include "linkcore/CFileOpenSaveDialog.h"
#include "platform/com/Result.h"
#include "services/ui/FormPlacement.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vx::vbalink::ui {

namespace {

const QString kCreateFolders = QStringLiteral("CreateProjectStructure");

} // namespace

template <class Step> void FStoreToVX::Guarded(const char* procedure, Step&& step)
{
    services::Guarded(&m_app.ErrorReport, QStringLiteral("fStoreToVX.") + QString::fromLatin1(procedure),
        std::forward<Step>(step));
}

FStoreToVX::FStoreToVX(services::AppContext& app, const QString& libraryFolder, vbe::IVBE& host,
    const QString& folderImageKey, const QString& folderExpandedImageKey, addin::WorkspaceSource* workspaces,
    QWidget* parent)
    : WizardDialog("fStoreToVX", QStringLiteral("Store to Vorlex"), parent)
    , m_app(app)
    , m_libraryFolder(libraryFolder)
    , m_host(host)
{
    QHBoxLayout* top = MakeHeading();

    m_projects = new ctlVBBrowser(host, &app.ErrorReport, folderImageKey, folderExpandedImageKey, this);
    m_projects->setObjectName(QStringLiteral("ctlVBBrowser1"));
    m_databases = new addin::ui::ctlVXBrowser(app, libraryFolder, workspaces, this);
    m_databases->setObjectName(QStringLiteral("ctlVXBrowser1"));
    m_databases->Databases().Kind = addin::AddinKind::Vba;
    m_frame2 = MakeFrame("WLFrame2", m_projects);
    m_frame3 = MakeFrame("WLFrame3", m_databases);

    m_chkCreateFolders = new QCheckBox(this);
    m_chkCreateFolders->setObjectName(QStringLiteral("chkCreateFolders"));
    m_chkCreateFolders->setChecked(true);
    m_lblCreateFolders
        = new QLabel(QStringLiteral("Create Classes/Folders/Modules etc. folders structure to mimic\n"
                                    "the project's components organization"),
            this);
    m_lblCreateFolders->setObjectName(QStringLiteral("lblCreateFolders"));

    m_cmdSpecific1 = MakeButton("cmdSpecific1", QStringLiteral("Select &All"));
    m_cmdSpecific2 = MakeButton("cmdSpecific2", QStringLiteral("Select N&one"));
    m_cmdSelectDb = MakeButton("cmdSelectDb", QStringLiteral("&Select Databases"));
    m_cmdOpenDb = MakeButton("cmdOpenDb", QStringLiteral("&Open Database"));
    m_cmdRunVX = MakeButton("cmdRunVX", QStringLiteral("&Run Vorlex"));
    m_cmdHelp = MakeButton("cmdHelp", QStringLiteral("&Help"));
    m_cmdBack = MakeButton("cmdBack", QStringLiteral("<< &Back"));
    m_cmdNext = MakeButton("cmdNext", QStringLiteral("&Next >>"));
    m_cmdNext->setDefault(true);
    m_cmdCancel = MakeButton("cmdCancel", QStringLiteral("&Cancel"));
    m_pbrX = MakeProgressBar();
    m_bar = std::make_unique<addin::ui::DialogProgressBar>(*m_pbrX);

    auto* side = new QVBoxLayout;
    for (QPushButton* button : { m_cmdSpecific1, m_cmdSpecific2, m_cmdSelectDb, m_cmdOpenDb, m_cmdRunVX })
        side->addWidget(button);
    side->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_frame2, 1);
    middle->addWidget(m_frame3, 1);
    middle->addLayout(side);
    auto* option = new QHBoxLayout;
    option->addWidget(m_chkCreateFolders, 0, Qt::AlignTop);
    option->addWidget(m_lblCreateFolders, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_pbrX, 1);
    bottom->addStretch(0);
    for (QPushButton* button : { m_cmdHelp, m_cmdBack, m_cmdNext, m_cmdCancel })
        bottom->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(option);
    layout->addLayout(bottom);
    resize(560, 420);

    connect(m_projects, &ctlVBBrowser::CheckChange, this, [this](bool atLeastOne) {
        if (!IsStep2())
            m_cmdNext->setEnabled(atLeastOne);
    });
    connect(m_databases, &addin::ui::ctlVXBrowser::TreeChanged, this,
        [this](bool change) { m_cmdNext->setEnabled(!change); });
    connect(m_databases, &addin::ui::ctlVXBrowser::ClickOnNode, this, &FStoreToVX::OnClickOnNode);
    connect(m_chkCreateFolders, &QCheckBox::toggled, this, [this](bool checked) {
        Guarded("chkCreateFolders_Click", [&] {
            m_app.AppSettings.SaveSetting(QStringLiteral("Settings"), kCreateFolders,
                Variant(checked ? QStringLiteral("1") : QStringLiteral("0")));
        });
    });
    connect(m_cmdSpecific1, &QPushButton::clicked, this, &FStoreToVX::cmdSpecific1_Click);
    connect(m_cmdSpecific2, &QPushButton::clicked, this, &FStoreToVX::cmdSpecific2_Click);
    connect(m_cmdSelectDb, &QPushButton::clicked, this, &FStoreToVX::cmdSelectDb_Click);
    connect(m_cmdOpenDb, &QPushButton::clicked, this, &FStoreToVX::cmdOpenDb_Click);
    connect(m_cmdRunVX, &QPushButton::clicked, this, &FStoreToVX::cmdRunVX_Click);
    connect(m_cmdHelp, &QPushButton::clicked, this, &FStoreToVX::cmdHelp_Click);
    connect(m_cmdBack, &QPushButton::clicked, this, &FStoreToVX::cmdBack_Click);
    connect(m_cmdNext, &QPushButton::clicked, this, &FStoreToVX::cmdNext_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    Load();
}

FStoreToVX::~FStoreToVX() = default;

bool FStoreToVX::IsStep2() const
{
    // The wizard's step is whether "<< &Back" can be pressed.
    return m_cmdBack->isEnabled();
}

void FStoreToVX::Load()
{
    Guarded("Form_Load", [&] {
        if (m_app.FormRestore)
            m_app.FormRestore->GetPosition(*this);
    });
    m_selectedFolder.clear();
    Guarded("Form_Load", [&] { m_projects->FillTree(); });
    m_databases->bHideVXLib = true;
    Guarded("Form_Load", [&] { m_databases->SetShowCodeItems(false); });
    // The editor's selected component comes ticked, found under its
    // project's label.
    Guarded("Form_Load", [&] {
        com::ComPtr<vbe::IVBComponent> selected;
        com::ComPtr<vbe::IVBProject> project;
        QString name;
        if (com::Succeeded(m_host.GetSelectedVBComponent(selected.ReceiveTyped())) && selected
            && com::Succeeded(selected->GetProject(project.ReceiveTyped())) && project
            && com::Succeeded(selected->GetName(&name)) && !IsLocked(*project.Get()))
            m_projects->TryToSelect(CreateProjectName(*project.Get()), name);
    });
    m_cmdNext->setEnabled(false);
    SetStep(false);
}

void FStoreToVX::SetStep(bool step2)
{
    m_cmdBack->setEnabled(step2);
    m_lblStep->setText(step2 ? QStringLiteral("2") : QStringLiteral("1"));
    m_richText->setHtml(step2 ? addin::ui::LibraryString(102) : addin::ui::LibraryString(101));
    m_frame2->setVisible(!step2);
    m_frame3->setVisible(step2);
    m_chkCreateFolders->setVisible(step2);
    m_lblCreateFolders->setVisible(step2);
    m_cmdSelectDb->setVisible(step2);
    m_cmdOpenDb->setVisible(step2);
    m_cmdRunVX->setVisible(step2);
    m_pbrX->setVisible(false);
    m_cmdSpecific1->setText(step2 ? QStringLiteral("&New Folder") : QStringLiteral("Select &All"));
    m_cmdSpecific2->setText(step2 ? QStringLiteral("&Delete Folder") : QStringLiteral("Select N&one"));
    m_cmdNext->setText(step2 ? QStringLiteral("&Finish") : QStringLiteral("&Next >>"));
    if (!step2) {
        const bool nodes = m_projects->NodeCount() > 0;
        m_cmdSpecific1->setEnabled(nodes);
        m_cmdSpecific2->setEnabled(nodes);
    }
}

void FStoreToVX::FocusDatabases()
{
    m_databases->setFocus();
    m_databases->SyncSelected();
}

void FStoreToVX::cmdNext_Click()
{
    if (IsStep2()) {
        const bool createFolders = m_chkCreateFolders->isChecked();
        StoreToVX(createFolders);
        addin::ui::LetMessagesRun();
        accept();
        return;
    }
    SetStep(true);
    const int nodes = m_databases->NodeCount();
    m_cmdNext->setEnabled(nodes > 0);
    m_cmdSpecific1->setEnabled(nodes > 0);
    m_cmdSpecific2->setEnabled(false);
    // The option always counts in this add-in.
    m_chkCreateFolders->setEnabled(true);
    m_lblCreateFolders->setEnabled(true);
    Guarded("cmdNext_Click", [&] {
        const Variant value
            = m_app.AppSettings.GetSetting(QStringLiteral("Settings"), kCreateFolders, Variant(1));
        m_chkCreateFolders->setChecked(value.ToLong() != 0);
    });
    FocusDatabases();
}

void FStoreToVX::cmdBack_Click()
{
    SetStep(false);
    m_cmdNext->setEnabled(m_projects->AtLeastOneChecked());
    m_projects->setFocus();
}

void FStoreToVX::OnClickOnNode(int iNode, const QString& key)
{
    if (!IsStep2() || IsBusy())
        return;
    m_cmdSpecific1->setEnabled(iNode != 0 || m_databases->NodeCount() > 0);
    m_cmdSpecific2->setEnabled(iNode == 2);
    m_cmdNext->setEnabled(iNode != 0);
    m_selectedFolder = iNode == 0 ? QString() : key;
}

void FStoreToVX::cmdSpecific1_Click()
{
    if (IsStep2())
        Guarded("cmdSpecific1_Click", [&] { m_databases->OnNewFolder(); });
    else
        Guarded("cmdSpecific1_Click", [&] { m_projects->SelectAll(true); });
}

void FStoreToVX::cmdSpecific2_Click()
{
    if (IsStep2())
        Guarded("cmdSpecific2_Click", [&] { m_databases->DeleteNewNode(); });
    else
        Guarded("cmdSpecific2_Click", [&] { m_projects->SelectAll(false); });
}

void FStoreToVX::cmdSelectDb_Click()
{
    Guarded("cmdSelectDb_Click", [&] {
        addin::ui::FSelectDatabases list(m_app, m_libraryFolder, this);
        list.bHideVXLib = true;
        list.SetParent(m_databases);
        list.exec();
    });
    FocusDatabases();
}

void FStoreToVX::cmdOpenDb_Click()
{
    Guarded("cmdOpenDb_Click", [&] {
        const QStringList files = link::AskDatabaseFiles(this, m_libraryFolder);
        if (files.isEmpty())
            return;
        addin::ui::LetMessagesRun();
        for (const QString& file : files)
            m_databases->OpenVXDatabase(file, true);
    });
    FocusDatabases();
}

void FStoreToVX::cmdRunVX_Click()
{
    Guarded("cmdRunVX_Click", [&] {
        RunExplorer(
            m_app, m_libraryFolder, QStringLiteral("fStoreToVX.cmdRunVX_Click"), m_databases->CurrentKey());
    });
}

void FStoreToVX::cmdHelp_Click()
{
    if (m_app.HtmlHelp)
        Guarded("cmdHelp_Click",
            [&] { m_app.HtmlHelp->ShowTopic(QString::fromLatin1(content::topic::AddInStore)); });
}

void FStoreToVX::StoreToVX(bool createFolders)
{
    if (m_selectedFolder.isEmpty())
        return;
    // Boxes run while storing: nothing else may be pressed, and the window
    // stays until the store is over.
    const BusyScope storing(*this);
    for (QWidget* control : std::initializer_list<QWidget*> { m_cmdSpecific1, m_cmdSpecific2, m_cmdSelectDb,
             m_cmdOpenDb, m_cmdRunVX, m_chkCreateFolders, m_lblCreateFolders, m_frame3 })
        control->setEnabled(false);
    for (QWidget* control : std::initializer_list<QWidget*> { m_cmdHelp, m_cmdBack, m_cmdNext, m_cmdCancel })
        control->setVisible(false);
    m_pbrX->setValue(0);
    m_pbrX->setVisible(true);
    repaint();
    Guarded("StoreToVX", [&] {
        VbaStore store(m_databases->Databases(), m_host);
        store.pbrX = m_bar.get();
        store.StoreToVX(m_projects->Rows().CheckedComponents(), m_selectedFolder, createFolders);
    });
}

void FStoreToVX::done(int result)
{
    if (IsBusy())
        return;
    m_selectedFolder.clear();
    Guarded("Form_Unload", [&] {
        if (m_app.FormRestore)
            m_app.FormRestore->SavePosition(*this);
    });
    QDialog::done(result);
}

} // namespace vx::vbalink::ui
