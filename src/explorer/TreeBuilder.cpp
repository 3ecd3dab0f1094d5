#include "explorer/TreeBuilder.h"

#include "platform/basic/Text.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/ReadAhead.h"
#include "platform/dao/Recordset.h"
#include "services/NodeKeys.h"
#include "store/OpenDatabases.h"
#include "store/PendingEdits.h"
#include "store/StoreContext.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <array>
#include <numeric>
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

int RankOf(const QString& key, const QString& tag)
{
    if (services::mGlobals::IsFolderNode(key))
        return kFolderRank;
    if (services::mGlobals::IsCodeNode(key)) {
        const ItemKind* kind = FindKind(services::mGlobals::GetCodeType(tag));
        return kind ? kind->rank : kOtherRank;
    }
    // Routines and placeholders keep their place after the folders and items.
    return kOtherRank + 1;
}

controls::SortKey OrderKeyOf(const QString& key, const QString& text, const QString& tag)
{
    const int rank = RankOf(key, tag);
    return { rank, rank > kOtherRank ? QString() : FoldCase(text) };
}

} // namespace

// The folders by their parent, the items by their folder.
struct BranchNodes {
    QHash<qint32, std::vector<controls::NewNode>> folders; // pictures set as they go in
    QHash<qint32, QList<qint32>> folderIds;
    qsizetype folderRows = 0;
    QHash<qint32, std::vector<controls::NewNode>> items;
    QList<qint32> itemFolders; // in the order read
    QSet<QString> images;
    qsizetype itemRows = 0;
};

namespace {

void ReadFolders(dao::Database& database, int index, BranchNodes& nodes)
{
    // Read in Level, Categ order; the build places them by parent links.
    auto rows = database.OpenQuery(
        QStringLiteral("SELECT Categ, Parent, Name FROM Categories ORDER BY Level, Categ"));
    for (; !rows->IsEOF(); rows->MoveNext()) {
        const qint32 categ = static_cast<qint32>(rows->Value(QStringLiteral("Categ")).ToLong());
        const qint32 parent = static_cast<qint32>(rows->Value(QStringLiteral("Parent")).ToLong());
        nodes.folders[parent].push_back({ FolderNodeKey(index, categ),
            rows->Value(QStringLiteral("Name")).SafeString(), QString(), kFolderBuiltTag });
        nodes.folderIds[parent].append(categ);
        ++nodes.folderRows;
    }
}

// filter narrows the rows read: "WHERE Categ = 0" for the first level.
void ReadItems(dao::Database& database, int index, BranchNodes& nodes, const QString& filter = {})
{
    // The rows are read one by one, straight into nodes: the branch holds
    // thousands, and a recordset would first copy each into values. Items
    // of one type share their picture and tag texts.
    QHash<int, std::pair<QString, QString>> typeTexts;
    std::vector<controls::NewNode>* list = nullptr;
    qint32 listCateg = 0;
    database.ReadRows(QStringLiteral("SELECT CodeId, Categ, Name, Type FROM CodeChunks ") + filter
            + QStringLiteral(" ORDER BY Categ, Name"),
        {}, [&](const dao::QueryRow& row) {
            const qint32 categ = static_cast<qint32>(row.Integer(1));
            const int type = static_cast<int>(row.Integer(3));
            auto texts = typeTexts.find(type);
            if (texts == typeTexts.end()) {
                texts = typeTexts.insert(type, { ItemImageKey(type), CodeNodeTag(type) });
                nodes.images.insert(texts->first);
            }
            // The rows come folder by folder: one look-up per folder. The
            // list is taken again after any other folder's, as an insertion
            // may move the table's values.
            if (!list || categ != listCateg) {
                list = &nodes.items[categ];
                listCateg = categ;
                if (list->empty())
                    nodes.itemFolders.append(categ);
            }
            list->push_back({ CodeNodeKey(index, static_cast<qint32>(row.Integer(0))), row.Text(2),
                texts->first, texts->second });
            ++nodes.itemRows;
        });
}

// Orders one parent's new folders or items as NodeOrderKey does, stably,
// without a folded copy of each name (CompareText orders as the folded names
// do). The query gives each folder's items in name order, so that most lists
// only need their kinds grouped, which keeps that order.
void OrderNodes(std::vector<controls::NewNode>& list)
{
    const std::size_t count = list.size();
    if (count < 2)
        return;
    std::vector<int> ranks(count);
    for (std::size_t i = 0; i < count; ++i)
        ranks[i] = RankOf(list[i].Key, list[i].Tag);
    const auto less = [&](std::size_t a, std::size_t b) {
        if (ranks[a] != ranks[b])
            return ranks[a] < ranks[b];
        return ranks[a] <= kOtherRank && CompareText(list[a].Text, list[b].Text) < 0;
    };
    bool ranksInOrder = true;
    bool namesInOrder = true;
    for (std::size_t i = 1; i < count && namesInOrder; ++i) {
        ranksInOrder = ranksInOrder && ranks[i - 1] <= ranks[i];
        namesInOrder = CompareText(list[i - 1].Text, list[i].Text) <= 0;
    }
    if (ranksInOrder && namesInOrder)
        return;
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t(0));
    if (namesInOrder)
        std::stable_sort(
            order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ranks[a] < ranks[b]; });
    else
        std::stable_sort(order.begin(), order.end(), less);
    std::vector<controls::NewNode> ordered;
    ordered.reserve(count);
    for (std::size_t i : order)
        ordered.push_back(std::move(list[i]));
    list = std::move(ordered);
}

