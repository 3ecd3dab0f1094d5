/*
 * Draws the preview's own controls with QPainter, straight from their public fields, their palette
 * and their present size. Nothing is kept between paints, so a new size needs no other
 * preparation, but a field changed on a visible widget shows only after a repaint. PenStyleOf,
 * FillBrushOf and BorderPen turn the style numbers of the designer text into Qt pens and brushes.
 * PreviewLine also works the other way: TwipsArea tells the caller what place to give the widget,
 * and painting maps the end points back through the same area.
 */
#include "viewer/designer/ui/PreviewWidgets.h"

#include "platform/basic/Twips.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <algorithm>

namespace vx::viewer::designer {
namespace {

// Half a pixel either side at least, so that a horizontal or vertical line has
// an area to draw in.
constexpr double kLineMarginTwips = 2 * TwipsPerPixel;

Qt::BrushStyle FillBrushOf(int fillStyle)
{
    switch (fillStyle) {
    case 0:
        return Qt::SolidPattern;
    case 2:
        return Qt::HorPattern;
    case 3:
        return Qt::VerPattern;
    case 4:
        return Qt::FDiagPattern;
    case 5:
        return Qt::BDiagPattern;
    case 6:
        return Qt::CrossPattern;
    case 7:
        return Qt::DiagCrossPattern;
    // 1 is transparent, and a number outside the table is treated the same, so the shape gets no
    // hatch.
    default:
        return Qt::NoBrush;
    }
}

QPen BorderPen(int style, int width, const QColor& colour)
{
    QPen pen(colour);
    pen.setStyle(PenStyleOf(style));
    // Qt would take 0 for a hairline pen, so 0 and negative widths become 1. The width counts in
    // pixels and does not grow with the zoom.
    pen.setWidth(std::max(1, width));
    return pen;
}

} // namespace

Qt::PenStyle PenStyleOf(int borderStyle)
{
    switch (borderStyle) {
    case 0:
        return Qt::NoPen;
    case 2:
        return Qt::DashLine;
    case 3:
        return Qt::DotLine;
    case 4:
        return Qt::DashDotLine;
    case 5:
        return Qt::DashDotDotLine;
    // Solid, inside solid and unknown numbers all end here.
    default:
        return Qt::SolidLine;
    }
}

PreviewFrame::PreviewFrame(QWidget* parent)
    : QWidget(parent)
{
}

void PreviewFrame::paintEvent(QPaintEvent*)
{
    // Without a border the caption is left out too.
    if (!bordered)
        return;
    QPainter painter(this);
    const QPalette& colours = palette();
    const QFontMetrics metrics(font());
    // The top edge runs through the middle of the caption: with a font 16 pixels high it lies 8
    // pixels down.
    const int top = caption.isEmpty() ? 0 : metrics.height() / 2;
    // drawRect with a thin pen covers one pixel more than the width it is given, and the light
    // copy lies one pixel further on. In a widget 100 pixels wide the dark edge falls on column 98
    // and the light one on 99, the last.
    const QRect box(0, top, width() - 2, height() - top - 2);
    painter.setPen(colours.dark().color());
    painter.drawRect(box);
    painter.setPen(colours.light().color());
    painter.drawRect(box.translated(1, 1));
    if (caption.isEmpty())
        return;
    // Keeps the label clear of the right edge: at a width of 100 the text gets at most 84 pixels,
    // and the label runs from 7 to 95.
    const QString text = metrics.elidedText(caption, Qt::ElideRight, std::max(0, width() - 16));
    const QRect label(7, 0, metrics.horizontalAdvance(text) + 4, metrics.height());
    // Wipes out the border behind the caption, so it must come after both rectangles and before
    // the text.
    painter.fillRect(label, colours.window());
    painter.setPen(colours.windowText().color());
    painter.drawText(label, Qt::AlignCenter | Qt::TextShowMnemonic, text);
}

PreviewShape::PreviewShape(QWidget* parent)
    : QWidget(parent)
    , borderColour(Qt::black)
    , backColour(Qt::white)
    , fillColour(Qt::black)
{
}

void PreviewShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Shapes 0 and 1 have only straight edges, which stay sharper without smoothing.
    painter.setRenderHint(QPainter::Antialiasing, shape >= 2);
    const QPen pen = BorderPen(borderStyle, borderWidth, borderColour);
    // A stroke lies half on each side of its path, so a border of 4 pixels moves the path in by 2
    // to stay inside the widget.
    const double inset = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2;
    QRectF area = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Squares and circles take the shorter side, centred.
    if (shape == 1 || shape == 3 || shape == 5) {
        const double side = std::min(area.width(), area.height());
        area = QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    }
    QPainterPath path;
    const double radius = std::min(area.width(), area.height()) / 6;
    if (shape == 2 || shape == 3)
        path.addEllipse(area);
    else if (shape == 4 || shape == 5)
        path.addRoundedRect(area, radius, radius);
    else
        path.addRect(area);
    // Back colour, then hatch, then border: each covers the one before, and the back colour shows
    // between the hatch lines.
    if (opaque)
        painter.fillPath(path, backColour);
    const Qt::BrushStyle fill = FillBrushOf(fillStyle);
    if (fill != Qt::NoBrush)
        painter.fillPath(path, QBrush(fillColour, fill));
    painter.strokePath(path, pen);
}

