/*
 * Turns clicks, key presses and program requests on the tree into one processed selection.
 * tvwCode_NodeClick either runs ProcessNow at once or starts the timer, whose event processes
 * whatever node is selected by then. Both ways first let LeaveEditedNode settle unsaved edits,
 * then enter the history, raise the viewer events and set ViewedNodeKey. They share
 * m_lastHistoryNode and m_lastShownItem, which decide whether a node counts as new or already
 * shown. The mouse handlers set the flags that choose the way, so the press must be handled before
 * the click it causes, and the release opens the menu that the click noted.
 */
#include "explorer/ui/NodeSelection.h"

#include "explorer/TreeRows.h"
#include "explorer/ui/NavigatorHost.h"
#include "explorer/ui/NavigatorMenus.h"
#include "explorer/ui/TreeDragDrop.h"
#include "explorer/ui/TreeEditing.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/basic/Text.h"
#include "platform/controls/TreeView.h"
#include "platform/timer/Timer.h"
#include "services/AppContext.h"
#include "services/CHistoryList.h"
#include "services/NodeKeys.h"
#include "store/PendingEdits.h"
#include "store/StoreContext.h"

#include <utility>

namespace vx::explorer::ui {

namespace {

using namespace services::mGlobals;
using services::mGlobals::MousePointers::Default;
using services::mGlobals::MousePointers::Hourglass;

// An empty first key matches nothing, not even another empty key. So while no node is remembered
// yet, the first node clicked counts as a new one.
bool SameKey(const QString& a, const QString& b)
{
    return !a.isEmpty() && EqualText(a, b);
}

const QString kDeleteRecord = QStringLiteral("ID_REditDelete");

} // namespace

NodeSelection::NodeSelection(ctlNavigator& navigator)
    : m_navigator(navigator)
{
    m_navigator.Guarded(QStringLiteral("UserControl_Initialize"),
        [&] { m_oTmrNodeClick = std::make_unique<timer::Timer>(0, [this] { oTmrNodeClick_ThatTime(); }); });
}

NodeSelection::~NodeSelection()
{
    // A destructor must not let an exception out, or the program would end; hence the catch around
    // stopping the timer.
    try {
        SetTimer(0);
    } catch (...) {
    }
}

void NodeSelection::SetTimer(int milliseconds)
{
    // Intervals above 0 count as waiting, so 500 marks a pending selection and 0 ends it.
    // DeferredPending answers from this flag, not from the timer object.
    m_timerRunning = milliseconds > 0;
    if (m_oTmrNodeClick)
        m_oTmrNodeClick->SetInterval(milliseconds);
}

bool NodeSelection::DeferredPending() const
{
    return m_timerRunning;
}

void NodeSelection::tvwCode_NodeClick(const QString& nodeKey)
{
    auto& pointer = m_navigator.App().MousePointer;
    pointer.SetMousePointer(Hourglass);
    m_navigator.Guarded(QStringLiteral("tvwCode_NodeClick"), [&] {
        // Stopping the timer first drops a keyboard selection that is still waiting; otherwise its
        // event would process a node again after this click.
        SetTimer(0);
        m_navigator.tvwCode().SetDropHighlight(QString());
        if (!ImmediateClick) {
            // Each further selection restarts the wait: only the last is processed.
            SetTimer(DeferredClickMs);
            // Leaves the lambda only: the lines after Guarded still run and put the pointer back.
            return;
        }
        ProcessNow(nodeKey);
    });
    // A program's click is immediate for one call only. While a mouse button is down the flag
    // stays set, and tvwCode_MouseUp clears it.
    if (!MousePressed)
        ImmediateClick = false;
    pointer.SetMousePointer(Default);
}

// Enters the node's visible text, with its key as the entry's tag. Without a history list, or for
// a node with blank text, nothing is added and no refresh is raised.
void NodeSelection::AddToHistory(const QString& nodeKey)
{
    services::CHistoryList* history = m_navigator.History();
    const QString text = m_navigator.tvwCode().Nodes().Text(nodeKey);
    if (!history || text.trimmed().isEmpty())
        return;
    history->Add(Variant(text));
    history->SetCurrentItemTag(nodeKey);
    emit m_navigator.RefreshHistory();
}

bool NodeSelection::LeaveEditedNode(const QString& nodeKey)
{
    store::StoreContext& store = m_navigator.Store();
    const store::PendingEditsRecord& edits = store.PendingEdits;
    if (!edits.Modified)
        return true;
    // Edits that name no node of their own belong to the node on view. ItemKeyOf is applied to
    // both sides, so moving between nodes that give the same item key needs no save question.
    const QString edited = edits.EditedNodeKey.isEmpty() ? store.ViewedNodeKey : edits.EditedNodeKey;
    if (edited.isEmpty() || SameKey(ItemKeyOf(edited), ItemKeyOf(nodeKey)))
        return true;
    if (store::mDatabaseSupport::AskForSave(store))
        return true;
    // The save failed and its texts are still in the panes: the viewer stays
    // on their node, and so do the selection, the history and ViewedNodeKey,
    // or the next keystroke would hand the edits to the node clicked.
    controls::TreeView& tree = m_navigator.tvwCode();
    if (tree.Nodes().Exists(edited))
        tree.Select(edited);
    // The hit that was being opened is given up here, so its two flags must not colour the next
    // selection.
    SearchHitOpening = false;
    SearchHighlightRequested = false;
    return false;
}

// The immediate way. A node that has left the tree, or one refused by LeaveEditedNode, changes
// nothing. Otherwise the history comes first, then the event for the kind of node, then
// ViewedNodeKey, and last the note for the pop-up menu.
void NodeSelection::ProcessNow(const QString& nodeKey)
{
    ExplorerFlags& flags = m_navigator.Flags();
    store::StoreContext& store = m_navigator.Store();
    const controls::TreeModel& nodes = m_navigator.tvwCode().Nodes();
    if (!nodes.Exists(nodeKey) || !LeaveEditedNode(nodeKey))
        return;
    bool same = SameKey(m_lastHistoryNode, nodeKey);
    if (flags.ForceViewReload || SearchHitOpening)
        same = false;
    // True when the step goes from a child up to its parent, for example from a routine to its own
    // item. It must be worked out before m_lastHistoryNode is overwritten below.
    const bool childOfNode = !m_lastHistoryNode.isEmpty() && nodes.Exists(m_lastHistoryNode)
        && SameKey(nodes.Parent(m_lastHistoryNode), nodeKey);
    if (!same) {
        m_lastHistoryNode = nodeKey;
        // A node that the host selected from the history (it cleared the
        // flag) is no new visit on this path either: adding it would cut
        // off the entries after it, as at start-up.
        if (fAddToHistory)
            AddToHistory(nodeKey);
        else
            fAddToHistory = true;
    }
    // Done after the history step on purpose: a resync of the node already on record shows it
    // again but adds no second entry.
    if (ResyncRequested) {
        ResyncRequested = false;
        same = false;
    }

    if (IsCodeNode(nodeKey)) {
        LastProcessedNode = nodeKey;
        // The shown item, not the last node, decides here. After item A and then a routine of A, a
        // click on A finds A still shown, so childOfNode is true and only
        // ShowCodeWithoutSettingStyle is raised.
        if (!SameKey(m_lastShownItem, nodeKey) || flags.ForceViewReload) {
            m_lastShownItem = nodeKey;
            emit m_navigator.OnShowStyle(ShowStyles::Code, nodeKey, false, SearchHighlightRequested);
        } else {
            m_lastShownItem = nodeKey;
            if (childOfNode)
                emit m_navigator.ShowCodeWithoutSettingStyle();
        }
        store.ViewedNodeKey = nodeKey;
        OpenMenu(nodeKey);
    } else if (IsFolderNode(nodeKey) || IsDatabaseNode(nodeKey)) {
        // With a folder or database on view no item is shown. Clearing the key makes a return to
        // the same item raise OnShowStyle again.
        m_lastShownItem.clear();
        LastProcessedNode = nodeKey;
        if (!same)
            emit m_navigator.OnShowStyle(
                IsFolderNode(nodeKey) ? ShowStyles::Folder : ShowStyles::Database, nodeKey, false, false);
        store.ViewedNodeKey = nodeKey;
        OpenMenu(nodeKey);
    } else if (IsRoutineNode(nodeKey)) {
        ProcessRoutine(nodeKey, same);
        return;
    } else {
        return;
    }
    // The highlight request outlives the pass that opens the hit. That pass turns the pair
    // SearchHitOpening and SearchHighlightRequested from true, true into false, true; the next
    // selection makes it false, false.
    if (SearchHitOpening)
        SearchHitOpening = false;
    else
        SearchHighlightRequested = false;
}

// Shows a routine in two steps: its item first, if another one is on view, then the routine within
// it. A routine that is gone only brings up the question about a refresh, where choice 0 is the
// Yes button, and the shown item stays as it was.
void NodeSelection::ProcessRoutine(const QString& nodeKey, bool same)
{
    ExplorerFlags& flags = m_navigator.Flags();
    store::StoreContext& store = m_navigator.Store();
    const QString item = CodeKeyOfRoutine(nodeKey);
    if (IsRoutineNodeMovedOrDeleted(nodeKey)) {
        services::MessageRequest box;
        box.caption = QStringLiteral("Error opening member");
        box.title = QStringLiteral("The member could not be found.");
        box.text
            = QStringLiteral(
                  "The selected member does not exist any more in the corresponding database. "
                  "It was probably renamed or deleted by another user after you started the application.")
            + QStringLiteral("\r\n\r\n")
            + QStringLiteral("You should request a refresh. Do you want to refresh the code database now?");
        box.imageType = services::ImageTypes::Question;
        box.button1 = QStringLiteral("&Yes");
        box.button2 = QStringLiteral("&No");
        if (store.ShowMessage(box).choice == 0)
            m_navigator.Host().RefreshDB(GetIndex(item));
        m_navigator.App().MousePointer.SetMousePointer(Default, true);
        return;
    }
    m_navigator.Host().SetCommandEnabled(kDeleteRecord, false);
    // Kept before any event is raised and put back ahead of ShowCodeMember, so that event meets
    // the flag as it was when the routine was clicked.
    const bool navigating = flags.NavigatingFromTree;
    const bool exportable = m_navigator.IsExportableStyle();
    bool show = false;
    if (!SameKey(m_lastShownItem, item) || flags.ForceViewReload) {
        // Must be read before m_lastShownItem is replaced. Coming from a folder it is false unless
        // a reload is forced, and MemberItemJustShown is then left alone.
        const bool shownBefore = !m_lastShownItem.isEmpty() || flags.ForceViewReload;
        m_lastShownItem = item;
        emit m_navigator.OnShowStyle(ShowStyles::Code, item, false, false);
        store.ViewedNodeKey = item;
        if (!exportable && shownBefore)
            flags.MemberItemJustShown = true;
        show = true;
    } else {
        // The item is already on view, so only a change of node needs work: a click on another of
        // its routines shows that one, a second click on the same routine does nothing.
        show = !same;
    }
    if (show) {
        if (!exportable) {
            emit m_navigator.LocateCode(nodeKey);
        } else {
            const QString code = MemberCode(nodeKey);
            flags.NavigatingFromTree = navigating;
            if (!code.isEmpty())
                emit m_navigator.ShowCodeMember(code);
        }
    }
    OpenMenu(nodeKey);
    if (SearchHitOpening)
        SearchHitOpening = false;
    else
        SearchHighlightRequested = false;
}

// The node's image is what tells a property from other routines; TreeRows gets that as a flag
// along with the node's text.
QString NodeSelection::MemberCode(const QString& nodeKey)
{
    const controls::NodeData node = m_navigator.tvwCode().Nodes().Data(nodeKey);
    return TreeRows::MemberCode(
        m_navigator.Store(), nodeKey, node.Text, EqualText(node.Image, QStringLiteral("Property")));
}

bool NodeSelection::IsRoutineNodeMovedOrDeleted(const QString& nodeKey)
{
    if (!IsRoutineNode(nodeKey))
        return false;
    // Starts as true, so a check that ends without an answer counts the routine as gone. Nodes
    // that are not routines were answered with false before.
    bool gone = true;
    m_navigator.Guarded(QStringLiteral("IsRoutineNodeMovedOrDeleted"), [&] {
        const controls::NodeData node = m_navigator.tvwCode().Nodes().Data(nodeKey);
        // The check follows the main window's selector where it has one.
        const int selector = m_navigator.Host().ViewStyleSelectorIndex();
        // A negative index means there is no selector, and the navigator's own style decides.
        // Otherwise index 0 means exportable and 1 or more does not.
        const bool exportable = selector < 0 ? m_navigator.IsExportableStyle() : selector == 0;
        gone = TreeRows::IsRoutineNodeMovedOrDeleted(m_navigator.Store(), nodeKey, node.Text,
            EqualText(node.Image, QStringLiteral("Property")), exportable);
    });
    return gone;
}

// Only notes the node; tvwCode_MouseUp shows the menu. Selections by keyboard or program normally
// leave no note, since a right press on the Contents tab is what sets the position.
void NodeSelection::OpenMenu(const QString& nodeKey)
{
    if (!RightButtonDown || !PopupPositionSet)
        return;
    // Opened at the release: a menu shown at the press would take the mouse
    // and no right-drag could start.
    m_menuNode = nodeKey;
    m_navigator.App().MousePointer.SetMousePointer(Default, true);
}

void NodeSelection::CancelPendingMenu()
{
    m_menuNode.clear();
}

void NodeSelection::oTmrNodeClick_ThatTime()
{
    // Runs a step whose failure must not stop the rest, such as the history entry or the lookup of
    // a member's code.
    auto step = [](auto&& work) {
        try {
            work();
        } catch (...) {
        }
    };
    // Makes the timer fire once for each wait; it would otherwise stay marked as pending.
    SetTimer(0);
    if (SearchHitOpening)
        SearchHitOpening = false;
    else
        SearchHighlightRequested = false;
    if (!m_navigator.HasStore())
        return;
    ExplorerFlags& flags = m_navigator.Flags();
    store::StoreContext& store = m_navigator.Store();
    flags.NavigatingFromTree = true;
    // Reads the selection now instead of a key saved at the start of the wait. Stepping through A,
    // B and C with less than 500 ms between them processes C alone.
    const QString selected = m_navigator.tvwCode().SelectedKey();
    if (selected.isEmpty() || !LeaveEditedNode(selected))
        return;
    const bool same = SameKey(LastProcessedNode, selected);
    // A cleared fAddToHistory suppresses one entry and is then set again, so the next selection is
    // recorded as usual.
    if (fAddToHistory) {
        if (!same)
            step([&] { AddToHistory(selected); });
    } else {
        fAddToHistory = true;
    }
    // The mouse path compares with this node from now on.
    if (!same)
        m_lastHistoryNode = selected;

    if (IsCodeNode(selected)) {
        m_lastShownItem = selected;
        LastProcessedNode = selected;
        flags.NavigatingFromTree = true;
        emit m_navigator.OnShowStyle(ShowStyles::Code, selected, false, false);
        store.ViewedNodeKey = selected;
    } else if (IsFolderNode(selected) || IsDatabaseNode(selected)) {
        m_lastShownItem.clear();
        LastProcessedNode = selected;
        flags.NavigatingFromTree = true;
        emit m_navigator.OnShowStyle(
            IsFolderNode(selected) ? ShowStyles::Folder : ShowStyles::Database, selected, false, false);
        store.ViewedNodeKey = selected;
    } else if (IsRoutineNode(selected)) {
        const QString item = CodeKeyOfRoutine(selected);
        const bool exportable = m_navigator.IsExportableStyle();
        step([&] { m_navigator.Host().SetCommandEnabled(kDeleteRecord, false); });
        LastProcessedNode = item;
        if (!SameKey(m_lastShownItem, item)) {
            m_lastShownItem = item;
            flags.NavigatingFromTree = true;
            // The routine's own code follows: the viewer need not load the whole item.
            emit m_navigator.OnShowStyle(ShowStyles::Code, item, exportable, false);
            store.ViewedNodeKey = item;
        }
        // Unlike the item's own event above, this part runs even when the item was already on
        // view, so moving between routines of one item still moves the viewer.
        if (!exportable) {
            emit m_navigator.LocateCode(selected);
        } else {
            QString code;
            step([&] { code = MemberCode(selected); });
            flags.NavigatingFromTree = true;
            if (!code.isEmpty())
                emit m_navigator.ShowCodeMember(code);
        }
    }
}

// Brings viewer and history in line with the tree's selection. With nothing selected, the history
// is emptied and OnNoValidSelection raised. With forceNow, ResyncRequested makes ProcessNow treat
// the node as changed; without it the work waits for the timer.
void NodeSelection::SyncSelected(bool forceNow)
{
    m_navigator.Guarded(QStringLiteral("SyncSelected"), [&] {
        RightButtonDown = false;
        const QString selected = m_navigator.tvwCode().SelectedKey();
        if (selected.isEmpty()) {
            if (services::CHistoryList* history = m_navigator.History())
                history->Clear();
            emit m_navigator.OnNoValidSelection();
            return;
        }
        if (forceNow) {
            ResyncRequested = true;
            SimulateNodeClickEx(selected);
        } else {
            SimulateNodeClick(selected, false);
        }
    });
}

// Does not select the node in the tree. When forceNow is false the key only starts the wait, and
// the timer then processes the node the tree has selected.
void NodeSelection::SimulateNodeClick(const QString& nodeKey, bool forceNow)
{
    if (nodeKey.isEmpty())
        return;
    m_navigator.Guarded(QStringLiteral("SimulateNodeClick"), [&] {
        ImmediateClick = forceNow;
        tvwCode_NodeClick(nodeKey);
    });
}

// Selects and scrolls to the node before processing it at once. The right-button flag is cleared
// so that no menu is noted, and a key not in the tree is not processed.
void NodeSelection::SimulateNodeClickEx(const QString& nodeKey)
{
    if (nodeKey.isEmpty())
        return;
    m_navigator.Guarded(QStringLiteral("SimulateNodeClickEx"), [&] {
        ImmediateClick = true;
        RightButtonDown = false;
        m_navigator.Flags().NavigatingFromTree = true;
        controls::TreeView& tree = m_navigator.tvwCode();
        tree.Select(nodeKey);
        tree.EnsureVisible(nodeKey);
        if (tree.Nodes().Exists(nodeKey))
            tvwCode_NodeClick(nodeKey);
    });
}

// Enter opens or closes a database or folder; on other nodes it raises OnFocusItem.
void NodeSelection::FocusThisItem()
{
    controls::TreeView& tree = m_navigator.tvwCode();
    const QString selected = tree.SelectedKey();
    if (selected.isEmpty())
        return;
    if (IsDatabaseNode(selected) || IsFolderNode(selected))
        tree.SetExpanded(selected, !tree.IsExpanded(selected));
    else
        emit m_navigator.OnFocusItem();
}

void NodeSelection::tvwCode_KeyDown(int key, Qt::KeyboardModifiers)
{
    m_navigator.Guarded(QStringLiteral("tvwCode_KeyDown"), [&] {
        const QString selected = m_navigator.tvwCode().SelectedKey();
        if (selected.isEmpty())
            return;
        // The selection change that the key causes waits for the delay.
        ImmediateClick = false;
        switch (key) {
        case Qt::Key_F2:
            m_navigator.Editing().StartRename(selected);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            FocusThisItem();
            break;
        case Qt::Key_Escape:
            if (m_navigator.Drag().DragInProgress())
                m_navigator.Drag().CancelDrag();
            break;
        default:
            break;
        }
    });
}

// Acts at the key's release, and for folders and items only: database nodes, routine nodes and
// read-only nodes ignore the key.
void NodeSelection::tvwCode_KeyUp(int key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_Delete)
        return;
    m_navigator.Guarded(QStringLiteral("tvwCode_KeyUp"), [&] {
        const QString selected = m_navigator.tvwCode().SelectedKey();
        if ((IsFolderNode(selected) || IsCodeNode(selected)) && !m_navigator.IsReadOnlyNode(selected))
            m_navigator.OnDelete();
    });
}

