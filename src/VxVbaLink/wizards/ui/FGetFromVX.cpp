#include "VxVbaLink/wizards/ui/FGetFromVX.h"

#include "HelpTopics.h"
#include "VxVbaLink/wizards/VbaGet.h"
#include "VxVbaLink/wizards/VbaMarking.h"
#include "VxVbaLink/wizards/ui/RunExplorer.h"
#include "addin/ui/FSelectDatabases.h"
#include "addin/ui/WizardParts.h"
#include "addin/ui/ctlVXBrowser.h"
#include "linkcore/CFileOpenSaveDialog.h"
#include "platform/com/Result.h"
#include "services/ui/FormPlacement.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vx::vbalink::ui {

namespace {

// The dialog's handlers pass over their own failures.
template <class Step> void Quietly(Step&& step)
{
    try {
        step();
    } catch (...) {
    }
}

bool ActiveProjectHas(vbe::IVBE& host, const QString& name)
{
    com::ComPtr<vbe::IVBProject> project;
    com::ComPtr<vbe::IVBComponents> components;
    com::ComPtr<vbe::IVBComponent> component;
    return com::Succeeded(host.GetActiveVBProject(project.ReceiveTyped())) && project
        && com::Succeeded(project->GetVBComponents(components.ReceiveTyped())) && components
        && com::Succeeded(components->GetItemByName(name, component.ReceiveTyped())) && component;
}

} // namespace

FGetFromVX::FGetFromVX(services::AppContext& app, const QString& libraryFolder, vbe::IVBE& host,
    addin::WorkspaceSource* workspaces, QWidget* parent)
    : WizardDialog("fGetFromVX", QStringLiteral("Get from Vorlex"), parent)
    , m_app(app)
    , m_libraryFolder(libraryFolder)
    , m_host(host)
{
    QHBoxLayout* top = MakeHeading();

    m_databases = new addin::ui::ctlVXBrowser(app, libraryFolder, workspaces, this);
    m_databases->setObjectName(QStringLiteral("ctlVXBrowser1"));
    m_databases->Databases().Kind = addin::AddinKind::Vba;
    m_marking = std::make_unique<VbaDependencyMarking>(
        m_databases->Databases(), [this](const QString& name) { return ActiveProjectHas(m_host, name); });
    m_marking->ExpandNode = [this](const QString& key) { m_databases->tvwX().SetExpanded(key, true); };
    m_marking->EnsureVisible = [this](const QString& key) { m_databases->tvwX().EnsureVisible(key); };
    QFrame* frame = MakeFrame("WLFrame2", m_databases);

    m_cmdSelectDB = MakeButton("cmdSelectDB", QStringLiteral("&Select Databases"));
    m_cmdSpecific1 = MakeButton("cmdSpecific1", QStringLiteral("&Open Database"));
    m_cmdFSel = MakeButton("cmdFSel", QStringLiteral("&Select Folder"));
    m_cmdFUnsel = MakeButton("cmdFUnsel", QStringLiteral("&Unselect Folder"));
    m_cmdSpecific2 = MakeButton("cmdSpecific2", QStringLiteral("&Run Vorlex"));
    m_cmdHelp = MakeButton("cmdHelp", QStringLiteral("&Help"));
    m_cmdNext = MakeButton("cmdNext", QStringLiteral("&Finish"));
    m_cmdNext->setDefault(true);
    m_cmdCancel = MakeButton("cmdCancel", QStringLiteral("&Cancel"));
    m_pbrX = MakeProgressBar();
    m_bar = std::make_unique<addin::ui::DialogProgressBar>(*m_pbrX);
    m_cmdFSel->setEnabled(false);
    m_cmdFUnsel->setEnabled(false);
    m_cmdNext->setEnabled(false);

    auto* side = new QVBoxLayout;
    for (QPushButton* button : { m_cmdSelectDB, m_cmdSpecific1, m_cmdFSel, m_cmdFUnsel, m_cmdSpecific2 })
        side->addWidget(button);
    side->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(frame, 1);
    middle->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_pbrX, 1);
    for (QPushButton* button : { m_cmdHelp, m_cmdNext, m_cmdCancel })
        bottom->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    resize(560, 420);

    connect(m_databases, &addin::ui::ctlVXBrowser::CheckChange, this,
        [this](bool atLeastOne) { m_cmdNext->setEnabled(atLeastOne && addin::ui::HasProjects(m_host)); });
    connect(m_databases, &addin::ui::ctlVXBrowser::ClickOnNode, this, [this](int, const QString&) {
        const bool folderOrItem = m_databases->IsNotDatabase();
        m_cmdFSel->setEnabled(folderOrItem);
        m_cmdFUnsel->setEnabled(folderOrItem);
    });
    connect(m_cmdFSel, &QPushButton::clicked, this,
        [this] { Quietly([&] { m_databases->SelectFolder(true); }); });
    connect(m_cmdFUnsel, &QPushButton::clicked, this,
        [this] { Quietly([&] { m_databases->SelectFolder(false); }); });
    connect(m_cmdSelectDB, &QPushButton::clicked, this, &FGetFromVX::cmdSelectDB_Click);
    connect(m_cmdSpecific1, &QPushButton::clicked, this, &FGetFromVX::cmdSpecific1_Click);
    connect(m_cmdSpecific2, &QPushButton::clicked, this, &FGetFromVX::cmdSpecific2_Click);
    connect(m_cmdHelp, &QPushButton::clicked, this, &FGetFromVX::cmdHelp_Click);
    connect(m_cmdNext, &QPushButton::clicked, this, &FGetFromVX::cmdNext_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    Quietly([&] {
        if (m_app.FormRestore)
            m_app.FormRestore->GetPosition(*this);
    });
    m_databases->bHideVXLib = false;
    Quietly([&] { m_databases->SetShowCodeItems(true); });
    SetButtonsState();
    m_richText->setHtml(addin::ui::LibraryString(103));
}

