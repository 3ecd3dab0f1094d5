/*
 * Draws an imitation window and keeps three child widgets fitted inside it: a client area, and
 * within that a menu bar above a surface for the controls. Arrange does the fitting; the
 * constructor, a resize, a new border style and a new menu each call it. The border style is
 * shared: ClientRect takes the frame's room from it and paintEvent draws the matching frame, so
 * the two must agree on the frame's measures.
 */
#include "viewer/designer/ui/fPreviewHost.h"

#include <QPainter>
#include <qdrawutil.h>

namespace vx::viewer::designer {

fPreviewHost::fPreviewHost(QWidget* parent)
    : QWidget(parent)
    , m_client(new QWidget(this))
    , m_menuBar(new QMenuBar(m_client))
    , m_surface(new QWidget(m_client))
{
    setObjectName(QStringLiteral("fPreviewHost"));
    m_client->setObjectName(QStringLiteral("Client"));
    m_menuBar->setObjectName(QStringLiteral("mBar"));
    // Keeps the bar inside this widget on platforms that would move it to the top of the screen.
    m_menuBar->setNativeMenuBar(false);
    m_menuBar->hide();
    m_surface->setObjectName(QStringLiteral("Surface"));
    m_client->setAutoFillBackground(true);
    QPalette colours = m_client->palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    m_client->setPalette(colours);
    Arrange();
}

void fPreviewHost::SetCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void fPreviewHost::SetBorderStyle(int borderStyle)
{
    m_borderStyle = borderStyle;
    Arrange();
    update();
}

void fPreviewHost::SetBackColour(const QColor& colour)
{
    QPalette colours = m_client->palette();
    colours.setColor(QPalette::Window, colour);
    m_client->setPalette(colours);
}

QAction* fPreviewHost::AddMenu(const QString& caption)
{
    QAction* action = m_menuBar->addAction(caption);
    m_menuBar->show();
    // Follows show(), because Arrange gives the bar height only once it is no longer hidden.
    Arrange();
    return action;
}

QRect fPreviewHost::ClientRect() const
{
    if (m_borderStyle == 0)
        return rect();
    // A host of 206 by 128 pixels gets a client of 200 by 100 at (3, 25).
    return rect().adjusted(FrameSide, FrameSide + CaptionHeight, -FrameSide, -FrameSide);
}

void fPreviewHost::Arrange()
{
    const QRect client = ClientRect();
    m_client->setGeometry(client);
    int top = 0;
    // Asks relative to the host, so the bar counts even before the host itself is on screen.
    if (m_menuBar->isVisibleTo(this)) {
        top = m_menuBar->sizeHint().height();
        m_menuBar->setGeometry(0, 0, client.width(), top);
    }
    m_surface->setGeometry(0, top, client.width(), std::max(0, client.height() - top));
}

void fPreviewHost::resizeEvent(QResizeEvent*)
{
    Arrange();
}

// A window frame drawn from the palette: raised border, active caption with
// the form's caption and its buttons.
void fPreviewHost::paintEvent(QPaintEvent*)
{
    if (m_borderStyle == 0)
        return;
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.button());
    qDrawShadePanel(&painter, rect(), colours, false, 1);

    const QRect bar(FrameSide, FrameSide, width() - 2 * FrameSide, CaptionHeight - 1);
    painter.fillRect(bar, colours.highlight());
    const bool toolWindow = m_borderStyle >= 4;
    // The loop runs from the right: close, maximize, minimize. A dialog or tool window stops after
    // close.
    const int buttonCount = m_borderStyle == 3 || toolWindow ? 1 : 3;
    const int side = bar.height() - 6;
    QRect button(bar.right() - 2 - side, bar.top() + 3, side, side);
    for (int i = 0; i < buttonCount; ++i) {
        painter.fillRect(button, colours.button());
        qDrawShadePanel(&painter, button, colours, false, 1);
        painter.setPen(QPen(colours.buttonText().color(), 1.5));
        const QRect glyph = button.adjusted(4, 4, -4, -4);
        if (i == 0) {
            painter.drawLine(glyph.topLeft(), glyph.bottomRight());
            painter.drawLine(glyph.topRight(), glyph.bottomLeft());
        } else if (i == 1) {
            painter.drawRect(glyph);
        } else {
            painter.drawLine(glyph.bottomLeft(), glyph.bottomRight());
        }
        // The wider gap sets the close button apart.
        button.translate(-(side + (i == 0 ? 4 : 1)), 0);
    }
    QFont font = this->font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colours.highlightedText().color());
    // The loop leaves button one place left of the last one drawn, so its right edge limits the
    // caption.
    const QRect text(bar.left() + 4, bar.top(), button.right() - bar.left() - 4, bar.height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
        painter.fontMetrics().elidedText(m_caption, Qt::ElideRight, text.width()));
}

} // namespace vx::viewer::designer
