#include "mainwindow/FSplash.h"

#include "components/CTextMetrics.h"
#include "pictures/Pictures.h"
#include "services/ui/Looks.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace vx::mainwindow {

namespace {
constexpr int kWidth = 398;
constexpr int kHeight = 244;
} // namespace

FSplash::FSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , lblStatus(new QLabel(this))
{
    setObjectName(QStringLiteral("FSplash"));
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* picture = new QLabel(this);
    picture->setGeometry(0, 0, kWidth, kHeight);
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(QSize(kWidth, kHeight) * ratio);
    pixmap.fill(Qt::white);
    {
        QPainter painter(&pixmap);
        QSvgRenderer(pictures::ResourcePath(pictures::program::Splash)).render(&painter);
    }
    pixmap.setDevicePixelRatio(ratio);
    picture->setPixmap(pixmap);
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
    const QRect screen
        = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry() : QRect();
    move(screen.center() - rect().center());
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
