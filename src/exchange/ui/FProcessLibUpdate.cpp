/*
 * Runs a library update as a two-step wizard. Step 1 takes the package file and step 2 the open
 * library; m_step selects the page, and UpdateStep brings buttons and focus in line with it. Next
 * checks the file before moving on, and on step 2 hands over to DoUpdate. DoUpdate opens the
 * chosen library, passes a merge run to the package's Finish and shows its progress, then closes
 * the wizard as accepted.
 */
#include "exchange/ui/FProcessLibUpdate.h"

#include "HelpTopics.h"
#include "components/CFileOpenSaveDialog.h"
#include "exchange/LibraryMergeRun.h"
#include "exchange/OpenLibraryStore.h"
#include "exchange/UpdatePackage.h"
#include "exchange/ui/ExchangeDialogs.h"
#include "store/StoreContext.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vx::exchange::ui {
namespace {

// The steps lie in a stack, which gives a wrapped text no more height than
// its first line: each text gets the width it is laid out in and the height
// that width needs.
QLabel* Wrapped(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // The width is 64 average characters, so a font averaging 6 pixels gives 384. The height is
    // asked for that same width, and both are set as minimums so the layout cannot squeeze the
    // text.
    const int width = label->fontMetrics().averageCharWidth() * 64;
    label->setMinimumWidth(width);
    label->setMinimumHeight(label->heightForWidth(width));
    return label;
}

} // namespace

FProcessLibUpdate::FProcessLibUpdate(store::StoreContext& store, QWidget* parent)
    : WizardDialog(store, 1, QString::fromLatin1(content::topic::LibraryUpdate), parent)
{
    setObjectName(QStringLiteral("FProcessLibUpdate"));
    setWindowTitle(QStringLiteral("Process Vorlex Library Update Package"));
    auto* layout = new QVBoxLayout(this);
    AddHeading(*layout, *this, QStringLiteral("Vorlex Library Update"), true);
    m_frames = new QStackedWidget(this);
    layout->addWidget(m_frames, 1);

    auto* step1 = new QWidget(m_frames);
    step1->setObjectName(QStringLiteral("frame1"));
    auto* box1 = new QVBoxLayout(step1);
    box1->addWidget(BoldLabel(QStringLiteral("Note:"), step1));
    box1->addWidget(Wrapped(QStringLiteral("Update Package Files (.upf) are released on a regular basis by "
                                           "Quilmar and contain new classes (code and documentation) that "
                                           "extend the Vorlex Library."),
        step1));
    box1->addWidget(BoldLabel(QStringLiteral("Source:"), step1));
    box1->addWidget(
        Wrapped(QStringLiteral("Please choose below the Vorlex Library Update Package file (.upf) "
                               "you have downloaded from our web site:"),
            step1));
    auto* fileRow = new QHBoxLayout;
    m_fileName = new QLineEdit(step1);
    m_fileName->setObjectName(QStringLiteral("txtFileName"));
    fileRow->addWidget(m_fileName, 1);
    auto* browse = new QPushButton(QStringLiteral("&Pick File"), step1);
    browse->setObjectName(QStringLiteral("cmdBrowse"));
    fileRow->addWidget(browse);
    box1->addLayout(fileRow);
    box1->addStretch();
    m_frames->addWidget(step1);

    auto* step2 = new QWidget(m_frames);
    step2->setObjectName(QStringLiteral("frame2"));
    auto* box2 = new QVBoxLayout(step2);
    box2->addWidget(BoldLabel(QStringLiteral("Destination:"), step2));
    box2->addWidget(Wrapped(QStringLiteral("Please select below the Vorlex Library database that you want to "
                                           "update with the downloaded Package Update File."),
        step2));
    auto* libraryRow = new QHBoxLayout;
    libraryRow->addWidget(new QLabel(QStringLiteral("Vorlex Library Database:"), step2));
    m_libraries = new QComboBox(step2);
    m_libraries->setObjectName(QStringLiteral("Combo1"));
    libraryRow->addWidget(m_libraries, 1);
    box2->addLayout(libraryRow);
    QLabel* progressLabel = BoldLabel(QStringLiteral("Progress:"), step2);
    progressLabel->setObjectName(QStringLiteral("lblProgress"));
    box2->addWidget(progressLabel);
    m_progress = new QProgressBar(step2);
    m_progress->setObjectName(QStringLiteral("pbrProgress"));
    // The library reports progress as a percentage, which DoUpdate sets on the bar unchanged.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    box2->addWidget(m_progress);
    box2->addStretch();
    m_frames->addWidget(step2);

    AddButtons(*layout);

    connect(browse, &QPushButton::clicked, this, [this] { PickFile(); });
    // Typing and PickFile both change the text, so either one re-evaluates the Next button.
    connect(m_fileName, &QLineEdit::textChanged, this, [this] { UpdateNext(); });

    RestorePlacement(store.App, *this);
    {
        // The block ends the busy state as soon as the names are read.
        auto busy = m_store.Busy();
        m_libraries->addItems(OpenLibraryNames(m_store));
    }
    // With no open library there is nothing to update: the box is disabled, and UpdateNext keeps
    // the button off because it tests the same count.
    if (m_libraries->count() > 0)
        m_libraries->setCurrentIndex(0);
    else
        m_libraries->setEnabled(false);
    UpdateStep();
}

