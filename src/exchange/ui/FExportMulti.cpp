/*
 * Lets the user tick items in a tree, choose a folder and write the ticked items there. The tree
 * reports ticks through CheckChange, which the dialog keeps in m_atLeastOne; that flag and the
 * location text together decide whether Finish is on. Finish runs ExportMultipleItems, which turns
 * the ticked node keys into loaded rows, hands them to MultiExport and then closes the dialog. The
 * destination project name is shared with the caller by reference: it is read before the export
 * and written back after it. Each way of closing goes through done, which stores the window's
 * place and the folder.
 */
#include "exchange/ui/FExportMulti.h"

#include "HelpTopics.h"
#include "addin/ui/ctlVXBrowser.h"
#include "components/CBrowseForFolder.h"
#include "exchange/ui/ExchangeDialogs.h"
#include "exchange/ui/FDependenciesSmall.h"
#include "exchange/ui/StoreExport.h"
#include "platform/controls/TreeModel.h"
#include "services/CTempFile.h"
#include "services/NodeKeys.h"
#include "store/StoreContext.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::exchange::ui {
namespace {

namespace keys = services::mGlobals;

// The section and keys under which the dialog's choices are kept; after a change to one of them,
// the value stored under the old key is no longer read.
const QString kSettings = QStringLiteral("Settings");
const QString kLastLocation = QStringLiteral("LastExportLocation");
const QString kAutoDep = QStringLiteral("ExpMultiAutoDep");

} // namespace

