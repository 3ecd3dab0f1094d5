/*
 * Draws pictures from their SVG resources into images, singly or all on one sheet. The sheet is a
 * grid of equal cells whose measures all follow from the constants below, and it calls
 * RenderPicture anew for each size and ground, so every size is drawn from the vector data and not
 * scaled from another image.
 */
#include "ContactSheet.h"

#include "pictures/Pictures.h"

#include <QFont>
#include <QPainter>
#include <QSvgRenderer>

namespace vx::pictures::test {
namespace {

constexpr int Sizes[] = { 16, 32, 64 };
constexpr int Gap = 8;
constexpr int LabelHeight = 16;
constexpr int Columns = 6;

// One gap before the first picture and one after each: 8 + 24 + 40 + 72 = 144.
int GroundWidth()
{
    int width = Gap;
    for (int size : Sizes)
        width += size + Gap;
    return width;
}

} // namespace

QImage RenderPicture(std::string_view name, QSize size)
{
    QSvgRenderer renderer(ResourcePath(name));
    if (!renderer.isValid())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A view box of 32 by 16 fitted into 16 by 16 becomes 16 by 8 and is drawn 4 pixels down.
    QSizeF fitted = QSizeF(renderer.viewBoxF().size()).scaled(QSizeF(size), Qt::KeepAspectRatio);
    QPainter painter(&image);
    renderer.render(&painter,
        QRectF(QPointF((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted));
    return image;
}

QImage RenderContactSheet()
{
    const auto pictures = AllPictures();
    const int groundWidth = GroundWidth();
    // The 64 is the largest of Sizes, here and where the pictures are centred below; the three
    // must change together.
    const int groundHeight = 64 + 2 * Gap;
    const int cellWidth = groundWidth + Gap;
    const int cellHeight = LabelHeight + 2 * groundHeight + Gap;
    // Rounds up, so 13 pictures take (13 + 5) / 6 = 3 rows.
    const int rows = int((pictures.size() + Columns - 1) / Columns);

    QImage sheet(Columns * cellWidth + Gap, rows * cellHeight + Gap, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int left = Gap + int(i % Columns) * cellWidth;
        const int top = Gap + int(i / Columns) * cellHeight;
        const std::string_view name = pictures[i].name;
        painter.setPen(Qt::black);
        painter.drawText(QRect(left, top, groundWidth, LabelHeight), Qt::AlignLeft | Qt::AlignVCenter,
            QString::fromUtf8(name.data(), qsizetype(name.size())));
        int groundTop = top + LabelHeight;
        for (unsigned ground : { LightGround, DarkGround }) {
            painter.fillRect(QRect(left, groundTop, groundWidth, groundHeight), QColor::fromRgba(ground));
            int x = left + Gap;
            for (int size : Sizes) {
                // Centres smaller pictures: one of 16 pixels is moved down by 24.
                painter.drawImage(
                    QPoint(x, groundTop + Gap + (64 - size) / 2), RenderPicture(name, QSize(size, size)));
                x += size + Gap;
            }
            groundTop += groundHeight;
        }
    }
    return sheet;
}

} // namespace vx::pictures::test
