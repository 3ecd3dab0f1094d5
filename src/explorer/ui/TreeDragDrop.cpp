/*
 * Turns the tree's mouse events into a drag of one folder or item. A press records the node,
 * motion past a threshold starts the drag, and later moves go to DragOver, which works out the
 * target, action, cursor picture and scroll direction that the release then acts on. Two timers
 * share that state: one scrolls the tree and repeats the last DragOver, the other expands the
 * highlighted node. Each way out passes through EndDrag, which takes down the highlight, overlay
 * image and cursor. The drag state is plain members, so the order of press, move and release
 * matters.
 */
#include "explorer/ui/TreeDragDrop.h"

#include "explorer/ui/BranchOperations.h"
#include "explorer/ui/NavigatorMenus.h"
#include "explorer/ui/NodeSelection.h"
#include "explorer/ui/TreePane.h"
#include "explorer/ui/ctlNavigator.h"
#include "pictures/Pictures.h"
#include "platform/basic/Twips.h"
#include "platform/controls/TreeView.h"
#include "platform/timer/Timer.h"
#include "services/AppContext.h"
#include "services/NodeKeys.h"
#include "store/CodeDatabaseFile.h"

#include <QCursor>
#include <QEvent>
#include <QIcon>

namespace vx::explorer::ui {

namespace keys = services::mGlobals;

namespace {

// The scroll zones: 300 twips at the top, 600 at the bottom, 200 on the left
// and 350 on the right, as pixels at 15 twips a pixel.
constexpr int kTopZone = 20;
constexpr int kBottomZone = 40;
// The division is cut to whole pixels: 200 / 15 gives 13 and 350 / 15 gives 23.
constexpr int kLeftZone = 13;
constexpr int kRightZone = 23;

// Finds the picture by name in the cursor table and builds a 32 by 32 cursor with that entry's hot
// spot. A name that is not in the table gives the system's forbidden cursor, so a drag still shows
// something.
QCursor DragCursor(const QString& name)
{
    for (const pictures::CursorPicture& cursor : pictures::DragCursors) {
        if (QString::fromLatin1(cursor.name.data(), qsizetype(cursor.name.size())) == name) {
            const QPixmap pixmap = QIcon(pictures::ResourcePath(cursor.name)).pixmap(32, 32);
            return QCursor(pixmap, cursor.hotX, cursor.hotY);
        }
    }
    return QCursor(Qt::ForbiddenCursor);
}

} // namespace

TreeDragDrop::TreeDragDrop(ctlNavigator& navigator)
    : m_navigator(navigator)
{
    controls::TreeView& tree = m_navigator.tvwCode();
    connect(&tree, &controls::TreeView::MouseDown, this,
        [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint& position) {
            tvwCode_MouseDown(button, position);
        });
    connect(&tree, &controls::TreeView::MouseMove, this,
        [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, const QPoint& position) {
            tvwCode_MouseMove(buttons, position);
        });
    connect(&tree, &controls::TreeView::MouseUp, this,
        [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint& position) {
            tvwCode_MouseUp(button, position);
        });
    // Leave events are delivered to the viewport, not to the tree around it, so the filter has to
    // sit there.
    tree.viewport()->installEventFilter(this);
    // Both timers are made with interval 0 and wait until a drag arms them. Should making one
    // fail, its pointer stays null, which is why the setters below test it.
    m_navigator.Guarded(QStringLiteral("UserControl_Initialize"), [&] {
        m_oTmrDragExpand = std::make_unique<timer::Timer>(0, [this] { oTmrDragExpand_ThatTime(); });
        m_oTmrTreeScroll = std::make_unique<timer::Timer>(0, [this] { oTmrTreeScroll_ThatTime(); });
    });
}

TreeDragDrop::~TreeDragDrop()
{
    // An exception that left a destructor would end the program, so a failure to stop a timer is
    // swallowed.
    try {
        SetExpandTimer(0);
        SetScrollTimer(0);
    } catch (...) {
    }
}

void TreeDragDrop::SetScrollTimer(int milliseconds)
{
    if (m_oTmrTreeScroll)
        m_oTmrTreeScroll->SetInterval(milliseconds);
}

void TreeDragDrop::SetExpandTimer(int milliseconds)
{
    if (m_oTmrDragExpand)
        m_oTmrDragExpand->SetInterval(milliseconds);
}

bool TreeDragDrop::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed: it still goes on to the base class and the viewport.
    if (event->type() == QEvent::Leave && m_dragInProgress)
        tvwCode_Leave();
    return QObject::eventFilter(watched, event);
}

