/*
 * Leads through three steps that import an older code database into a new one: choose the action,
 * name source and destination, then confirm and run. m_step holds the position; Next checks and
 * advances it, and UpdateStep then brings the frame, buttons and default values in line. The input
 * boxes of the second step are the single source of the paths: the summary labels follow them
 * through signals, and OldDbName and NewDBName read them when needed. OlderDatabaseImport judges
 * the paths and does the import, while a callback moves the progress bar.
 */
#include "exchange/ui/FImportWizard.h"

#include "HelpTopics.h"
#include "components/CFileOpenSaveDialog.h"
#include "exchange/ui/ExchangeDialogs.h"
#include "services/FileHelpers.h"
#include "store/mDatabaseSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vx::exchange::ui {
namespace {

namespace keys = services::mGlobals;

const QString kDescription = QStringLiteral("Import data from Brevisto 3.3 - 3.51 Code Database Manager");

} // namespace

FImportWizard::FImportWizard(store::StoreContext& store, QWidget* parent)
    : WizardDialog(store, 0, QString::fromLatin1(content::topic::DatabaseImport), parent)
    , m_import(store)
{
    setObjectName(QStringLiteral("fImportwizard"));
    setWindowTitle(QStringLiteral("Vorlex Import"));
    auto* layout = new QVBoxLayout(this);
    AddHeading(*layout, *this, QStringLiteral("Database Import"));
    m_frames = new QStackedWidget(this);
    layout->addWidget(m_frames);

    auto* step0 = new QWidget(m_frames);
    auto* box0 = new QVBoxLayout(step0);
    box0->addWidget(BoldLabel(QStringLiteral("Available Actions:"), step0));
    m_actions = new QListWidget(step0);
    m_actions->addItem(QStringLiteral("Import Brevisto 3.X Code Database"));
    box0->addWidget(m_actions);
    box0->addWidget(BoldLabel(QStringLiteral("Description:"), step0));
    m_description = new QLabel(step0);
    box0->addWidget(m_description);
    // Connected before the first row is selected below, so that selection already fills in the
    // description. A row other than 0 clears it.
    connect(m_actions, &QListWidget::currentRowChanged, this,
        [this](int row) { m_description->setText(row == 0 ? kDescription : QString()); });
    m_actions->setCurrentRow(0);
    m_frames->addWidget(step0);

    auto* step1 = new QWidget(m_frames);
    auto* box1 = new QVBoxLayout(step1);
    box1->addWidget(BoldLabel(QStringLiteral("Source:"), step1));
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(new QLabel(QStringLiteral("File to import:"), step1));
    m_fileName = new QLineEdit(step1);
    m_fileName->setObjectName(QStringLiteral("txtFileName"));
    sourceRow->addWidget(m_fileName, 1);
    auto* pick = new QPushButton(QStringLiteral("&Pick File"), step1);
    sourceRow->addWidget(pick);
    box1->addLayout(sourceRow);
    box1->addWidget(BoldLabel(QStringLiteral("Destination:"), step1));
    auto* form = new QFormLayout;
    auto* locationRow = new QHBoxLayout;
    m_location = new QLineEdit(step1);
    m_location->setObjectName(QStringLiteral("txtLocation"));
    m_location->setReadOnly(true);
    // Grey like the dialog, so that it does not look like a box to type in:
    // only Browse changes it.
    QPalette grey = m_location->palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Window));
    m_location->setPalette(grey);
    locationRow->addWidget(m_location, 1);
    auto* browse = new QPushButton(QStringLiteral("Bro&wse"), step1);
    locationRow->addWidget(browse);
    // With the box as its buddy, so that the "&" is the mnemonic and not shown.
    auto* locationLabel = new QLabel(QStringLiteral("&Location:"), step1);
    locationLabel->setBuddy(m_location);
    form->addRow(locationLabel, locationRow);
    m_name = new QLineEdit(step1);
    m_name->setObjectName(QStringLiteral("txtName"));
    // Given a plain string, the form layout makes the label and sets the box as its buddy; it
    // cannot do so for the location row, whose field is a layout.
    form->addRow(QStringLiteral("&Name:"), m_name);
    box1->addLayout(form);
    m_frames->addWidget(step1);
    connect(pick, &QPushButton::clicked, this, [this] { PickFile(); });
    connect(browse, &QPushButton::clicked, this, [this] { BrowseLocation(); });

    auto* step2 = new QWidget(m_frames);
    auto* box2 = new QVBoxLayout(step2);
    box2->addWidget(BoldLabel(QStringLiteral("Summary:"), step2));
    box2->addWidget(new QLabel(QStringLiteral("Import the following Brevisto Code Database:"), step2));
    m_txtFileNameL = PathLabel(step2);
    m_txtFileNameL->setObjectName(QStringLiteral("txtFileNameL"));
    box2->addWidget(m_txtFileNameL);
    box2->addWidget(new QLabel(QStringLiteral("into a new Vorlex 2000 database named:"), step2));
    m_txtNameL = PathLabel(step2);
    m_txtNameL->setObjectName(QStringLiteral("txtNameL"));
    box2->addWidget(m_txtNameL);
    QLabel* lblProgress = BoldLabel(QStringLiteral("Progress:"), step2);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    box2->addWidget(lblProgress);
    m_pbrProgress = new QProgressBar(step2);
    box2->addWidget(m_pbrProgress);
    m_frames->addWidget(step2);

    // Keeps the summary of the last step current while the user types, so UpdateStep has no need
    // to fill it in.
    connect(m_fileName, &QLineEdit::textChanged, this, [this](const QString& text) {
        SetPathText(*m_txtFileNameL, text);
        UpdateNext();
    });
    // Location and name are joined with nothing between them, so the location has to end in a
    // separator: "D:/Data/" and "Old.vxb" give "D:/Data/Old.vxb". UpdateStep and BrowseLocation
    // both add it.
    auto joined = [this] { SetPathText(*m_txtNameL, m_location->text() + m_name->text()); };
    // Does not call UpdateNext, because Next depends on the source file and the name, not on the
    // location.
    connect(m_location, &QLineEdit::textChanged, this, joined);
    connect(m_name, &QLineEdit::textChanged, this, [this, joined] {
        joined();
        UpdateNext();
    });

    AddButtons(*layout);
    RestorePlacement(store.App, *this);
    // Comes after the three frames are added, since it turns the stack to m_step and sets the
    // buttons to match.
    UpdateStep();
}

