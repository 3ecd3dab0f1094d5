/*
 * Renames databases, folders and items in the explorer tree and creates new folders. A rename
 * passes from the label edit through the checks on characters, length and duplicates to the store,
 * and only then to the tree, so the tree never shows a name the store did not take. New folders
 * follow the same order: the row is added first and the node is built from its id. A name the user
 * can correct is answered with a box and a fresh label edit through TryAgain. The import entry
 * points share NewFolderUnder with the interactive command but leave the selection alone.
 */
#include "explorer/ui/TreeEditing.h"

#include "explorer/TreeBuilder.h"
#include "explorer/TreeRows.h"
#include "explorer/mOperations.h"
#include "explorer/ui/FavoritesPane.h"
#include "explorer/ui/NavigatorHost.h"
#include "explorer/ui/NodeSelection.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/basic/Text.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/DaoError.h"
#include "services/AppContext.h"
#include "services/NodeKeys.h"
#include "services/TreeLevel.h"
#include "store/CodeDatabaseFile.h"
#include "store/OpenDatabases.h"
#include "store/PendingEdits.h"
#include "store/StoreContext.h"

#include <QMessageBox>
#include <optional>

namespace vx::explorer::ui {

namespace {

using namespace services::mGlobals;

const QString kNewFolderName = QStringLiteral("New category");
const QString kDuplicateTitle = QStringLiteral("Duplicate name. Could not save the new name.");

// The message in tvwCode_AfterLabelEdit lists these same three characters; change both together.
bool HasInvalidCharacter(const QString& name)
{
    return name.contains(u'/') || name.contains(u'|') || name.contains(u'"');
}

} // namespace

TreeEditing::TreeEditing(ctlNavigator& navigator)
    : m_navigator(navigator)
{
}

// Whatever is neither a database nor a folder counts as an item, routine nodes included. CanRename
// keeps those out of label edits.
TreeEditing::Kind TreeEditing::KindOf(const QString& nodeKey) const
{
    if (IsDatabaseNode(nodeKey))
        return Kind::Database;
    if (IsFolderNode(nodeKey))
        return Kind::Folder;
    return Kind::Item;
}

bool TreeEditing::CanRename(const QString& nodeKey)
{
    // A routine node's name is its code's: it is never edited here.
    if (!(IsDatabaseNode(nodeKey) || IsFolderNode(nodeKey) || IsCodeNode(nodeKey)))
        return false;
    return !m_navigator.IsReadOnlyNode(nodeKey);
}

void TreeEditing::StartRename(const QString& nodeKey)
{
    if (CanRename(nodeKey))
        m_navigator.tvwCode().StartLabelEdit(nodeKey);
}

// Repeats the test of StartRename because a label edit can also be opened by the tree itself.
void TreeEditing::tvwCode_BeforeLabelEdit(const QString& nodeKey, bool& cancel)
{
    if (!CanRename(nodeKey))
        cancel = true;
}

// Cancelling makes the node keep its old text while the new edit is asked for, so a rejected name
// never stays in the tree.
void TreeEditing::TryAgain(const QString& nodeKey, bool& cancel)
{
    cancel = true;
    controls::TreeView& tree = m_navigator.tvwCode();
    tree.setFocus();
    // Opened once this edit has closed.
    tree.StartLabelEdit(nodeKey);
}

bool TreeEditing::ShowDuplicate(const QString& caption)
{
    services::MessageRequest box;
    box.caption = caption;
    box.title = kDuplicateTitle;
    box.text = QStringLiteral("The name you entered already exists in this hierarchy level.\r\n\r\n"
                              "Please try again by entering a unique name.");
    box.imageType = services::ImageTypes::Warning;
    box.button2 = QStringLiteral("&Close");
    m_navigator.Store().ShowMessage(box);
    return true;
}

void TreeEditing::ShowTooLong(bool folder)
{
    services::MessageRequest box;
    box.caption = QStringLiteral("Error renaming item");
    box.title = QStringLiteral("Name too long. Could not save the new name.");
    box.text = (folder ? QStringLiteral("A folder") : QStringLiteral("An item"))
        + QStringLiteral(
            " name can have at most %1 characters.\r\n\r\nPlease try again by entering a shorter name.")
              .arg(store::kNameLength);
    box.imageType = services::ImageTypes::Warning;
    box.button2 = QStringLiteral("&Close");
    m_navigator.Store().ShowMessage(box);
}

// Choice 0 is the first button, Yes; any other answer counts as No.
bool TreeEditing::AskRefresh()
{
    services::MessageRequest box;
    box.caption = QStringLiteral("Error renaming item");
    box.title = kDuplicateTitle;
    box.text = QStringLiteral(
        "The name you entered already exists in this hierarchy level. It was probably created "
        "by another user after you started the application.\r\n\r\n"
        "You should request a refresh. Do you want to refresh the code database now?");
    box.imageType = services::ImageTypes::Question;
    box.button1 = QStringLiteral("&Yes");
    box.button2 = QStringLiteral("&No");
    return m_navigator.Store().ShowMessage(box).choice == 0;
}

// Used for databases as well as folders and items; the error's own text goes into the box.
void TreeEditing::ShowRefusedRename(const QString& engineSays)
{
    services::MessageRequest box;
    box.caption = QStringLiteral("Error renaming item");
    box.title = QStringLiteral("Could not save the new name.");
    box.text = QStringLiteral("The database did not take the new name: ") + engineSays
        + QStringLiteral("\r\n\r\nThe name stays as it was.");
    box.imageType = services::ImageTypes::Warning;
    box.button2 = QStringLiteral("&Close");
    m_navigator.Store().ShowMessage(box);
}

// The flag picks only the table named in the text: true for items, false for folders.
void TreeEditing::ShowTableBox(bool items, const QString& engineSays)
{
    services::MessageRequest box;
    box.caption = QStringLiteral("Error opening database object");
    box.title = box.caption;
    box.text = (items ? QStringLiteral("There was a problem opening the 'CodeChunks' table.")
                      : QStringLiteral("There was a problem opening the 'Categories' table."))
        + QStringLiteral("\r\n\r\n") + QStringLiteral("The Microsoft Jet engine said: ") + engineSays;
    box.imageType = services::ImageTypes::Critical;
    box.button2 = QStringLiteral("&Close");
    m_navigator.Store().ShowMessage(box);
}

void TreeEditing::tvwCode_AfterLabelEdit(const QString& nodeKey, QString& newString, bool& cancel)
{
    // A null string means the edit was abandoned. An empty one is not null: it goes on and is
    // cancelled below as a blank name.
    if (newString.isNull())
        return; // Escape: the node keeps its text
    m_navigator.Guarded(QStringLiteral("tvwCode_AfterLabelEdit"), [&] {
        store::StoreContext& store = m_navigator.Store();
        controls::TreeModel& nodes = m_navigator.tvwCode().Nodes();
        // All checks and the store see the trimmed name, so blanks around a name neither get
        // stored nor make it differ from a duplicate.
        const QString name = newString.trimmed();
        // The node may have gone while its label was being edited; there is then nothing left to
        // rename.
        if (name.isEmpty() || !nodes.Exists(nodeKey)) {
            cancel = true;
            return;
        }
        const Kind kind = KindOf(nodeKey);
        if (HasInvalidCharacter(name)) {
            const QString what = kind == Kind::Database ? QStringLiteral("A database")
                : kind == Kind::Folder                  ? QStringLiteral("A folder")
                                                        : QStringLiteral("An item");
            const QString text = QStringLiteral("Invalid name. ") + what
                + QStringLiteral(" name cannot contain any of the following characters:\r\n/ | \"");
            // When a box script is set it receives the request and no window opens, which lets
            // this path run without a user.
            if (services::BoxScript* script = m_navigator.App().Boxes) {
                services::MessageRequest box;
                box.caption = QStringLiteral("Brevisto");
                box.text = text;
                box.imageType = services::ImageTypes::Critical;
                box.button1 = QStringLiteral("OK");
                script->Answer(box);
            } else {
                QMessageBox::critical(&m_navigator, QStringLiteral("Brevisto"), text);
            }
            TryAgain(nodeKey, cancel);
            return;
        }
        // The field would refuse the name with an engine error: refuse it
        // here, as the duplicates are, and offer the edit again.
        if (kind != Kind::Database && name.size() > store::kNameLength) {
            ShowTooLong(kind == Kind::Folder);
            TryAgain(nodeKey, cancel);
            return;
        }
        const QString current = nodes.Text(nodeKey);
        // Nothing to store, but the trimmed text is still handed back: "Foo " typed over "Foo"
        // leaves the label as "Foo".
        if (name == current) {
            newString = name;
            m_navigator.SyncSelected(true);
            return;
        }
        // A change of letter case only is stored without the duplicate checks:
        // the only "duplicate" then is the node itself.
        if (!EqualText(name, current)) {
            const int index = GetIndex(nodeKey);
            if (kind == Kind::Database) {
                // The validator answers with a name that is free. Getting back something other
                // than what was asked for means the name is taken; here a difference in letter
                // case alone does not count.
                if (!EqualText(mOperations::ValidateUniqueDatabaseName(store, name, index), name)) {
                    ShowDuplicate(QStringLiteral("Error renaming database"));
                    TryAgain(nodeKey, cancel);
                    return;
                }
            } else {
                // Looks for a clash first among the nodes. The comparison is exact: any change to
                // the name means it was not free.
                if (mOperations::ValidateUniqueNodeName(store, nodeKey, name) != name) {
                    ShowDuplicate(QStringLiteral("Error renaming item"));
                    TryAgain(nodeKey, cancel);
                    return;
                }
                const QString parent = nodes.Parent(nodeKey);
                // The tree had no clash, so one found in the database means the tree is out of
                // date, for instance after another user added the name. That is why a refresh is
                // offered here and not above.
                const QString inDatabase = kind == Kind::Folder
                    ? mOperations::ValidateUniqueCategoryInDB(store, parent, name)
                    : mOperations::ValidateUniqueCodeInDB(store, parent, name);
                if (inDatabase != name) {
                    if (AskRefresh()) {
                        m_navigator.Host().RefreshDB(index);
                        return;
                    }
                    TryAgain(nodeKey, cancel);
                    return;
                }
            }
        }

        if (kind == Kind::Database) {
            const int index = GetIndex(nodeKey);
            // A file that does not take the name keeps the old one, in the
            // tree and the favourites too.
            try {
                // Stored before the tree and favourites are touched, so a failure can return with
                // both still agreeing with the file.
                store::mDatabaseSupport::StoreDbFriendlyName(store, index, name);
            } catch (const Error& error) {
                ShowRefusedRename(error.Description());
                cancel = true;
                return;
            }
            nodes.SetText(nodeKey, name);
            m_navigator.ClearCodeSearchLists();
            FavoritesPane& favorites = m_navigator.Favorites();
            // The favourites are read on first need, so the update below has the stored entries to
            // work on even if they were never shown. The flag prevents a second read.
            if (!favorites.fFavoritesLoaded) {
                favorites.ReadFavoritesFromRegistry();
                favorites.fFavoritesLoaded = true;
            }
            // Takes the new name, the old name and the database's id, since the favourites refer
            // to the database under its old name.
            favorites.UpdateFavoritesLocation(
                name, current, store::mDatabaseSupport::GetQmCodeDatabaseID(store, index));
        } else {
            // The node shows the new name only once the row holds it.
            bool stored = false;
            QString engineSays;
            std::optional<TreeRows::RenameFailure::Step> failed;
            // This inner Guarded takes the error thrown on below, so control comes back here and
            // the box that fits the failed step can be shown. Without it the outer one would end
            // the whole handler before that.
            m_navigator.Guarded(QStringLiteral("tvwCode_AfterLabelEdit"), [&] {
                try {
                    // Any result but Stored means the row was not found. No exception is raised
                    // then, so it is logged below and the edit cancelled.
                    stored = TreeRows::RenameRow(store, nodeKey, name) == TreeRows::RenameResult::Stored;
                } catch (const TreeRows::RenameFailure& failure) {
                    engineSays = failure.error.Description();
                    failed = failure.step;
                    // A refused write is the user's to know, in one box of
                    // its own; a table that would not open is a fault.
                    if (failure.step == TreeRows::RenameFailure::Step::Writing)
                        return;
                    throw failure.error;
                }
                if (!stored)
                    store.App.ErrorReport.DbgWriteToLog(
                        QStringLiteral("ctlNavigator.tvwCode_AfterLabelEdit: the row of '") + current
                        + QStringLiteral("' is no longer in the database; the new name was not stored."));
            });
            // At most one of the two boxes appears. With neither step set, the name was stored,
            // the row was missing, or another error went to Guarded.
            if (failed == TreeRows::RenameFailure::Step::OpeningTable)
                ShowTableBox(kind != Kind::Folder, engineSays);
            else if (failed == TreeRows::RenameFailure::Step::Writing)
                ShowRefusedRename(engineSays);
            // Covers a failed table, a refused write and a missing row alike: the node keeps its
            // old text.
            if (!stored) {
                cancel = true;
                return;
            }
            nodes.SetText(nodeKey, name);
            // The Index and Search lists show names and folder paths.
            m_navigator.ClearCodeSearchLists();
            // The new name may sort elsewhere among its siblings, so the parent's children are put
            // in order again.
            const QString parent = nodes.Parent(nodeKey);
            if (!parent.isEmpty())
                m_navigator.InsureNodeIsOrdered(parent, false);
        }
        // Hands the trimmed name back to the tree; otherwise the label would end up with the text
        // as typed.
        newString = name;
        m_navigator.SyncSelected(true);
    });
}

// Finds where a new folder goes for whichever node is selected: a database or folder holds it
// itself, an item or routine passes it to the node around the item. The key stays empty for a key
// of no known kind.
TreeEditing::Container TreeEditing::ContainerOf(const QString& nodeKey)
{
    Container container;
    if (IsDatabaseNode(nodeKey)) {
        container.key = nodeKey;
        // The database's part of the tree is built before a folder is added below it. Parent and
        // level keep their defaults for a folder at the top.
        m_navigator.BuildTreeDatabase(GetIndex(nodeKey));
        return container;
    }
    const controls::TreeModel& nodes = m_navigator.tvwCode().Nodes();
    if (IsFolderNode(nodeKey))
        container.key = nodeKey;
    else if (IsCodeNode(nodeKey))
        container.key = nodes.Parent(nodeKey);
    else if (IsRoutineNode(nodeKey))
        container.key = nodes.Parent(CodeKeyOfRoutine(nodeKey));
    // The parent is a record id only when the container is a folder; an item lying directly below
    // a database gives 0.
    container.parent = IsFolderNode(container.key) ? GetRecordId(container.key) : 0;
    container.level
        = container.key.isEmpty() ? 0 : GetLevel(nodes, container.key, &m_navigator.App().ErrorReport);
    return container;
}

// Returns the key of the new or reused folder, or an empty string when none could be made. Callers
// must test for that, as failures are reported here and not thrown.
QString TreeEditing::NewFolderUnder(const QString& nodeKey, const QString& name, bool forImport)
{
    store::StoreContext& store = m_navigator.Store();
    controls::TreeModel& nodes = m_navigator.tvwCode().Nodes();
    const Container container = ContainerOf(nodeKey);
    if (container.key.isEmpty() || !nodes.Exists(container.key))
        return {};
    // With these import options a folder of the same name is reused, ignoring letter case:
    // importing "Tools" where "tools" exists returns the existing key and adds no row.
    if (forImport && !m_navigator.ImportCreateName && m_navigator.ImportCreateFolders) {
        for (const QString& child : nodes.Children(container.key)) {
            if (IsFolderNode(child) && EqualText(nodes.Text(child), name))
                return child;
        }
    }
    // The name is made unique in the database first, and that result is then checked against the
    // children in the tree, so the final name suits both.
    const QString unique = mOperations::ValidateUniqueChildName(
        store, container.key, mOperations::ValidateUniqueCategoryInDB(store, container.key, name));
    if (unique.trimmed().isEmpty())
        return {};
    const int index = GetIndex(container.key);
    qint32 categ = 0;
    // Cleared for each attempt, so that after an empty result the import can tell a refused write
    // from other reasons.
    if (forImport)
        m_navigator.ImportWriteRefused = false;
    try {
        categ = TreeRows::AddFolderRow(store, index, unique, container.parent, container.level);
    } catch (...) {
        // Described while the exception is still current, because the number and text are needed
        // after Guarded has dealt with it. The bare throw works inside the lambda since it runs
        // within this handler.
        const services::Failure failure = services::DescribeCurrentException();
        m_navigator.Guarded(
            forImport ? QStringLiteral("OnNewFolderEx") : QStringLiteral("OnNewFolder"), [&] { throw; });
        // A write the file refused has had its one box, in the user's terms.
        if (dao::IsWriteRefused(failure.number)) {
            m_navigator.ImportWriteRefused = forImport;
            return {};
        }
        ShowTableBox(false, failure.description);
        return {};
    }
    // The key is made from the row's id, so the node can only be added once the row exists.
    QString key = FolderNodeKey(index, categ);
    TreeBuilder& builder = m_navigator.Builder();
    nodes.Add(container.key, controls::Relation::Child, key, unique, builder.FolderImageKey());
    nodes.SetExpandedImage(key, builder.FolderExpandedImageKey());
    return key;
}

void TreeEditing::OnNewFolder()
{
    m_navigator.Guarded(QStringLiteral("OnNewFolder"), [&] {
        if (m_navigator.UITabStrip1ActiveTab() != Tabs::Contents)
            m_navigator.SelectTabItem(Tabs::Contents);
        controls::TreeView& tree = m_navigator.tvwCode();
        const QString selected = tree.SelectedKey();
        // The selection is tested first, so nobody is asked to save when no folder could be
        // created anyway. A refusal at the save question stops the command.
        if (selected.isEmpty() || !store::mDatabaseSupport::AskForSave(m_navigator.Store()))
            return;
        const QString key = NewFolderUnder(selected, kNewFolderName, false);
        if (key.isEmpty())
            return;
        // Taken from the new node because the selected one may be an item or routine, whose folder
        // is the real container.
        const QString container = tree.Nodes().Parent(key);
        // Sorted and expanded before the node is selected and scrolled into view, so that it is
        // shown at its final place.
        m_navigator.InsureNodeIsOrdered(container, false);
        tree.SetExpanded(container, true);
        tree.Select(key);
        tree.EnsureVisible(key);
        tree.setFocus();
        m_navigator.SyncSelected(true);
        // Comes last, once focus and selection have settled. The name typed then goes through
        // tvwCode_AfterLabelEdit like any other rename.
        tree.StartLabelEdit(key);
    });
}

// Creates the folder at the current selection for an import, without selecting it or opening a
// label edit. The key stays empty if anything fails inside Guarded.
QString TreeEditing::OnNewFolderEx(const QString& name)
{
    QString key;
    m_navigator.Guarded(QStringLiteral("OnNewFolderEx"), [&] {
        if (m_navigator.UITabStrip1ActiveTab() != Tabs::Contents)
            m_navigator.SelectTabItem(Tabs::Contents);
        const QString selected = m_navigator.tvwCode().SelectedKey();
        if (selected.isEmpty() || !store::mDatabaseSupport::AskForSave(m_navigator.Store()))
            return;
        key = NewFolderUnder(selected, name, true);
    });
    return key;
}

// As OnNewFolderEx, but below a given node, so nested folders can be made by passing each returned
// key on as the next parent. An empty parent returns at once, which lets a failed step end such a
// chain quietly.
QString TreeEditing::OnNewFolderEx2(const QString& parentKey, const QString& name)
{
    QString key;
    if (parentKey.isEmpty())
        return key;
    m_navigator.Guarded(QStringLiteral("OnNewFolderEx2"), [&] {
        if (m_navigator.UITabStrip1ActiveTab() != Tabs::Contents)
            m_navigator.SelectTabItem(Tabs::Contents);
        // Existence is tested before the save question, so a parent that has gone causes no
        // prompt.
        if (!m_navigator.tvwCode().Nodes().Exists(parentKey)
            || !store::mDatabaseSupport::AskForSave(m_navigator.Store()))
            return;
        key = NewFolderUnder(parentKey, name, true);
    });
    return key;
}

} // namespace vx::explorer::ui
