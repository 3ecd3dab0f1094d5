/*
 * Builds the navigator's context menus, enables their entries for the node or favourite at hand,
 * and carries out the command chosen. A menu is prepared just before it pops up; the click comes
 * back as a tool id through ToolClick, and the active tab decides which handler gets it. Commands
 * act on the tree's selected key or on the source and target that the drag left behind, not on a
 * node passed along with the click. The edit commands take a separate path to whichever text box
 * is being edited.
 */
#include "explorer/ui/NavigatorMenus.h"

#include "explorer/ui/BranchOperations.h"
#include "explorer/ui/FavoritesPane.h"
#include "explorer/ui/NavigatorHost.h"
#include "explorer/ui/NodeSelection.h"
#include "explorer/ui/TreeDragDrop.h"
#include "explorer/ui/TreeEditing.h"
#include "explorer/ui/TreePane.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/basic/Text.h"
#include "platform/controls/ToolSet.h"
#include "platform/controls/TreeView.h"
#include "services/AppContext.h"
#include "services/CHistoryList.h"
#include "services/NodeKeys.h"
#include "store/Compacting.h"
#include "store/OpenDatabases.h"
#include "store/PendingEdits.h"
#include "store/StoreContext.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <array>

namespace vx::explorer::ui {

namespace {

// The focused control; a window that never became active (no window
// manager) still has its own focus widget.
QWidget* FocusedControl(const QWidget& pane)
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : pane.window()->focusWidget();
}

using namespace services::mGlobals;

// The tool table of atbNavigator.
constexpr std::array<controls::ToolDef, 18> kTools { {
    { "ID_FavoritesDisplay", "&Display" },
    { "ID_FavoritesAdd", "&Add" },
    { "ID_Delete", "&Delete" },
    { "ID_Rename", "Rena&me" },
    { "ID_NewFolder", "New &folder" },
    { "ID_RepairCompact", "&Compact Database" },
    { "ID_DBClose", "&Close" },
    { "ID_Properties", "Prope&rties" },
    { "ID_NewItem", "&New item..." },
    { "ID_ExportItem", "&Export item" },
    { "ID_MoveHere", "&Move Here" },
    { "ID_CopyHere", "&Copy Here" },
    { "ID_Cancel", "Cancel" },
    { "ID_DatabaseNode", "DatabaseNode", controls::ToolKind::Menu },
    { "ID_FolderNode", "FolderNode", controls::ToolKind::Menu },
    { "ID_CodeNode", "CodeNode", controls::ToolKind::Menu },
    { "ID_DragAction", "DragAction", controls::ToolKind::Menu },
    { "ID_Favorites", "Favorites", controls::ToolKind::Menu },
} };

const QString kSeparator = controls::ToolSet::Separator;

// Which entries a node's menu enables; the rest of the menu is disabled.
struct MenuStates {
    // Enabled even where the node is read-only.
    QStringList always;
    // Enabled only where IsReadOnlyNode denies it for the node.
    QStringList unlessReadOnly;
};

} // namespace

