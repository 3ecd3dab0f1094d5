#include "services/ui/FSaveAsk.h"

#include "platform/basic/Twips.h"

#include "services/ui/FMsgBox.h"
#include "services/ui/FormPlacement.h"
#include "services/ui/Looks.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

namespace vx::services::ui {

QString FSaveAsk::Explanation()
{
    return QStringLiteral("You can choose to save the changes or to discard them.\r\n\r\n"
                          "If you want Vorlex to apply this operation automatically then please \r\n"
                          "mark the 'Don't ask again' checkbox. You will be able to reset this value \r\n"
                          "from the 'Record' menu or through the 'Customize Vorlex' dialog box.\r\n");
}

FSaveAsk::FSaveAsk(AppContext& context, QWidget* parent)
    // No control box: the title bar offers no close button.
    : QDialog(
        parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("FSaveAsk"));
    setWindowTitle(Caption());
    setModal(true);
    setFont(ClassicFont(QStringLiteral("Tahoma"), 8.25));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setFixedSize(TwipsSize(480, 480));
    picture->setPixmap(SavePicture(picture->width(), devicePixelRatioF()));

    auto* question = new QLabel(Question(), this);
    question->setObjectName(QStringLiteral("Label1"));
    question->setFont(ClassicFont(QStringLiteral("Tahoma"), 8.25, true));
    question->setAlignment(Qt::AlignCenter);
    question->setWordWrap(true);
    question->setMinimumSize(TwipsSize(4410, 255));

    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("Text1"));
    // The text's own line ends are CR LF; the box shows each once.
    text->setPlainText(QString(Explanation()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    text->setReadOnly(true);
    text->setFrameShape(QFrame::NoFrame);
    // As in the message box: the bar shows only when the text would scroll,
    // not as an empty trough beside a text that fits.
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    text->setMinimumSize(TwipsSize(5505, 1245));
    // The text breaks its own lines; the box grows until each fits, as the
    // substitute of Tahoma is wider than Tahoma. Its height is the design's,
    // or what the lines take when that is more: an edit box asks for far
    // more, which left the text above an empty area.
    const QStringList lines = Explanation().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    int longest = 0;
    for (const QString& line : lines)
        longest = std::max(longest, text->fontMetrics().horizontalAdvance(line));
    const int margins = 2 * static_cast<int>(text->document()->documentMargin());
    text->setMinimumWidth(std::max(
        text->minimumWidth(), longest + margins + text->verticalScrollBar()->sizeHint().width() + 8));
    // Every block counts, the empty ones between and after the paragraphs too.
    const int textHeight = text->document()->blockCount() * text->fontMetrics().lineSpacing() + margins + 4;
    text->setFixedHeight(std::max(text->minimumHeight(), textHeight));
    QPalette textPalette = text->palette();
    textPalette.setColor(QPalette::Base, textPalette.color(QPalette::Button));
    textPalette.setColor(QPalette::Text, textPalette.color(QPalette::ButtonText));
    text->setPalette(textPalette);

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("WLFrame1"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    m_dontAskAgain = new QCheckBox(QStringLiteral("Don't ask again"), this);
    m_dontAskAgain->setObjectName(QStringLiteral("WLCheck1"));
    auto* save = new QPushButton(QStringLiteral("&Save"), this);
    save->setObjectName(QStringLiteral("cmdSave"));
    save->setDefault(true);
    auto* discard = new QPushButton(QStringLiteral("&Discard"), this);
    discard->setObjectName(QStringLiteral("cmdDiscard"));
    for (QPushButton* button : { save, discard })
        button->setMinimumSize(TwipsSize(1020, 390));

    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addWidget(question, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_dontAskAgain);
    bottom->addStretch(1);
    bottom->addWidget(save);
    bottom->addWidget(discard);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(TwipsToPixels(135), TwipsToPixels(150), TwipsToPixels(90), TwipsToPixels(90));
    layout->addLayout(top);
    layout->addWidget(text, 1);
    layout->addWidget(separator);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(save, &QPushButton::clicked, this, [this] { Answer(SaveChoices::Save); });
    connect(discard, &QPushButton::clicked, this, [this] { Answer(SaveChoices::Discard); });
}

FSaveAsk::~FSaveAsk()
{
    try {
        if (m_placed && m_context.FormRestore)
            m_context.FormRestore->SavePosition(*this);
    } catch (...) {
    }
}

int FSaveAsk::GetChoice()
{
    m_context.ModalActive = true;
    if (m_context.Boxes) {
        MessageRequest request { Caption(), Question(), Explanation(), -1, QStringLiteral("&Save"),
            QStringLiteral("&Discard"), true };
        const MessageAnswer answer = m_context.Boxes->Answer(request);
        m_closedByUser = answer.closedByUser;
        m_choice = m_closedByUser ? SaveChoices::Discard : answer.choice;
        m_dontAskAgain->setChecked(answer.dontAskAgain);
    } else {
        exec();
    }
    m_context.ModalActive = false;
    if (m_dontAskAgain->isChecked() && !m_closedByUser)
        Guarded(&m_context.ErrorReport, QStringLiteral("FSaveAsk.GetChoice"), [&] {
            m_context.AppSettings.SaveSetting(
                QStringLiteral("Settings"), QStringLiteral("AutoSave"), m_choice);
        });
    return m_choice;
}

void FSaveAsk::showEvent(QShowEvent* event)
{
    if (!m_placed) {
        m_placed = true;
        adjustSize();
        PlaceOnLoad(m_context, *this);
    }
    QDialog::showEvent(event);
}

void FSaveAsk::Answer(int choice)
{
    m_choice = choice;
    QDialog::done(choice == SaveChoices::Save ? Accepted : Rejected);
    // The main window shows its own state again before the work the answer starts.
    m_context.RefreshMainForm();
}

void FSaveAsk::reject()
{
    // Esc presses Discard, whose tick counts.
    Answer(SaveChoices::Discard);
}

void FSaveAsk::closeEvent(QCloseEvent* event)
{
    // A close that the program did not ask for (Alt+F4, the session ending)
    // is Discard, and the tick is not taken into account.
    m_closedByUser = true;
    m_choice = SaveChoices::Discard;
    event->accept();
    QDialog::done(Rejected);
}

} // namespace vx::services::ui
