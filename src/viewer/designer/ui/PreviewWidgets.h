// The drawn controls of the preview, those that have no Qt widget of their own:
// the shape, the line, the timer's design-time icon and the data control's
// navigation bar, and the frame. Each is owned by the container it is built into.
#pragma once

#include <QColor>
#include <QLineF>
#include <QRectF>
#include <QWidget>

namespace vx::viewer::designer {

// The pen styles of BorderStyle: transparent, solid, dash, dot, dash-dot,
// dash-dot-dot, inside solid.
Qt::PenStyle PenStyleOf(int borderStyle);

// A frame as forms draw it: an etched rectangle with the caption standing in
// its top line, and no fill of its own beyond the back colour.
class PreviewFrame : public QWidget {
    Q_OBJECT
public:
    explicit PreviewFrame(QWidget* parent = nullptr);

    QString caption;
    bool bordered = true; // BorderStyle 1

protected:
    void paintEvent(QPaintEvent* event) override;
};

class PreviewShape : public QWidget {
    Q_OBJECT
public:
    explicit PreviewShape(QWidget* parent = nullptr);

    int shape = 0; // rectangle, square, oval, circle, rounded rectangle, rounded square
    int borderStyle = 1;
    int borderWidth = 1;
    QColor borderColour;
    bool opaque = false; // BackStyle 1
    QColor backColour;
    int fillStyle = 1; // 0 solid, 1 transparent, 2 to 7 hatches
    QColor fillColour;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A line between two points given in twips of its container. The widget covers
// the points' bounding box with a margin and draws the line scaled to its size,
// so that the preview's zoom moves it like any control.
class PreviewLine : public QWidget {
    Q_OBJECT
public:
    explicit PreviewLine(QWidget* parent = nullptr);

    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // twips
    int borderStyle = 1;
    int borderWidth = 1;
    QColor borderColour;

    // The area in twips of the container that the widget covers at 100%.
    QRectF TwipsArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class PreviewTimer : public QWidget {
    Q_OBJECT
public:
    explicit PreviewTimer(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class PreviewData : public QWidget {
    Q_OBJECT
public:
    explicit PreviewData(QWidget* parent = nullptr);

    QString caption;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vx::viewer::designer
