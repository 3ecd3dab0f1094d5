/*
 * Builds the banner out of child widgets once, in the constructor, and on each resize only places
 * them again. Colours come from palettes and pictures from the shared painting functions, with
 * sizes given in twips and converted to pixels. A click on the link picture reaches the banner
 * through an event filter and opens the web site.
 */
#include "services/ui/ctlTitle.h"

#include "platform/basic/Twips.h"
#include "services/CShell.h"
#include "services/ui/Looks.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace vx::services::ui {
namespace {

const QColor kGold(232, 215, 155);
constexpr int kBarTwips = 330;
constexpr int kStripTwips = 180;
// Serves both as the gap at the right edge and as the amount taken off the banner's height: 330 +
// 180 - 30 = 480 twips.
constexpr int kMarginTwips = 30;

} // namespace

ctlTitle::ctlTitle(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("ctlTitle"));
    setFont(ClassicFont(QStringLiteral("Tahoma"), 8.25));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::white);
    setPalette(page);

    // A plain QWidget paints no background of its own here, so each shape fills itself with its
    // Window palette colour. The banner is the parent and deletes the shapes.
    auto filled = [this](const char* name, const QColor& colour) {
        auto* shape = new QWidget(this);
        shape->setObjectName(QString::fromLatin1(name));
        shape->setAutoFillBackground(true);
        QPalette fill = shape->palette();
        fill.setColor(QPalette::Window, colour);
        shape->setPalette(fill);
        return shape;
    };
    m_bar = filled("Shape1", Qt::black);
    m_strip = filled("Shape3", kGold);
    // The strip stays hidden, yet resizeEvent keeps its geometry up to date.
    m_strip->hide();
    m_decoration = new QLabel(this);
    m_decoration->setObjectName(QStringLiteral("Image2"));
    m_decoration->setGeometry(QRect(QPoint(0, TwipsToPixels(315)), TwipsSize(22500, 165)));
    m_decoration->setPixmap(StripPicture(m_decoration->size(), devicePixelRatioF()));

    m_title = new QLabel(QStringLiteral("Application Settings"), this);
    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->setFont(ClassicFont(QStringLiteral("Verdana"), 9.75, true));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, kGold);
    m_title->setPalette(palette);
    m_title->setAttribute(Qt::WA_TranslucentBackground);
    m_title->move(TwipsToPixels(60), TwipsToPixels(30));
    m_title->adjustSize();

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("Image1"));
    m_logo->setFixedSize(TwipsSize(2280, 240));
    m_logo->setPixmap(LogoPicture(m_logo->size(), devicePixelRatioF()));

    m_link = new QLabel(this);
    m_link->setObjectName(QStringLiteral("Image3"));
    m_link->setFixedSize(TwipsSize(1365, 135));
    m_link->setPixmap(LinkPicture(m_link->size(), devicePixelRatioF()));
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setToolTip(QStringLiteral("Click to visit Quilmar on the web"));
    // A QLabel has no click signal; the filter lets the banner see the label's mouse events.
    m_link->installEventFilter(this);

    // Equal minimum and maximum fix the height. The sizes are set after the children exist,
    // because resizeEvent works through their pointers.
    setMinimumHeight(TwipsToPixels(kBarTwips + kStripTwips - kMarginTwips));
    setMaximumHeight(minimumHeight());
    resize(TwipsSize(7965, 480));
}

QSize ctlTitle::sizeHint() const
{
    return TwipsSize(7965, kBarTwips + kStripTwips - kMarginTwips);
}

void ctlTitle::SetTitle(const QString& caption)
{
    m_title->setText(caption);
    // The label is not in a layout, so without this a longer caption would be cut at the old
    // width.
    m_title->adjustSize();
}

QString ctlTitle::Title() const
{
    return m_title->text();
}

void ctlTitle::resizeEvent(QResizeEvent* event)
{
    const int bar = TwipsToPixels(kBarTwips);
    const int strip = TwipsToPixels(kStripTwips);
    const int margin = TwipsToPixels(kMarginTwips);
    // The bar and the strip reach one pixel (15 twips) past the right edge.
    m_bar->setGeometry(0, 0, width() + 1, bar);
    m_strip->setGeometry(0, TwipsToPixels(315), width() + 1, strip);
    m_title->raise();
    m_logo->raise();
    // At 15 twips a pixel the bar is 22 pixels high and the margin 2. In a banner 531 wide, the
    // 152 by 16 logo lands at 377,3.
    m_logo->move(width() - m_logo->width() - margin, (bar - m_logo->height()) / 2);
    // Centred in the strip, then lifted by the margin: 22 + (12 - 9) / 2 - 2 gives a top of 21.
    m_link->move(width() - m_link->width() - margin, bar + (strip - m_link->height()) / 2 - margin);
    QWidget::resizeEvent(event);
}

bool ctlTitle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_link && event->type() == QEvent::MouseButtonRelease) {
        Image3Click();
        // The release counts as handled, so the label does not get it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ctlTitle::Image3Click()
{
    // Runs inside event delivery, where Qt does not support exceptions passing through, so a
    // failure goes to the context's error report.
    Guarded(&m_context.ErrorReport, QStringLiteral("ctlTitle.Image3_Click"),
        [&] { CShell(m_context.Registry).OpenUrl(MakerWebSite()); });
}

} // namespace vx::services::ui
