// The relays between the two panes, the back and forward history, the
// refresh of a database from its file and the change of the view style.
#include "exchange/ui/ExplorerExchange.h"
#include "mainwindow/Commands.h"
#include "mainwindow/fMain.h"

#include "explorer/TreeBuilder.h"
#include "explorer/ui/NodeSelection.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/basic/Text.h"
#include "platform/controls/ToolSet.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"
#include "platform/richtext/ui/CodePane.h"
#include "store/mDatabaseSupport.h"
#include "viewer/ui/ctlView.h"

#include <QApplication>

namespace vx::mainwindow {

namespace {
namespace support = store::mDatabaseSupport;
using namespace services::mGlobals;
// Turns signals of the navigator and the viewer into calls on the other pane, the toolbar or the
// window itself, so neither pane needs to know the other. Methods that reach a node test the tree
// first, since nodes come and go as databases, folders and items are opened. Moves through the
// history build the missing branch, let the viewer settle its edits, and only then change the
// history and the selection. ForceViewReload is raised wherever the viewer must load even though
// the selected node looks unchanged.
constexpr int kTwipsPerPixel = 15;
} // namespace

// The window is the context object of each connection, so Qt drops them all when it is destroyed,
// and no lambda runs with a dead this.
void fMain::ConnectPanes()
{
    using Nav = explorer::ui::ctlNavigator;
    using View = viewer::ui::ctlView;
    connect(m_navigator, &Nav::OnNoValidSelection, this, [this] { m_view->OnNoValidSelection(); });
    connect(m_navigator, &Nav::RefreshHistory, this, [this] {
        services::mGlobals::BusyScope busy(m_context.App.MousePointer);
        RefreshHistoryButtons();
    });
    connect(m_navigator, &Nav::OnShowStyle, this, &fMain::OnShowStyle);
    connect(m_navigator, &Nav::LocateCode, this, &fMain::LocateCode);
    connect(m_navigator, &Nav::OnFocusItem, this, [this] { FocusViewer(); });
    connect(m_navigator, &Nav::ActiveTabChanged, this, [this](int tab) {
        ToolbarUpdate updating(m_toolbarUpdating);
        static const char* const tools[] = { "ID_Tree", "ID_ViewIndex", "ID_Search", "ID_Favorites" };
        // Tabs count from 1 and the array from 0: tab 3 checks tools[2], ID_Search. A number
        // outside 1 to 4 leaves the tools as they are.
        if (tab >= 1 && tab <= 4)
            m_tools->SetChecked(QString::fromLatin1(tools[tab - 1]), true);
    });
    connect(m_navigator, &Nav::ShowCodeMember, this,
        [this](const QString& text) { m_view->OnShowCodeMember(text); });
    connect(m_navigator, &Nav::ShowCodeWithoutSettingStyle, this,
        [this] { m_view->OnShowCodeWithoutSettingStyle(); });

    connect(m_view, &View::ActiveTabChanged, this, [this](int index) {
        services::mGlobals::BusyScope busy(m_context.App.MousePointer);
        ToolbarUpdate updating(m_toolbarUpdating);
        CheckContentToolOfTab(index);
    });
    connect(m_view, &View::GiveFocus, this, [this] { m_navigator->Focus(); });
    connect(m_view, &View::OnSimulateNodeClickEx, this, &fMain::OnSimulateNodeClickEx);
    connect(m_view, &View::NewImport, this, [this] { m_navigator->OnNewCode(1); });
    connect(m_view, &View::NewEmptyItem, this, [this] { m_navigator->OnNewCode(3); });
    connect(m_view, &View::ExportMultipleItems, this, [this] {
        m_exchange->ExportMultipleItems();
        FocusNavigator();
    });
    connect(m_view, &View::CompactDatabase, this, [this] { m_navigator->LaunchCompact(); });
    // Goes through the toolbar's click handler, so the viewer's command and the tool take the same
    // path.
    connect(m_view, &View::BackupDatabase, this,
        [this] { atbMain_ToolClick(QStringLiteral("ID_FileSaveDatabaseAs")); });
    connect(m_view, &View::FullCodeBrowseRequested, this, [this] {
        ChooseViewStyle(ViewStyles::FullCodeBrowse);
        FocusViewer();
    });
    connect(m_view, &View::AttachmentsViewChanged, this, [this](bool details) {
        ToolbarUpdate updating(m_toolbarUpdating);
        m_tools->SetChecked(details ? QStringLiteral("ID_ViewAttachmentsListViewDetails")
                                    : QStringLiteral("ID_ViewAttachmentsListViewList"),
            true);
    });
    connect(m_view, &View::KeepSelection, this, [this](const QString& key) {
        // The key comes from the viewer and may name a node that the tree no longer holds; the
        // selection then stays where it is.
        if (m_navigator->CodeTree().Exists(key))
            m_navigator->tvwCode().Select(key);
    });
}

// Updates the node states first, then has the viewer show the node. Only style 3 with
// searchHighlight asks for marks; any other call shows the node plain and leaves
// m_lastHighlightedKey alone, so returning to the last hit still counts as the same hit.
void fMain::OnShowStyle(int style, const QString& node, bool manualLoad, bool searchHighlight)
{
    {
        services::mGlobals::BusyScope busy(m_context.App.MousePointer);
        SetNodeStates(style, node);
    }
    m_store->Guarded(QStringLiteral("fMain.ctlNavigator1_OnShowStyle"), [&] {
        if (style == 3 && searchHighlight) {
            const QString selected = SelectedNodeKey();
            if (!selected.isEmpty() && selected == m_lastHighlightedKey) {
                // The same hit again: shown plain first, so the marks are laid anew.
                m_context.Flags.ForceViewReload = true;
                m_view->OnShowStyle(style, node, manualLoad, false);
            }
            m_view->OnShowStyle(style, node, manualLoad, true);
            // Kept for the next call: hit A shown twice running gives one marked load the first
            // time, then a plain load and a marked one the second time.
            m_lastHighlightedKey = selected;
        } else {
            m_view->OnShowStyle(style, node, manualLoad, false);
        }
    });
}

// Puts the code cursor on the routine that the node stands for and points the indicator at it,
// while the keyboard ends up back in the navigator. Does nothing unless the Code tab is in front.
void fMain::LocateCode(const QString& node)
{
    if (m_view->ActiveTabCaption() != QLatin1String("Code"))
        return;
    m_store->Guarded(QStringLiteral("fMain.ctlNavigator1_LocateCode"), [&] {
        // Stays raised across both rounds of event processing and both focus changes, and is
        // lowered only at the end; lowered sooner, those events could hide the indicator this
        // method shows.
        m_view->bDontHideIndicator = true;
        QApplication::processEvents();
        // The first six characters of the key hold a position counted from 1, while the cursor
        // counts from 0: "000123" gives 123 and puts the cursor at 122. Text that is no number
        // gives 0, which max keeps from becoming -1.
        const int position = node.left(6).toInt();
        m_view->SetCodeCursor(std::max(0, position - 1));
        m_view->SetFocusToCode();
        // Read after the cursor was set, as it is the new caret line that counts. Qt gives pixels
        // and the indicator is handed twips: a top of 40 becomes 600.
        const int caretY = m_view->CodePane().cursorRect().top();
        m_navigator->Focus();
        // The flag holds the indicator back for one call only, as it is cleared below whichever
        // way this test goes.
        if (!m_context.Flags.MemberItemJustShown)
            m_view->ShowIndicator(caretY * kTwipsPerPixel);
        m_context.Flags.MemberItemJustShown = false;
        QApplication::processEvents();
        m_view->bDontHideIndicator = false;
    });
}

// Finds a node by the names on its path within the database of the selected item, and clicks it as
// the user would. A member name counts only together with a leaf name, and a path that matches no
// node ends without a click.
void fMain::OnSimulateNodeClickEx(
    const QString& folderName, const QString& leafName, const QString& memberName)
{
    const QString selected = ItemKeyOf(SelectedNodeKey());
    if (selected.isEmpty())
        return;
    // An item's key begins with the five characters of its database's key, so the search stays
    // within the database of the current selection.
    const QString database = selected.left(5);
    auto& tree = m_navigator->CodeTree();
    if (!tree.Exists(database))
        return;
    if (folderName.isEmpty()) {
        m_navigator->SimulateNodeClickEx(database);
        return;
    }
    const QChar separator = u'\\';
    // Walks all keys of the tree and returns the first whose full path is equal, or an empty key.
    // Where two nodes share a path, the earlier one in Keys() wins.
    const auto find = [&](const QString& path) {
        for (const QString& key : tree.Keys())
            if (tree.FullPath(key) == path)
                return key;
        return QString();
    };
    QString wanted = tree.FullPath(database) + separator + folderName;
    if (!leafName.isEmpty()) {
        wanted += separator + leafName;
        if (!memberName.isEmpty()) {
            // A routine's node exists only once its item was opened: the
            // item lists its routines first, as opening it would.
            const QString item = find(wanted);
            if (!item.isEmpty()) {
                m_store->Guarded(QStringLiteral("fMain.OnSimulateNodeClickEx"), [&] {
                    if (services::mGlobals::IsFolderNode(tree.Parent(item)))
                        m_navigator->Builder().ScanFolderNodeForMembers(tree.Parent(item));
                    m_navigator->Builder().ExpandItem(item);
                });
            }
            wanted += separator + memberName;
        }
    }
    // Searched only now, after the item was expanded, so that a routine's node just added is found
    // too.
    const QString key = find(wanted);
    if (!key.isEmpty())
        m_navigator->SimulateNodeClickEx(key);
}

void fMain::RefreshHistoryButtons()
{
    services::mGlobals::BusyScope busy(m_context.App.MousePointer);
    ToolbarUpdate updating(m_toolbarUpdating);
    auto& history = m_context.HistoryList;
    const auto fill
        = [&](bool enabled, const QList<Variant>& items, const QString& button, const QString& menu,
              const QString& tag, const QString& prefix, const QString& plain) {
              // Emptied before the test of enabled, so a button that goes dark keeps no entries
              // from an earlier state.
              m_tools->ClearEntries(menu, true);
              if (!enabled) {
                  m_tools->SetEnabled(button, false);
                  m_tools->SetToolTip(button, plain);
                  return;
              }
              m_tools->SetEnabled(button, true);
              int position = 0;
              for (const Variant& item : items) {
                  // By position: the same node may be in the list twice.
                  const QString id = QStringLiteral("ID_%1%2").arg(tag).arg(++position);
                  m_tools->Add(id, controls::ToolSet::EntryText(item.ToString()));
                  m_tools->SetTag(id, tag);
                  m_tools->AppendEntry(menu, id);
              }
              // The tooltip names the first listed item, as in "Back to Trim"; an enabled button
              // with an empty list falls back to the plain word.
              m_tools->SetToolTip(button, items.isEmpty() ? plain : prefix + items.first().ToString());
          };
    fill(history.BackEnabled(), history.EnumBackItems(), Ids::Back, Ids::MenuBack, Tags::Back,
        QStringLiteral("Back to "), QStringLiteral("Back"));
    fill(history.ForwardEnabled(), history.EnumForwardItems(), Ids::Forward, Ids::MenuForward, Tags::Forward,
        QStringLiteral("Forward to "), QStringLiteral("Forward"));
}

// Tells whether the node is in the tree, building its database's branch when it is not. False for
// an empty key, for a database that is not open, and for a node that the built branch still lacks.
bool fMain::EnsureNode(const QString& key)
{
    auto& tree = m_navigator->CodeTree();
    if (key.isEmpty())
        return false;
    if (tree.Exists(key))
        return true;
    // A routine's key begins with its line: the database is its item's.
    const int index = GetIndex(ItemKeyOf(key));
    if (index <= 0 || !tree.Exists(DatabaseKey(index)))
        return false;
    if (IsRoutineNode(key)) {
        const QString item = ItemKeyOf(key);
        if (!tree.Exists(item))
            m_navigator->BuildTreeDatabase(index);
        if (tree.Exists(item)) {
            // Routine nodes appear when their item is expanded, so the item is opened and pending
            // events run before the tree is asked for the key again.
            m_navigator->tvwCode().EnsureVisible(item);
            m_navigator->tvwCode().SetExpanded(item, true);
            QApplication::processEvents();
        }
    } else {
        m_navigator->BuildTreeDatabase(index);
    }
    return tree.Exists(key);
}

// Does not test the key itself: callers make sure first that the tree holds it.
void fMain::SelectNode(const QString& key)
{
    m_navigator->tvwCode().EnsureVisible(key);
    m_navigator->tvwCode().Select(key);
}

void fMain::NavigationMenuClick(int places, bool back)
{
    auto& history = m_context.HistoryList;
    // From position 5, two places back aims at 3 and two places forward at 7.
    const int target = history.CurrentPos() + (back ? -places : places);
    const QString key = history.ItemTag(std::int16_t(target));
    const QString text = history.GetItem(std::int16_t(target)).ToString();
    if (target < 0 || target >= history.Count())
        return;
    // The branch is built before the key is tested: after a restart the
    // node's folder may not have been listed yet.
    bool exists = false;
    m_store->Guarded(QStringLiteral("fMain.NavigationMenuClick"), [&] { exists = EnsureNode(key); });
    if (!exists) {
        m_store->ShowMessage(
            { QStringLiteral("Navigation problem"), QStringLiteral("Could not open navigation history item."),
                QStringLiteral("The navigation history item '") + text
                    + QStringLiteral("' is not accessible any more. ")
                    + QStringLiteral(
                        "The item it is referring to was moved, removed or the database where it resides "
                        "was closed.")
                    + QStringLiteral(
                        "\r\n\r\nThis navigation history item will be deleted from the history list."),
                services::ImageTypes::Warning, QString(), QStringLiteral("&Close") });
        history.DeleteItem(key);
        RefreshHistoryButtons();
        m_navigator->Focus();
        return;
    }
    // Edits that cannot be saved keep the viewer on their node, and the
    // history where it is.
    if (!m_navigator->Selection().LeaveEditedNode(key))
        return;
    // The history moves only after the node was found and the edits were settled, so a refused
    // step leaves the current position untouched.
    if (back)
        history.Back(std::int16_t(places));
    else
        history.Forward(std::int16_t(places));
    {
        services::mGlobals::BusyScope busy(m_context.App.MousePointer);
        const QString current = history.CurrentItemTag();
        if (m_navigator->CodeTree().Exists(current)) {
            SelectNode(current);
            // Set just before the sync, so that a step within the history is not itself added to
            // it as a new visit.
            m_navigator->SetAddToHistory(false);
            m_navigator->SyncSelected();
        }
    }
    RefreshHistoryButtons();
}

void fMain::RefreshDB()
{
    if (SelectedNodeKey().isEmpty())
        return;
    m_store->Guarded(QStringLiteral("fMain.RefreshDB"), [&] {
        // Reopening drops the pending edits: they are settled first, and a
        // failed save keeps the database as it is.
        if (!support::AskForSave(*m_store))
            return;
        RefreshDatabase(SelectedNodeKey());
        m_context.Flags.ForceViewReload = true;
        m_navigator->SyncSelected(true);
    });
}

// Closes the database and opens it again from the same path, then restores the expanded branch and
// the selection under the new keys.
void fMain::RefreshDatabase(const QString& currentNode)
{
    auto& tree = m_navigator->CodeTree();
    if (!tree.Exists(currentNode))
        return;
    // The expansion, the chain of parents and the path are all taken before the close, which takes
    // the old nodes out of the tree.
    const bool wasExpanded = tree.IsExpanded(currentNode);
    QStringList chain;
    for (QString key = currentNode; !key.isEmpty(); key = tree.Parent(key))
        chain.prepend(key);
    const int index = GetIndex(currentNode);
    const QString oldKey = DatabaseKey(index);
    dao::Database* database = m_store->OpenDatabases.OpenDbDatabase(index);
    if (!database)
        return;
    const QString path = database->Name();
    // A file that another process holds would not open again: the database
    // stays as it is, and the lock is told.
    support::EnsureReadable(*m_store, index);
    support::CodeDatabaseClose(*m_store, index);
    if (!support::CodeDatabaseOpen(*m_store, path, false, false))
        return;
    // The reopened database comes last in the list, so its index is the number of open ones: with
    // three open, refreshing the first makes it the third.
    const QString newKey = DatabaseKey(m_store->OpenDatabases.OpenDbCount());
    QString last;
    // Runs from the root down to the node, so children that appear when a parent is expanded are
    // there by their own turn.
    for (const QString& key : chain) {
        QString renamed = key;
        // Looked for anywhere in the key and not only at its front, because a routine's key begins
        // with its line.
        const qsizetype at = renamed.indexOf(oldKey);
        if (at >= 0)
            renamed.replace(at, oldKey.size(), newKey);
        if (tree.Exists(renamed)) {
            // The node itself gets its former state back; its parents are opened whenever they
            // have children, since the way to the node leads through them.
            const bool expand = key == currentNode ? wasExpanded : tree.ChildCount(renamed) > 0;
            m_navigator->tvwCode().SetExpanded(renamed, expand);
        }
        last = renamed;
    }
    // The chain ends with the node, so last is its new key. If the reopened tree lacks it, nothing
    // is selected here.
    if (tree.Exists(last))
        SelectNode(last);
}

void fMain::ViewModeChange()
{
    auto& tree = m_navigator->CodeTree();
    if (!tree.IsEmpty()) {
        // A selected routine is reduced to its item, because the routine nodes are about to be
        // removed and only the item can be selected again.
        const QString taken = ItemKeyOf(SelectedNodeKey());
        const QString first = tree.FirstRoot();
        // Moves the selection to the first root before the member nodes go, so that none of them
        // is selected while it is being removed.
        m_navigator->tvwCode().Select(first);
        m_navigator->ClearAllMemberNodes();
        if (!taken.isEmpty() && tree.Exists(taken)) {
            m_navigator->tvwCode().EnsureVisible(taken);
            m_navigator->tvwCode().SetExpanded(taken, true);
            m_navigator->tvwCode().Select(taken);
        }
    }
    // Collapsing from code reloads the viewer only through the tree's
    // handler; the flag makes sure the next selection loads it anyway.
    m_context.Flags.ForceViewReload = true;
    // The buttons are refreshed right after, or their menus would still offer entries of the
    // emptied history.
    m_context.HistoryList.Clear();
    RefreshHistoryButtons();
}

// The changed texts live in the viewer alone; this and the five methods below pass them through,
// so the window holds no copy that could fall out of step.
QString fMain::GetChangedCodeText() const
{
    return m_view->GetChangedCodeText();
}

QString fMain::GetChangedNotesText() const
{
    return m_view->GetChangedNotesText();
}

QString fMain::GetChangedExampleText() const
{
    return m_view->GetChangedExampleText();
}

void fMain::SetChangedCodeText(const QString& text)
{
    m_view->SetChangedCodeText(text);
}

void fMain::SetChangedNotesText(const QString& text)
{
    m_view->SetChangedNotesText(text);
}

void fMain::SetChangedExampleText(const QString& text)
{
    m_view->SetChangedExampleText(text);
}

} // namespace vx::mainwindow