FGetFromVX::~FGetFromVX()
{
    m_marking.reset();
}

void FGetFromVX::SetButtonsState()
{
    m_cmdSelectDB->setEnabled(m_databases->NodeCount() > 0);
}

void FGetFromVX::cmdSelectDB_Click()
{
    Quietly([&] {
        addin::ui::FSelectDatabases list(m_app, m_libraryFolder, this);
        list.bHideVXLib = false;
        list.SetParent(m_databases);
        list.exec();
    });
    m_databases->setFocus();
}

void FGetFromVX::cmdSpecific1_Click()
{
    Quietly([&] {
        const QStringList files = link::AskDatabaseFiles(this, m_libraryFolder);
        if (files.isEmpty())
            return;
        addin::ui::LetMessagesRun();
        for (const QString& file : files)
            m_databases->OpenVXDatabase(file);
    });
    SetButtonsState();
    m_databases->setFocus();
}

void FGetFromVX::cmdSpecific2_Click()
{
    Quietly([&] {
        RunExplorer(m_app, m_libraryFolder, QStringLiteral("fGetFromVX.cmdSpecific2_Click"),
            m_databases->CurrentKey());
    });
}

void FGetFromVX::cmdHelp_Click()
{
    Quietly([&] {
        if (m_app.HtmlHelp)
            m_app.HtmlHelp->ShowTopic(QString::fromLatin1(content::topic::AddInGet));
    });
}

void FGetFromVX::cmdNext_Click()
{
    // Boxes run while getting: nothing else may be pressed, and the window
    // stays until the get is over.
    {
        const BusyScope getting(*this);
        for (QWidget* control : std::initializer_list<QWidget*> {
                 m_cmdSelectDB, m_cmdSpecific1, m_cmdSpecific2, m_cmdFSel, m_cmdFUnsel, m_databases })
            control->setEnabled(false);
        for (QWidget* control : std::initializer_list<QWidget*> { m_cmdHelp, m_cmdNext, m_cmdCancel })
            control->setVisible(false);
        m_pbrX->setValue(0);
        m_pbrX->setVisible(true);
        repaint();
        Quietly([&] {
            VbaGet get(m_databases->Databases(), m_host);
            get.pbrX = m_bar.get();
            get.InsertComponents();
        });
    }
    accept();
}

void FGetFromVX::done(int result)
{
    if (IsBusy())
        return;
    Quietly([&] {
        if (m_app.FormRestore)
            m_app.FormRestore->SavePosition(*this);
    });
    QDialog::done(result);
}

} // namespace vx::vbalink::ui