// Joined as in the summary label and then trimmed at the ends only; blanks inside the path stay.
QString FImportWizard::NewDBName() const
{
    return (m_location->text() + m_name->text()).trimmed();
}

QString FImportWizard::OldDbName() const
{
    return m_fileName->text().trimmed();
}

void FImportWizard::UpdateNext()
{
    // The name box also changes when UpdateStep enters the last step; the test keeps that change
    // from touching the button there.
    if (m_step == 1)
        m_next->setEnabled(!m_fileName->text().trimmed().isEmpty() && !m_name->text().trimmed().isEmpty());
}

// Called after each change of m_step. It may alter the text boxes, and their signals run before it
// returns.
void FImportWizard::UpdateStep()
{
    m_back->setEnabled(m_step >= 1);
    m_next->setText(m_step == 2 ? QStringLiteral("&Finish") : QStringLiteral("&Next >>"));
    m_frames->setCurrentIndex(m_step);
    if (m_step == 0) {
        m_next->setEnabled(true);
    } else if (m_step == 1) {
        // The defaults go in only while the location is blank, so coming back from the summary
        // keeps what the user chose.
        if (m_location->text().trimmed().isEmpty()) {
            QString folder = m_store.App.ProgramFolder();
            // Both separators are accepted as an ending: "C:\Vorlex" gets a slash, "C:\Vorlex\"
            // stays as it is.
            if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
                folder += u'/';
            m_location->setText(folder);
            m_name->setText(QStringLiteral("Brevisto Code Database.vxb"));
        }
        m_fileName->setFocus();
        UpdateNext();
    } else {
        // Puts the completed file name back into the box, so the summary label and the later
        // NewDBName call show and use the same name. Only the file name is kept here because the
        // location box holds the folder.
        m_name->setText(QFileInfo(WithVxbExtension(m_location->text() + m_name->text())).fileName());
        m_next->setEnabled(true);
        m_next->setFocus();
    }
}

