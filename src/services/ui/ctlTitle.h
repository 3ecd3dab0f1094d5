// The banner strip at the top of the viewer's pages: a black bar with the page
// title, the maker's logo at its right, a decorative strip below and a link
// picture that opens the maker's web site. Whatever its width, it stays 480
// twips high with the pictures 30 twips from its right edge.
#pragma once

#include "services/AppContext.h"

#include <QWidget>

class QLabel;

namespace vx::services::ui {

class ctlTitle : public QWidget {
    Q_OBJECT
public:
    explicit ctlTitle(AppContext& context, QWidget* parent = nullptr);

    void SetTitle(const QString& caption);
    QString Title() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Image3Click();

    AppContext& m_context;
    QWidget* m_bar;
    QWidget* m_strip;
    QLabel* m_decoration;
    QLabel* m_title;
    QLabel* m_logo;
    QLabel* m_link;
};

} // namespace vx::services::ui