bool TreeDragDrop::IsLibrary(const QString& nodeKey)
{
    // A routine has no key the database lookup is asked with; the key of the item holding it
    // stands in.
    const QString key = keys::IsRoutineNode(nodeKey) ? keys::CodeKeyOfRoutine(nodeKey) : nodeKey;
    return store::mDatabaseSupport::IsVXDatabase(m_navigator.Store(), key);
}

void TreeDragDrop::tvwCode_MouseDown(Qt::MouseButton button, const QPoint& position)
{
    // Forgotten on every press, before the button is looked at, so a press of another button or on
    // a database, a routine or blank space leaves nothing to drag.
    DragSourceNode.clear();
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    RightButtonDown = button == Qt::RightButton;
    const QString key = m_navigator.tvwCode().HitTest(position);
    if (keys::IsFolderNode(key) || keys::IsCodeNode(key)) {
        DragSourceNode = key;
        m_dragStart = position;
    }
}

void TreeDragDrop::tvwCode_MouseMove(Qt::MouseButtons buttons, const QPoint& position)
{
    if (!(buttons & (Qt::LeftButton | Qt::RightButton)))
        return;
    controls::TreeView& tree = m_navigator.tvwCode();
    if (m_dragInProgress) {
        // Held buttons keep the pointer's events here outside the window too.
        if (!tree.viewport()->rect().contains(position))
            tvwCode_Leave();
        else
            m_navigator.Guarded(QStringLiteral("tvwCode_DragOver"), [&] { DragOver(position); });
        return;
    }
    const QString hovered = tree.HitTest(position);
    if (hovered.isEmpty())
        return;
    // Returning here means that a drag cannot start while the pointer is over a database or
    // routine row, even when the press was on a folder. The right-button state is dropped in the
    // selection as well.
    if (keys::IsDatabaseNode(hovered) || keys::IsRoutineNode(hovered)) {
        RightButtonDown = false;
        m_navigator.Selection().RightButtonDown = false;
        m_navigator.Selection().PopupPositionSet = false;
        return;
    }
    // Each axis is measured by itself from the point of the press. At 15 twips a pixel, 6 pixels
    // are 90 twips and start nothing, while 7 are 105 and do; 6 across and 6 down together still
    // start nothing.
    const QPoint moved = position - m_dragStart;
    if (!DragSourceNode.isEmpty()
        && (std::abs(moved.x()) * TwipsPerPixel > StartTwips
            || std::abs(moved.y()) * TwipsPerPixel > StartTwips))
        m_navigator.Guarded(QStringLiteral("tvwCode_MouseMove"), [&] { StartDrag(); });
    // Sets the flag again after a database or routine row on the way has cleared it, so the drop
    // is still taken as a right one.
    if (buttons & Qt::RightButton)
        RightButtonDown = true;
}

// The scroll timer runs for the whole drag. Its ticks do nothing until DragOver finds the pointer
// in a scroll zone.
void TreeDragDrop::StartDrag()
{
    m_dragInProgress = true;
    m_navigator.Selection().CancelPendingMenu();
    m_navigator.Tree().SetOverlayImage(DragSourceNode, true);
    m_navigator.App().ModalActive = true;
    SetScrollTimer(ScrollMs);
}

void TreeDragDrop::ShowPicture(const QString& name)
{
    DragPicture = name;
    m_navigator.tvwCode().viewport()->setCursor(DragCursor(name));
}