// Sets up the flags that tvwCode_NodeClick and OpenMenu read, so it has to run before the click is
// processed. A menu noted by an earlier press is dropped.
void NodeSelection::tvwCode_MouseDown(Qt::MouseButton button, const QPoint& position)
{
    m_menuNode.clear();
    ImmediateClick = true;
    MousePressed = true;
    m_navigator.Flags().NavigatingFromTree = true;
    RightButtonDown = button == Qt::RightButton;
    PopupPositionSet = false;
    if (RightButtonDown && m_navigator.UITabStrip1ActiveTab() == Tabs::Contents) {
        Popup = m_navigator.tvwCode().viewport()->mapToGlobal(position);
        PopupPositionSet = true;
    }
}

void NodeSelection::tvwCode_MouseUp(Qt::MouseButton button)
{
    MousePressed = false;
    ImmediateClick = false;
    PopupPositionSet = false;
    // Takes the note and clears it before the menu opens, because ShowNodeMenu returns only after
    // the chosen command has run, and that command may select other nodes.
    const QString menuNode = std::exchange(m_menuNode, QString());
    if (button != Qt::RightButton || menuNode.isEmpty() || m_navigator.Drag().DragInProgress()
        || !m_navigator.tvwCode().Nodes().Exists(menuNode))
        return;
    // A failing menu command is swallowed here so that RightButtonDown is still cleared below.
    try {
        m_navigator.Menus().ShowNodeMenu(menuNode, Popup);
    } catch (...) {
    }
    RightButtonDown = false;
}

} // namespace vx::explorer::ui
