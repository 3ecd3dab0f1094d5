#include "services/ui/FAbout.h"

#include "platform/controls/ScreenFit.h"

#include "platform/basic/Twips.h"
#include "services/CShell.h"
#include "services/ui/Looks.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace vx::services::ui {
namespace {

// Our own words for the invitation, which the box shows as rich text.
const char* const kInvitation
    = "<p>Visit Quilmar on the web for product updates, new code libraries and our other tools for "
      "Visual Basic developers.</p><p><i>Quilmar: your code, kept and found again.</i></p>";

} // namespace

QString FAbout::ReleaseLabel()
{
    return QStringLiteral("(Release 2.0)");
}

FAbout::FAbout(AppContext& context, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::CustomizeWindowHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("FAbout"));
    setWindowTitle(QStringLiteral("About Vorlex 2000"));
    setModal(true);
    setFont(ClassicFont(QStringLiteral("Tahoma"), 8.25));

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Picture1"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFixedSize(TwipsSize(1560, 3090));
    auto* picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("Image1"));
    // Stretched to fill its frame.
    picture->setGeometry(frame->contentsRect());
    picture->setPixmap(ProductPicture(frame->contentsRect().size(), devicePixelRatioF()));

    auto* name = new QLabel(QStringLiteral("Quilmar Vorlex 2000 ") + ReleaseLabel(), this);
    name->setObjectName(QStringLiteral("Label1"));
    name->setFont(ClassicFont(QStringLiteral("Tahoma"), 8.25, true));
    auto* product = new QLabel(QStringLiteral("Vorlex 2000 Explorer"), this);
    product->setObjectName(QStringLiteral("Label5"));

    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("RichTextBox1"));
    m_text->setOpenLinks(false);
    m_text->setHtml(QString::fromUtf8(kInvitation));
    m_text->setMinimumSize(TwipsSize(3930, 1050));
    // Its own idea of a height would push it below the picture; it fills what
    // the picture leaves beside the two names instead.
    m_text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_text->setCursor(Qt::PointingHandCursor);
    m_text->viewport()->setCursor(Qt::PointingHandCursor);
    m_text->viewport()->installEventFilter(this);
    m_text->installEventFilter(this);

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("WLFrame2"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("Command1_0"));
    ok->setDefault(true);
    auto* support = new QPushButton(QStringLiteral("&Tech Support"), this);
    support->setObjectName(QStringLiteral("Command1_1"));
    for (QPushButton* button : { ok, support })
        button->setMinimumSize(TwipsSize(1350, 345));
    m_ok = ok;

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(product);
    texts->addSpacing(TwipsToPixels(500));
    texts->addWidget(m_text, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(frame, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(support);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(separator);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(support, &QPushButton::clicked, this, [this] { ShowTechSupport(); });
}

void FAbout::ShowModal()
{
    m_context.ModalActive = true;
    adjustSize();
    controls::PlaceOnScreen(*this, parentWidget() ? parentWidget()->window()->frameGeometry() : QRect());
    exec();
    m_context.ModalActive = false;
}

bool FAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == m_text->viewport()) {
        OpenWebSite();
        return true;
    }
    // The text is only an invitation: the focus goes on to OK.
    if (event->type() == QEvent::FocusIn && watched == m_text) {
        m_ok->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FAbout::OpenWebSite()
{
    try {
        CShell(m_context.Registry).OpenUrl(MakerWebSite());
    } catch (...) {
    }
}

void FAbout::ShowTechSupport()
{
    try {
        if (m_context.HtmlHelp) {
            m_context.HtmlHelp->ShowContents();
            m_context.HtmlHelp->ShowTopic(TechSupportTopic());
        }
    } catch (...) {
    }
}

} // namespace vx::services::ui
