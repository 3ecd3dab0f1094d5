#include "explorer/TreeBuilder.h"

#include "platform/basic/Text.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "services/NodeKeys.h"
#include "store/PendingEdits.h"
#include "store/StoreContext.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <vector>

namespace vx::explorer {

namespace {

using services::mGlobals::CodeNodeKey;
using services::mGlobals::CodeNodeTag;
using services::mGlobals::DatabaseKey;
using services::mGlobals::FakeCodeKey;
using services::mGlobals::FakeDatabaseKey;
using services::mGlobals::FolderNodeKey;

struct ItemKind {
    int type;
    const char* image;
    int rank; // 0 for a type that is not ordered by kind
};

// Ranks follow the order the tree shows the kinds in; folders rank 1.
constexpr std::array<ItemKind, 13> kItemKinds { {
    { 0, "GenericCode", 13 },
    { 1, "frm", 4 },
    { 2, "bas", 5 },
    { 3, "cls", 3 },
    { 4, "ctl", 8 },
    { 5, "dob", 7 },
    { 6, "dsr", 2 },
    { 7, "pag", 6 },
    { 8, "asp", 9 },
    { 9, "js", 10 },
    { 10, "vbs", 11 },
    { 11, "htm", 12 },
    { 71, "Document", 14 },
} };
constexpr int kFolderRank = 1;
constexpr int kOtherRank = 99;

const ItemKind* FindKind(int type)
{
    const auto found = std::find_if(
        kItemKinds.begin(), kItemKinds.end(), [&](const ItemKind& k) { return k.type == type; });
    return found == kItemKinds.end() ? nullptr : &*found;
}

bool IsNotScanned(const QString& tag)
{
    return EqualText(tag, kNotScannedTag);
}

} // namespace

QString ItemImageKey(int codeType)
{
    const ItemKind* kind = FindKind(codeType);
    return kind ? QString::fromLatin1(kind->image) : QStringLiteral("SimpleCode");
}

controls::SortKey NodeOrderKey(const controls::NodeData& node)
{
    if (services::mGlobals::IsFolderNode(node.Key))
        return { kFolderRank, FoldCase(node.Text) };
    if (services::mGlobals::IsCodeNode(node.Key)) {
        const ItemKind* kind = FindKind(services::mGlobals::GetCodeType(node.Tag));
        return { kind ? kind->rank : kOtherRank, FoldCase(node.Text) };
    }
    // Routines and placeholders keep their place after the folders and items.
    return { kOtherRank + 1, QString() };
}

TreeBuilder::TreeBuilder(store::StoreContext& store, std::function<void(const QString& key)> insureIcon)
    : m_store(store)
    , m_insureIcon(std::move(insureIcon))
{
}

controls::TreeModel& TreeBuilder::Tree()
{
    return m_store.CodeTree;
}

void TreeBuilder::SetFolderImages(const QString& collapsed, const QString& expanded)
{
    m_folderImage = collapsed;
    m_folderExpandedImage = expanded;
}

void TreeBuilder::BuildTreeDatabase(int index)
{
    controls::TreeModel& tree = Tree();
    const QString key = DatabaseKey(index);
    if (!tree.Exists(key) || !IsNotScanned(tree.Tag(key)))
        return;
    dao::Database* database = m_store.OpenDatabases.OpenDbDatabase(index);
    const QString rootText = tree.Text(key);
    // Every step on its own: a failure leaves the rest of the build to run.
    auto step = [&](auto&& work) {
        try {
            work();
        } catch (...) {
        }
    };
    step([&] {
        if (tree.Exists(FakeDatabaseKey(index)))
            tree.Remove(FakeDatabaseKey(index));
    });
    services::mGlobals::Progress& progress = m_store.App.Progress;
    step([&] {
        qint64 count = 0;
        if (auto* folders = m_store.OpenDatabases.OpenDbCategories(index))
            count += folders->RecordCount();
        if (auto* items = m_store.OpenDatabases.OpenDbCodeChunks(index))
            count += items->RecordCount();
        progress.StartProgress(static_cast<int>(std::min<qint64>(count, INT_MAX)));
    });
    m_store.Host.SetStatusText(QStringLiteral("Scanning database '") + rootText + QStringLiteral("'..."));
    auto advance = [&](qsizetype steps) {
        progress.SetValue(static_cast<int>(std::min<qint64>(progress.Value() + steps, progress.Max())));
    };

    QStringList folderKeys;
    step([&] {
        if (!database)
            return;
        // Read in Level, Categ order, but placed by parent links: a folder whose
        // Level is stale still finds its parent, and one whose parent is gone
        // is left out, as is a cycle.
        auto rows = database->OpenQuery(
            QStringLiteral("SELECT Categ, Parent, Name FROM Categories ORDER BY Level, Categ"));
        QHash<qint32, std::vector<controls::NewNode>> children;
        QHash<qint32, QList<qint32>> childIds;
        qsizetype rowCount = 0;
        for (; !rows->IsEOF(); rows->MoveNext()) {
            const qint32 categ = static_cast<qint32>(rows->Value(QStringLiteral("Categ")).ToLong());
            const qint32 parent = static_cast<qint32>(rows->Value(QStringLiteral("Parent")).ToLong());
            children[parent].push_back({ FolderNodeKey(index, categ),
                rows->Value(QStringLiteral("Name")).SafeString(), m_folderImage, kFolderBuiltTag });
            childIds[parent].append(categ);
            ++rowCount;
        }
        QList<qint32> pending { 0 };
        QSet<qint32> placed { 0 };
        while (!pending.isEmpty()) {
            const qint32 parent = pending.takeFirst();
            auto found = children.find(parent);
            if (found == children.end())
                continue;
            const QString parentKey = parent == 0 ? key : FolderNodeKey(index, parent);
            step([&] { tree.AddChildren(parentKey, found.value()); });
            for (const controls::NewNode& node : found.value())
                folderKeys.append(node.Key);
            for (qint32 child : childIds.value(parent)) {
                if (!placed.contains(child)) {
                    placed.insert(child);
                    pending.append(child);
                }
            }
        }
        advance(rowCount);
    });
    for (const QString& folder : folderKeys)
        step([&] { tree.SetExpandedImage(folder, m_folderExpandedImage); });

    step([&] {
        if (!database)
            return;
        // The rows are read one by one, straight into nodes: the branch holds
        // thousands, and a recordset would first copy each into values. Items
        // of one type share their picture and tag texts.
        QHash<qint32, std::vector<controls::NewNode>> items;
        QList<qint32> order;
        QSet<QString> images;
        QHash<int, std::pair<QString, QString>> typeTexts;
        qsizetype rowCount = 0;
        database->ReadRows(
            QStringLiteral("SELECT CodeId, Categ, Name, Type FROM CodeChunks ORDER BY Categ, Name"), {},
            [&](const dao::QueryRow& row) {
                const qint32 categ = static_cast<qint32>(row.Integer(1));
                const int type = static_cast<int>(row.Integer(3));
                auto texts = typeTexts.find(type);
                if (texts == typeTexts.end()) {
                    texts = typeTexts.insert(type, { ItemImageKey(type), CodeNodeTag(type) });
                    images.insert(texts->first);
                }
                auto& list = items[categ];
                if (list.empty())
                    order.append(categ);
                list.push_back({ CodeNodeKey(index, static_cast<qint32>(row.Integer(0))), row.Text(2),
                    texts->first, texts->second });
                ++rowCount;
            });
        step([&] { tree.Reserve(rowCount); });
        for (const QString& image : images)
            step([&] {
                if (m_insureIcon)
                    m_insureIcon(image);
            });
        for (qint32 categ : order) {
            const QString folder = FolderNodeKey(index, categ);
            // By reference: value() would copy every node of the folder.
            if (tree.Exists(folder))
                step([&] { tree.AddChildren(folder, *items.constFind(categ)); });
        }
        advance(rowCount);
    });

    // Every folder of the branch in one pass: one layout change for the
    // view instead of one for each folder.
    step([&] { tree.SortChildren(key, NodeOrderKey, true); });
    step([&] { tree.SetTag(key, QString()); });
    m_store.Host.SetStatusText(
        QStringLiteral("Scanning database '") + rootText + QStringLiteral("' - done."));
    step([&] {
        // The bar stays in place, empty.
        progress.StopProgress(false);
    });
}

void TreeBuilder::ScanFolderNodeForMembers(const QString& folderKey, bool showProgress, bool force)
{
    controls::TreeModel& tree = Tree();
    if (!tree.Exists(folderKey) || (!force && EqualText(tree.Tag(folderKey), kScannedTag)))
        return;
    const int index = services::mGlobals::GetIndex(folderKey);
    dao::Database* database = m_store.OpenDatabases.OpenDbDatabase(index);
    if (!database)
        throw Error(ErrorNumber::ObjectVariableNotSet,
            QStringLiteral("No database is open as number %1.").arg(index));
    const QStringList children = tree.Children(folderKey);
    services::mGlobals::Progress& progress = m_store.App.Progress;
    if (showProgress) {
        progress.StartProgress(static_cast<int>(children.size()));
        m_store.Host.SetStatusText(QStringLiteral("Retrieving code items from database..."));
    }
    auto isBare = [&](const QString& child) {
        return services::mGlobals::IsCodeNode(child) && tree.ChildCount(child) == 0;
    };
    QSet<qint32> withMembers;
    try {
        if (std::any_of(children.begin(), children.end(), isBare)) {
            // One query for the folder instead of one seek per item.
            auto rows = database->OpenQuery(
                QStringLiteral("SELECT DISTINCT m.CodeId FROM Members m JOIN CodeChunks c "
                               "ON c.CodeId = m.CodeId WHERE c.Categ = ?"),
                { Variant(services::mGlobals::GetRecordId(folderKey)) });
            for (; !rows->IsEOF(); rows->MoveNext())
                withMembers.insert(static_cast<qint32>(rows->Value(QStringLiteral("CodeId")).ToLong()));
        }
    } catch (...) {
        // The caller reports it; the bar does not stay in a run of its own.
        if (showProgress)
            progress.StopProgress(false);
        throw;
    }
    for (const QString& child : children) {
        if (isBare(child) && withMembers.contains(services::mGlobals::GetRecordId(child)))
            tree.Add(child, controls::Relation::Child, FakeCodeKey(child), QStringLiteral("Fake"));
    }
    tree.SetTag(folderKey, kScannedTag);
    if (showProgress) {
        // Every child visited counts, folder or item; set once, not per child.
        progress.SetValue(static_cast<int>(std::min<qsizetype>(children.size(), progress.Max())));
        m_store.Host.SetStatusText(QStringLiteral("Retrieving code items from database - done."));
        progress.StopProgress(false);
    }
}

bool TreeBuilder::ExpandItem(const QString& itemKey)
{
    controls::TreeModel& tree = Tree();
    if (!tree.Exists(itemKey))
        return false;
    const QString first = tree.FirstChild(itemKey);
    if (first.isEmpty() || !EqualText(first, FakeCodeKey(itemKey)))
        return false;
    // The store lists an item's routines in the style in force, also after a save.
    store::mDatabaseSupport::RescanNode(m_store, itemKey);
    return true;
}

void TreeBuilder::InsureNodeIsOrdered(const QString& parentKey, bool recurse)
{
    controls::TreeModel& tree = Tree();
    if (parentKey.isEmpty() || !tree.Exists(parentKey) || tree.ChildCount(parentKey) == 0)
        return;
    tree.SetSorted(parentKey, false);
    tree.SortChildren(parentKey, NodeOrderKey, false);
    if (recurse) {
        for (const QString& child : tree.Children(parentKey)) {
            if (services::mGlobals::IsFolderNode(child))
                InsureNodeIsOrdered(child, true);
        }
    }
}

QStringList TreeBuilder::ClearAllMemberNodes()
{
    controls::TreeModel& tree = Tree();
    QStringList routines;
    for (const QString& key : tree.Keys()) {
        if (services::mGlobals::IsRoutineNode(key))
            routines.append(key);
        else if (services::mGlobals::IsFolderNode(key))
            tree.SetTag(key, QString());
    }
    for (const QString& key : routines) {
        try {
            if (tree.Exists(key))
                tree.Remove(key);
        } catch (...) {
        }
    }
    return routines;
}

} // namespace vx::explorer
