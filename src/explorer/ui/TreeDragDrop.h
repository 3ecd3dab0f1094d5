// Dragging folders and items in the explorer tree with either button: our own
// tracking of the tree's mouse events (no system drag), the drop rules, the
// seven cursor pictures, the drop highlight, auto-scroll near the edges and
// the expansion of a folder the pointer rests on. A left drop copies or moves
// at once; a right drop asks with the drop menu. Leaving the tree or Escape
// cancels. Owned by ctlNavigator; node selection hands it Escape and the
// drop menu reads DragSourceNode and DropTargetNode.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <memory>

namespace vx::timer {
class Timer;
}

namespace vx::explorer::ui {

class ctlNavigator;

// What a drop does now.
namespace DropActions {
inline constexpr int None = 0;
inline constexpr int Copy = 1;
inline constexpr int Move = 2;
} // namespace DropActions

class TreeDragDrop : public QObject {
    Q_OBJECT
public:
    static constexpr int ScrollMs = 280;
    static constexpr int ExpandMs = 1500;
    // More than 100 twips of motion starts a drag.
    static constexpr int StartTwips = 100;

    explicit TreeDragDrop(ctlNavigator& navigator);
    ~TreeDragDrop() override;

    bool DragInProgress() const { return m_dragInProgress; }
    // Escape in the tree while a drag runs: as leaving the tree, and the
    // pressed node is forgotten.
    void CancelDrag();

    // The tree's mouse events, in viewport pixels.
    void tvwCode_MouseDown(Qt::MouseButton button, const QPoint& position);
    void tvwCode_MouseMove(Qt::MouseButtons buttons, const QPoint& position);
    void tvwCode_MouseUp(Qt::MouseButton button, const QPoint& position);
    // The pointer left the tree's window.
    void tvwCode_Leave();

    void oTmrTreeScroll_ThatTime();
    void oTmrDragExpand_ThatTime();
    // Arms (or with 0 stops) the timer that expands the drop highlight; the
    // desktop's drops over the tree use it too.
    void SetExpandTimer(int milliseconds);

    QString DragSourceNode;
    QString DropTargetNode;
    int DropAction = DropActions::None;
    bool DropToOtherDatabase = false;
    bool RightButtonDown = false;
    // The picture the last drag-over chose ("imgNoDrop" ...).
    QString DragPicture;
    int ScrollVertical = 0;
    int ScrollHorizontal = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartDrag();
    void DragOver(const QPoint& position);
    void EndDrag(bool stopTimers);
    void Drop();
    void ShowPicture(const QString& name);
    void SetScrollTimer(int milliseconds);
    bool IsLibrary(const QString& nodeKey);

    ctlNavigator& m_navigator;
    bool m_dragInProgress = false;
    QPoint m_dragStart;
    QPoint m_lastDrag;
    std::unique_ptr<timer::Timer> m_oTmrTreeScroll;
    std::unique_ptr<timer::Timer> m_oTmrDragExpand;
};

} // namespace vx::explorer::ui
