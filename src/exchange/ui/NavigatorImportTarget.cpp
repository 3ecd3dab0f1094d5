/*
 * Writes imported folders and code items into an open database and mirrors them in the navigator's
 * tree. AddCodeItem stores the record first and then adds its node, while m_changedFolders
 * collects the folders whose children need sorting. BeginTrans, CommitTrans and Rollback keep a
 * nesting depth, so that nodes added inside a transaction can be taken out again with their rows.
 * Finish does the postponed ordering and scanning once for the whole import, and the destructor
 * calls it too.
 */
#include "exchange/ui/NavigatorImportTarget.h"

#include "exchange/ItemTypes.h"
#include "explorer/TreeBuilder.h"
#include "explorer/mOperations.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "services/NodeKeys.h"
#include "store/mDatabaseSupport.h"

#include <QScopeGuard>

namespace vx::exchange::ui {

namespace keys = services::mGlobals;

NavigatorImportTarget::NavigatorImportTarget(explorer::ui::ctlNavigator& navigator)
    : m_navigator(navigator)
{
}

// Covers a caller that did not call Finish. After an explicit Finish the set of changed folders is
// empty and this does nothing.
NavigatorImportTarget::~NavigatorImportTarget()
{
    m_navigator.Guarded(QStringLiteral("AddCodeItemToDb"), [&] { Finish(); });
}

// Finds the folder an item would go into: a folder is its own answer, a code item gives its
// parent, and a routine the parent of the code item it belongs to. Any other key, an empty one or
// one not in the tree gives an empty string.
QString NavigatorImportTarget::FolderOf(const QString& nodeKey) const
{
    const controls::TreeModel& nodes = m_navigator.CodeTree();
    if (nodeKey.isEmpty() || !nodes.Exists(nodeKey))
        return {};
    if (keys::IsFolderNode(nodeKey))
        return nodeKey;
    if (keys::IsCodeNode(nodeKey))
        return nodes.Parent(nodeKey);
    if (keys::IsRoutineNode(nodeKey))
        return nodes.Parent(keys::CodeKeyOfRoutine(nodeKey));
    return {};
}

std::optional<QString> NavigatorImportTarget::NewFolder(
    const QString& parentKey, const QString& name, bool reuseSameNamed)
{
    // The navigator decides reuse from its import options; give it the
    // caller's choice for this one folder.
    const bool createName = m_navigator.ImportCreateName;
    const bool createFolders = m_navigator.ImportCreateFolders;
    m_navigator.ImportCreateName = !reuseSameNamed;
    m_navigator.ImportCreateFolders = true;
    const QString key = m_navigator.OnNewFolderEx2(parentKey, name);
    m_navigator.ImportCreateName = createName;
    m_navigator.ImportCreateFolders = createFolders;
    // An empty key means no folder was made or found; FolderRefused passes on the navigator's flag
    // for a refused write.
    if (key.isEmpty())
        return std::nullopt;
    // The parent is noted, not the new folder, because it is the parent's children that Finish
    // must put in order.
    const QString parent = m_navigator.CodeTree().Parent(key);
    if (!parent.isEmpty())
        m_changedFolders.insert(parent);
    return key;
}

// Adds one item as a record, its routines and a tree node. It returns false, with nothing written,
// when no folder can be found or the name is empty; a database that is not open and a failing
// write throw instead.
bool NavigatorImportTarget::AddCodeItem(const QString& folderKey, const ImportedItem& item)
{
    const QString folder = FolderOf(folderKey);
    if (folder.isEmpty() || item.name.isEmpty())
        return false;
    store::StoreContext& store = m_navigator.Store();
    const int index = keys::GetIndex(folder);
    dao::Database* database = store.OpenDatabases.OpenDbDatabase(index);
    if (!database)
        throw Error(ErrorNumber::ObjectVariableNotSet,
            QStringLiteral("No database is open as number %1.").arg(index));

    using namespace explorer::mOperations;
    // The name passes through two checks, the result of the inner one feeding the outer. The
    // record and the tree node both get the final name, which may differ from item.name.
    const QString name
        = ValidateUniqueChildName(store, folder, ValidateUniqueCodeInDB(store, folder, item.name));
    const bool component = IsComponentType(item.type);

    auto rows = database->OpenTable(QStringLiteral("CodeChunks"));
    rows->AddNew();
    try {
        rows->SetValue(QStringLiteral("Categ"), Variant(keys::GetRecordId(folder)));
        rows->SetValue(QStringLiteral("Name"), Variant(name));
        rows->SetValue(QStringLiteral("Type"), Variant(static_cast<qint32>(item.type)));
        rows->SetValue(QStringLiteral("Code"), Variant(item.code));
        rows->SetValue(QStringLiteral("DesignerString"), Variant(item.designerString));
        // An invalid QTime with a valid date makes QDateTime use midnight, so only the day is
        // recorded.
        rows->SetValue(QStringLiteral("LastModified"), Variant(QDateTime(store.Now().date(), QTime())));
        if (HasCompanion(item.type) && !item.designerFileName.isEmpty()) {
            rows->SetValue(QStringLiteral("DesignerFileName"), Variant(item.designerFileName));
            rows->SetValue(QStringLiteral("Designer"), Variant(item.designer));
        }
        if (component) {
            // A failing colouriser leaves the Cache to be made at the first view.
            const std::optional<QString> body = store.CodeGetter->TryMakeRTFFromTxt(item.code, true);
            rows->SetValue(QStringLiteral("Cache"), Variant(body.value_or(QStringLiteral("0"))));
        }
        rows->Update();
    } catch (...) {
        // Drops the half-filled new record before the error goes on to the caller.
        rows->CancelUpdate();
        throw;
    }
    // As in DAO, Update does not make the new record the current one. Without this move CodeId
    // would be read from another row, and the routines and the tree key would then point to the
    // wrong item.
    rows->SetBookmark(rows->LastModified());
    const qint32 codeId = static_cast<qint32>(rows->Value(QStringLiteral("CodeId")).ToLong());
    // The table is let go before the routines are written.
    rows.reset();
    if (component && !item.sourcePath.isEmpty())
        store.CodeGetter->SendRoutinesToTable(
            item.code, codeId, index, item.type == CodeType::Module, nullptr);

    AddCodeItemToTree(folder, index, codeId, name, item.type);
    return true;
}

void NavigatorImportTarget::AddCodeItemToTree(
    const QString& folder, int index, qint32 codeId, const QString& name, int type)
{
    // Unordered until Finish.
    controls::TreeModel& nodes = m_navigator.CodeTree();
    const QString image = explorer::ItemImageKey(type);
    m_navigator.InsureIconExists(image);
    const QString key = keys::CodeNodeKey(index, codeId);
    nodes.Add(folder, controls::Relation::Child, key, name, image);
    nodes.SetTag(key, keys::CodeNodeTag(type));
    // Outside a transaction there is nothing to roll back, so the key is not kept.
    if (m_depth > 0)
        m_addedInTransaction.append(key);
    m_changedFolders.insert(folder);
    m_lastItem = key;
}

bool NavigatorImportTarget::IsLibraryFolder(const QString& folderKey)
{
    return store::mDatabaseSupport::IsVXDatabase(m_navigator.Store(), folderKey);
}

void NavigatorImportTarget::BeginTrans()
{
    m_navigator.Store().JetWorkspace.BeginTrans();
    // Raised only after the workspace has begun, so a BeginTrans that throws leaves the depth as
    // it was.
    ++m_depth;
}

void NavigatorImportTarget::CommitTrans()
{
    m_navigator.Store().JetWorkspace.CommitTrans();
    // A commit that throws does not reach this line, which leaves the depth for the Rollback that
    // follows. An inner commit going from 2 to 1 keeps the keys, as the outer transaction can
    // still undo those rows.
    if (--m_depth == 0)
        m_addedInTransaction.clear();
}

bool NavigatorImportTarget::FolderRefused() const
{
    return m_navigator.ImportWriteRefused;
}

bool NavigatorImportTarget::TransactionLost() const
{
    return m_navigator.Store().JetWorkspace.TransactionUndone();
}

void NavigatorImportTarget::Rollback()
{
    // Lowered first because the guard below tests it as it leaves, after the workspace's Rollback
    // has returned or thrown. With two levels open, the inner call gets 1 and keeps the nodes; the
    // outer gets 0 and removes them.
    --m_depth;
    // The nodes go whatever the rollback says: a commit that failed may have
    // ended the transaction already, and its rows with it.
    const auto removeNodes = qScopeGuard([&] {
        // Only the outermost rollback takes rows away.
        if (m_depth > 0)
            return;
        controls::TreeModel& nodes = m_navigator.CodeTree();
        // A node may already have gone along with its parent, hence the test. m_lastItem is
        // cleared so that it does not name a removed node.
        for (const QString& key : std::as_const(m_addedInTransaction)) {
            if (nodes.Exists(key))
                nodes.Remove(key);
            if (m_lastItem == key)
                m_lastItem.clear();
        }
        m_addedInTransaction.clear();
    });
    m_navigator.Store().JetWorkspace.Rollback();
}

void NavigatorImportTarget::Finish()
{
    if (m_changedFolders.isEmpty())
        return;
    store::StoreContext& store = m_navigator.Store();
    controls::TreeModel& nodes = m_navigator.CodeTree();
    // Empties the member before the work starts, so a later call returns at once and a folder
    // noted meanwhile cannot disturb this loop.
    const QSet<QString> folders = std::exchange(m_changedFolders, {});
    for (const QString& folder : folders) {
        // A folder can have left the tree since it was noted.
        if (!nodes.Exists(folder))
            continue;
        m_navigator.InsureNodeIsOrdered(folder, false);
        // Changed keys that are not folder nodes are only put in order.
        if (keys::IsFolderNode(folder)) {
            // A folder scanned before gets its new items' placeholders too.
            nodes.SetTag(folder, explorer::kNotScannedTag);
            m_navigator.Guarded(QStringLiteral("AddCodeItemToDb"),
                [&] { m_navigator.Builder().ScanFolderNodeForMembers(folder); });
        }
    }
    // Set only when something changed, since an empty set returns at the top.
    store.IndexListDirty = true;
}

} // namespace vx::exchange::ui