void TreeDragDrop::DragOver(const QPoint& position)
{
    controls::TreeView& tree = m_navigator.tvwCode();
    const controls::TreeModel& nodes = tree.Nodes();
    // Reset before anything is decided, so over blank space the action stays None and a release
    // there does nothing.
    DropTargetNode.clear();
    DropAction = DropActions::None;
    // The source can vanish from the tree during a drag; the drag then ends here instead of
    // working on a key without a node.
    if (DragSourceNode.isEmpty() || !nodes.Exists(DragSourceNode)) {
        EndDrag(false);
        return;
    }
    m_lastDrag = position;
    const QString hovered = tree.HitTest(position);
    if (!hovered.isEmpty()) {
        const QString& source = DragSourceNode;
        DropToOtherDatabase = keys::GetIndex(source) != keys::GetIndex(hovered);
        const bool library = IsLibrary(hovered);
        const bool sourceIsFolder = keys::IsFolderNode(source);
        const bool open = tree.IsExpanded(source);
        // Dropping into the folder the source already lies in is a copy, not a move: an item of
        // folder A released on another item of A is duplicated there. Between two databases it is
        // a copy too.
        const QString sourceParent = nodes.Parent(source);
        auto folderPicture = [&](bool move) {
            if (move)
                return open ? QStringLiteral("imgFolderOMove") : QStringLiteral("imgFolderMove");
            return open ? QStringLiteral("imgFolderOCopy") : QStringLiteral("imgFolderCopy");
        };
        QString picture = QStringLiteral("imgNoDrop");
        QString highlight;
        // Directly on a database only folders can land. An item, or any source over a library,
        // keeps the no-drop picture, though the row is still highlighted.
        if (keys::IsDatabaseNode(hovered)) {
            highlight = hovered;
            if (!library && sourceIsFolder) {
                const bool move = !DropToOtherDatabase && hovered != sourceParent;
                picture = folderPicture(move);
                DropAction = move ? DropActions::Move : DropActions::Copy;
            }
        } else {
            // The drop goes to the folder around the row: one level up from an item, two levels up
            // from a routine, which lies below its item.
            QString container;
            if (keys::IsCodeNode(hovered))
                container = nodes.Parent(hovered);
            else if (keys::IsRoutineNode(hovered))
                container = nodes.Parent(nodes.Parent(hovered));
            else if (keys::IsFolderNode(hovered))
                container = hovered;
            highlight = container;
            if (!container.isEmpty() && !library) {
                const bool move = !DropToOtherDatabase && container != sourceParent;
                if (!sourceIsFolder) {
                    picture = move ? QStringLiteral("imgCodeMove") : QStringLiteral("imgCodeCopy");
                    DropAction = move ? DropActions::Move : DropActions::Copy;
                } else if (!nodes.IsWithin(container, source) && hovered != source) {
                    picture = folderPicture(move);
                    DropAction = move ? DropActions::Move : DropActions::Copy;
                }
            }
        }
        ShowPicture(picture);
        tree.SetDropHighlight(highlight);
        // Stopping and arming again restarts the 1500 ms, so a node expands only after the pointer
        // has rested. Scroll ticks come through here every 280 ms and so hold the expansion back
        // while the tree scrolls.
        SetExpandTimer(0);
        SetExpandTimer(ExpandMs);
        // Set for a refused drop as well; DropAction is what tells whether the drop may go ahead.
        DropTargetNode = tree.DropHighlight();
    }
    const int height = tree.viewport()->height();
    const int width = tree.viewport()->width();
    const int y = position.y();
    const int x = position.x();
    // The limits are exclusive. In a viewport 400 pixels high, y from 1 to 19 scrolls up, 361 to
    // 399 scrolls down, and 0 or anything between gives no scrolling.
    ScrollVertical = (y > 0 && y < kTopZone) ? -1 : (y > height - kBottomZone && y < height) ? 1 : 0;
    ScrollHorizontal = (x > 0 && x < kLeftZone) ? -1 : (x > width - kRightZone && x < width) ? 1 : 0;
}

void TreeDragDrop::oTmrTreeScroll_ThatTime()
{
    if (DragSourceNode.isEmpty()) {
        SetScrollTimer(0);
        return;
    }
    m_navigator.Guarded(QStringLiteral("oTmrTreeScroll_ThatTime"), [&] {
        if (ScrollVertical == 0 && ScrollHorizontal == 0)
            return;
        m_navigator.tvwCode().ScrollLines(ScrollVertical, ScrollHorizontal);
        // The rows moved under the pointer: the target and what a drop does
        // follow the highlight, so a drop lands where it shows.
        if (m_dragInProgress)
            DragOver(m_lastDrag);
    });
}

