/*
 * Carries a delete, copy or move through to the row work and then brings the tree view into line
 * with the result. OnDelete asks first and removes the node only when DoDeleteEx did not fail.
 * DoCopy and DoMove share Transfer and end by selecting the first new node through HighlightNode.
 * Steps on the tree and the host run inside the navigator's Guarded, and results that are needed
 * afterwards are kept in variables outside the lambdas.
 */
#include "explorer/ui/BranchOperations.h"

#include "explorer/CopyMoveOperation.h"
#include "explorer/DeleteOperation.h"
#include "explorer/TreeBuilder.h"
#include "explorer/ui/NavigatorHost.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/basic/Text.h"
#include "platform/controls/TreeView.h"
#include "services/NodeKeys.h"
#include "store/StoreContext.h"

namespace vx::explorer::ui {

namespace keys = services::mGlobals;

namespace {

const QString kIrreversible
    = QStringLiteral("\r\n\r\nPlease note that deleting an item is an irreversible operation.");

mOperations::TransferResult Transfer(
    ctlNavigator& navigator, bool move, const QString& source, const QString& target)
{
    // A drop on a database that was never expanded: its branch first, so that
    // the new nodes have their place.
    const int index = keys::GetIndex(target);
    navigator.BuildTreeDatabase(index);
    TreeBuilder& builder = navigator.Builder();
    const FolderPictures pictures { builder.FolderImageKey(), builder.FolderExpandedImageKey() };
    return move ? mOperations::DoMove(navigator.Store(), source, target, pictures)
                : mOperations::DoCopy(navigator.Store(), source, target, pictures);
}

} // namespace

BranchOperations::BranchOperations(ctlNavigator& navigator)
    : m_navigator(navigator)
{
}

void BranchOperations::OnDelete()
{
    const QString location = QStringLiteral("OnDelete");
    // The selection is read after the switch to the Contents tab, so it is the one in force there.
    if (m_navigator.CurrentTab() != Tabs::Contents)
        m_navigator.SelectTabItem(Tabs::Contents);
    controls::TreeView& tree = m_navigator.tvwCode();
    const QString selected = tree.SelectedKey();
    if (selected.isEmpty())
        return;
    // Read now, because the tree can no longer be asked for the parent once the node is removed.
    const QString parent = tree.Nodes().Parent(selected);
    const bool folder = keys::IsFolderNode(selected);
    // A node that is neither folder nor item, such as a database, gets no question and no delete.
    if (folder || keys::IsCodeNode(selected)) {
        // Paired with RestoreCodePaneLock below, which follows a delete, a failed delete and a
        // cancel alike.
        m_navigator.Guarded(location, [&] { m_navigator.Host().LockCodePane(); });
        services::MessageRequest box;
        box.caption = QStringLiteral("Confirmation request");
        box.title = folder ? QStringLiteral("Delete this category and all the items it contains?")
                           : QStringLiteral("Delete this code item?");
        box.text
            = (folder ? QStringLiteral("You can select to delete the category or to cancel this operation.")
                      : QStringLiteral("You can select to delete the code item or to cancel this operation."))
            + kIrreversible;
        box.imageType = services::ImageTypes::Question;
        box.button1 = QStringLiteral("&Delete");
        box.button2 = QStringLiteral("&Cancel");
        // Choice 0 is button1, here "&Delete".
        if (m_navigator.Store().ShowMessage(box).choice == 0) {
            const auto outcome = mOperations::DoDeleteEx(m_navigator.Store(), selected);
            // A failure was rolled back and reported: the node stays.
            if (outcome != mOperations::DeleteOutcome::Failed) {
                m_navigator.Guarded(location, [&] {
                    // The pending edits of what is gone are dropped unasked.
                    store::StoreContext& store = m_navigator.Store();
                    // The tree is asked about both keys, so this test has to come before Remove
                    // takes the nodes out.
                    if (!store.PendingEdits.EditedNodeKey.isEmpty()
                        && tree.Nodes().IsWithin(store.PendingEdits.EditedNodeKey, selected))
                        store.PendingEdits.Clear();
                    tree.Nodes().Remove(selected);
                });
                m_navigator.ClearCodeSearchLists();
                tree.setFocus();
                m_navigator.SyncSelected(folder);
            } else {
                tree.setFocus();
            }
        } else {
            tree.setFocus();
        }
        m_navigator.Guarded(location, [&] { m_navigator.Host().RestoreCodePaneLock(); });
    }
    // Folds a parent that has lost its last child; one with children left stays as it is. The
    // parent may be empty or gone, hence the two tests before the count.
    m_navigator.Guarded(location, [&] {
        if (!parent.isEmpty() && tree.Nodes().Exists(parent) && tree.Nodes().ChildCount(parent) == 0)
            tree.SetExpanded(parent, false);
    });
}

bool BranchOperations::DoCopy(const QString& sourceKey, const QString& targetKey)
{
    // Lives outside the lambda so that it can be read afterwards. If Transfer does not return
    // normally, it keeps its default values.
    mOperations::TransferResult result;
    m_navigator.Guarded(
        QStringLiteral("DoCopy"), [&] { result = Transfer(m_navigator, false, sourceKey, targetKey); });
    // A copy can be done without naming a new node: the selection then stays where it is and the
    // answer is still true.
    if (result.Done && !result.FirstNewKey.isEmpty())
        HighlightNode(result.FirstNewKey);
    return result.Done;
}

bool BranchOperations::DoMove(const QString& sourceKey, const QString& targetKey)
{
    mOperations::TransferResult result;
    m_navigator.Guarded(
        QStringLiteral("DoMove"), [&] { result = Transfer(m_navigator, true, sourceKey, targetKey); });
    if (!result.Done)
        return false;
    // Within one database the moved nodes keep their keys: the viewer must
    // not keep what it showed for their old place, yet showing it again is
    // no new visit for the history.
    if (!sourceKey.isEmpty() && EqualText(result.FirstNewKey, sourceKey)) {
        // Both settings come before the selections below, which are what they have to act on. With
        // a new key that differs from the source key they are left alone.
        m_navigator.Flags().ForceViewReload = true;
        m_navigator.SetAddToHistory(false);
    }
    controls::TreeView& tree = m_navigator.tvwCode();
    if (tree.Nodes().Exists(targetKey)) {
        // The target is selected first and HighlightNode then moves on to the new node. Without a
        // new key the target remains the selection.
        tree.Select(targetKey);
        tree.EnsureVisible(targetKey);
    }
    if (!result.FirstNewKey.isEmpty())
        HighlightNode(result.FirstNewKey);
    return true;
}

void BranchOperations::HighlightNode(const QString& nodeKey)
{
    m_navigator.Guarded(QStringLiteral("HighlightNode"), [&] {
        controls::TreeView& tree = m_navigator.tvwCode();
        // A key that is not in the tree leaves selection and expansion untouched.
        if (!tree.Nodes().Exists(nodeKey))
            return;
        tree.EnsureVisible(nodeKey);
        const QString parent = tree.Nodes().Parent(nodeKey);
        // A top node has no parent to expand. The selection comes last, when the node's branch is
        // open.
        if (!parent.isEmpty())
            tree.SetExpanded(parent, true);
        tree.Select(nodeKey);
    });
}

} // namespace vx::explorer::ui
