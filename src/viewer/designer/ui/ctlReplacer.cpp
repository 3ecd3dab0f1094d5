#include "viewer/designer/ui/ctlReplacer.h"

#include "platform/basic/Twips.h"

#include <QPainter>

namespace vx::viewer::designer {
namespace {
constexpr int kInset = 15 / TwipsPerPixel; // the rectangle stands 15 twips inside every edge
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
    m_label->setFont(font);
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

// Centred vertically at the height its text needs for the width it is given.
void ctlReplacer::PlaceLabel()
{
    const int left = 2 * std::max(1, kInset);
    const int labelWidth = std::max(1, width() - 2 * left);
    const int labelHeight = std::min(height(), m_label->heightForWidth(labelWidth));
    m_label->setGeometry(left, (height() - labelHeight) / 2, labelWidth, std::max(1, labelHeight));
}

} // namespace vx::viewer::designer