NavigatorMenus::NavigatorMenus(ctlNavigator& navigator)
    : m_navigator(navigator)
    , m_tools(new controls::ToolSet(&navigator))
{
    m_tools->setObjectName(QStringLiteral("atbNavigator"));
    m_tools->Add(kTools);
    const std::array<controls::MenuDef, 5> menus { {
        { "ID_DatabaseNode",
            { QStringLiteral("ID_NewFolder"), kSeparator, QStringLiteral("ID_RepairCompact"),
                QStringLiteral("ID_DBClose"), QStringLiteral("ID_Rename"), kSeparator,
                QStringLiteral("ID_Properties") } },
        { "ID_FolderNode",
            { QStringLiteral("ID_NewFolder"), QStringLiteral("ID_NewItem"), kSeparator,
                QStringLiteral("ID_Delete"), QStringLiteral("ID_Rename"), kSeparator,
                QStringLiteral("ID_Properties") } },
        { "ID_CodeNode",
            { QStringLiteral("ID_ExportItem"), kSeparator, QStringLiteral("ID_Delete"),
                QStringLiteral("ID_Rename"), kSeparator, QStringLiteral("ID_Properties") } },
        { "ID_DragAction",
            { QStringLiteral("ID_MoveHere"), QStringLiteral("ID_CopyHere"), kSeparator,
                QStringLiteral("ID_Cancel") } },
        { "ID_Favorites",
            { QStringLiteral("ID_FavoritesDisplay"), QStringLiteral("ID_FavoritesAdd"),
                QStringLiteral("ID_Delete"), kSeparator, QStringLiteral("ID_Rename") } },
    } };
    m_tools->SetMenus(menus);
    // With the navigator as context, the connection ends when the navigator is destroyed.
    QObject::connect(m_tools, &controls::ToolSet::ToolClick, &navigator,
        [this](const QString& id) { atbNavigator_ToolClick(id); });
}

// Chooses the menu by the kind of node and sets the state of its entries without showing it. An
// empty result means the key is of no kind that has a menu, and ShowNodeMenu then shows nothing.
QString NavigatorMenus::PrepareNodeMenu(const QString& nodeKey)
{
    QString menu;
    MenuStates states;
    if (IsCodeNode(nodeKey)) {
        menu = QStringLiteral("ID_CodeNode");
        states = { { QStringLiteral("ID_ExportItem"), QStringLiteral("ID_Properties") },
            { QStringLiteral("ID_Delete"), QStringLiteral("ID_Rename") } };
    } else if (IsRoutineNode(nodeKey)) {
        menu = QStringLiteral("ID_CodeNode");
        // A routine borrows the item's menu but can only be exported; Delete, Rename and
        // Properties stand in neither list and so come out disabled.
        states = { { QStringLiteral("ID_ExportItem") }, {} };
    } else if (IsFolderNode(nodeKey)) {
        menu = QStringLiteral("ID_FolderNode");
        states = { { QStringLiteral("ID_Properties") },
            { QStringLiteral("ID_NewFolder"), QStringLiteral("ID_NewItem"), QStringLiteral("ID_Delete"),
                QStringLiteral("ID_Rename") } };
    } else if (IsDatabaseNode(nodeKey)) {
        menu = QStringLiteral("ID_DatabaseNode");
        states = { { QStringLiteral("ID_Properties"), QStringLiteral("ID_RepairCompact"),
                       QStringLiteral("ID_DBClose") },
            { QStringLiteral("ID_NewFolder"), QStringLiteral("ID_Rename") } };
    } else {
        return {};
    }
    const bool readOnly = m_navigator.IsReadOnlyNode(nodeKey);
    for (const QString& entry : m_tools->Entries(menu)) {
        if (entry == kSeparator)
            continue;
        // Sets every entry on or off each time, because menus share ids such as ID_Delete and the
        // last node's state would otherwise remain. On a read-only item ID_ExportItem stays
        // enabled through the first list, while ID_Delete is disabled because the second list no
        // longer counts.
        m_tools->SetEnabled(
            entry, states.always.contains(entry) || (!readOnly && states.unlessReadOnly.contains(entry)));
    }
    return menu;
}

void NavigatorMenus::ShowNodeMenu(const QString& nodeKey, const QPoint& screenPosition)
{
    const QString menu = PrepareNodeMenu(nodeKey);
    if (!menu.isEmpty())
        m_tools->Popup(menu, screenPosition);
}

void NavigatorMenus::ShowDragActionMenu(bool movePossible)
{
    for (const QString& entry : m_tools->Entries(QStringLiteral("ID_DragAction"))) {
        if (entry != kSeparator)
            m_tools->SetEnabled(entry, true);
    }
    // An impossible move is hidden rather than greyed. It is set on each call, so an entry hidden
    // for one drag returns for the next.
    m_tools->SetVisible(QStringLiteral("ID_MoveHere"), movePossible);
    m_tools->Popup(QStringLiteral("ID_DragAction"), QCursor::pos());
}

