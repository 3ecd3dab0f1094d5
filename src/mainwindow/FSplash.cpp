#include "mainwindow/FSplash.h"

#include "platform/controls/ScreenFit.h"

#include "components/CTextMetrics.h"
#include "pictures/Pictures.h"
#include "platform/basic/System.h"
#include "services/ui/Looks.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QSvgRenderer>

namespace vx::mainwindow {

namespace {
constexpr int kWidth = 398;
constexpr int kHeight = 244;
// Part of the cached file's name: raise it when the picture is drawn
// differently, so that older files are not taken for the new drawing.
constexpr int kSplashDrawing = 1;
} // namespace

namespace {

// The cached picture: a line naming the drawing, its size and format, then
// the pixels as they lie in memory. Raw, because reading a PNG first makes
// Qt look through its picture plugins, which took longer than the reading.
QByteArray CacheHeader(QSize pixels)
{
    return QStringLiteral("Vorlex splash %1 %2x%3 argb32p\n")
        .arg(kSplashDrawing)
        .arg(pixels.width())
        .arg(pixels.height())
        .toLatin1();
}

QImage ReadCached(const QString& path, QSize pixels)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = CacheHeader(pixels);
    const qsizetype bytes = qsizetype(pixels.width()) * pixels.height() * 4;
    if (file.size() != header.size() + bytes || file.read(header.size()) != header)
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || image.sizeInBytes() != bytes
        || file.read(reinterpret_cast<char*>(image.bits()), bytes) != bytes)
        return {};
    return image;
}

void WriteCached(const QString& path, const QImage& image)
{
    if (!QDir().mkpath(QuilmarCacheFolder()))
        return;
    // Written whole or not at all: another start may read it meanwhile.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(CacheHeader(image.size())) > 0
        && file.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes())
            == image.sizeInBytes())
        file.commit();
}

} // namespace

QPixmap SplashPicture(QSize size, qreal ratio)
{
    QFile source(pictures::ResourcePath(pictures::program::Splash));
    const QByteArray svg = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    const QString cached = QuilmarCacheFolder()
        + QStringLiteral("/Splash-%1-%2x%3.bin")
              .arg(QString::fromLatin1(
                  QCryptographicHash::hash(svg, QCryptographicHash::Sha1).toHex().left(16)))
              .arg(pixels.width())
              .arg(pixels.height());
    QImage image = ReadCached(cached, pixels);
    if (image.isNull()) {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            QSvgRenderer(svg).render(&painter);
        }
        WriteCached(cached, image);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

FSplash::FSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , lblStatus(new QLabel(this))
{
    setObjectName(QStringLiteral("FSplash"));
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* picture = new QLabel(this);
    picture->setGeometry(0, 0, kWidth, kHeight);
    picture->setPixmap(SplashPicture(QSize(kWidth, kHeight), devicePixelRatioF()));
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setFont(services::ui::ClassicFont(QStringLiteral("Tahoma"), 6.75));
    lblStatus->setStyleSheet(QStringLiteral("color: black; background: transparent"));
    // The picture's lowest 72 pixels are plain white for this line.
    lblStatus->setGeometry(16, kHeight - 40, kWidth - 32, 24);
    components::CTextMetrics metrics;
    try {
        metrics.InitFromHWnd(this);
        if (metrics.LargeFonts())
            lblStatus->setGeometry(100, 190, kWidth - 116, 24);
    } catch (...) {
        // The metrics only move the line; the splash shows all the same.
    }
    controls::PlaceOnScreen(*this);
}

void FSplash::SetStatus(const QString& text)
{
    lblStatus->setText(text);
    lblStatus->repaint();
}

QString FSplash::Status() const
{
    return lblStatus->text();
}

} // namespace vx::mainwindow