// Each parent's new folders and items in the tree's order. Folders rank
// before every item, so each folder's children in the tree are then its
// folders and then its items, each list in order.
void OrderBranch(BranchNodes& nodes)
{
    for (auto* lists : { &nodes.folders, &nodes.items })
        for (std::vector<controls::NewNode>& list : *lists)
            OrderNodes(list);
}

} // namespace

// A branch read on a thread of its own (dao::ReadAhead); its nodes are the
// thread's until Finish has said they hold.
struct BranchReadAheads::Read {
    Read(const QString& path, int databaseIndex)
        : index(databaseIndex)
        , read(path, [this](dao::Database& database) {
            ReadFolders(database, index, nodes);
            ReadItems(database, index, nodes);
            OrderBranch(nodes);
        })
    {
    }
    const int index;
    BranchNodes nodes;
    dao::ReadAhead read; // last: its thread ends before the nodes go
};

BranchReadAheads::BranchReadAheads() = default;
BranchReadAheads::~BranchReadAheads() = default;
BranchReadAheads::BranchReadAheads(BranchReadAheads&& other) noexcept = default;
BranchReadAheads& BranchReadAheads::operator=(BranchReadAheads&& other) noexcept = default;

void BranchReadAheads::Start(const QString& path, int index)
{
    // Only a head start: without memory for it the branch is read the
    // ordinary way when it is first shown.
    try {
        m_reads.push_back(std::make_unique<Read>(path, index));
    } catch (const std::bad_alloc&) {
    }
}

QString ItemImageKey(int codeType)
{
    const ItemKind* kind = FindKind(codeType);
    return kind ? QString::fromLatin1(kind->image) : QStringLiteral("SimpleCode");
}

controls::SortKey NodeOrderKey(const controls::NodeData& node)
{
    return OrderKeyOf(node.Key, node.Text, node.Tag);
}

// What is still to be added of a branch built in two steps. Its rows are the
// read ahead's, or read again when the file changed since; the keys of the
// nodes marked deferred are kept in the order they were marked, so that the
// idle additions go from the top down.
struct TreeBuilder::DeferredBranch {
    std::unique_ptr<BranchReadAheads::Read> ahead;
    bool ready = false;
    BranchNodes nodes;
    QStringList marked;
    qsizetype next = 0;
};

TreeBuilder::TreeBuilder(store::StoreContext& store, std::function<void(const QString& key)> insureIcon)
    : m_store(store)
    , m_tree(&store.CodeTree)
    , m_insureIcon(std::move(insureIcon))
{
}