void NavigatorMenus::ShowFavoritesMenu(bool onFavorite, bool addEnabled)
{
    m_tools->SetEnabled(QStringLiteral("ID_FavoritesDisplay"), onFavorite);
    m_tools->SetEnabled(QStringLiteral("ID_Delete"), onFavorite);
    m_tools->SetEnabled(QStringLiteral("ID_Rename"), onFavorite);
    // Adding is the reverse of the other three: it needs a click away from any favourite, and the
    // caller's consent as well.
    m_tools->SetEnabled(QStringLiteral("ID_FavoritesAdd"), !onFavorite && addEnabled);
    m_tools->Popup(QStringLiteral("ID_Favorites"), QCursor::pos());
}

void NavigatorMenus::atbNavigator_ToolClick(const QString& id)
{
    // The tab must decide, since ID_Delete and ID_Rename occur in the menus of both tabs and mean
    // a node on one and a favourite on the other.
    switch (m_navigator.UITabStrip1ActiveTab()) {
    case Tabs::Contents:
        OnContentsCommand(id);
        break;
    case Tabs::Favorites:
        OnFavoritesCommand(id);
        break;
    default:
        break;
    }
    // Reset after a command on any tab, so a position set for this menu does not carry over to the
    // next.
    m_navigator.Selection().PopupPositionSet = false;
}

