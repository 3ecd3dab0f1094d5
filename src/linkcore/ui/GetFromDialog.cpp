/*
 * Builds a dialog that ticks items in a database browser and runs the derived class's
 * InsertComponents over them. The constructor makes and wires the widgets; Load then fills the
 * browser and settles the buttons. Browser signals decide which buttons can be pressed, and the
 * button handlers, apart from Run Vorlex and Cancel, do their work through Handle, which applies
 * the failure rule chosen at construction. Finish locks the widgets, shows the progress bar, runs
 * the get and accepts the dialog.
 */
#include "linkcore/ui/GetFromDialog.h"

#include "HelpTopics.h"
#include "addin/ui/FSelectDatabases.h"
#include "addin/ui/WizardParts.h"
#include "addin/ui/ctlVXBrowser.h"
#include "services/ErrorSink.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vx::link::ui {

// With m_reportFailures set, a throw is reported under a name such as "fGetFromVX.cmdHelp_Click";
// otherwise it is dropped here. Code after a Handle call, such as the focus change in
// cmdSelectDB_Click, therefore still runs after a dropped failure.
template <class Step> void GetFromDialog::Handle(const char* procedure, Step&& step)
{
    if (m_reportFailures) {
        services::Guarded(&m_context.app.ErrorReport,
            QStringLiteral("fGetFromVX.") + QString::fromLatin1(procedure), std::forward<Step>(step));
        return;
    }
    try {
        step();
    } catch (...) {
    }
}