// Next needs a library on both steps and, on step 1, a file name too. The text is trimmed first,
// so a field holding only blanks leaves the button disabled. Whether the file exists is left to
// Next, which can then explain the failure.
void FProcessLibUpdate::UpdateNext()
{
    bool enabled = m_libraries->count() > 0;
    if (m_step == 1)
        enabled = enabled && !m_fileName->text().trimmed().isEmpty();
    m_next->setEnabled(enabled);
}

void FProcessLibUpdate::UpdateStep()
{
    // Steps count from 1 and the stack's pages from 0, so step 2 shows page 1.
    m_frames->setCurrentIndex(m_step - 1);
    m_back->setEnabled(m_step >= 2);
    m_next->setText(m_step == 2 ? QStringLiteral("&Finish") : QStringLiteral("&Next >>"));
    // Must come before the focus is placed, since the choice below depends on whether m_next is
    // enabled; a disabled button cannot take the focus.
    UpdateNext();
    if (m_step == 1)
        m_fileName->setFocus();
    else if (m_next->isEnabled())
        m_next->setFocus();
    else
        m_back->setFocus();
}

void FProcessLibUpdate::Next()
{
    if (m_step == 1) {
        const QString name = m_fileName->text().trimmed();
        // isFile is false for a folder as well as for a missing path. The wizard then stays on
        // step 1 with the focus back in the field.
        if (!QFileInfo(name).isFile()) {
            m_store.ShowMessage(
                { QStringLiteral("Operation error"), QStringLiteral("The specified file could not be found."),
                    QStringLiteral("The file '") + name + QStringLiteral("' could not be found.\r\n\r\n")
                        + QStringLiteral(
                            "Make sure the file exists. If it is located on a network drive then please "
                            "make sure that you have enough rights to access it."),
                    services::ImageTypes::Critical, QString(), QStringLiteral("&Close"), false });
            m_fileName->setFocus();
            return;
        }
        m_step = 2;
        UpdateStep();
        return;
    }
    DoUpdate();
}

// Carries out the update for Finish. The buttons are off for the whole run, since progress reports
// let events through while it is still going on.
void FProcessLibUpdate::DoUpdate()
{
    EnableButtons(false);
    // The wizard keeps being painted while the package runs, and shows that
    // it is busy: the main window's pointer does not reach this one.
    setCursor(Qt::WaitCursor);
    {
        auto busy = m_store.Busy();
        // The box holds names only, so the chosen text is turned back into the number of an open
        // library.
        const int index = FindOpenLibrary(m_store, m_libraries->currentText());
        StoreBoxes boxes(m_store);
        OpenLibraryStore library(m_store, index);
        // Called from within the running merge. Processing events repaints the bar, and leaving
        // out user input keeps a click or key from starting something in the middle of the run.
        library.Progress = [this](int percent) {
            m_progress->setValue(percent);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        // merge and update are built on boxes and library, so they are declared after them and
        // destroyed before them. The order of these declarations matters.
        LibraryMergeRun merge(m_store.App, boxes, library);
        LibraryUpdate update(m_store.App, boxes);
        // Has to be set before Finish, which runs the package. The value is kPackageTimeLimit
        // unless SetPackageTimeLimit has changed it.
        update.SetTimeLimit(m_timeLimit);
        update.Finish(m_fileName->text().trimmed(), merge);
    }
    unsetCursor();
    EnableButtons(true);
    accept();
}

// Fills the file field from an open dialog. Cancelling leaves the field as it was.
void FProcessLibUpdate::PickFile()
{
    components::CFileOpenSaveDialog dialog;
    dialog.SetCenterDialog(true);
    dialog.SetDialogTitle(QStringLiteral("Select a Vorlex Library Update Package File"));
    dialog.SetDefaultExt(QStringLiteral("*.upf"));
    dialog.SetFilter(QStringLiteral("Vorlex Library Update Package Files (*.upf)|*.upf"));
    dialog.SetFlags(530436);
    dialog.SetHWndParent(this);
    if (!dialog.Show(components::CFileOpenSaveDialog::OpenDialog))
        return;
    const QString chosen = dialog.FileName();
    // The user can type another name past the filter, so the ending is tested again without regard
    // to case: "Pack.UPF" is taken, "pack.zip" leaves the field unchanged.
    if (chosen.right(4).compare(QStringLiteral(".upf"), Qt::CaseInsensitive) == 0)
        m_fileName->setText(chosen);
}

} // namespace vx::exchange::ui
