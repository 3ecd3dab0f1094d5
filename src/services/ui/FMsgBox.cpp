#include "services/ui/FMsgBox.h"

#include "platform/basic/Error.h"
#include "platform/basic/Twips.h"

#include "platform/controls/ScreenFit.h"
#include "platform/shell/ShellRequest.h"
#include "services/ui/FileProperties.h"
#include "services/ui/FormPlacement.h"
#include "services/ui/Looks.h"
#include "services/ui/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace vx::services::ui {

bool EachWindowPersistent(CAppSettings& settings)
{
    try {
        return settings
            .GetSetting(QStringLiteral("Settings\\Persistence"), QStringLiteral("EachWindow"), true)
            .ToBool();
    } catch (...) {
        return true;
    }
}

void PlaceOnLoad(AppContext& context, QWidget& form)
{
    // A placement that cannot be read (the store not set up yet, as when a
    // damaged registry is reported at start) must not keep the window from
    // opening: it comes up centred, as saving it ignores errors too.
    try {
        if (EachWindowPersistent(context.AppSettings) && context.FormRestore) {
            context.FormRestore->GetPosition(form);
            return;
        }
        if (context.FormRestore) {
            context.FormRestore->MakeCentered(form);
            return;
        }
    } catch (const Error&) {
    }
    CenterOnScreen(form);
}

FMsgBox::FMsgBox(AppContext& context, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::CustomizeWindowHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("FMsgBox"));
    setWindowTitle(QStringLiteral("MsgBox"));
    setModal(true);
    setFont(ClassicFont(QStringLiteral("Tahoma"), 8.25));

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setFixedSize(TwipsSize(480, 480));

    m_title = new QLabel(QStringLiteral("Title"), this);
    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->setFont(ClassicFont(QStringLiteral("Tahoma"), 8.25, true));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setMinimumSize(TwipsSize(4710, 435));

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setReadOnly(true);
    m_text->setFrameShape(QFrame::NoFrame);
    // At least the design's height, and as much more as the message needs
    // (FitText): an edit box asks for far more, which left a short message
    // above an empty area. Only a text taller than the screen scrolls, and
    // only then is the scroll bar shown.
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_text->setMinimumWidth(TwipsToPixels(5505));
    m_text->setFixedHeight(TwipsToPixels(1305));
    m_text->setBackgroundRole(QPalette::Button);
    QPalette textPalette = m_text->palette();
    textPalette.setColor(QPalette::Base, textPalette.color(QPalette::Button));
    textPalette.setColor(QPalette::Text, textPalette.color(QPalette::ButtonText));
    m_text->setPalette(textPalette);

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("WLFrame1"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    m_dontAskAgain = new QCheckBox(m_context.Texts.dontAskAgain, this);
    m_dontAskAgain->setObjectName(QStringLiteral("WLCheck1"));
    m_one = new QPushButton(this);
    m_one->setObjectName(QStringLiteral("cmdOne"));
    m_two = new QPushButton(this);
    m_two->setObjectName(QStringLiteral("cmdTwo"));
    for (QPushButton* button : { m_one, m_two })
        button->setMinimumSize(TwipsSize(1020, 390));
    m_one->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(m_picture, 0, Qt::AlignTop);
    top->addWidget(m_title, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_dontAskAgain);
    bottom->addStretch(1);
    bottom->addWidget(m_one);
    bottom->addWidget(m_two);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(TwipsToPixels(120), TwipsToPixels(150), TwipsToPixels(90), TwipsToPixels(90));
    layout->addLayout(top);
    layout->addWidget(m_text, 1);
    layout->addWidget(separator);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_one, &QPushButton::clicked, this, [this] { Answer(0); });
    connect(m_two, &QPushButton::clicked, this, [this] { Answer(1); });
    m_dontAskAgain->setVisible(false);
}

FMsgBox::~FMsgBox()
{
    NoteFit();
    SavePlacement();
}

void FMsgBox::Init(const QString& caption, const QString& title, const QString& text, int imageType,
    const QString& button1, const QString& button2, bool showDontAskAgain)
{
    // Nothing here may keep a message from being shown.
    try {
        setWindowTitle(caption);
        SetTitle(title);
        SetText(text);
        SetImageType(imageType);
        SetButton1(button1);
        SetButton2(button2);
        SetShowDontAskAgain(showDontAskAgain);
    } catch (...) {
    }
}

void FMsgBox::Init(const MessageRequest& request)
{
    Init(request.caption, request.title, request.text, request.imageType, request.button1, request.button2,
        request.showDontAskAgain);
}

void FMsgBox::SetImageType(int imageType)
{
    const QPixmap picture
        = ImageList1::Picture(ImageList1::KeyOf(imageType), m_picture->width(), devicePixelRatioF());
    if (picture.isNull())
        return;
    m_imageType = imageType;
    m_picture->setPixmap(picture);
}

QString FMsgBox::Title() const
{
    return m_title->text();
}

void FMsgBox::SetTitle(const QString& title)
{
    m_title->setText(title);
}

QString FMsgBox::Text() const
{
    return m_text->toPlainText();
}

void FMsgBox::SetText(const QString& text)
{
    m_text->setPlainText(text);
}

QString FMsgBox::Button1() const
{
    return m_one->text();
}

void FMsgBox::SetButton1(const QString& caption)
{
    m_one->setText(caption);
    m_one->setHidden(caption.isEmpty());
    // Enter presses the right-hand button when it is the only one.
    m_one->setDefault(!caption.isEmpty());
    m_two->setDefault(caption.isEmpty());
}

QString FMsgBox::Button2() const
{
    return m_two->text();
}

void FMsgBox::SetButton2(const QString& caption)
{
    m_two->setText(caption);
    m_two->setHidden(caption.isEmpty());
}