// Both the store and destinationProject are kept as references, so they must outlive the dialog.
FExportMulti::FExportMulti(store::StoreContext& store, QString& destinationProject, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , m_destinationProject(destinationProject)
{
    services::AppContext& app = store.App;
    setObjectName(QStringLiteral("FExportMulti"));
    setWindowTitle(QStringLiteral("Export multiple items"));
    auto* layout = new QVBoxLayout(this);
    auto* banner = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Export Multiple Items"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    banner->addWidget(heading, 1);
    auto* step = new QLabel(QStringLiteral("1"), this);
    step->setObjectName(QStringLiteral("lblStep"));
    step->setFont(bold);
    banner->addWidget(step);
    layout->addLayout(banner);

    layout->addWidget(new QLabel(QStringLiteral("Components that will be exported:"), this));
    auto* treeRow = new QHBoxLayout;
    m_browser = new addin::ui::ctlVXBrowser(app, store, this);
    m_browser->setObjectName(QStringLiteral("ctlVXBrowser1"));
    // A tree of several databases wants room: some twenty rows and a folder path.
    m_browser->setMinimumSize(QSize(m_browser->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40,
        m_browser->fontMetrics().height() * 20));
    treeRow->addWidget(m_browser, 1);
    auto* folderButtons = new QVBoxLayout;
    m_select = new QPushButton(QStringLiteral("&Select Folder"), this);
    m_select->setObjectName(QStringLiteral("cmdSelectFolder"));
    m_unselect = new QPushButton(QStringLiteral("&Unselect Folder"), this);
    m_unselect->setObjectName(QStringLiteral("cmdUnselectFolder"));
    // Nothing is clicked yet; the ClickOnNode handler turns both on once the current node is
    // inside a database, and off again for a database node.
    m_select->setEnabled(false);
    m_unselect->setEnabled(false);
    folderButtons->addWidget(m_select);
    folderButtons->addWidget(m_unselect);
    folderButtons->addStretch();
    treeRow->addLayout(folderButtons);
    layout->addLayout(treeRow, 1);

    m_autoDep = new QCheckBox(QStringLiteral("Automatically detect and check/uncheck dependencies"), this);
    m_autoDep->setObjectName(QStringLiteral("chkAutoDep"));
    // A missing setting counts as 1, so the box starts ticked; a stored value other than 1 leaves
    // it clear. This runs before toggled is connected, so restoring the state neither saves it
    // again nor clears the tree.
    m_autoDep->setChecked(app.AppSettings.GetSetting(kSettings, kAutoDep, Variant(qint32(1))).ToLong() == 1);
    layout->addWidget(m_autoDep);

    layout->addWidget(new QLabel(QStringLiteral("Location where the components will be exported:"), this));
    auto* locationRow = new QHBoxLayout;
    m_location = new QLineEdit(this);
    m_location->setObjectName(QStringLiteral("txtLocation"));
    m_location->setReadOnly(true);
    // Falls back to the temporary folder when no location is stored. The box is read-only, so
    // within this class only ChangeLocation alters the text later.
    m_location->setText(
        app.AppSettings
            .GetSetting(kSettings, kLastLocation, Variant(services::CTempFile::GetDefaultTempPath()))
            .SafeString());
    locationRow->addWidget(m_location, 1);
    auto* change = new QPushButton(QStringLiteral("&Change"), this);
    change->setObjectName(QStringLiteral("cmdChange"));
    locationRow->addWidget(change);
    layout->addLayout(locationRow);

    auto* buttons = new QHBoxLayout;
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_finish = new QPushButton(QStringLiteral("&Finish"), this);
    m_finish->setObjectName(QStringLiteral("cmdFinish"));
    m_finish->setDefault(true);
    m_finish->setEnabled(false);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addWidget(m_help);
    buttons->addStretch();
    buttons->addWidget(m_finish);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    connect(m_browser, &addin::ui::ctlVXBrowser::ClickOnNode, this, [this] {
        const bool folder = m_browser->IsNotDatabase();
        m_select->setEnabled(folder);
        m_unselect->setEnabled(folder);
    });
    connect(m_select, &QPushButton::clicked, this, [this] { m_browser->SelectFolder(true); });
    connect(m_unselect, &QPushButton::clicked, this, [this] { m_browser->SelectFolder(false); });
    // The signal says whether at least one item is ticked; the answer is kept because a later
    // change of location needs it too.
    connect(m_browser, &addin::ui::ctlVXBrowser::CheckChange, this, [this](bool atLeastOne) {
        m_atLeastOne = atLeastOne;
        UpdateFinish();
    });
    connect(m_location, &QLineEdit::textChanged, this, [this] { UpdateFinish(); });
    connect(m_autoDep, &QCheckBox::toggled, this, [this](bool on) {
        m_store.App.AppSettings.SaveSetting(kSettings, kAutoDep, Variant(qint32(on ? 1 : 0)));
        // Ticks made under the other rule would not match it.
        m_browser->UncheckAll();
        // Reset by hand, so that Finish goes off whether or not UncheckAll sends CheckChange.
        m_atLeastOne = false;
        UpdateFinish();
    });
    connect(change, &QPushButton::clicked, this, [this] { ChangeLocation(); });
    connect(m_help, &QPushButton::clicked, this, [this] { ShowHelp(); });
    connect(m_finish, &QPushButton::clicked, this, [this] { Finish(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    RestorePlacement(app, *this);
}

FExportMulti::~FExportMulti() = default;

void FExportMulti::UpdateFinish()
{
    // Both halves are needed: three ticked items with a blank location leave Finish off, as does a
    // valid folder with nothing ticked.
    m_finish->setEnabled(m_atLeastOne && !m_location->text().trimmed().isEmpty());
}

void FExportMulti::ChangeLocation()
{
    components::CBrowseForFolder browser;
    browser.Init(m_location->text(), QStringLiteral("Select the destination folder"),
        components::BrowseFlag::StatusText | components::BrowseFlag::NewDialogStyle);
    browser.SetHWndOwner(this);
    // A cancelled or empty choice keeps the previous folder. A new one fires textChanged, which
    // brings Finish up to date.
    if (browser.Browse() && !browser.SelectedPath().isEmpty())
        m_location->setText(browser.SelectedPath());
}

void FExportMulti::ShowHelp()
{
    ShowHelpTopic(m_store.App, QString::fromLatin1(content::topic::ExportMultipleItems));
}

// A blank path returns an empty list before the tree or the databases are touched. The method does
// not close the dialog, so it can be called without Finish.
QStringList FExportMulti::ExportMultipleItems(const QString& path)
{
    QStringList written;
    if (path.trimmed().isEmpty())
        return written;
    auto busy = m_store.Busy();
    m_store.Guarded(QStringLiteral("ctlVXBrowser.ExportMultipleItems"), [&] {
        const controls::TreeModel& nodes = m_browser->tvwX().Nodes();
        QList<TickedItem> items;
        // A node key carries both the database index and the record id, and these two find the
        // row. The caption comes from the tree and the contents from the database. The items are
        // gathered in full before the first one is exported.
        for (const QString& key : m_browser->Databases().Marker().CheckedItems()) {
            // An item another user deleted meanwhile is left out.
            if (std::optional<ExportRow> row
                = LoadExportRow(m_store, keys::GetIndex(key), keys::GetRecordId(key)))
                items.append({ nodes.Text(key), *row });
        }
        // Declared before the writer, which keeps its address: locals are destroyed in reverse
        // order, so the boxes outlive the writer.
        StoreBoxes boxes(m_store);
        ItemExport writer(&m_store.App.ErrorReport, &boxes);
        // Seeds the writer with the shared name, so a project chosen in an earlier export is known
        // to this one.
        writer.SetDestinationProjectName(m_destinationProject);
        MultiExport::AskDestination ask = askDestination;
        // With no answer set by a test, the question goes to FDependenciesSmall, built only if
        // MultiExport asks; its false on Cancel is passed on as the reply.
        if (!ask) {
            ask = [this](QString& destination) {
                FDependenciesSmall dialog(m_store.App, this);
                return dialog.GetChoice(destination);
            };
        }
        written = MultiExport(&m_store.App.ErrorReport, writer).ExportMultipleItems(items, path, ask);
        // Hands the name the writer ended with back to the caller, where the next export finds it.
        m_destinationProject = writer.DestinationProjectName();
    });
    return written;
}

void FExportMulti::Finish()
{
    {
        // The inner block ends the busy state before accept closes the dialog. ExportMultipleItems
        // takes a busy object of its own, so the two overlap for a while.
        auto busy = m_store.Busy();
        // Not turned on again, since the dialog closes right after the export.
        for (QPushButton* button : { m_finish, m_close, m_help })
            button->setEnabled(false);
        ExportMultipleItems(m_location->text());
        // Lets repaints and other pending events through while clicks and keys stay in the queue.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    accept();
}

// Accept and reject both end here, so the folder is remembered after Close as well as after
// Finish.
void FExportMulti::done(int result)
{
    SavePlacement(m_store.App, *this);
    m_store.App.AppSettings.SaveSetting(kSettings, kLastLocation, Variant(m_location->text()));
    QDialog::done(result);
}

void FExportMulti::keyPressEvent(QKeyEvent* event)
{
    // Modifiers are not looked at, so Shift+F1 opens the topic too; the return keeps the key from
    // the base class.
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vx::exchange::ui
