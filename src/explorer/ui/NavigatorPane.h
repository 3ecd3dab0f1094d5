// The pane of one of the navigator's tabs (Index, Search, Favorites; the tree
// has its own class). The navigator shows, hides, places and focuses the pane
// of the active tab through these members; each pane's class keeps its own
// controls and work.
#pragma once

#include <QRect>
#include <QWidget>

namespace vx::explorer::ui {

class NavigatorPane : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    ~NavigatorPane() override;

    // Shows or hides the pane's controls.
    virtual void SetVisibility(bool visible) { setVisible(visible); }
    // Places the pane in the navigator's pane rectangle (pixels).
    virtual void SizeMove(const QRect& pane) { setGeometry(pane); }
    // Gives the focus to the pane's main control.
    virtual void Focus() { setFocus(); }
    // The tab has just been shown, after pending events were processed.
    virtual void Shown() { }
};

} // namespace vx::explorer::ui