// Runs each command as a row of steps, each in its own Guarded call under the same location name.
// A return inside a step leaves that step only, and the steps after it still run. The selected key
// is read once at the start, so all steps of a command mean the same node even if the selection
// moves meanwhile.
void NavigatorMenus::OnContentsCommand(const QString& id)
{
    const QString location = QStringLiteral("atbNavigator_ToolClick");
    auto is = [&](const char* command) { return EqualText(id, QString::fromLatin1(command)); };
    controls::TreeView& tree = m_navigator.tvwCode();
    const QString selected = tree.SelectedKey();
    auto step = [&](auto&& work) { m_navigator.Guarded(location, work); };

    if (is("ID_ExportItem")) {
        if (!selected.isEmpty())
            step([&] { m_navigator.ExportCode(selected); });
        step([&] { m_navigator.Focus(); });
    } else if (is("ID_NewFolder")) {
        step([&] { m_navigator.OnNewFolder(); });
    } else if (is("ID_NewItem")) {
        // Holds a valid tab before the setting is read, and is assigned only after the check. A
        // setting of " 2 " gives 2; "7" or "abc" gives 1.
        int initialTab = 1;
        step([&] {
            const Variant setting = m_navigator.App().AppSettings.GetSetting(
                QStringLiteral("Settings"), QStringLiteral("NewTab"), Variant(1));
            bool ok = false;
            const int tab = setting.SafeString().trimmed().toInt(&ok);
            initialTab = ok && tab >= 1 && tab <= 3 ? tab : 1;
        });
        step([&] { m_navigator.OnNewCode(initialTab); });
        step([&] { m_navigator.Tree().Focus(); });
        step([&] { m_navigator.SyncSelected(true); });
    } else if (is("ID_RepairCompact")) {
        if (!selected.isEmpty()) {
            step([&] {
                store::StoreContext& store = m_navigator.Store();
                // Declining here skips the compact, but the focus and selection steps below still
                // run.
                if (!store::mDatabaseSupport::AskForSave(store))
                    return;
                // The main window's bar shows how far the compact has come.
                services::mGlobals::ProgressBar* bar = store.App.Progress.MainProgressBar();
                if (bar) {
                    bar->SetMax(100);
                    bar->SetValue(0);
                    bar->SetVisible(true);
                }
                // The bar may be null; the share of progress passed is then 0 instead of 100, so
                // the two arguments must change together.
                const bool compacted = store::mDatabaseSupport::RepairAndCompactDatabase(
                    store, GetIndex(selected), false, bar ? 100 : 0, bar, true);
                // Hidden before the result is looked at, so that a compact that did not succeed
                // leaves no bar behind either.
                if (bar)
                    bar->SetVisible(false);
                // Search lists and history are dropped only after a successful compact; otherwise
                // they stay as they were. RefreshHistory is emitted even when there is no history
                // list to clear.
                if (compacted) {
                    m_navigator.ClearCodeSearchLists();
                    if (services::CHistoryList* history = m_navigator.History())
                        history->Clear();
                    emit m_navigator.RefreshHistory();
                }
            });
            step([&] { m_navigator.Focus(); });
            step([&] { m_navigator.SyncSelected(true); });
        }
    } else if (is("ID_DBClose")) {
        if (!tree.Nodes().IsEmpty() && !selected.isEmpty()) {
            // Unlike the compact, this is a single step, so declining to save also skips the
            // focus, the selection and the menu update.
            step([&] {
                store::StoreContext& store = m_navigator.Store();
                if (!store::mDatabaseSupport::AskForSave(store))
                    return;
                store::mDatabaseSupport::CodeDatabaseClose(store, GetIndex(selected));
                // Comes after the close, so that the list is saved from the state without this
                // database.
                store::mDatabaseSupport::SaveOpenList(store, true);
                m_navigator.ClearCodeSearchLists();
                m_navigator.Focus();
                m_navigator.SyncSelected(true);
                m_navigator.Host().UpdateMenu();
            });
        }
    } else if (is("ID_Delete")) {
        step([&] { m_navigator.OnDelete(); });
    } else if (is("ID_Rename")) {
        if (!selected.isEmpty())
            step([&] { m_navigator.Editing().StartRename(selected); });
    } else if (is("ID_Properties")) {
        if (!selected.isEmpty()) {
            step([&] { m_navigator.Host().ShowProperties(selected); });
            step([&] { m_navigator.Focus(); });
        }
    } else if (is("ID_MoveHere") || is("ID_CopyHere")) {
        TreeDragDrop& drag = m_navigator.Drag();
        // Both keys are copied before any work, so the later steps keep to the same nodes whatever
        // happens to the drag's own fields.
        const QString source = drag.DragSourceNode;
        const QString target = drag.DropTargetNode;
        const bool move = is("ID_MoveHere");
        QString oldParent;
        if (move) {
            // The old parent has to be read before DoMove, since afterwards the source hangs
            // elsewhere. If the lookup throws, oldParent stays empty: the move goes ahead and only
            // the tidying of the old folder is left out.
            try {
                if (tree.Nodes().Exists(source))
                    oldParent = tree.Nodes().Parent(source);
            } catch (...) {
            }
            step([&] { m_navigator.Operations().DoMove(source, target); });
            if (!oldParent.isEmpty()) {
                step([&] {
                    // Leaves the old parent open while it has children and closes it when the last
                    // one has moved out. The test is needed because the move may have changed the
                    // tree.
                    if (tree.Nodes().Exists(oldParent))
                        tree.SetExpanded(oldParent, tree.Nodes().ChildCount(oldParent) > 0);
                });
            }
        } else {
            step([&] { m_navigator.Operations().DoCopy(source, target); });
        }
        step([&] { m_navigator.InsureNodeIsOrdered(target, true); });
        step([&] { tree.SetDropHighlight(QString()); });
        // A copy leaves the search lists standing; only a move clears them.
        if (move)
            step([&] { m_navigator.ClearCodeSearchLists(); });
        step([&] { m_navigator.SyncSelected(true); });
    } else if (is("ID_Cancel")) {
        step([&] { tree.SetDropHighlight(QString()); });
    }
}

