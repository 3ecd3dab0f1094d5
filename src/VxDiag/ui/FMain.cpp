/*
 * Builds the diagnosis window and drives one run from it. Start calls the diagnosis and does not
 * return until it ends; meanwhile the diagnosis reports back through the host methods, and Pump
 * lets clicks, timers and painting through. The captions of the two buttons hold the window's
 * state, and the click handlers choose their action by them. Cancelling only tells the diagnosis
 * to stop; the window closes once Start sees that the run did not finish.
 */
#include "VxDiag/ui/FMain.h"

#include "VxDiag/CFile.h"
#include "VxDiag/ui/CFileOpenSaveDialog.h"
#include "VxDiag/ui/MUtil.h"
#include "pictures/Pictures.h"
#include "platform/basic/Path.h"
#include "services/ui/FMsgBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace vx::diag::ui {
namespace {

// The position in this table is the row number that SetState receives, so the order must match the
// rows of the diagnosis.
const char* const kRowCaptions[kRowCount] = {
    "Core system files version",
    "DAO settings and files version",
    "Vorlex installation validity",
    "Vorlex installation folder",
    "Quilmar and third party COM servers and controls used by Vorlex",
    "Add-ins registration in VbAddin.ini and system registry",
    "Vorlex settings in system registry",
    "Visual Basic IDE configuration",
};

// The label is never shown; it only keeps a 16 by 16 pixmap that SetState copies into a row.
QLabel* StatePicture(QWidget* parent, const QString& objectName, std::string_view picture)
{
    auto* holder = new QLabel(parent);
    holder->setObjectName(objectName);
    holder->setPixmap(QIcon(pictures::ResourcePath(picture)).pixmap(16, 16));
    holder->setVisible(false);
    return holder;
}

QFrame* Separator(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

FMain::FMain(registry::Registry& registry, DiagnosisSetup setup, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint)
    , m_registry(registry)
    , m_appSettings(registry)
    , m_context(registry)
{
    // CFormRestore uses the object name as the section of the saved placement, so another name
    // would lose the stored position.
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Vorlex 2000 Diagnostics"));
    setWindowIcon(QIcon(pictures::ResourcePath(pictures::program::Diagnosis)));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);

    m_appSettings.Init(QStringLiteral("Quilmar"), QStringLiteral("Vorlex 2000 Diagnostics"));
    // The settings get their names first, because the lines below copy them into the context.
    m_formRestore.Init(&m_appSettings, true);
    // The boxes read the tool's own settings and placements.
    m_context.AppSettings.SetRootKey(m_appSettings.RootKey());
    m_context.AppSettings.SetCompanyName(m_appSettings.CompanyName());
    m_context.AppSettings.SetAppName(m_appSettings.AppName());
    // The context keeps a plain pointer. It stays valid because m_formRestore is declared before
    // m_context and is therefore destroyed after it.
    m_context.FormRestore = &m_formRestore;
    // Defaults fill only what the caller left open, and must be in place before the setup is moved
    // into the diagnosis.
    if (setup.registry == nullptr)
        setup.registry = &registry;
    if (setup.displayPlatform.isEmpty())
        setup.displayPlatform = QGuiApplication::platformName();
    m_diagnosis = std::make_unique<Diagnosis>(*this, std::move(setup));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    auto* frame1 = new QFrame(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setAutoFillBackground(true);
    QPalette white = frame1->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    frame1->setPalette(white);
    auto* banner = new QHBoxLayout(frame1);
    auto* titles = new QVBoxLayout;
    auto* label9 = new QLabel(QStringLiteral("Quilmar"), frame1);
    label9->setObjectName(QStringLiteral("Label9"));
    QFont bold = font;
    bold.setBold(true);
    label9->setFont(bold);
    auto* label10 = new QLabel(QStringLiteral("Vorlex 2000 Diagnostics"), frame1);
    label10->setObjectName(QStringLiteral("Label10"));
    QFont large = bold;
    large.setPointSizeF(15.75);
    label10->setFont(large);
    titles->addWidget(label9);
    titles->addWidget(label10);
    banner->addLayout(titles, 1);
    auto* image1 = new QLabel(frame1);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setPixmap(QIcon(pictures::ResourcePath(pictures::program::Diagnosis)).pixmap(32, 32));
    banner->addWidget(image1);
    layout->addWidget(frame1);

    m_panels = new QStackedWidget(this);
    auto* report = new QWidget(m_panels);
    report->setObjectName(QStringLiteral("aPicture1_0"));
    auto* reportLayout = new QVBoxLayout(report);
    auto* frame4 = new QFrame(report);
    frame4->setObjectName(QStringLiteral("Frame4"));
    auto* frame4Layout = new QVBoxLayout(frame4);
    frame4Layout->setContentsMargins(0, 0, 0, 0);
    m_text1 = new QPlainTextEdit(frame4);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setReadOnly(true);
    m_text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text1->setFrameShape(QFrame::NoFrame);
    m_text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Key presses in the report go to the edit box, not to the window, so Ctrl+A has to be caught
    // by eventFilter.
    m_text1->installEventFilter(this);
    frame4Layout->addWidget(m_text1);
    reportLayout->addWidget(frame4);

    auto* status = new QWidget(m_panels);
    status->setObjectName(QStringLiteral("aPicture1_1"));
    auto* statusLayout = new QVBoxLayout(status);
    auto* label2 = new QLabel(
        QStringLiteral(
            "This diagnostic tool will examine your system and create a report with potential problems that "
            "can affect Vorlex 2000. A fix will be attempted for each solvable problem. For more complicate "
            "situations you will have to save the report and e-mail it to ")
            + QLatin1String(kSupportAddress) + u'.',
        status);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setWordWrap(true);
    statusLayout->addWidget(label2);
    m_frame3 = Separator(status, "Frame3");
    statusLayout->addWidget(m_frame3);
    auto* label1
        = new QLabel(QStringLiteral("The diagnosis requires the analysis of the following items:"), status);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(bold);
    statusLayout->addWidget(label1);
    for (int row = 0; row < kRowCount; ++row) {
        auto* line = new QHBoxLayout;
        m_imgStep[row] = new QLabel(status);
        m_imgStep[row]->setObjectName(QStringLiteral("imgStep_%1").arg(row));
        m_imgStep[row]->setFixedSize(16, 16);
        m_imgStep[row]->setVisible(false);
        // The picture sits inside a holder of fixed size. Hiding the picture while it blinks then
        // leaves the holder in the layout, and the caption beside it does not shift.
        auto* holder = new QWidget(status);
        holder->setFixedSize(16, 16);
        m_imgStep[row]->setParent(holder);
        m_lblState[row] = new QLabel(QLatin1String(kRowCaptions[row]), status);
        m_lblState[row]->setObjectName(QStringLiteral("lblState_%1").arg(row));
        line->addWidget(holder);
        line->addWidget(m_lblState[row], 1);
        statusLayout->addLayout(line);
    }
    statusLayout->addStretch();
    // The report is page 0 and the status rows are page 1; StartClicked switches to the report by
    // that index.
    m_panels->addWidget(report);
    m_panels->addWidget(status);
    m_panels->setCurrentWidget(status);
    layout->addWidget(m_panels, 1);

    layout->addWidget(Separator(this, "Frame2"));
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 0, 8, 0);
    bottom->setSpacing(3); // 45 twips between the parts of the sentence
    const QString statusNames[] = { QStringLiteral("lblStatus1"), QStringLiteral("lblStatus2"),
        QStringLiteral("lblStatus3"), QStringLiteral("lblStatus4") };
    for (size_t i = 0; i < m_lblStatus.size(); ++i) {
        m_lblStatus[i] = new QLabel(this);
        m_lblStatus[i]->setObjectName(statusNames[i]);
        bottom->addWidget(m_lblStatus[i]);
    }
    m_imgOK = StatePicture(this, QStringLiteral("imgOK"), pictures::diagnosis::Passed);
    m_imgFail = StatePicture(this, QStringLiteral("imgFail"), pictures::diagnosis::Failed);
    m_imgRed = StatePicture(this, QStringLiteral("imgRed"), pictures::diagnosis::InProgress);
    bottom->addStretch();
    m_cmdStart = new QPushButton(QStringLiteral("&Start"), this);
    m_cmdStart->setObjectName(QStringLiteral("cmdStart"));
    m_cmdStart->setDefault(true);
    m_cmdCancel = new QPushButton(QStringLiteral("&Close"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    bottom->addWidget(m_cmdStart);
    bottom->addWidget(m_cmdCancel);
    layout->addLayout(bottom);
    // Bold positions count from 0, so { 1 } sets the word "Start" in bold.
    SetStatus(
        { QStringLiteral("Click"), QStringLiteral("Start"), QStringLiteral("to begin the diagnose") }, { 1 });

    connect(m_cmdStart, &QPushButton::clicked, this, &FMain::StartClicked);
    connect(m_cmdCancel, &QPushButton::clicked, this, &FMain::CancelClicked);
    m_timer1.setInterval(10);
    // One shot adds one tick; SetState starts the timer again for each further tick it waits for.
    m_timer1.setSingleShot(true);
    connect(&m_timer1, &QTimer::timeout, this, [this] { ++m_timerTicks; });
    m_timer2.setInterval(250);
    // Only the row in m_blinkRow blinks, changing between shown and hidden every 250 ms.
    connect(&m_timer2, &QTimer::timeout, this, [this] {
        m_blinkShown = !m_blinkShown;
        m_imgStep[static_cast<size_t>(m_blinkRow)]->setVisible(m_blinkShown);
    });

    // 7785 by 5400 twips, or more where the texts need it.
    const QSize least(519, 360);
    // At 15 twips to the pixel, 7785 by 5400 is 519 by 360. The size hint counts only after the
    // layout is complete, and the size must be fixed before GetPosition, which keeps the size of a
    // window whose minimum and maximum are equal.
    setFixedSize(least.expandedTo(sizeHint()));
    try {
        m_formRestore.GetPosition(*this);
    } catch (const Error& error) {
        // A placement that cannot be read is reported, and the window still opens where the system
        // puts it.
        ShowOwnError(error, "Form_Load");
    }
}

FMain::~FMain() = default;

void FMain::SetStatus(const std::array<QString, 4>& parts, std::initializer_list<int> bold)
{
    // All four labels are written each time. Parts the caller leaves out are empty strings and so
    // clear what an earlier, longer sentence left behind.
    for (size_t i = 0; i < m_lblStatus.size(); ++i) {
        m_lblStatus[i]->setText(parts[i]);
        QFont font = this->font();
        font.setBold(std::find(bold.begin(), bold.end(), static_cast<int>(i)) != bold.end());
        m_lblStatus[i]->setFont(font);
    }
}

void FMain::ReportChanged()
{
    m_text1->setPlainText(m_diagnosis->GetReport().Text());
    // Painted at once, because during a run the event loop gets control only when Pump is called.
    m_text1->repaint();
}

void FMain::SetState(int row, int state)
{
    // Row numbers outside the table are ignored, which protects the array accesses below.
    if (row < 0 || row >= kRowCount)
        return;
    QLabel* image = m_imgStep[static_cast<size_t>(row)];
    QFont font = m_lblState[static_cast<size_t>(row)]->font();
    if (state == RowStates::Working) {
        image->setPixmap(m_imgRed->pixmap());
        image->setVisible(true);
        font.setBold(true);
        m_lblState[static_cast<size_t>(row)]->setFont(font);
        // Holds the row in its working state for at least 25 ticks of 10 ms, about a quarter of a
        // second, so that a quick step can still be seen. The count rises only in the handler of
        // m_timer1, which runs inside Pump; without that call the loop would not end. A cancelled
        // run leaves the wait early.
        for (m_timerTicks = 0; m_timerTicks < 25;) {
            if (!m_timer1.isActive())
                m_timer1.start();
            Pump();
            if (m_diagnosis->Cancelled())
                break;
        }
        // Blinking starts only after the wait, from the shown phase, so the picture is steady
        // until then.
        m_blinkRow = row;
        m_blinkShown = true;
        m_timer2.start();
    } else if (state == RowStates::Failed || state == RowStates::Passed) {
        m_timer2.stop();
        // The timer may have stopped in its hidden phase, so the picture is made visible again
        // before the result is drawn.
        m_imgStep[static_cast<size_t>(m_blinkRow)]->setVisible(true);
        image->setPixmap(state == RowStates::Failed ? m_imgFail->pixmap() : m_imgOK->pixmap());
        font.setBold(false);
        m_lblState[static_cast<size_t>(row)]->setFont(font);
    }
    repaint();
}

void FMain::Pump()
{
    // Handles what is pending, for at most about 50 ms, and does not wait for new events. Clicks
    // on Cancel and the close box arrive here during a run, so CancelClicked and closeEvent can be
    // entered from inside the diagnosis.
    QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void FMain::StopBlinking()
{
    // Leaves the picture shown, whichever phase the blinking was in; m_blinkRow is kept, so
    // ResumeBlinking goes on with the same row.
    m_timer2.stop();
    m_imgStep[static_cast<size_t>(m_blinkRow)]->setVisible(true);
}

void FMain::ResumeBlinking()
{
    m_timer2.start();
}

int FMain::Ask(const services::MessageRequest& request)
{
    // The box takes its settings and placement from m_context, which the constructor pointed at
    // the tool's own.
    services::ui::FMsgBox box(m_context, this);
    box.Init(request);
    return box.GetChoice();
}

int FMain::SystemBox(const services::MessageRequest& request)
{
    // An answer source in the context replaces the real box, and its choice is returned unchanged.
    // Otherwise the result is 0 for Yes and 1 for anything else, so dismissing the box counts as
    // No.
    if (m_context.Boxes)
        return m_context.Boxes->Answer(request).choice;
    return QMessageBox::question(this, request.caption, request.text) == QMessageBox::Yes ? 0 : 1;
}

void FMain::ShowError(const QString& description, const QString& procedure, long line)
{
    MUtil::ShowError(description, procedure, line, this, m_context.Boxes);
}

// The default argument is evaluated where the call stands, so the line reported is that of the
// catch block and not one in here.
void FMain::ShowOwnError(const Error& error, const char* procedure, std::source_location where)
{
    ShowError(error.Description(), QStringLiteral("FMain.") + QLatin1String(procedure),
        static_cast<long>(where.line()));
}

void FMain::Start()
{
    // Set before the diagnosis starts, because from then on a click on Cancel or the close box
    // must ask first. The disabled Start button keeps a pumped click or Enter from starting a
    // second run inside the first.
    m_running = true;
    m_cmdStart->setEnabled(false);
    m_cmdCancel->setEnabled(true);
    m_cmdCancel->setText(QStringLiteral("&Cancel"));
    SetStatus({ QStringLiteral("Working"), QStringLiteral("- please wait...") }, { 0 });
    const bool finished = m_diagnosis->Start();
    // Cleared before close() below, since closeEvent refuses to close while a run is going.
    m_running = false;
    if (!finished) {
        // Tells closeEvent to skip saving the placement, so it has to be set before close().
        m_abandoned = true;
        close();
        return;
    }
    SetStatus({ QStringLiteral("Finished."), QStringLiteral("Click"), QStringLiteral("Report"),
                  QStringLiteral("for a detailed list of results.") },
        { 0, 2 });
    repaint();
    m_cmdStart->setText(QStringLiteral("&Report"));
    // Enabled before setFocus, because a disabled button does not take the focus.
    m_cmdStart->setEnabled(true);
    m_cmdCancel->setText(QStringLiteral("&Close"));
    m_cmdStart->setFocus();
    repaint();
}

void FMain::StartClicked()
{
    // The caption names the next step: Start runs the diagnosis and leaves Report, Report shows
    // the text and leaves Save. Save does not change it, so the report can be saved more than
    // once.
    const QString caption = m_cmdStart->text();
    if (caption == QStringLiteral("&Start")) {
        Start();
    } else if (caption == QStringLiteral("&Report")) {
        m_panels->setCurrentIndex(0);
        m_frame3->setVisible(false);
        m_cmdStart->setText(QStringLiteral("&Save"));
        SetStatus({ QStringLiteral("Click"), QStringLiteral("Save"),
                      QStringLiteral("to store the report to a file.") },
            { 1 });
    } else if (caption == QStringLiteral("&Save")) {
        CFileOpenSaveDialog dialog;
        dialog.DefaultExt = QStringLiteral(".txt");
        dialog.DialogTitle = QStringLiteral("Save detailed report to...");
        dialog.CenterDialog = true;
        dialog.FileName = QStringLiteral("Vorlex Diagnosis Report.txt");
        dialog.Filter = QStringLiteral("Text Files (*.txt)|*.txt");
        dialog.Flags = DialogFlags::Explorer | DialogFlags::PathMustExist | DialogFlags::OverwritePrompt;
        dialog.InitialDir = ProgramFolder();
        dialog.SetHWndOwner(this);
        // Type 1 is the save dialog. When it is cancelled nothing is written and the button stays
        // at Save.
        if (!dialog.Show(1))
            return;
        try {
            CFile file;
            // Show has replaced the suggested name with the chosen one, so FileName is now the
            // path to write to.
            file.SetPathFileName(dialog.FileName);
            file.SetContents(m_diagnosis->GetReport().Text());
        } catch (const Error& error) {
            ShowOwnError(error, "cmdStart_Click");
        }
    }
}

bool FMain::ConfirmCancel()
{
    services::MessageRequest request;
    request.caption = QApplication::applicationName();
    request.text = QStringLiteral("This will cause the diagnose program to be closed.")
        + QStringLiteral("\r\n\r\n") + QStringLiteral("Are you sure you want to terminate the execution?");
    request.imageType = services::ImageTypes::Question;
    request.button1 = QStringLiteral("&Yes");
    request.button2 = QStringLiteral("&No");
    // Choice 0 is button1, Yes.
    return SystemBox(request) == 0;
}

void FMain::CancelClicked()
{
    if (m_cmdCancel->text() == QStringLiteral("&Cancel")) {
        // The run is further down the same call stack, inside Pump, and goes on only after the
        // question is answered. Cancel does not close the window here; Start does that when the
        // diagnosis returns.
        if (m_running && ConfirmCancel())
            m_diagnosis->Cancel();
        return;
    }
    close();
}

void FMain::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        // The close box during a run is the Cancel button.
        event->ignore();
        // The event was ignored above, so even after Yes the window stays until the run has ended.
        if (ConfirmCancel())
            m_diagnosis->Cancel();
        return;
    }
    // An abandoned run leaves the previously stored placement untouched. If saving fails, the
    // error is shown and the window closes all the same.
    if (!m_abandoned) {
        try {
            m_formRestore.SavePosition(*this);
        } catch (const Error& error) {
            ShowOwnError(error, "Form_Unload");
        }
    }
    event->accept();
}

void FMain::keyPressEvent(QKeyEvent* event)
{
    // The window's cancel and default buttons, as a dialog has them.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // click() goes through the same handler as the mouse, so Escape asks during a run and
        // closes the window otherwise.
        if (m_cmdCancel->isEnabled())
            m_cmdCancel->click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A button with the focus takes the key itself; elsewhere it is the default button's.
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        // The key is used up even when the chosen button is disabled, as Start is during a run.
        QPushButton* button = focused ? focused : m_cmdStart;
        if (button->isEnabled())
            button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
            m_text1->selectAll();
            // Returning true ends the handling here; other keys and events go on to the edit box
            // as usual.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vx::diag::ui
