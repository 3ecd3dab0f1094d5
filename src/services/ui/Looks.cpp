/*
 * Supplies the fonts, pictures and measurements that the boxes share, with the pictures painted by
 * code at the moment they are asked for. Each picture function starts from Canvas, which hides the
 * screen's scale: the painter then works in logical units, and the same numbers serve at any
 * ratio. Fonts from ClassicFont pass through the substitution table first, which is filled once
 * and is the only state changed here. WholeTextHeight stands apart, as it measures a live text box
 * instead of drawing.
 */
#include "services/ui/Looks.h"

#include "platform/controls/ScreenFit.h"

#include "platform/basic/Twips.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace vx::services::ui {

void InstallFontSubstitutes()
{
    // ClassicFont comes through here for each font it makes, so later calls must cost nothing.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Tahoma and Verdana are not installed here; DejaVu Sans has Verdana's
    // build and Liberation the metrics of Arial and Courier New.
    QFont::insertSubstitutions(
        QStringLiteral("Tahoma"), { QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans") });
    QFont::insertSubstitutions(
        QStringLiteral("Verdana"), { QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans") });
    QFont::insertSubstitutions(
        QStringLiteral("Arial"), { QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") });
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
        { QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono") });
}

// Callers need not install the substitutes themselves. The size stays fractional: 8.25 points
// would become 8 through the integer setter.
QFont ClassicFont(const QString& family, double points, bool bold)
{
    InstallFontSubstitutes();
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QSize TwipsSize(int widthTwips, int heightTwips)
{
    return { TwipsToPixels(widthTwips), TwipsToPixels(heightTwips) };
}

namespace {

// The pixmap holds size * ratio device pixels but is drawn on in logical ones: 32 x 32 at ratio
// 1.5 is 48 x 48 inside, and painters still use 0 to 32. A new pixmap's contents are undefined, so
// the transparent fill must come before any drawing.
QPixmap Canvas(QSize size, qreal ratio)
{
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The letter's size follows the area's height, cut to whole pixels: 30 high gives 18.
void Glyph(QPainter& painter, const QRectF& area, const QString& text, const QColor& colour)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(static_cast<int>(area.height() * 0.62));
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(area, Qt::AlignCenter, text);
}

} // namespace

// Any number outside 0 to 3, such as the -1 of a box without a picture, gives an empty key, for
// which Picture returns a null pixmap.
QString ImageList1::KeyOf(int imageType)
{
    static const char* const keys[] = { "Information", "Warning", "Critical", "Question" };
    return imageType >= 0 && imageType < 4 ? QString::fromLatin1(keys[imageType]) : QString();
}

QPixmap ImageList1::Picture(const QString& key, int pixels, qreal ratio)
{
    // The position in this list is the case number in the switch below, and the order repeats that
    // of KeyOf. A new picture has to be added in all three places. The match is case-sensitive.
    static const QStringList keys { QStringLiteral("Information"), QStringLiteral("Warning"),
        QStringLiteral("Critical"), QStringLiteral("Question") };
    const int imageType = static_cast<int>(keys.indexOf(key));
    if (imageType < 0)
        return {};
    QPixmap pixmap = Canvas(QSize(pixels, pixels), ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // One unit is left free on each side so that the outline, which straddles the edge of the
    // shape, is not cut off.
    const QRectF area(1, 1, pixels - 2, pixels - 2);
    switch (imageType) {
    case 0: // Information
        painter.setBrush(QColor(0x2f, 0x6f, 0xc8));
        painter.setPen(QPen(QColor(0x1d, 0x4a, 0x8a), 1));
        painter.drawEllipse(area);
        Glyph(painter, area, QStringLiteral("i"), Qt::white);
        break;
    case 1: { // Warning
        QPainterPath triangle;
        triangle.moveTo(area.center().x(), area.top());
        triangle.lineTo(area.right(), area.bottom());
        triangle.lineTo(area.left(), area.bottom());
        triangle.closeSubpath();
        painter.setBrush(QColor(0xf2, 0xc0, 0x1e));
        painter.setPen(QPen(QColor(0x9a, 0x74, 0x00), 1));
        painter.drawPath(triangle);
        // Only the top edge moves, which lowers the mark into the wide part of the triangle and
        // shrinks it too: an area 30 high becomes 25.5, and the font 15 instead of 18.
        Glyph(painter, area.adjusted(0, area.height() * 0.15, 0, 0), QStringLiteral("!"), Qt::black);
        break;
    }
    case 2: // Critical
        painter.setBrush(QColor(0xc8, 0x24, 0x24));
        painter.setPen(QPen(QColor(0x7a, 0x10, 0x10), 1));
        painter.drawEllipse(area);
        // The cross is two strokes through the centre, scaled with the picture: at 33 pixels each
        // arm reaches 6 across and 6 down, with a pen about 3.7 wide.
        painter.setPen(QPen(Qt::white, pixels / 9.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(area.center() + QPointF(-pixels / 5.5, -pixels / 5.5),
            area.center() + QPointF(pixels / 5.5, pixels / 5.5));
        painter.drawLine(area.center() + QPointF(pixels / 5.5, -pixels / 5.5),
            area.center() + QPointF(-pixels / 5.5, pixels / 5.5));
        break;
    case 3: // Question
        painter.setBrush(QColor(0x3c, 0x8d, 0x5a));
        painter.setPen(QPen(QColor(0x22, 0x5c, 0x38), 1));
        painter.drawEllipse(area);
        Glyph(painter, area, QStringLiteral("?"), Qt::white);
        break;
    }
    return pixmap;
}

QPixmap SavePicture(int pixels, qreal ratio)
{
    QPixmap pixmap = Canvas(QSize(pixels, pixels), ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF page(pixels * 0.18, pixels * 0.08, pixels * 0.64, pixels * 0.84);
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    painter.drawRect(page);
    painter.setPen(QPen(QColor(0x2f, 0x6f, 0xc8), pixels / 16.0));
    // Dividing by 5.5 leaves one and a half line gaps below the fourth line. Odd lines stop 5
    // units shorter than even ones, so the text looks ragged on the right.
    for (int line = 1; line <= 4; ++line) {
        const qreal y = page.top() + page.height() * line / 5.5;
        painter.drawLine(QPointF(page.left() + 3, y), QPointF(page.right() - 3 - (line % 2) * 5, y));
    }
    painter.setBrush(QColor(0xf2, 0xc0, 0x1e));
    painter.setPen(QPen(QColor(0x9a, 0x74, 0x00), 1));
    // Drawn last, as the disc overlaps the lower right corner of the page.
    painter.drawEllipse(QRectF(pixels * 0.55, pixels * 0.55, pixels * 0.42, pixels * 0.42));
    return pixmap;
}

QPixmap ProductPicture(QSize size, qreal ratio)
{
    QPixmap pixmap = Canvas(size, ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x1b, 0x2a, 0x4a));
    sky.setColorAt(1, QColor(0x3d, 0x6f, 0xa8));
    painter.fillRect(QRect(QPoint(0, 0), size), sky);
    // Shelves of code books: what the program keeps.
    const int shelves = 4;
    for (int shelf = 0; shelf < shelves; ++shelf) {
        // The boards lie at 0.30, 0.46, 0.62 and 0.78 of the height. Books stand on them 0.11
        // high, which leaves a gap of 0.05 below the board above.
        const qreal y = size.height() * (0.3 + shelf * 0.16);
        for (int book = 0; book < 5; ++book) {
            const qreal x = size.width() * (0.12 + book * 0.16);
            // The remainder keeps the hue within 0 to 359, as fromHsv requires: the last book of
            // the last shelf has 210 + 160 = 370, which becomes 10.
            painter.fillRect(QRectF(x, y - size.height() * 0.11, size.width() * 0.11, size.height() * 0.11),
                QColor::fromHsv((shelf * 70 + book * 40) % 360, 110, 230));
        }
        painter.fillRect(QRectF(size.width() * 0.08, y, size.width() * 0.84, 2), QColor(0xe8, 0xd7, 0x9b));
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(std::max(8, size.width() / 5));
    painter.setFont(font);
    painter.setPen(QColor(0xe8, 0xd7, 0x9b));
    painter.drawText(
        QRectF(0, 0, size.width(), size.height() * 0.2), Qt::AlignCenter, QStringLiteral("Vorlex"));
    return pixmap;
}

// The background is not painted; it only decides between gold and dark blue letters, and the
// pixmap stays transparent around them.
QPixmap LogoPicture(QSize size, qreal ratio, const QColor& background, Qt::Alignment alignment)
{
    QPixmap pixmap = Canvas(size, ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Qt refuses a pixel size of zero or less, which a height of 4 or under would give without the
    // lower bound.
    font.setPixelSize(std::max(6, size.height() - 4));
    painter.setFont(font);
    // Gold on a light grey is barely seen.
    const bool dark = background.lightness() < 128;
    painter.setPen(dark ? QColor(0xe8, 0xd7, 0x9b) : QColor(0x1b, 0x2a, 0x4a));
    // Only the horizontal part of the caller's alignment is used; the text is centred vertically
    // whatever the caller passes.
    painter.drawText(QRect(QPoint(0, 0), size), (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
        QStringLiteral("QUILMAR"));
    return pixmap;
}

QPixmap LinkPicture(QSize size, qreal ratio)
{
    QPixmap pixmap = Canvas(size, ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(6, size.height()));
    font.setUnderline(true);
    painter.setFont(font);
    painter.setPen(QColor(0x1d, 0x4a, 0x8a));
    painter.drawText(
        QRect(QPoint(0, 0), size), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("quilmar on the web"));
    return pixmap;
}

QPixmap StripPicture(QSize size, qreal ratio)
{
    QPixmap pixmap = Canvas(size, ratio);
    QPainter painter(&pixmap);
    // The gradient ends after a third of the width and its last colour carries on: a strip 300
    // wide fades from gold to white by 100 and is white from there.
    QLinearGradient strip(0, 0, size.width() / 3.0, 0);
    strip.setColorAt(0, QColor(232, 215, 155));
    strip.setColorAt(1, Qt::white);
    // Only the upper half is filled, the lower stays transparent. An odd height rounds down, so 5
    // gives 2 rows.
    painter.fillRect(QRect(QPoint(0, 0), QSize(size.width(), size.height() / 2)), strip);
    return pixmap;
}

void CenterOnScreen(QWidget& form)
{
    controls::PlaceOnScreen(form);
}

// Give the box its final width before calling, since wrapping decides the number of lines.
int WholeTextHeight(const QPlainTextEdit& box, int minimum, int maximum)
{
    // The box's own layout at the width it has now: each block's lines as
    // it wraps and draws them.
    const QTextDocument& document = *box.document();
    const auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document.documentLayout());
    if (!layout)
        return minimum;
    // The heights are summed block by block because a plain text layout reports its document's
    // height in lines, not in pixels.
    qreal lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += layout->blockBoundingRect(block).height();
    const QMargins around = box.contentsMargins();
    // Rounded up so that the last line is not clipped by a fraction: 67.5 of lines and a document
    // margin of 4 make 75.5, so 76, before the box's own margins.
    const int needed
        = static_cast<int>(std::ceil(lines + 2 * document.documentMargin())) + around.top() + around.bottom();
    // clamp needs its bounds in order, so the minimum wins over a smaller maximum: 100 and 80 give
    // 100.
    return std::clamp(needed, minimum, std::max(minimum, maximum));
}

QString MakerWebSite()
{
    return QStringLiteral("https://www.quilmar.example/");
}

} // namespace vx::services::ui
