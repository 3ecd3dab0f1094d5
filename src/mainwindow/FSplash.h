// The start-up splash: the product picture with one status line, borderless,
// on top and centred. The start-up owns it until the main window's start-up
// timer (or the first box) unloads it.
#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace vx::mainwindow {

// The splash picture at size pixels and the given pixel ratio. Drawn from its
// SVG the first time and kept in the cache folder, since laying out the
// picture's text was the slowest step of start-up; a changed picture or
// another size is drawn again, and a cache that cannot be read or written
// only costs the drawing.
QPixmap SplashPicture(QSize size, qreal ratio);

class FSplash : public QWidget {
    Q_OBJECT
public:
    explicit FSplash(QWidget* parent = nullptr);

    void SetStatus(const QString& text);
    QString Status() const;

private:
    QLabel* lblStatus;
};

} // namespace vx::mainwindow
