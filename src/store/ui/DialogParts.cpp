/*
 * Builds the frame that a store dialog starts from and handles its placement, closing and help. A
 * derived constructor puts the layouts from MakeHeader and MakeButtons into its own layout and
 * connects the buttons' clicks itself, which it can do only after MakeButtons has run. The first
 * showEvent places the window and sets m_placed; the destructor reads that flag before it saves
 * the position. Host and services are reached through m_context, which must outlive the dialog.
 */
#include "store/ui/DialogParts.h"

#include "platform/controls/ScreenFit.h"
#include "services/ui/FMsgBox.h"
#include "services/ui/FormPlacement.h"
#include "services/ui/Looks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::store::ui {

StoreDialog::StoreDialog(StoreContext& context, const QString& name, const QString& title, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(name);
    controls::KeepFixedFrame(*this);
    setWindowTitle(title);
    setFont(services::ui::ClassicFont(QStringLiteral("Tahoma"), 8.25));
}

StoreDialog::~StoreDialog()
{
    // A dialog that was built but never shown was never placed, so its position must not replace a
    // saved one.
    if (!m_placed)
        return;
    // An exception that left a destructor would end the program, so a failed save only loses the
    // position.
    try {
        if (m_context.App.FormRestore && services::ui::EachWindowPersistent(m_context.App.AppSettings))
            m_context.App.FormRestore->SavePosition(*this);
    } catch (...) {
    }
}

QLayout* StoreDialog::MakeHeader(const QString& title)
{
    auto* layout = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    auto* maker = new QLabel(QStringLiteral("Quilmar Vorlex 2000"), this);
    maker->setObjectName(QStringLiteral("Label9"));
    maker->setFont(services::ui::ClassicFont(QStringLiteral("Tahoma"), 8.25, true));
    auto* name = new QLabel(title, this);
    name->setObjectName(QStringLiteral("Label10"));
    name->setFont(services::ui::ClassicFont(QStringLiteral("Tahoma"), 14, true));
    texts->addWidget(maker);
    texts->addWidget(name);
    layout->addLayout(texts, 1);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    const QSize size = services::ui::TwipsSize(720, 720);
    picture->setFixedSize(size);
    picture->setPixmap(services::ui::ProductPicture(size, devicePixelRatioF()));
    layout->addWidget(picture);
    return layout;
}

QHBoxLayout* StoreDialog::MakeButtons(const QString& closeName)
{
    auto* buttons = new QHBoxLayout;
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_help->setObjectName(QStringLiteral("cmdHelp"));
    m_start = new QPushButton(QStringLiteral("&Start"), this);
    m_start->setObjectName(QStringLiteral("cmdStart"));
    m_start->setDefault(true);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(closeName);
    buttons->addWidget(m_help);
    buttons->addStretch(1);
    buttons->addWidget(m_start);
    buttons->addWidget(m_close);
    return buttons;
}

void StoreDialog::Close(const QString& source)
{
    // Hidden first, so that the host's window is uncovered when it repaints. Guarded reports a
    // failed repaint and lets done run all the same, which ends a modal exec.
    hide();
    m_context.Guarded(source, [&] { m_context.Host.Repaint(); });
    done(Rejected);
}

void StoreDialog::showEvent(QShowEvent* event)
{
    // Later shows of the same dialog keep the place the user gave it. The size is settled before
    // the placement, which needs it to centre.
    if (!m_placed) {
        m_placed = true;
        adjustSize();
        services::ui::PlaceOnLoad(m_context.App, *this);
    }
    QDialog::showEvent(event);
}

void StoreDialog::ShowHelpTopic(const QString& topic)
{
    services::AppContext& context = m_context.App;
    if (!context.HtmlHelp)
        return;
    services::Guarded(&context.ErrorReport, QStringLiteral("HtmlHelp.ShowTopic"), [&] {
        context.HtmlHelp->ShowContents();
        context.HtmlHelp->ShowTopic(topic);
    });
}

} // namespace vx::store::ui