TreeBuilder::~TreeBuilder()
{
    if (m_tree)
        m_tree->SetDeferredNodes(nullptr);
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

void TreeBuilder::TakeReadAheads(BranchReadAheads reads)
{
    m_readAheads = std::move(reads);
}

void TreeBuilder::DropReadAheads()
{
    m_readAheads = BranchReadAheads();
}

std::unique_ptr<BranchReadAheads::Read> TreeBuilder::TakeReadAhead(int index, const dao::Database& database)
{
    auto& reads = m_readAheads.m_reads;
    for (auto it = reads.begin(); it != reads.end(); ++it) {
        if (!(*it)->read.IsFor(database))
            continue;
        std::unique_ptr<BranchReadAheads::Read> ahead = std::move(*it);
        reads.erase(it);
        if (ahead->index != index)
            return nullptr;
        return ahead;
    }
    return nullptr;
}

void TreeBuilder::SetFolderImages(std::vector<controls::NewNode>& folders) const
{
    for (controls::NewNode& node : folders) {
        node.Image = m_folderImage;
        node.ExpandedImage = m_folderExpandedImage;
    }
}

bool TreeBuilder::BuildFirstLevel(
    int index, dao::Database& database, std::unique_ptr<BranchReadAheads::Read> ahead)
{
    controls::TreeModel& tree = Tree();
    const QString key = DatabaseKey(index);
    // Every folder (few beside the items): their parent links tell which
    // folders of the first level hold folders. Which hold items, one query
    // on the items' folder index says.
    BranchNodes first;
    ReadFolders(database, index, first);
    ReadItems(database, index, first, QStringLiteral("WHERE Categ = 0"));
    QSet<qint32> withItems;
    database.ReadRows(QStringLiteral("SELECT Categ FROM Categories c WHERE Parent = 0 AND EXISTS "
                                     "(SELECT 1 FROM CodeChunks i WHERE i.Categ = c.Categ)"),
        {}, [&](const dao::QueryRow& row) { withItems.insert(static_cast<qint32>(row.Integer(0))); });
    std::vector<controls::NewNode> folders = std::move(first.folders[0]);
    std::vector<controls::NewNode> items = std::move(first.items[0]);
    OrderNodes(folders);
    OrderNodes(items);
    SetFolderImages(folders);
    for (const QString& image : std::as_const(first.images))
        if (m_insureIcon)
            m_insureIcon(image);
    // Read: from here on the first level goes in whatever fails, each step
    // on its own, as in a build.
    auto step = [](auto&& work) {
        try {
            work();
        } catch (...) {
        }
    };
    const bool alone = tree.ChildCount(key) == 0;
    step([&] { tree.AddChildren(key, folders); });
    step([&] { tree.AddChildren(key, items); });
    if (!alone)
        step([&] { tree.SortChildren(key, NodeOrderKey, false); });
    auto branch = std::make_unique<DeferredBranch>();
    branch->ahead = std::move(ahead);
    for (const controls::NewNode& folder : folders) {
        const qint32 categ = services::mGlobals::GetRecordId(folder.Key);
        if ((first.folders.contains(categ) || withItems.contains(categ)) && tree.Exists(folder.Key)) {
            tree.SetDeferred(folder.Key, true);
            branch->marked.append(folder.Key);
        }
    }
    if (!branch->marked.isEmpty()) {
        m_deferred[index] = std::move(branch);
        tree.SetDeferredNodes(this);
    }
    return true;
}

void TreeBuilder::Ready(int index, DeferredBranch& branch)
{
    if (branch.ready)
        return;
    branch.ready = true;
    dao::Database* database = m_store.OpenDatabases.OpenDbDatabase(index);
    try {
        if (branch.ahead && database && branch.ahead->read.Finish(*database)) {
            branch.nodes = std::move(branch.ahead->nodes);
        } else if (database) {
            // Changed since it was read ahead: as it is now. Nodes that are
            // already in the tree are left as they are.
            ReadFolders(*database, index, branch.nodes);
            ReadItems(*database, index, branch.nodes);
            OrderBranch(branch.nodes);
        }
    } catch (...) {
        // Read as far as it went; what is missing stays out, as in a build.
    }
    branch.ahead.reset();
    for (std::vector<controls::NewNode>& folders : branch.nodes.folders)
        SetFolderImages(folders);
    for (const QString& image : std::as_const(branch.nodes.images)) {
        try {
            if (m_insureIcon)
                m_insureIcon(image);
        } catch (...) {
        }
    }
}

void TreeBuilder::AddFrom(DeferredBranch& branch, const QString& parentKey)
{
    controls::TreeModel& tree = Tree();
    if (!tree.Exists(parentKey))
        return;
    const qint32 categ = services::mGlobals::GetRecordId(parentKey);
    std::vector<controls::NewNode> children;
    for (auto* lists : { &branch.nodes.folders, &branch.nodes.items }) {
        auto found = lists->find(categ);
        if (found == lists->end())
            continue;
        for (controls::NewNode& node : found.value())
            if (!tree.Exists(node.Key))
                children.push_back(std::move(node));
        lists->erase(found);
    }
    tree.AddChildren(parentKey, children);
    for (const controls::NewNode& child : children) {
        if (!services::mGlobals::IsFolderNode(child.Key))
            break; // the folders come first
        const qint32 below = services::mGlobals::GetRecordId(child.Key);
        if (branch.nodes.folders.contains(below) || branch.nodes.items.contains(below)) {
            tree.SetDeferred(child.Key, true);
            branch.marked.append(child.Key);
        }
    }
}

void TreeBuilder::AddChildrenOf(const QString& key)
{
    const auto found = m_deferred.find(services::mGlobals::GetIndex(key));
    if (found == m_deferred.end())
        return;
    try {
        Ready(found->first, *found->second);
        AddFrom(*found->second, key);
    } catch (...) {
    }
}

bool TreeBuilder::MayHold(const QString& key) const
{
    return (services::mGlobals::IsFolderNode(key) || services::mGlobals::IsCodeNode(key))
        && m_deferred.contains(services::mGlobals::GetIndex(key));
}

void TreeBuilder::AddAll(const QString& key)
{
    controls::TreeModel& tree = Tree();
    for (auto it = m_deferred.begin(); it != m_deferred.end();) {
        if (!key.isEmpty() && it->first != services::mGlobals::GetIndex(key)) {
            ++it;
            continue;
        }
        DeferredBranch& branch = *it->second;
        try {
            Ready(it->first, branch);
            // AddFrom appends to the list it walks.
            for (; branch.next < branch.marked.size(); ++branch.next) {
                const QString marked = branch.marked.at(branch.next);
                if (!tree.IsDeferred(marked))
                    continue;
                tree.SetDeferred(marked, false);
                AddFrom(branch, marked);
            }
        } catch (...) {
        }
        it = m_deferred.erase(it);
    }
}

void TreeBuilder::Removing(const QString& key)
{
    // A database's node goes when it closes: its rows are not needed. A
    // folder that goes is rare; its branch is completed, and then goes whole.
    if (key.isEmpty())
        m_deferred.clear();
    else if (services::mGlobals::IsDatabaseNode(key))
        m_deferred.erase(services::mGlobals::GetIndex(key));
    else
        AddAll(key);
}

bool TreeBuilder::AddSomeDeferred(std::chrono::milliseconds budget)
{
    QElapsedTimer clock;
    clock.start();
    controls::TreeModel& tree = Tree();
    // At least one node each time, however short the budget.
    while (!m_deferred.empty()) {
        const auto first = m_deferred.begin();
        DeferredBranch& branch = *first->second;
        if (branch.next >= branch.marked.size()) {
            m_deferred.erase(first);
            continue;
        }
        const QString marked = branch.marked.at(branch.next++);
        // Through the tree, as any look-up that needs the children would.
        if (tree.IsDeferred(marked))
            tree.AddDeferredChildren(marked);
        if (clock.elapsed() >= budget.count())
            break;
    }
    return !m_deferred.empty();
}

void TreeBuilder::AddDeferredLater()
{
    if (m_deferred.empty())
        return;
    if (!m_deferredTimer) {
        m_deferredTimer = std::make_unique<QTimer>();
        m_deferredTimer->setSingleShot(true);
        // Slices short enough that a click or a key between two of them is
        // answered at once.
        QObject::connect(m_deferredTimer.get(), &QTimer::timeout, [this] {
            if (AddSomeDeferred(std::chrono::milliseconds(8)))
                m_deferredTimer->start(0);
        });
    }
    m_deferredTimer->start(0);
}
void TreeBuilder::BuildTreeDatabase(int index)
{
    controls::TreeModel& tree = Tree();
    const QString key = DatabaseKey(index);
    if (!tree.Exists(key) || !IsNotScanned(tree.Tag(key)))
        return;
    // Built while another process holds the file, the branch would be
    // empty for good: it stays unbuilt, placeholder and all, for the next
    // expansion, and the lock is told.
    try {
        store::mDatabaseSupport::EnsureReadable(m_store, index);
    } catch (const Error& error) {
        if (dao::IsReadKeptOut(error.Number(), error.Description())) {
            m_store.Report(error, QStringLiteral("ctlNavigator.BuildTreeDatabase"));
            return;
        }
    } catch (...) {
    }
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
    std::unique_ptr<BranchReadAheads::Read> ahead;
    step([&] {
        if (database)
            ahead = TakeReadAhead(index, *database);
    });
    // The nodes of each parent are put in the tree's order before they go
    // in; they stay so when nothing else is under the database's node, and
    // the branch needs no sort of its own.
    bool ordered = false;
    step([&] { ordered = tree.ChildCount(key) == 0 && !tree.IsSorted(key); });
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

    // Read ahead at start-up: the first level now, the rest as it is needed.
    bool firstLevel = false;
    if (ahead && database)
        step([&] { firstLevel = BuildFirstLevel(index, *database, std::move(ahead)); });
    ahead.reset();

    BranchNodes nodes;
    QStringList folderKeys;
    step([&] {
        if (!database || firstLevel)
            return;
        ReadFolders(*database, index, nodes);
        for (std::vector<controls::NewNode>& list : nodes.folders)
            OrderNodes(list);
        // Placed by parent links, from the top: a folder whose Level is
        // stale still finds its parent, and one whose parent is gone is left
        // out, as is a cycle.
        QList<qint32> pending { 0 };
        QSet<qint32> placed { 0 };
        while (!pending.isEmpty()) {
            const qint32 parent = pending.takeFirst();
            auto found = nodes.folders.find(parent);
            if (found == nodes.folders.end())
                continue;
            const QString parentKey = parent == 0 ? key : FolderNodeKey(index, parent);
            for (controls::NewNode& node : found.value())
                node.Image = m_folderImage;
            step([&] { tree.AddChildren(parentKey, found.value()); });
            for (const controls::NewNode& node : found.value())
                folderKeys.append(node.Key);
            for (qint32 child : nodes.folderIds.value(parent)) {
                if (!placed.contains(child)) {
                    placed.insert(child);
                    pending.append(child);
                }
            }
        }
        advance(nodes.folderRows);
    });
    for (const QString& folder : folderKeys)
        step([&] { tree.SetExpandedImage(folder, m_folderExpandedImage); });

    step([&] {
        if (!database || firstLevel)
            return;
        ReadItems(*database, index, nodes);
        for (std::vector<controls::NewNode>& list : nodes.items)
            OrderNodes(list);
        step([&] { tree.Reserve(nodes.itemRows); });
        for (const QString& image : std::as_const(nodes.images))
            step([&] {
                if (m_insureIcon)
                    m_insureIcon(image);
            });
        for (qint32 categ : std::as_const(nodes.itemFolders)) {
            const QString folder = services::mGlobals::ItemContainerKey(index, categ);
            // Taken over: the branch's nodes are not needed again.
            if (tree.Exists(folder))
                step([&] { tree.AddChildren(folder, std::move(*nodes.items.find(categ))); });
        }
        advance(nodes.itemRows);
    });

    // Every folder of the branch in one pass: one layout change for the
    // view instead of one for each folder.
    if (!firstLevel && !ordered)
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
    // A database node holds the items in no folder (Categ 0). Its tag says
    // whether its branch is built, so it keeps no mark of a scan: its items
    // are looked at on each expansion, which costs a query only while one of
    // them has no children.
    const bool underDatabase = services::mGlobals::IsDatabaseNode(folderKey);
    if (!tree.Exists(folderKey) || (!underDatabase && !force && EqualText(tree.Tag(folderKey), kScannedTag)))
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
                { Variant(underDatabase ? 0 : services::mGlobals::GetRecordId(folderKey)) });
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
    if (!underDatabase)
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
