#include "viewer/designer/ui/ctlReplacer.h"

#include "platform/basic/Twips.h"

#include <QEvent>
#include <QFontInfo>
#include <QPainter>

namespace vx::viewer::designer {
namespace {
constexpr int kInset = 15 / TwipsPerPixel; // the rectangle stands 15 twips inside every edge
constexpr int kSmallestPixels = 6; // below this a text is no longer read
} // namespace

ctlReplacer::ctlReplacer(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(QStringLiteral("Label1"), this))
{
    m_label->setObjectName(QStringLiteral("lblCaption"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    PlaceLabel();
}

void ctlReplacer::SetCaption(const QString& caption)
{
    m_label->setText(caption);
    PlaceLabel();
    emit PropertyChanged(QStringLiteral("Caption"));
}

void ctlReplacer::SetFont(const QFont& font)
{
    m_font = font;
    m_fontSet = true;
    PlaceLabel();
    emit PropertyChanged(QStringLiteral("Font"));
}

void ctlReplacer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPen pen(palette().windowText().color());
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    const int side = std::max(1, kInset);
    painter.drawRect(QRect(side, side, width() - 2 * side - 1, height() - 2 * side - 1));
}

void ctlReplacer::resizeEvent(QResizeEvent*)
{
    PlaceLabel();
}

void ctlReplacer::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange && !m_fontSet)
        PlaceLabel();
}

// Centred vertically at the height its text needs for the width it is given,
// in a smaller size when the box is too low for it.
void ctlReplacer::PlaceLabel()
{
    const int left = 2 * std::max(1, kInset);
    const int labelWidth = std::max(1, width() - 2 * left);
    const int room = std::max(1, height() - 2 * std::max(1, kInset));
    QFont shown = Font();
    m_label->setFont(shown);
    for (int pixels = QFontInfo(shown).pixelSize();
         m_label->heightForWidth(labelWidth) > room && pixels > kSmallestPixels;) {
        shown.setPixelSize(--pixels);
        m_label->setFont(shown);
    }
    const int labelHeight = std::min(height(), m_label->heightForWidth(labelWidth));
    m_label->setGeometry(left, (height() - labelHeight) / 2, labelWidth, std::max(1, labelHeight));
}

} // namespace vx::viewer::designer