GetFromDialog::GetFromDialog(
    WizardContext context, addin::AddinKind kind, bool reportFailures, QWidget* parent)
    : WizardDialog(context.app, "fGetFromVX", QStringLiteral("Get from Vorlex"), parent)
    , m_context(std::move(context))
    , m_reportFailures(reportFailures)
{
    QHBoxLayout* top = MakeHeading();

    m_browser = MakeDatabaseBrowser(m_context, kind, this);
    QFrame* frame = MakeFrame("WLFrame2", m_browser);

    m_cmdSelectDB = MakeButton("cmdSelectDB", QStringLiteral("&Select Databases"));
    m_cmdSpecific1 = MakeButton("cmdSpecific1", QStringLiteral("&Open Database"));
    m_cmdFSel = MakeButton("cmdFSel", QStringLiteral("&Select Folder"));
    m_cmdFUnsel = MakeButton("cmdFUnsel", QStringLiteral("&Unselect Folder"));
    m_cmdSpecific2 = MakeButton("cmdSpecific2", QStringLiteral("&Run Vorlex"));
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
    m_options = new QVBoxLayout;
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_cmdHelp);
    bottom->addWidget(m_pbrX, 1);
    bottom->addStretch();
    bottom->addWidget(m_cmdNext);
    bottom->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(m_options);
    layout->addLayout(bottom);
    resize(560, 440);

    // A tick alone does not enable Finish: without a project in the host the items have nowhere to
    // go. The host is asked at each change rather than once.
    connect(m_browser, &addin::ui::ctlVXBrowser::CheckChange, this,
        [this](bool atLeastOne) { m_cmdNext->setEnabled(atLeastOne && HasProject()); });
    connect(m_browser, &addin::ui::ctlVXBrowser::ClickOnNode, this, [this](int, const QString&) {
        const bool notDatabase = m_browser->IsNotDatabase();
        m_cmdFSel->setEnabled(notDatabase);
        m_cmdFUnsel->setEnabled(notDatabase);
    });
    connect(m_cmdFSel, &QPushButton::clicked, this,
        [this] { Handle("cmdFSel_Click", [&] { m_browser->SelectFolder(true); }); });
    connect(m_cmdFUnsel, &QPushButton::clicked, this,
        [this] { Handle("cmdFUnsel_Click", [&] { m_browser->SelectFolder(false); }); });
    connect(m_cmdSelectDB, &QPushButton::clicked, this, &GetFromDialog::cmdSelectDB_Click);
    connect(m_cmdSpecific1, &QPushButton::clicked, this, &GetFromDialog::cmdSpecific1_Click);
    connect(m_cmdSpecific2, &QPushButton::clicked, this, &GetFromDialog::cmdSpecific2_Click);
    addin::ui::HelpOnF1(*this, *m_cmdHelp);
    connect(m_cmdHelp, &QPushButton::clicked, this, &GetFromDialog::cmdHelp_Click);
    connect(m_cmdNext, &QPushButton::clicked, this, &GetFromDialog::cmdNext_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

GetFromDialog::~GetFromDialog() = default;

void GetFromDialog::Load()
{
    // The library stays visible as a source of items; StoreToWizard::Load sets the same flag to
    // true.
    m_browser->bHideVXLib = false;
    Handle("Form_Load", [&] { m_browser->SetShowCodeItems(true); });
    SetButtonsState();
    m_richText->setHtml(addin::ui::LibraryString(103));
    // Turns Finish off but never on: that is left to CheckChange, which also wants a tick.
    if (!HasProject())
        m_cmdNext->setEnabled(false);
}

bool GetFromDialog::HasProject()
{
    return addin::ui::HasProjects(m_context.host);
}

void GetFromDialog::SetButtonsState()
{
    // Counted again after cmdSpecific1_Click, since the files opened there can bring the browser
    // its first nodes.
    m_cmdSelectDB->setEnabled(m_browser->NodeCount() > 0);
}

void GetFromDialog::cmdSelectDB_Click()
{
    Handle("cmdSelectDB_Click", [&] {
        addin::ui::FSelectDatabases dialog(m_context.app, m_context.libraryFolder, this);
        dialog.bHideVXLib = false;
        dialog.SetParent(m_browser);
        dialog.exec();
    });
    m_browser->tvwX().setFocus();
}

void GetFromDialog::cmdSpecific1_Click()
{
    // SetButtonsState stands outside Handle, so databases opened before a failing one still count
    // for the button.
    Handle("cmdSpecific1_Click", [&] { OpenDatabases(m_context, *this, *m_browser, false); });
    SetButtonsState();
    m_browser->tvwX().setFocus();
}

void GetFromDialog::cmdSpecific2_Click()
{
    // A missing explorer is reported whatever the dialog's rule.
    RunVorlex(m_context, *m_browser, QStringLiteral("fGetFromVX.cmdSpecific2_Click"));
}

void GetFromDialog::cmdHelp_Click()
{
    Handle("cmdHelp_Click", [&] {
        if (m_context.help)
            m_context.help->ShowTopic(QString::fromLatin1(content::topic::AddInGet));
    });
}

void GetFromDialog::cmdNext_Click()
{
    // Window messages run while getting: nothing else may be pressed, the
    // ticks stay as they were and the window stays until the get is over.
    const BusyScope getting(*this);
    for (QWidget* widget : std::initializer_list<QWidget*> {
             m_cmdSelectDB, m_cmdSpecific1, m_cmdSpecific2, m_cmdFSel, m_cmdFUnsel, m_browser })
        widget->setEnabled(false);
    SetOptionsEnabled(false);
    // Hidden widgets give up their room in the layout, so the bar, added with stretch 1, can widen
    // into the row.
    for (QWidget* widget : std::initializer_list<QWidget*> { m_cmdHelp, m_cmdNext, m_cmdCancel })
        widget->hide();
    m_pbrX->setValue(0);
    m_pbrX->show();
    // Paints at once; a queued update would wait for the event loop, and the get starts before
    // that.
    repaint();

    addin::ui::DialogProgressBar bar(*m_pbrX);
    // A dropped failure does not keep the dialog open: accept() follows, so an accepted result
    // alone does not tell that items were inserted.
    Handle("cmdNext_Click", [&] { InsertComponents(bar); });
    accept();
}

} // namespace vx::link::ui
