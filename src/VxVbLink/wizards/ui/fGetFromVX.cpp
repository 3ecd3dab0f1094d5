#include "VxVbLink/wizards/ui/fGetFromVX.h"

#include "HelpTopics.h"
#include "addin/ui/FSelectDatabases.h"
#include "addin/ui/ctlVXBrowser.h"
#include "services/BusyPointer.h"
#include "services/ErrorSink.h"
#include "services/ui/FormPlacement.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vx::vblink::ui {

namespace {
const QString kLocation = QStringLiteral("fGetFromVX.");
const QString kSettings = QStringLiteral("Settings");
const QString kAutoDep = QStringLiteral("GetFromVXAutoDep");
} // namespace

fGetFromVX::fGetFromVX(WizardContext context, QWidget* parent)
    : WizardDialog("fGetFromVX", QStringLiteral("Get from Vorlex"), parent)
    , m_context(std::move(context))
{
    QHBoxLayout* top = MakeHeading();

    m_browser
        = new addin::ui::ctlVXBrowser(m_context.app, m_context.libraryFolder, m_context.workspaces, this);
    m_browser->setObjectName(QStringLiteral("ctlVXBrowser1"));
    m_browser->Databases().FolderImageKey = m_context.folderImageKey;
    m_browser->Databases().FolderExpandedImageKey = m_context.folderExpandedImageKey;
    QFrame* frame = MakeFrame("WLFrame2", m_browser);

    m_cmdSelectDB = MakeButton("cmdSelectDB", QStringLiteral("&Select Databases"));
    m_cmdSpecific1 = MakeButton("cmdSpecific1", QStringLiteral("&Open Database"));
    m_cmdFSel = MakeButton("cmdFSel", QStringLiteral("&Select Folder"));
    m_cmdFUnsel = MakeButton("cmdFUnsel", QStringLiteral("&Unselect Folder"));
    m_cmdSpecific2 = MakeButton("cmdSpecific2", QStringLiteral("&Run Vorlex"));
    m_wlCheck1 = new QCheckBox(QStringLiteral("Automatically detect and check/uncheck dependencies"), this);
    m_wlCheck1->setObjectName(QStringLiteral("WLCheck1"));
    m_cmdHelp = MakeButton("cmdHelp", QStringLiteral("&Help"));
    m_cmdNext = MakeButton("cmdNext", QStringLiteral("&Finish"));
    m_cmdCancel = MakeButton("cmdCancel", QStringLiteral("&Cancel"));
    m_cmdNext->setDefault(true);
    m_cmdNext->setEnabled(false);
    m_cmdFSel->setEnabled(false);
    m_cmdFUnsel->setEnabled(false);
    m_pbrX = MakeProgressBar();

    auto* side = new QVBoxLayout;
    for (QPushButton* button : { m_cmdSelectDB, m_cmdSpecific1, m_cmdFSel, m_cmdFUnsel, m_cmdSpecific2 })
        side->addWidget(button);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(frame, 1);
    middle->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_cmdHelp);
    bottom->addWidget(m_pbrX, 1);
    bottom->addStretch();
    bottom->addWidget(m_cmdNext);
    bottom->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(m_wlCheck1);
    layout->addLayout(bottom);
    resize(560, 440);

    connect(m_browser, &addin::ui::ctlVXBrowser::CheckChange, this,
        [this](bool atLeastOne) { m_cmdNext->setEnabled(HasProject() && atLeastOne); });
    connect(m_browser, &addin::ui::ctlVXBrowser::ClickOnNode, this, [this](int, const QString&) {
        const bool notDatabase = m_browser->IsNotDatabase();
        m_cmdFSel->setEnabled(notDatabase);
        m_cmdFUnsel->setEnabled(notDatabase);
    });
    connect(m_cmdFSel, &QPushButton::clicked, this, [this] { m_browser->SelectFolder(true); });
    connect(m_cmdFUnsel, &QPushButton::clicked, this, [this] { m_browser->SelectFolder(false); });
    connect(m_wlCheck1, &QCheckBox::toggled, this, [this](bool checked) {
        m_context.app.AppSettings.SaveSetting(kSettings, kAutoDep, Variant(checked ? 1 : 0));
        m_browser->UncheckAll();
        m_cmdNext->setEnabled(false);
    });
    connect(m_cmdSelectDB, &QPushButton::clicked, this, [this] {
        services::Guarded(&m_context.app.ErrorReport, kLocation + QStringLiteral("cmdSelectDB_Click"), [&] {
            addin::ui::FSelectDatabases dialog(m_context.app, m_context.libraryFolder, this);
            dialog.SetParent(m_browser);
            dialog.exec();
        });
        m_browser->tvwX().setFocus();
    });
    connect(m_cmdSpecific1, &QPushButton::clicked, this, [this] {
        services::Guarded(&m_context.app.ErrorReport, kLocation + QStringLiteral("cmdSpecific1_Click"), [&] {
            OpenDatabases(m_context, *this, *m_browser, false);
            UpdateSelectDb();
        });
        m_browser->tvwX().setFocus();
    });
    connect(m_cmdSpecific2, &QPushButton::clicked, this,
        [this] { RunVorlex(m_context, *m_browser, kLocation + QStringLiteral("cmdSpecific2_Click")); });
    connect(m_cmdHelp, &QPushButton::clicked, this, [this] {
        if (m_context.help)
            m_context.help->ShowTopic(QString::fromLatin1(content::topic::AddInGet));
    });
    connect(m_cmdNext, &QPushButton::clicked, this, &fGetFromVX::cmdNext_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Loading: setting the box from the stored value runs its click, which
    // clears the (still empty) tree's ticks.
    m_wlCheck1->setChecked(
        m_context.app.AppSettings.GetSetting(kSettings, kAutoDep, Variant(1)).ToLong() == 1);
    m_browser->bHideVXLib = false;
    m_browser->SetShowCodeItems(true);
    UpdateSelectDb();
    m_richText->setHtml(LibraryString(103));
    if (!HasProject())
        m_cmdNext->setEnabled(false);
}

