// The placeholder the preview shows for a control whose class it cannot
// create: a dotted rectangle with the control's Library.Class in the middle.
// Owned by the container it stands in.
#pragma once

#include <QFont>
#include <QLabel>
#include <QWidget>

namespace vx::viewer::designer {

class ctlReplacer : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)

public:
    explicit ctlReplacer(QWidget* parent = nullptr);

    QString Caption() const { return m_label->text(); }
    void SetCaption(const QString& caption);
    // Until set, the label follows the container's font. A box too low for
    // its text shows the text smaller, so that it is never cut in half.
    QFont Font() const { return m_fontSet ? m_font : font(); }
    void SetFont(const QFont& font);

    QLabel* Label() const { return m_label; }

signals:
    void PropertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PlaceLabel();

    QLabel* m_label;
    QFont m_font;
    bool m_fontSet = false;
};

} // namespace vx::viewer::designer