// In the second step a refusal returns early and leaves m_step and the frame as they are; in the
// last step the import runs and closes the dialog. The other paths end in UpdateStep.
void FImportWizard::Next()
{
    if (m_step == 0) {
        m_step = 1;
    } else if (m_step == 1) {
        if (!m_import.CheckPaths(OldDbName(), NewDBName())) {
            using Refusal = OlderDatabaseImport::Refusal;
            // The refusal decides which box gets the focus: the name for a destination problem,
            // the source file for the others. Only an invalid source is cleared.
            switch (m_import.LastRefusal()) {
            case Refusal::Destination:
                m_name->setFocus();
                break;
            case Refusal::InvalidSource:
                // As after Pick File: a file that is no such database is not kept.
                m_fileName->clear();
                // Clearing the box has already turned Next off through textChanged, as m_step is
                // still 1, so a new file must be given first.
                m_fileName->setFocus();
                break;
            default:
                m_fileName->setFocus();
                break;
            }
            return;
        }
        m_step = 2;
    } else {
        auto busy = m_store.Busy();
        // With the buttons off and user input held back in the callback, a second click cannot
        // start another import while this one runs.
        EnableButtons(false);
        m_import.ImportBrevistoDb(OldDbName(), NewDBName(), [this](int done, int total) {
            // The maximum goes first because a progress bar ignores a value above its range: with
            // the default maximum of 100, step 120 of 250 would not show.
            m_pbrProgress->setMaximum(total);
            m_pbrProgress->setValue(done);
            // The import runs in this thread, so the bar is repainted only when pending events are
            // handled here.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        QString folder = QFileInfo(OldDbName()).absolutePath();
        // PickFile reads the same key, so the next import opens in the folder of this source file.
        keys::SaveLastUsedPath(&m_store.App.AppSettings, keys::LastPathKeys::ImportBrevistoDatabase, folder,
            &m_store.App.ErrorReport);
        EnableButtons(true);
        accept();
        return;
    }
    UpdateStep();
}

void FImportWizard::PickFile()
{
    services::AppContext& app = m_store.App;
    components::CFileOpenSaveDialog dialog;
    dialog.SetCenterDialog(true);
    dialog.SetDialogTitle(QStringLiteral("Select a Brevisto Code Database"));
    dialog.SetDefaultExt(QStringLiteral("*.mdb"));
    dialog.SetFileName(QStringLiteral("Assistants.mdb"));
    dialog.SetFilter(QStringLiteral("Brevisto Code Database files (*.mdb)|*.mdb"));
    dialog.SetFlags(530436);
    dialog.SetHWndParent(this);
    const QString last = keys::GetLastUsedPath(
        &app.AppSettings, keys::LastPathKeys::ImportBrevistoDatabase, &app.ErrorReport)
                             .trimmed();
    // With no remembered folder, or one of blanks only, the dialog opens in the program folder.
    dialog.SetInitialDir(last.isEmpty() ? app.ProgramFolder() : last);
    if (!dialog.Show(components::CFileOpenSaveDialog::OpenDialog))
        return;
    const QString chosen = dialog.FileName();
    // The file is tested before it reaches the box. A path typed by hand skips this test and is
    // first judged by CheckPaths in Next.
    if (IsBrevistoDatabase(chosen)) {
        m_fileName->setText(chosen);
        return;
    }
    m_store.ShowMessage({ QStringLiteral("Operation error"), QStringLiteral("Invalid file type."),
        QStringLiteral("The file '") + chosen
            + QStringLiteral("' is not a valid Brevisto code database.\r\n\r\n"),
        services::ImageTypes::Warning, QStringLiteral("&Close"), QString(), false });
    // An earlier path is dropped as well, and the empty box turns Next off.
    m_fileName->clear();
}

void FImportWizard::BrowseLocation()
{
    components::CFileOpenSaveDialog dialog;
    dialog.SetCenterDialog(true);
    dialog.SetDialogTitle(QStringLiteral("Select the new Vorlex database location"));
    dialog.SetDefaultExt(QStringLiteral("*.vxb"));
    dialog.SetFileName(m_name->text());
    dialog.SetFilter(QStringLiteral("Quilmar Vorlex Database (*.vxb)|*.vxb"));
    dialog.SetFlags(526342);
    dialog.SetHWndParent(this);
    dialog.SetInitialDir(m_location->text());
    // Cancel leaves both the location and the name as they were.
    if (!dialog.Show(components::CFileOpenSaveDialog::SaveDialog))
        return;
    const QFileInfo chosen(dialog.FileName());
    // Splits the chosen path the way the boxes expect it: "D:/Data/Old.vxb" gives "D:/Data/" and
    // "Old.vxb". The slash is added because absolutePath gives "D:/Data" without one.
    m_location->setText(chosen.absolutePath() + u'/');
    m_name->setText(chosen.fileName());
}

} // namespace vx::exchange::ui
