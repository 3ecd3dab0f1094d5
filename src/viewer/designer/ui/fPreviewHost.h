// The window the preview builds a form's copy in: a drawn frame with the form's
// caption (none for user controls and designers), a menu bar for the top-level
// menus and the surface that holds the controls. It is a child widget of the
// preview, which owns it and makes a new one for every designer text.
#pragma once

#include <QMenuBar>
#include <QWidget>

namespace vx::viewer::designer {

class fPreviewHost : public QWidget {
    Q_OBJECT
public:
    explicit fPreviewHost(QWidget* parent = nullptr);

    // The frame's share of the host's size, in pixels: three each side, and a
    // caption bar of 22 above; ClientWidth + 90 and ClientHeight + 420 twips.
    static constexpr int FrameSide = 3;
    static constexpr int CaptionHeight = 22;

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    // 0 none; 1 fixed single, 2 sizable, 3 fixed dialog, 4 and 5 tool windows.
    int BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int borderStyle);
    void SetBackColour(const QColor& colour);

    // Where the controls go; its origin is the form's client origin.
    QWidget* Surface() const { return m_surface; }
    QMenuBar* MenuBar() const { return m_menuBar; }
    // A top-level menu, shown in the menu bar, which is hidden while it has none.
    QAction* AddMenu(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect ClientRect() const;
    void Arrange();

    QString m_caption;
    int m_borderStyle = 2;
    QWidget* m_client;
    QMenuBar* m_menuBar;
    QWidget* m_surface;
};

} // namespace vx::viewer::designer