bool FMsgBox::ShowDontAskAgain() const
{
    return !m_dontAskAgain->isHidden();
}

void FMsgBox::SetShowDontAskAgain(bool show)
{
    m_dontAskAgain->setHidden(!show);
}

bool FMsgBox::DontAskAgainTicked() const
{
    return m_dontAskAgain->isChecked();
}

MessageRequest FMsgBox::Request() const
{
    return { windowTitle(), Title(), Text(), m_imageType, m_one->isHidden() ? QString() : Button1(),
        m_two->isHidden() ? QString() : Button2(), ShowDontAskAgain() };
}

int FMsgBox::GetChoice()
{
    if (m_context.UnloadSplash())
        QApplication::processEvents();
    m_context.MousePointer.SetMousePointer(mGlobals::MousePointers::Default, true);
    m_context.ModalActive = true;
    if (m_context.Boxes) {
        const MessageAnswer answer = m_context.Boxes->Answer(Request());
        m_choice = answer.choice;
        m_dontAskAgain->setChecked(answer.dontAskAgain && ShowDontAskAgain());
    } else {
        exec();
    }
    m_context.ModalActive = false;
    return m_choice;
}

void FMsgBox::showEvent(QShowEvent* event)
{
    if (!m_placed) {
        m_placed = true;
        FitText();
        PlaceOnLoad(m_context, *this);
        // The box ends one level of the busy pointer when it comes up.
        m_context.MousePointer.SetMousePointer(mGlobals::MousePointers::Default, false);
    }
    QDialog::showEvent(event);
}

void FMsgBox::FitText()
{
    // The box's width comes from its layout; the text wraps at that width.
    adjustSize();
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    // The frame a box gets is known only once the first one has been shown:
    // until then a title bar's height is kept free, or the box of a text
    // taller than the screen would push its own title bar off it.
    const QMargins frame = controls::FrameMargins(*this);
    const int frameHeight = frame.isNull() ? style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this)
            + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this)
                                           : frame.top() + frame.bottom();
    const int around = height() - m_text->height() + frameHeight;
    const int room = shown ? shown->availableGeometry().height() - around : m_text->height();
    // Twice: a box that no longer scrolls loses its scroll bar, and its
    // lines rewrap on the width that gives back.
    for (int pass = 0; pass < 2; ++pass) {
        m_text->setFixedHeight(WholeTextHeight(*m_text, TwipsToPixels(1305), room));
        adjustSize();
    }
}

void FMsgBox::Answer(int choice)
{
    m_choice = choice;
    NoteFit();
    QDialog::done(choice == 0 ? Accepted : Rejected);
    // The main window shows its own state again before the work the answer starts.
    m_context.RefreshMainForm();
}

void FMsgBox::reject()
{
    // Esc and the title bar's close both answer like the second button: a
    // box that asks before deleting must not take a close for "&Delete".
    Answer(1);
}

void FMsgBox::done(int result)
{
    NoteFit();
    QDialog::done(result);
    SavePlacement();
}

void FMsgBox::NoteFit()
{
    // Hidden, the box has no frame to measure by.
    if (m_placed && isVisible())
        m_fitOnly = StandsWhereFitPutIt(*this);
}

void FMsgBox::SavePlacement()
{
    if (m_saved || !m_placed)
        return;
    m_saved = true;
    // Every box shares one placement, and a box keeps its own size (the one
    // its text needs): a tall box pulled up to fit the screen and closed
    // there must not move the short ones that follow, which the user left
    // lower.
    if (m_fitOnly)
        return;
    try {
        if (m_context.FormRestore)
            m_context.FormRestore->SavePosition(*this);
    } catch (...) {
    }
}

MessageBoxes::MessageBoxes(AppContext& context)
    : m_context(context)
{
    m_context.ErrorReport.SetPresenter(this);
    InstallFilePropertiesHandler();
    // Two add-ins in one host each have their boxes: the newest tells.
    LiveBoxes().push_back(this);
    shell::SetOpenFailedHandler([](const QString& target) {
        if (!LiveBoxes().empty())
            LiveBoxes().back()->m_context.ShowMessage(OpenFailed(target));
    });
}

MessageBoxes::~MessageBoxes()
{
    std::erase(LiveBoxes(), this);
    if (LiveBoxes().empty())
        shell::SetOpenFailedHandler({});
    if (m_context.ErrorReport.Presenter() == this)
        m_context.ErrorReport.SetPresenter(nullptr);
}

std::vector<MessageBoxes*>& MessageBoxes::LiveBoxes()
{
    static std::vector<MessageBoxes*> boxes;
    return boxes;
}

MessageRequest MessageBoxes::OpenFailed(const QString& target)
{
    return { QStringLiteral("Vorlex 2000"), QStringLiteral("Nothing could open it"),
        QStringLiteral("The desktop found no program that opens '") + target
            + QStringLiteral("', or the program it started failed.\r\n\r\n"
                             "Install a web browser or a program for this kind of file, or make one the "
                             "desktop's default for it, and try again."),
        ImageTypes::Warning, QString(), QStringLiteral("&Close"), false };
}

MessageAnswer MessageBoxes::ShowMessage(const MessageRequest& request)
{
    // The splash goes first: while it is up it is the active window, and the
    // box, made its child, would go with it.
    if (m_context.UnloadSplash())
        QApplication::processEvents();
    // A new box per message: a timer may report while another box is up.
    FMsgBox box(m_context, QApplication::activeWindow());
    box.Init(request);
    MessageAnswer answer;
    answer.choice = box.GetChoice();
    answer.dontAskAgain = box.DontAskAgainTicked();
    return answer;
}

} // namespace vx::services::ui
