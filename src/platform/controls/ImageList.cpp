/*
 * Turns SVG bytes into icons that render on demand, and keeps icons in an ordered list reachable
 * by position or by key. The engine behind an SVG icon renders and caches its pixmaps in a picture
 * shared with its clones. The methods that add all end in Append, which keeps the icons, the keys
 * and the key index in step. Nothing removes or reorders, so a position once given stays valid.
 */
#include "platform/controls/ImageList.h"

#include "platform/basic/Error.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <memory>

namespace vx::controls {
namespace {

// A disabled picture: grey, and half as strong. Done here rather than by the
// widget style, so that the tree's model needs no widgets.
QPixmap Greyed(const QPixmap& picture)
{
    // ARGB32 keeps colour apart from alpha, so the alpha can be halved alone; in a premultiplied
    // format the colours would have to shrink with it. Opaque red (255, 0, 0) has grey 87 and
    // becomes (87, 87, 87) with alpha 127.
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 2);
        }
    }
    return QPixmap::fromImage(image);
}

const QString kSource = QStringLiteral("ImageList");

// The parsed picture and what it was rendered as. Each size is rendered from
// the drawing itself, so 200% gets 32 real pixels, not 16 blown up; a size
// once rendered is kept, since tool buttons and tree rows paint their
// pictures again at every repaint. Shared between copies of the icon.
struct SvgPicture {
    explicit SvgPicture(const QByteArray& svg)
        : renderer(svg)
    {
    }
    QSvgRenderer renderer;
    QHash<quint64, QPixmap> rendered; // by size and whether greyed
};

class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(std::shared_ptr<SvgPicture> picture)
        : m_picture(std::move(picture))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The rectangle is in logical units and the cache in real pixels: 16x16 at ratio 2 asks
        // for 32x32. The ratio is then set on a local copy, which detaches, so the cached pixmap
        // keeps ratio 1 for other devices.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const bool greyed = mode == QIcon::Disabled;
        // Bit 0 is the grey flag, the height starts at bit 1 and the width at bit 33, so no two
        // requests share a key. A greyed 16x16 has 33 in its low half and 16 above bit 33.
        const quint64 key = (quint64(quint32(size.width())) << 33) | (quint64(quint32(size.height())) << 1)
            | (greyed ? 1 : 0);
        if (const auto found = m_picture->rendered.constFind(key); found != m_picture->rendered.constEnd())
            return *found;
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        {
            // The block ends the painter before the pixmap is greyed, cached or returned.
            QPainter painter(&picture);
            m_picture->renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        if (greyed)
            picture = Greyed(picture);
        m_picture->rendered.insert(key, picture);
        return picture;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    QIconEngine* clone() const override { return new SvgIconEngine(m_picture); }

    QString key() const override { return QStringLiteral("VorlexSvg"); }

private:
    std::shared_ptr<SvgPicture> m_picture;
};

} // namespace

QIcon SvgIcon(const QByteArray& svg)
{
    auto picture = std::make_shared<SvgPicture>(svg);
    // Checked here because a renderer without a drawing would only paint nothing later.
    if (!picture->renderer.isValid())
        throw Error(ErrorNumber::InvalidProcedureCall, QStringLiteral("Not a valid SVG picture"), kSource);
    return QIcon(new SvgIconEngine(std::move(picture)));
}

ImageList::ImageList(QSize size)
    : m_size(size)
{
}

void ImageList::Append(const QString& key, const QIcon& icon)
{
    if (!key.isEmpty()) {
        // Tested before anything changes, so a duplicate leaves the list as it was. The index is
        // the position the icon is about to take, so it must be read before the append: with three
        // pictures present, the new key maps to 3.
        if (m_byKey.contains(key))
            throw Error(ErrorNumber::InvalidProcedureCall,
                QStringLiteral("The picture key is already in the list: %1").arg(key), kSource);
        m_byKey.insert(key, int(m_icons.size()));
    }
    m_icons.append(icon);
    m_keys.append(key);
}

void ImageList::AddSvg(const QString& key, const QByteArray& svg)
{
    try {
        Append(key, SvgIcon(svg));
    } catch (const Error& error) {
        throw Error(error.Number(), QStringLiteral("%1: %2").arg(error.Description(), key), kSource);
    }
}

void ImageList::AddSvgFile(const QString& key, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            ErrorNumber::FileNotFound, QStringLiteral("Cannot read the picture %1").arg(path), kSource);
    AddSvg(key, file.readAll());
}

void ImageList::AddIcon(const QString& key, const QIcon& icon)
{
    Append(key, icon);
}

void ImageList::AddCopy(const QString& key, const QString& existing)
{
    const int index = IndexOf(existing);
    if (index < 0)
        throw Error(ErrorNumber::InvalidProcedureCall,
            QStringLiteral("The picture key is not in the list: %1").arg(existing), kSource);
    Append(key, m_icons.at(index));
}

QString ImageList::KeyAt(int index) const
{
    // Empty both for a position out of range and for a picture without a key.
    return index >= 0 && index < m_keys.size() ? m_keys.at(index) : QString();
}

QStringList ImageList::Keys() const
{
    return m_keys;
}

QIcon ImageList::Icon(const QString& key) const
{
    return IconAt(IndexOf(key));
}

QIcon ImageList::IconAt(int index) const
{
    return index >= 0 && index < m_icons.size() ? m_icons.at(index) : QIcon();
}

QPixmap ImageList::Pixmap(const QString& key, qreal devicePixelRatio) const
{
    const QIcon icon = Icon(key);
    return icon.isNull() ? QPixmap() : icon.pixmap(m_size, devicePixelRatio);
}

void ImageList::SetOverlay(int number, const QString& key)
{
    if (number < 1 || !Contains(key))
        throw Error(ErrorNumber::InvalidProcedureCall,
            QStringLiteral("No picture %1 for overlay %2").arg(key).arg(number), kSource);
    // The key is stored, not the icon; setting a number again replaces its key.
    m_overlays.insert(number, key);
}

QIcon ImageList::Overlay(int number) const
{
    const auto it = m_overlays.constFind(number);
    return it == m_overlays.constEnd() ? QIcon() : Icon(*it);
}

} // namespace vx::controls
