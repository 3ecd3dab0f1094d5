// What happens when a node of the explorer tree becomes the selected one: a
// mouse click (or a request by the program) is processed at once, a keyboard
// selection 500 ms after it last changed. The processing enters the node in
// the history, raises the navigator's events for the viewer, checks routines
// that another user changed, and opens the node's pop-up menu at the release
// of a right press that began no drag. Also the tree's keys (F2, Enter, Escape, Delete) and the press flags.
// Owned by ctlNavigator.
//
// Both paths share one memory of the shown node (LastShownItem): otherwise a
// click after a keyboard step would think the old item still shown, and the
// viewer and ViewedNodeKey would disagree about which item a save writes.
#pragma once

#include <QPoint>
#include <QString>
#include <memory>

namespace vx::timer {
class Timer;
}

namespace vx::explorer::ui {

class ctlNavigator;

class NodeSelection {
public:
    static constexpr int DeferredClickMs = 500;

    explicit NodeSelection(ctlNavigator& navigator);
    ~NodeSelection();

    // The tree's node click: for the mouse and the program at once, else
    // after the delay.
    void tvwCode_NodeClick(const QString& nodeKey);
    // The timer's event: the deferred processing of the selected node.
    void oTmrNodeClick_ThatTime();

    void SyncSelected(bool forceNow = false);
    void SimulateNodeClick(const QString& nodeKey, bool forceNow);
    void SimulateNodeClickEx(const QString& nodeKey);
    bool IsRoutineNodeMovedOrDeleted(const QString& nodeKey);

    // The tree's keys and mouse buttons.
    void tvwCode_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void tvwCode_KeyUp(int key, Qt::KeyboardModifiers modifiers);
    void tvwCode_MouseDown(Qt::MouseButton button, const QPoint& position);
    void tvwCode_MouseUp(Qt::MouseButton button);
    // A drag began: the right press's menu does not open at the release.
    void CancelPendingMenu();

    // Whether the deferred processing is waiting.
    bool DeferredPending() const;

    bool fAddToHistory = true;
    bool ImmediateClick = false;
    bool MousePressed = false;
    bool RightButtonDown = false;
    bool PopupPositionSet = false;
    QPoint Popup; // screen position of the right press, pixels
    bool ResyncRequested = false;
    bool SearchHitOpening = false;
    bool SearchHighlightRequested = false;
    QString LastProcessedNode;

    // Settles the pending edits of another node than nodeKey before a
    // selection of it changes anything. False when they could not be saved:
    // the tree then selects their node again, which the viewer still shows.
    bool LeaveEditedNode(const QString& nodeKey);

private:
    void ProcessNow(const QString& nodeKey);
    void ProcessRoutine(const QString& nodeKey, bool same);
    void FocusThisItem();
    void OpenMenu(const QString& nodeKey);
    void AddToHistory(const QString& nodeKey);
    QString MemberCode(const QString& nodeKey);
    void SetTimer(int milliseconds);

    ctlNavigator& m_navigator;
    std::unique_ptr<timer::Timer> m_oTmrNodeClick;
    bool m_timerRunning = false;
    QString m_lastHistoryNode;
    QString m_lastShownItem;
    QString m_menuNode; // the node whose menu the right release opens
};

} // namespace vx::explorer::ui
