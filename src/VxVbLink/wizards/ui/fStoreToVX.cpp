#include "VxVbLink/wizards/ui/fStoreToVX.h"

#include "HelpTopics.h"
#include "VxVbLink/wizards/StoreComponents.h"
#include "VxVbLink/wizards/ui/ctlVBBrowser.h"
#include "addin/ui/FSelectDatabases.h"
#include "addin/ui/ctlVXBrowser.h"
#include "services/ErrorSink.h"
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

namespace vx::vblink::ui {

namespace {

const QString kLocation = QStringLiteral("fStoreToVX.");
const QString kSettings = QStringLiteral("Settings");
const QString kCrLf = QStringLiteral("\r\n");

// A label whose click toggles its check box and gives it the focus.
class BoxLabel : public QLabel {
public:
    BoxLabel(const QString& text, QCheckBox& box, QWidget* parent)
        : QLabel(text, parent)
        , m_box(box)
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (!m_box.isEnabled())
            return;
        m_box.setChecked(!m_box.isChecked());
        m_box.setFocus();
    }

private:
    QCheckBox& m_box;
};

} // namespace

fStoreToVX::fStoreToVX(WizardContext context, QWidget* parent)
    : WizardDialog("fStoreToVX", QStringLiteral("Store to Vorlex"), parent)
    , m_context(std::move(context))
{
    QHBoxLayout* top = MakeHeading();

    m_vbBrowser = new ctlVBBrowser(m_context.app, m_context.host, m_records, this);
    m_vbBrowser->setObjectName(QStringLiteral("ctlVBBrowser1"));
    m_vbBrowser->SetFolderImageKeys(m_context.folderImageKey, m_context.folderExpandedImageKey);
    m_frame2 = MakeFrame("WLFrame2", m_vbBrowser);

    m_vxBrowser
        = new addin::ui::ctlVXBrowser(m_context.app, m_context.libraryFolder, m_context.workspaces, this);
    m_vxBrowser->setObjectName(QStringLiteral("ctlVXBrowser1"));
    m_vxBrowser->Databases().FolderImageKey = m_context.folderImageKey;
    m_vxBrowser->Databases().FolderExpandedImageKey = m_context.folderExpandedImageKey;
    m_frame3 = MakeFrame("WLFrame3", m_vxBrowser);

    m_chkDep = new QCheckBox(
        QStringLiteral("Generate dependency lists and automatically select all the user"), this);
    m_chkDep->setObjectName(QStringLiteral("chkDep"));
    m_lblDep = new BoxLabel(
        QStringLiteral("controls that the components depend upon (slow selection, so"), *m_chkDep, this);
    m_lblDep->setObjectName(QStringLiteral("lblDep"));
    m_lblDep2 = new BoxLabel(QStringLiteral("please be patient)."), *m_chkDep, this);
    m_lblDep2->setObjectName(QStringLiteral("lblDep2"));
    m_chkCreateFolders = new QCheckBox(
        QStringLiteral("Create Classes/Folders/Modules etc. folders structure to mimic"), this);
    m_chkCreateFolders->setObjectName(QStringLiteral("chkCreateFolders"));
    m_chkCreateFolders->setChecked(true);
    m_lblCreateFolders
        = new BoxLabel(QStringLiteral("the project's components organization"), *m_chkCreateFolders, this);
    m_lblCreateFolders->setObjectName(QStringLiteral("lblCreateFolders"));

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
    auto* frames = new QVBoxLayout;
    frames->addWidget(m_frame2);
    frames->addWidget(m_frame3);
    auto* middle = new QHBoxLayout;
    middle->addLayout(frames, 1);
    middle->addLayout(side);
    auto* options = new QVBoxLayout;
    options->setSpacing(0);
    for (QWidget* widget : std::initializer_list<QWidget*> {
             m_chkDep, m_lblDep, m_lblDep2, m_chkCreateFolders, m_lblCreateFolders })
        options->addWidget(widget);
    m_lblDep->setIndent(20);
    m_lblDep2->setIndent(20);
    m_lblCreateFolders->setIndent(20);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_cmdHelp);
    bottom->addWidget(m_pbrX, 1);
    bottom->addStretch();
    for (QPushButton* button : { m_cmdBack, m_cmdNext, m_cmdCancel })
        bottom->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(options);
    layout->addLayout(bottom);
    resize(560, 440);

    connect(m_vbBrowser, &ctlVBBrowser::CheckChange, this,
        [this](bool atLeastOne) { m_cmdNext->setEnabled(atLeastOne); });
    connect(m_vbBrowser, &ctlVBBrowser::ChangeEnable, this, [this](bool) { m_cmdNext->setEnabled(false); });
    connect(m_vbBrowser, &ctlVBBrowser::MousePointerRequest, this, &fStoreToVX::SetPointer);
    connect(m_vxBrowser, &addin::ui::ctlVXBrowser::TreeChanged, this,
        [this](bool change) { m_cmdNext->setEnabled(!change); });
    connect(m_vxBrowser, &addin::ui::ctlVXBrowser::ClickOnNode, this, &fStoreToVX::OnClickOnNode);
    connect(m_chkDep, &QCheckBox::toggled, this, &fStoreToVX::chkDep_Click);
    connect(m_chkCreateFolders, &QCheckBox::toggled, this, [this](bool checked) {
        m_context.app.AppSettings.SaveSetting(kSettings, QStringLiteral("CreateProjectStructure"),
            Variant(checked ? QStringLiteral("1") : QStringLiteral("0")));
    });

    connect(m_cmdSpecific1, &QPushButton::clicked, this, [this] {
        if (Step() == 1)
            m_vbBrowser->SelectAll(true);
        else
            m_vxBrowser->OnNewFolder();
    });
    connect(m_cmdSpecific2, &QPushButton::clicked, this, [this] {
        if (Step() == 1)
            m_vbBrowser->SelectAll(false);
        else
            m_vxBrowser->DeleteNewNode();
    });
    connect(m_cmdSelectDb, &QPushButton::clicked, this, [this] {
        services::Guarded(&m_context.app.ErrorReport, kLocation + QStringLiteral("cmdSelectDb_Click"), [&] {
            addin::ui::FSelectDatabases dialog(m_context.app, m_context.libraryFolder, this);
            dialog.bHideVXLib = true;
            dialog.SetParent(m_vxBrowser);
            dialog.exec();
        });
        m_vxBrowser->tvwX().setFocus();
        m_vxBrowser->SyncSelected();
    });
    connect(m_cmdOpenDb, &QPushButton::clicked, this, [this] {
        services::Guarded(&m_context.app.ErrorReport, kLocation + QStringLiteral("cmdOpenDb_Click"),
            [&] { OpenDatabases(m_context, *this, *m_vxBrowser, true); });
        m_vxBrowser->tvwX().setFocus();
        m_vxBrowser->SyncSelected();
    });
    connect(m_cmdRunVX, &QPushButton::clicked, this,
        [this] { RunVorlex(m_context, *m_vxBrowser, kLocation + QStringLiteral("cmdRunVX_Click")); });
    connect(m_cmdHelp, &QPushButton::clicked, this, [this] {
        if (m_context.help)
            m_context.help->ShowTopic(QString::fromLatin1(content::topic::AddInStore));
    });
    connect(m_cmdBack, &QPushButton::clicked, this, &fStoreToVX::cmdBack_Click);
    connect(m_cmdNext, &QPushButton::clicked, this, &fStoreToVX::cmdNext_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    Load();
}

