// Dragging folders and items in the explorer tree with either button, and
// drops from the shell: our own mouse tracking, cursors, drag-expand and
// auto-scroll timers. Owned by ctlNavigator; node selection asks it whether
// a drag runs and hands it Escape.
#pragma once

#include <QPoint>
#include <QString>

namespace vx::explorer::ui {

class ctlNavigator;

class TreeDragDrop {
public:
    explicit TreeDragDrop(ctlNavigator& navigator);
    ~TreeDragDrop();

    bool DragInProgress() const { return m_dragInProgress; }
    // Escape in the tree while a drag runs.
    void CancelDrag();

    QString DragSourceNode;
    QString DropTargetNode;

private:
    ctlNavigator& m_navigator;
    bool m_dragInProgress = false;
};

} // namespace vx::explorer::ui
