/*
 * Lets the user check open databases and compacts the checked ones one after another. The
 * constructor fills the list and stores each database's open index in its item; Start collects the
 * indexes of the checked items and hands them to the store one by one, with an adapter through
 * which the store moves the dialog's bar. UpdateStart keeps the Start button enabled only while
 * something is checked. After the last database a message is shown and the dialog accepts itself.
 */
#include "mainwindow/FCompactRepair.h"

#include "HelpTopics.h"
#include "services/ui/FMsgBox.h"
#include "services/ui/FormPlacement.h"
#include "store/mDatabaseSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace vx::mainwindow {

namespace {

// The dialog's own bar, as the compacting moves it.
class DialogBar : public store::ProgressBar {
public:
    // Keeps a reference and owns nothing: the bar must outlive this adapter, which Start creates
    // for a single run.
    explicit DialogBar(QProgressBar& bar)
        : m_bar(bar)
    {
    }
    int Value() const override { return m_bar.value(); }
    void SetValue(int value) override { m_bar.setValue(value); }
    int Max() const override { return m_bar.maximum(); }
    void SetMax(int max) override { m_bar.setMaximum(max); }
    void SetVisible(bool visible) override { m_bar.setVisible(visible); }

private:
    QProgressBar& m_bar;
};

} // namespace

FCompactRepair::FCompactRepair(store::StoreContext& store, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , lstActions(new QListWidget(this))
    , pbrProgress(new QProgressBar(this))
    , cmdHelp(new QPushButton(QStringLiteral("&Help"), this))
    , cmdStart(new QPushButton(QStringLiteral("&Start"), this))
    , cmdClose(new QPushButton(QStringLiteral("&Close"), this))
{
    setObjectName(QStringLiteral("FCompactRepair"));
    setWindowTitle(QStringLiteral("Compact Databases"));
    lstActions->setObjectName(QStringLiteral("lstActions"));
    pbrProgress->setObjectName(QStringLiteral("pbrProgress"));
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // The maximum set here is also the total that Start divides among the chosen databases.
    pbrProgress->setRange(0, 100);
    pbrProgress->setValue(0);
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("<b>Quilmar Vorlex 2000</b><br><big><b>Compact Databases</b></big>"), this);
    layout->addWidget(header);
    layout->addWidget(new QLabel(QStringLiteral("Databases to Process:"), this));
    layout->addWidget(lstActions);
    layout->addWidget(new QLabel(QStringLiteral("Operation Progress:"), this));
    layout->addWidget(pbrProgress);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(cmdHelp, QDialogButtonBox::HelpRole);
    buttons->addButton(cmdStart, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdClose, QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    cmdStart->setDefault(true);

    for (int index : m_store.OpenDatabases.OpenIndexes()) {
        auto* item = new QListWidgetItem(m_store.OpenDatabases.OpenDbDatabase(index)->Name(), lstActions);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        // A row number need not equal the open index: if the indexes were 1 and 3, rows 0 and 1
        // would carry 1 and 3. Start reads the index back from here.
        item->setData(Qt::UserRole, index);
    }
    if (lstActions->count() > 0)
        lstActions->setCurrentRow(0);
    // The list was filled before itemChanged is connected below, so the first state is set by
    // hand; with no open database Start is disabled.
    UpdateStart();
    connect(lstActions, &QListWidget::itemChanged, this, &FCompactRepair::UpdateStart);
    connect(cmdStart, &QPushButton::clicked, this, &FCompactRepair::Start);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        if (m_store.App.HtmlHelp) {
            m_store.App.HtmlHelp->ShowContents();
            m_store.App.HtmlHelp->ShowTopic(QString::fromLatin1(content::topic::CompactDatabases));
        }
    });
    services::ui::PlaceOnLoad(m_store.App, *this);
}

// Counterpart of PlaceOnLoad in the constructor: the position is saved only if a placement object
// is set and the settings ask for each window to be remembered.
FCompactRepair::~FCompactRepair()
{
    if (m_store.App.FormRestore && services::ui::EachWindowPersistent(m_store.App.AppSettings))
        m_store.App.FormRestore->SavePosition(*this);
}

void FCompactRepair::UpdateStart()
{
    bool any = false;
    for (int row = 0; row < lstActions->count(); ++row)
        any = any || lstActions->item(row)->checkState() == Qt::Checked;
    cmdStart->setEnabled(any);
}

void FCompactRepair::Start()
{
    // The event processing in the loop below could otherwise deliver another click on Start during
    // the run. The buttons are not enabled again, because the dialog closes at the end.
    cmdHelp->setEnabled(false);
    cmdStart->setEnabled(false);
    cmdClose->setEnabled(false);
    QList<int> chosen;
    for (int row = 0; row < lstActions->count(); ++row)
        if (lstActions->item(row)->checkState() == Qt::Checked)
            chosen << lstActions->item(row)->data(Qt::UserRole).toInt();
    DialogBar bar(*pbrProgress);
    // Each database gets an equal, rounded part of the bar: with a maximum of 100, four databases
    // get 25 each and three get 33, which adds up to 99. The test for an empty choice avoids a
    // division by zero, since Start is public and can be called without the button.
    const int share = chosen.isEmpty() ? 0 : int(std::lround(double(pbrProgress->maximum()) / chosen.size()));
    for (int index : chosen) {
        store::mDatabaseSupport::RepairAndCompactDatabase(m_store, index, true, share, &bar, true);
        // Gives the bar and the window a chance to redraw between two databases, as the loop holds
        // the GUI thread.
        QApplication::processEvents();
    }
    m_store.ShowMessage({ QStringLiteral("Operation status"),
        QStringLiteral("The compact operation completed successfully."),
        QStringLiteral("All the databases were processed. No errors were reported."),
        services::ImageTypes::Information, QString(), QStringLiteral("&Close") });
    accept();
}

} // namespace vx::mainwindow