fStoreToVX::~fStoreToVX() = default;

int fStoreToVX::Step() const
{
    return m_cmdBack->isEnabled() ? 2 : 1;
}

void fStoreToVX::Report(const QString& procedure, std::source_location where)
{
    const services::Failure failure = services::DescribeCurrentException();
    m_context.app.ErrorReport.ProcessError(
        failure.description, kLocation + procedure, static_cast<long>(where.line()), failure.number);
}

void fStoreToVX::SetPointer(int pointer)
{
    if (pointer == Pointer::Hourglass)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void fStoreToVX::Load()
{
    ShowStep(1);
    // The box starts clear, so a stored 1 runs its click: the value is
    // written back, the (still empty) browser cleared and Next disabled.
    const bool detect
        = m_context.app.AppSettings.GetSetting(kSettings, QStringLiteral("AutoDepDetect"), Variant(1))
              .ToLong()
        == 1;
    m_chkDep->setChecked(detect);
    m_records.Clear();
    m_selectedFolderNode.clear();
    m_vbBrowser->FillTree();
    m_richText->setHtml(LibraryString(101));
    m_vxBrowser->bHideVXLib = true;
    m_vxBrowser->SetShowCodeItems(false);
    try {
        com::ComPtr<vbe::IVBComponent> selected;
        if (com::Succeeded(m_context.host.GetSelectedVBComponent(selected.ReceiveTyped())) && selected) {
            com::ComPtr<vbe::IVBProject> project;
            QString projectName;
            QString name;
            if (com::Succeeded(selected->GetProject(project.ReceiveTyped())) && project
                && com::Succeeded(project->GetName(&projectName)) && com::Succeeded(selected->GetName(&name)))
                m_vbBrowser->TryToSelect(projectName, name);
        }
    } catch (...) {
        Report(QStringLiteral("Form_Load"));
    }
    m_cmdNext->setEnabled(m_vbBrowser->AtLeastOneChecked());
}

void fStoreToVX::chkDep_Click()
{
    m_context.app.AppSettings.SaveSetting(
        kSettings, QStringLiteral("AutoDepDetect"), Variant(m_chkDep->isChecked() ? 1 : 0));
    m_vbBrowser->UncheckAll();
    m_cmdNext->setEnabled(false);
}

void fStoreToVX::ShowStep(int step)
{
    const bool first = step == 1;
    m_cmdBack->setEnabled(!first);
    m_cmdSelectDb->setVisible(!first);
    m_cmdOpenDb->setVisible(!first);
    m_cmdRunVX->setVisible(!first);
    m_lblStep->setText(first ? QStringLiteral("1") : QStringLiteral("2"));
    m_frame2->setVisible(first);
    m_vbBrowser->setVisible(first);
    m_frame3->setVisible(!first);
    m_vxBrowser->setVisible(!first);
    m_chkDep->setVisible(first);
    m_lblDep->setVisible(first);
    m_lblDep2->setVisible(first);
    m_chkCreateFolders->setVisible(!first);
    m_lblCreateFolders->setVisible(!first);
}

void fStoreToVX::cmdNext_Click()
{
    if (Step() == 2) {
        const bool createFolders
            = m_context.app.AppSettings.GetSetting(kSettings, QStringLiteral("AutoDepDetect"), Variant(1))
                    .ToLong()
                == 0
            && m_chkCreateFolders->isChecked();
        StoreToVX(createFolders);
        LetMessagesRun();
        accept();
        return;
    }
    const int nodes = m_vxBrowser->NodeCount();
    ShowStep(2);
    m_cmdNext->setText(QStringLiteral("&Finish"));
    m_cmdNext->setEnabled(nodes > 0);
    m_cmdSpecific1->setText(QStringLiteral("&New Folder"));
    m_cmdSpecific2->setText(QStringLiteral("&Delete Folder"));
    m_cmdSpecific1->setEnabled(nodes > 0);
    m_cmdSpecific2->setEnabled(false);
    const bool detect
        = m_context.app.AppSettings.GetSetting(kSettings, QStringLiteral("AutoDepDetect"), Variant(1))
              .ToLong()
        == 1;
    m_chkCreateFolders->setEnabled(!detect);
    m_lblCreateFolders->setEnabled(!detect);
    if (!detect)
        m_chkCreateFolders->setChecked(
            m_context.app.AppSettings
                .GetSetting(kSettings, QStringLiteral("CreateProjectStructure"), Variant(1))
                .ToLong()
            == 1);
    m_richText->setHtml(LibraryString(102));
    m_vxBrowser->tvwX().setFocus();
    m_vxBrowser->SyncSelected();
}

void fStoreToVX::cmdBack_Click()
{
    ShowStep(1);
    m_cmdNext->setText(QStringLiteral("&Next >>"));
    m_cmdNext->setEnabled(m_vbBrowser->AtLeastOneChecked());
    m_cmdSpecific1->setText(QStringLiteral("Select &All"));
    m_cmdSpecific2->setText(QStringLiteral("Select N&one"));
    const bool nodes = m_vbBrowser->NodeCount() > 0;
    m_cmdSpecific1->setEnabled(nodes);
    m_cmdSpecific2->setEnabled(nodes);
    m_richText->setHtml(LibraryString(101));
    m_vbBrowser->m_tvwVB().setFocus();
}

void fStoreToVX::OnClickOnNode(int iNode, const QString& key)
{
    if (Step() != 2)
        return;
    switch (iNode) {
    case 1:
    case 2:
        m_cmdSpecific1->setEnabled(true);
        m_cmdSpecific2->setEnabled(iNode == 2);
        m_cmdNext->setEnabled(true);
        m_selectedFolderNode = key;
        break;
    default:
        m_cmdSpecific1->setEnabled(m_vxBrowser->NodeCount() > 0);
        m_cmdSpecific2->setEnabled(false);
        m_cmdNext->setEnabled(false);
        m_selectedFolderNode.clear();
        break;
    }
}

void fStoreToVX::StoreToVX(bool createFolders)
{
    if (m_selectedFolderNode.isEmpty())
        return;
    const BusyScope finishing(*this);
    setCursor(Qt::WaitCursor);
    for (QWidget* widget : std::initializer_list<QWidget*> { m_cmdSpecific1, m_cmdSpecific2, m_cmdSelectDb,
             m_cmdOpenDb, m_cmdRunVX, m_chkCreateFolders, m_lblCreateFolders })
        widget->setEnabled(false);
    for (QWidget* widget : std::initializer_list<QWidget*> { m_cmdHelp, m_cmdBack, m_cmdNext, m_cmdCancel })
        widget->hide();
    m_pbrX->setValue(0);
    m_pbrX->show();
    // Window messages run while storing; the chosen folder stays chosen.
    m_vxBrowser->setEnabled(false);
    repaint();

    DialogProgressBar bar(*m_pbrX);
    services::Guarded(&m_context.app.ErrorReport, kLocation + QStringLiteral("StoreToVX"), [&] {
        vblink::StoreToVX(
            m_vbBrowser->Projects(), m_vxBrowser->Databases(), { m_selectedFolderNode, createFolders, &bar });
    });

    m_pbrX->setValue(m_pbrX->maximum());
    LetMessagesRun();
    unsetCursor();
    m_context.app.ShowMessage({ QStringLiteral("Finished"),
        QStringLiteral("Finished storing components to Vorlex"),
        QStringLiteral("The 'Store to Vorlex' operation you initiated has completed.") + kCrLf + kCrLf
            + QStringLiteral("From now on you will be able to import these components from Vorlex into any "
                             "Visual Basic project by using a 'Get from Vorlex' operation."),
        services::ImageTypes::Information, QString(), QStringLiteral("&OK") });
}

void fStoreToVX::showEvent(QShowEvent* event)
{
    if (!m_loaded) {
        m_loaded = true;
        services::ui::FormPlacement* placement = m_context.app.FormRestore;
        if (placement)
            placement->GetPosition(*this);
    }
    QDialog::showEvent(event);
    // The command set the hourglass before the wizard came up.
    m_context.app.MousePointer.SetMousePointer(Pointer::Default, true);
}

void fStoreToVX::done(int result)
{
    if (IsBusy() && result == QDialog::Rejected)
        return;
    m_selectedFolderNode.clear();
    if (m_context.app.FormRestore && isVisible())
        m_context.app.FormRestore->SavePosition(*this);
    QDialog::done(result);
}

} // namespace vx::vblink::ui