PreviewLine::PreviewLine(QWidget* parent)
    : QWidget(parent)
    , borderColour(Qt::black)
{
}

QRectF PreviewLine::TwipsArea() const
{
    // With a border width of 1 the margin is two and a half pixels, so the area of a horizontal
    // line is 5 pixels high instead of none.
    const double margin = kLineMarginTwips + borderWidth * TwipsPerPixel / 2.0;
    return QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)))
        .adjusted(-margin, -margin, margin, margin);
}

void PreviewLine::paintEvent(QPaintEvent*)
{
    const QRectF area = TwipsArea();
    // The divisions below need an area above zero; with the margin added, only a negative border
    // width can take it away.
    if (area.width() <= 0 || area.height() <= 0)
        return;
    // The same mapping serves every zoom: with 100 pixels for 1500 twips, a point 300 twips from
    // the left edge lands on pixel 20.
    const double sx = width() / area.width();
    const double sy = height() / area.height();
    const QLineF line(
        (x1 - area.left()) * sx, (y1 - area.top()) * sy, (x2 - area.left()) * sx, (y2 - area.top()) * sy);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, line.dx() != 0 && line.dy() != 0);
    painter.setPen(BorderPen(borderStyle, borderWidth, borderColour));
    painter.drawLine(line);
}

PreviewTimer::PreviewTimer(QWidget* parent)
    : QWidget(parent)
{
}

// The design-time icon: a raised tile with a stopwatch.
void PreviewTimer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    // Half a pixel in, so that the smoothed edge lines fall on pixel centres and stay sharp.
    const QRectF tile = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillRect(tile, colours.button());
    painter.setPen(colours.light().color());
    painter.drawLine(tile.topLeft(), tile.topRight());
    painter.drawLine(tile.topLeft(), tile.bottomLeft());
    painter.setPen(colours.dark().color());
    painter.drawLine(tile.bottomLeft(), tile.bottomRight());
    painter.drawLine(tile.topRight(), tile.bottomRight());

    const double side = std::min(tile.width(), tile.height()) * 0.64;
    // Set slightly below the centre to leave room for the stem on top.
    const QRectF dial(tile.center().x() - side / 2, tile.center().y() - side / 2 + side * 0.06, side, side);
    painter.setPen(QPen(colours.buttonText().color(), std::max(1.0, side / 12)));
    painter.setBrush(colours.base());
    painter.drawEllipse(dial);
    painter.drawLine(
        QPointF(dial.center().x(), dial.top()), QPointF(dial.center().x(), dial.top() - side / 8));
    painter.drawLine(dial.center(), QPointF(dial.center().x(), dial.top() + side * 0.2));
    painter.drawLine(dial.center(), QPointF(dial.right() - side * 0.22, dial.center().y()));
}

PreviewData::PreviewData(QWidget* parent)
    : QWidget(parent)
{
}

// Four navigation buttons, two at each end, around the caption.
void PreviewData::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.window());
    // The four buttons take at most two thirds of the width: at 120 by 40 each is 20 wide, which
    // leaves 40 for the caption.
    const int side = std::min(height(), std::max(1, width() / 6));
    const QRect buttons[] = { QRect(0, 0, side, height()), QRect(side, 0, side, height()),
        QRect(width() - 2 * side, 0, side, height()), QRect(width() - side, 0, side, height()) };
    for (int i = 0; i < 4; ++i) {
        QStyleOptionButton option;
        option.initFrom(this);
        // initFrom fills in the whole widget's rectangle, so this must follow it.
        option.rect = buttons[i];
        option.state |= QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
        const QRectF cell = buttons[i];
        const double h = cell.height() * 0.3;
        const double cx = cell.center().x();
        const double cy = cell.center().y();
        const bool left = i < 2;
        const double tip = left ? cx - h / 2 : cx + h / 2;
        const double base = left ? cx + h / 2 : cx - h / 2;
        QPainterPath arrow;
        arrow.moveTo(tip, cy);
        arrow.lineTo(base, cy - h);
        arrow.lineTo(base, cy + h);
        arrow.closeSubpath();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(arrow, colours.buttonText());
        // Switched off again so that the bar and the next button's bevel are drawn sharp.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The outermost buttons get a bar just beyond the arrow's tip.
        if (i == 0 || i == 3) {
            painter.setPen(colours.buttonText().color());
            const double bar = left ? tip - 1 : tip + 1;
            painter.drawLine(QPointF(bar, cy - h), QPointF(bar, cy + h));
        }
    }
    const QRect middle(2 * side, 0, width() - 4 * side, height());
    painter.setPen(colours.windowText().color());
    painter.drawText(middle.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
}

} // namespace vx::viewer::designer