// Translates the ids into the button numbers of the favourites pane: 1 displays, 2 adds, 0
// deletes. Rename has no number and starts directly; any other id is ignored.
void NavigatorMenus::OnFavoritesCommand(const QString& id)
{
    FavoritesPane& favorites = m_navigator.Favorites();
    auto step = [&](auto&& work) { m_navigator.Guarded(QStringLiteral("atbNavigator_ToolClick"), work); };
    if (EqualText(id, QStringLiteral("ID_FavoritesDisplay")))
        step([&] { favorites.cmdFavorites_Click(1); });
    else if (EqualText(id, QStringLiteral("ID_FavoritesAdd")))
        step([&] { favorites.cmdFavorites_Click(2); });
    else if (EqualText(id, QStringLiteral("ID_Delete")))
        step([&] { favorites.cmdFavorites_Click(0); });
    else if (EqualText(id, QStringLiteral("ID_Rename")))
        step([&] { favorites.StartRename(); });
}

void NavigatorMenus::EditAction(int action)
{
    m_navigator.Guarded(QStringLiteral("EditAction"), [&] {
        if (m_navigator.UITabStrip1ActiveTab() == Tabs::Contents) {
            // Null while no label is being edited, hence the test in each case. Cut, Copy, Paste
            // and Undo then do nothing on this tab.
            QLineEdit* editor = m_navigator.tvwCode().LabelEditor();
            switch (action) {
            case EditActions::Cut:
                if (editor)
                    editor->cut();
                break;
            case EditActions::Copy:
                if (editor)
                    editor->copy();
                break;
            case EditActions::Paste:
                if (editor)
                    editor->paste();
                break;
            case EditActions::Undo:
                if (editor)
                    editor->undo();
                break;
            case EditActions::Delete:
                // Delete has two meanings here: inside a visible label editor it removes text,
                // otherwise it goes to OnDelete for the node. Dropping the visibility test would
                // let a hidden editor swallow the command.
                if (editor && editor->isVisible())
                    editor->del();
                else
                    m_navigator.OnDelete();
                break;
            default:
                break;
            }
            return;
        }
        // The other tabs' text boxes take the clipboard commands directly.
        QWidget* focus = FocusedControl(m_navigator);
        QLineEdit* box = qobject_cast<QLineEdit*>(focus);
        if (!box) {
            // A combo box that is not editable has no line edit, so box stays null and the command
            // ends below.
            if (auto* combo = qobject_cast<QComboBox*>(focus))
                box = combo->lineEdit();
        }
        // The focus may lie elsewhere in the window; a text box outside the navigator is left
        // alone.
        if (!box || !m_navigator.isAncestorOf(box))
            return;
        switch (action) {
        case EditActions::Cut:
            box->cut();
            break;
        case EditActions::Copy:
            box->copy();
            break;
        case EditActions::Paste:
            box->paste();
            break;
        case EditActions::Undo:
            box->undo();
            break;
        // Delete also lands here, so on these tabs it changes nothing.
        default:
            break;
        }
    });
}

void NavigatorMenus::LaunchCompact()
{
    // Takes the same route as a menu click, so it compacts only while the Contents tab is active;
    // the favourites handler does not know this id.
    atbNavigator_ToolClick(QStringLiteral("ID_RepairCompact"));
}

bool NavigatorMenus::ATextIsSelected() const
{
    // False on the Contents tab even while a label is edited with text selected; only the other
    // tabs' boxes are asked.
    if (m_navigator.UITabStrip1ActiveTab() == Tabs::Contents)
        return false;
    QWidget* focus = FocusedControl(m_navigator);
    QLineEdit* box = qobject_cast<QLineEdit*>(focus);
    if (!box) {
        if (auto* combo = qobject_cast<QComboBox*>(focus))
            box = combo->lineEdit();
    }
    return box && m_navigator.isAncestorOf(box) && box->hasSelectedText();
}

bool NavigatorMenus::ATextIsVisible() const
{
    // The other tabs answer true without looking for a box. On the Contents tab the answer depends
    // on a label editor being open and visible.
    if (m_navigator.UITabStrip1ActiveTab() != Tabs::Contents)
        return true;
    QLineEdit* editor = m_navigator.tvwCode().LabelEditor();
    return editor && editor->isVisible();
}

} // namespace vx::explorer::ui