void TreeDragDrop::oTmrDragExpand_ThatTime()
{
    // Stopped first, so the timer fires once for each time it is armed.
    SetExpandTimer(0);
    m_navigator.Guarded(QStringLiteral("oTmrDragExpand_ThatTime"), [&] {
        controls::TreeView& tree = m_navigator.tvwCode();
        const QString target = tree.DropHighlight();
        if ((keys::IsDatabaseNode(target) || keys::IsFolderNode(target)) && !tree.IsExpanded(target))
            tree.SetExpanded(target, true);
    });
}

// Undoes what StartDrag and DragOver changed on screen but leaves DragSourceNode, DropTargetNode
// and DropAction alone; callers clear them where needed. The source is looked up first because its
// node may be gone.
void TreeDragDrop::EndDrag(bool stopTimers)
{
    m_dragInProgress = false;
    if (stopTimers) {
        SetScrollTimer(0);
        SetExpandTimer(0);
    }
    controls::TreeView& tree = m_navigator.tvwCode();
    tree.SetDropHighlight(QString());
    if (!DragSourceNode.isEmpty() && tree.Nodes().Exists(DragSourceNode))
        m_navigator.Tree().SetOverlayImage(DragSourceNode, false);
    tree.viewport()->unsetCursor();
    m_navigator.App().ModalActive = false;
}

// DragSourceNode is kept, so if the pointer returns with the button still down, the next move past
// the threshold starts the drag again. CancelDrag clears it, and the held button then starts
// nothing.
void TreeDragDrop::tvwCode_Leave()
{
    if (!m_dragInProgress)
        return;
    m_navigator.Guarded(QStringLiteral("tvwCode_DragOver"), [&] { EndDrag(true); });
    DropTargetNode.clear();
    DropAction = DropActions::None;
}

void TreeDragDrop::CancelDrag()
{
    if (m_dragInProgress)
        m_navigator.Guarded(QStringLiteral("CancelDrag"), [&] { EndDrag(true); });
    DragSourceNode.clear();
    DropTargetNode.clear();
    DropAction = DropActions::None;
}

void TreeDragDrop::tvwCode_MouseUp(Qt::MouseButton, const QPoint&)
{
    if (m_dragInProgress)
        m_navigator.Guarded(QStringLiteral("tvwCode_DragDrop"), [&] { Drop(); });
    // Cleared only after Drop, which reads it to tell a right drop from a left one.
    RightButtonDown = false;
}

void TreeDragDrop::Drop()
{
    // Copied before EndDrag and the menu or store operations run, so the rest of the drop works
    // with one fixed set of values.
    const bool right = RightButtonDown;
    const QString source = DragSourceNode;
    const QString target = DropTargetNode;
    const int action = DropAction;
    EndDrag(true);
    controls::TreeView& tree = m_navigator.tvwCode();
    if (right) {
        if (action == DropActions::None)
            return;
        // The highlight shows the target until an entry is chosen.
        tree.SetDropHighlight(target);
        // A library source can only be copied. A copy between databases may be turned into a move,
        // but a copy into the source's own folder may not, as it would move nothing.
        const bool movePossible = !IsLibrary(source)
            && (action == DropActions::Move || (action == DropActions::Copy && DropToOtherDatabase));
        m_navigator.Selection().MousePressed = false;
        m_navigator.Selection().RightButtonDown = false;
        m_navigator.Menus().ShowDragActionMenu(movePossible);
        // Also when the menu was closed without a choice.
        tree.SetDropHighlight(QString());
        return;
    }
    if (action == DropActions::Copy) {
        m_navigator.Operations().DoCopy(source, target);
        m_navigator.InsureNodeIsOrdered(target, true);
        m_navigator.SyncSelected(true);
    } else if (action == DropActions::Move) {
        // Read before the move, after which the source no longer hangs below its old parent.
        const QString parent = tree.Nodes().Parent(source);
        m_navigator.Operations().DoMove(source, target);
        // A parent that lost its last child is collapsed; one that still has children is left
        // expanded.
        if (!parent.isEmpty() && tree.Nodes().Exists(parent))
            tree.SetExpanded(parent, tree.Nodes().ChildCount(parent) > 0);
        m_navigator.InsureNodeIsOrdered(target, true);
        m_navigator.ClearCodeSearchLists();
        m_navigator.SyncSelected(true);
    }
}

} // namespace vx::explorer::ui