fGetFromVX::~fGetFromVX() = default;

void fGetFromVX::UpdateSelectDb()
{
    m_cmdSelectDB->setEnabled(m_browser->NodeCount() > 0);
}

void fGetFromVX::cmdNext_Click()
{
    const BusyScope finishing(*this);
    for (QWidget* widget : std::initializer_list<QWidget*> { m_cmdSelectDB, m_cmdSpecific1, m_cmdSpecific2 })
        widget->setEnabled(false);
    for (QWidget* widget : std::initializer_list<QWidget*> { m_cmdHelp, m_cmdNext, m_cmdCancel })
        widget->hide();
    m_pbrX->setValue(0);
    m_pbrX->show();
    // The get lets window messages run: the ticks and the option stay as they were.
    m_browser->setEnabled(false);
    m_wlCheck1->setEnabled(false);
    repaint();

    DialogProgressBar bar(*m_pbrX);
    m_browser->pbrX = &bar;
    setCursor(Qt::WaitCursor);
    services::Guarded(&m_context.app.ErrorReport, kLocation + QStringLiteral("cmdNext_Click"),
        [&] { m_browser->InsertComponents(m_context.host); });
    unsetCursor();
    m_browser->pbrX = nullptr;
    accept();
}

void fGetFromVX::showEvent(QShowEvent* event)
{
    if (!m_loaded) {
        m_loaded = true;
        if (m_context.app.FormRestore)
            m_context.app.FormRestore->GetPosition(*this);
    }
    QDialog::showEvent(event);
    m_context.app.MousePointer.SetMousePointer(services::mGlobals::MousePointers::Default, true);
}

void fGetFromVX::done(int result)
{
    if (IsBusy() && result == QDialog::Rejected)
        return;
    if (m_context.app.FormRestore && isVisible())
        m_context.app.FormRestore->SavePosition(*this);
    QDialog::done(result);
}

} // namespace vx::vblink::ui
