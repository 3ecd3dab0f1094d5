// The tree of the browser control: each open database's folders and items
// in the order the add-ins show them, and the shared open list that the
// control opens its databases from and records them in.
#include "addin/BrowserDatabases.h"

#include "addin/TreeKeys.h"
#include "addin/VbaItems.h"
#include "platform/basic/Text.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "services/NodeKeys.h"
#include "store/CodeDatabaseFile.h"
#include "store/OpenDatabases.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace vx::addin {

namespace {

const QString kLocation = QStringLiteral("ctlVXBrowser.");

// The picture key of a shown item; "" for the types the tree leaves out.
// The add-ins show the Visual Basic components only; the export shows
// every kind it knows.
QString ItemPicture(int type, bool exportVariant)
{
    using namespace store::CodeType;
    switch (type) {
    case Form:
        return QStringLiteral("frm");
    case Module:
        return QStringLiteral("bas");
    case ClassModule:
        return QStringLiteral("cls");
    case UserControl:
        return QStringLiteral("ctl");
    case UserDocument:
        return QStringLiteral("dob");
    case Designer:
        return QStringLiteral("dsr");
    case PropertyPage:
        return QStringLiteral("pag");
    default:
        break;
    }
    if (!exportVariant)
        return {};
    switch (type) {
    case Generic:
        return QStringLiteral("GenericCode");
    case AspPage:
        return QStringLiteral("asp");
    case JScript:
        return QStringLiteral("js");
    case VBScript:
        return QStringLiteral("vbs");
    case WebPage:
        return QStringLiteral("htm");
    case Document:
        return QStringLiteral("UserDocument");
    default:
        return {};
    }
}

// The group prefix that orders a folder's children: folders first, then
// items by type; types without a group keep their own text.
QLatin1String OrderPrefix(const QString& key, const QString& tag, bool exportVariant)
{
    using namespace store::CodeType;
    if (IsFolderNode(key))
        return QLatin1String("_qa");
    if (!IsCodeNode(key))
        return {};
    struct Group {
        int type;
        const char* addIn;
        const char* exported;
    };
    static constexpr Group kGroups[] = {
        { Designer, "_qb", "_qb" },
        { ClassModule, "_qc", "_qc" },
        { Form, "_qf", "_qd" },
        { Module, "_qm", "_qe" },
        { PropertyPage, "_qp", "_qf" },
        { UserDocument, "_qr", "_qg" },
        { UserControl, "_qu", "_qh" },
        { AspPage, "", "_qi" },
        { JScript, "", "_qj" },
        { VBScript, "", "_qk" },
        { WebPage, "", "_ql" },
        { Generic, "_qx", "_qx" },
        { Document, "_qy", "_qy" },
        { 61, "_qz", "" },
    };
    const int type = TagType(tag);
    for (const Group& group : kGroups)
        if (group.type == type)
            return QLatin1String(exportVariant ? group.exported : group.addIn);
    return {};
}

// The order of two children: their prefixes and texts joined, compared
// ignoring case, as the folded joined texts compare, but without making them.
int CompareOrder(QLatin1String prefixA, QStringView textA, QLatin1String prefixB, QStringView textB)
{
    const qsizetype lengthA = prefixA.size() + textA.size();
    const qsizetype lengthB = prefixB.size() + textB.size();
    const auto at = [](QLatin1String prefix, QStringView text, qsizetype i) {
        return FoldCase(i < prefix.size() ? QChar(prefix[i]) : text[i - prefix.size()]).unicode();
    };
    const qsizetype common = std::min(lengthA, lengthB);
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = at(prefixA, textA, i);
        const char16_t y = at(prefixB, textB, i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
}

// One folder's new items in the tree's order, stably. They come by name, so
// that when every one has a group they need only be grouped, which keeps
// that order. True when every one has a group: they then all sort after the
// folders.
bool OrderItems(std::vector<controls::NewNode>& nodes, bool exportVariant)
{
    std::vector<QLatin1String> prefixes;
    prefixes.reserve(nodes.size());
    bool grouped = true;
    for (const controls::NewNode& node : nodes) {
        prefixes.push_back(OrderPrefix(node.Key, node.Tag, exportVariant));
        grouped = grouped && !prefixes.back().isEmpty();
    }
    const auto less = [&](std::size_t a, std::size_t b) {
        return CompareOrder(prefixes[a], nodes[a].Text, prefixes[b], nodes[b].Text) < 0;
    };
    std::vector<std::size_t> order(nodes.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    if (std::is_sorted(order.begin(), order.end(), less))
        return grouped;
    // The prefixes are all of one length: the joined texts compare by
    // prefix first, then by name.
    bool byName = grouped;
    for (std::size_t i = 1; byName && i < nodes.size(); ++i)
        byName = CompareText(nodes[i - 1].Text, nodes[i].Text) <= 0;
    if (byName)
        std::stable_sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return CompareOrder(prefixes[a], {}, prefixes[b], {}) < 0; });
    else
        std::stable_sort(order.begin(), order.end(), less);
    std::vector<controls::NewNode> ordered;
    ordered.reserve(nodes.size());
    for (std::size_t i : order)
        ordered.push_back(std::move(nodes[i]));
    nodes = std::move(ordered);
    return grouped;
}

} // namespace

void BrowserDatabases::BuildTreeDatabase(int index)
{
    store::OpenDatabaseSlot* slot = Set().Slot(index);
    if (!slot || !slot->Database)
        return;
    const QString db = DatabaseKey(index);
    if (m_tree.Exists(db + QStringLiteral("_Fake")))
        m_tree.Remove(db + QStringLiteral("_Fake"));
    // With nothing else under the database's node, the folders are ordered
    // before the items come, and the items come in order after them: the
    // branch then needs no sort of its own at the end.
    const bool alone = m_tree.Exists(db) && m_tree.ChildCount(db) == 0;
    bool inOrder = false;
    QStringList folderKeys { db };
    m_store->Guarded(kLocation + QStringLiteral("BuildTreeDatabase"), [&] {
        // Parents come before their children in Level order, so each level can
        // be appended in one insertion per parent.
        auto folders = slot->Database->OpenQuery(
            QStringLiteral("SELECT Categ, Name, Parent, Level FROM Categories ORDER BY Level, Categ"));
        for (; !folders->IsEOF(); folders->MoveNext()) {
            const qint32 categ = static_cast<qint32>(folders->Value(QStringLiteral("Categ")).ToLong());
            const bool top = folders->Value(QStringLiteral("Level")).ToLong() == 0;
            const QString parent = top
                ? db
                : services::mGlobals::FolderNodeKey(index, folders->Value(QStringLiteral("Parent")).ToLong());
            const QString key = services::mGlobals::FolderNodeKey(index, categ);
            try {
                if (!m_tree.Exists(parent))
                    throw Error(35601, QStringLiteral("Element not found: the parent of folder ") + key);
                m_tree.Add(parent, controls::Relation::Child, key,
                    folders->Value(QStringLiteral("Name")).SafeString(), FolderImageKey);
                folderKeys.append(key);
            } catch (const Error& error) {
                m_store->Report(error, kLocation + QStringLiteral("BuildTreeDatabase"));
            }
        }
        if (alone) {
            m_tree.SortChildren(db, OrderLess(), true);
            inOrder = true;
        }
        if (!ShowCodeItems)
            return;
        const bool vba = Kind == AddinKind::Vba;
        // The rows go straight into nodes, read by column; items of one
        // kind share their picture and tag texts.
        QHash<qint32, QString> itemFolders;
        QHash<qint32, std::vector<controls::NewNode>> byFolder;
        QList<qint32> order;
        // By type, and for the VBA editor's add-in by type and Special1.
        QHash<std::pair<int, QString>, std::pair<QString, QString>> kindTexts;
        const bool exportVariant = m_shown != nullptr;
        int type = 0;
        // In the order of the index "CategName", as the cursor walks them:
        // read from that index alone, never from the rows with their code,
        // and each folder's items already by name.
        slot->Database->ReadRows(vba
                ? QStringLiteral(
                    "SELECT CodeID, Categ, Name, Type, Special1 FROM CodeChunks ORDER BY Categ, Name")
                : QStringLiteral("SELECT CodeID, Categ, Name, Type FROM CodeChunks ORDER BY Categ, Name"),
            {}, [&](const dao::QueryRow& row) {
                // A type that cannot be read counts as the previous row's.
                if (!row.IsNull(3))
                    type = static_cast<int>(row.Integer(3));
                const std::pair<int, QString> kind { type, vba ? row.Text(4) : QString() };
                auto texts = kindTexts.find(kind);
                if (texts == kindTexts.end()) {
                    const QString picture
                        = vba ? VbaItemPicture(type, kind.second) : ItemPicture(type, exportVariant);
                    texts = kindTexts.insert(kind, { picture, ItemTag(type) });
                    if (!picture.isEmpty() && InsureIconExists)
                        InsureIconExists(picture);
                }
                if (texts->first.isEmpty())
                    return;
                const qint32 categ = static_cast<qint32>(row.Integer(1));
                auto folder = itemFolders.find(categ);
                if (folder == itemFolders.end()) {
                    const QString key = services::mGlobals::ItemContainerKey(index, categ);
                    folder = itemFolders.insert(categ, m_tree.Exists(key) ? key : QString());
                }
                if (folder->isEmpty())
                    return;
                auto& list = byFolder[categ];
                if (list.empty())
                    order.append(categ);
                list.push_back({ services::mGlobals::CodeNodeKey(index, static_cast<qint32>(row.Integer(0))),
                    row.Text(2), texts->first, texts->second, DependencyMarker::kNewItemBox });
            });
        inOrder = false;
        // An item of no group may sort before the folders.
        bool grouped = true;
        for (qint32 categ : std::as_const(order)) {
            std::vector<controls::NewNode>& nodes = byFolder[categ];
            grouped = OrderItems(nodes, exportVariant) && grouped;
            m_tree.AddChildren(itemFolders.value(categ), std::move(nodes));
        }
        inOrder = alone && grouped;
    });
    if (!m_tree.Exists(db))
        return;
    // Every folder of the branch: folders hang only from the database node
    // and from folders, so the walk need not visit the items.
    if (!alone) {
        folderKeys = QStringList { db };
        for (qsizetype i = 0; i < folderKeys.size(); ++i)
            for (const QString& child : m_tree.Children(folderKeys[i]))
                if (IsFolderNode(child))
                    folderKeys.append(child);
    }
    for (const QString& folder : std::as_const(folderKeys))
        m_tree.SetSorted(folder, false);
    // In one pass, one layout change for the view instead of one for each
    // folder.
    if (!inOrder)
        m_tree.SortChildren(db, OrderLess(), true);
}

controls::NodeSortKey BrowserDatabases::OrderKey() const
{
    // The tree's own order is the text ignoring case; the group prefix runs
    // first so that folders and each kind of item stay together.
    const bool exportVariant = m_shown != nullptr;
    return [exportVariant](const controls::NodeData& node) {
        return controls::SortKey { 0,
            vx::FoldCase(OrderPrefix(node.Key, node.Tag, exportVariant) + node.Text) };
    };
}

controls::NodeLess BrowserDatabases::OrderLess() const
{
    const bool exportVariant = m_shown != nullptr;
    return [exportVariant](const controls::NodeData& a, const controls::NodeData& b) {
        return CompareOrder(OrderPrefix(a.Key, a.Tag, exportVariant), a.Text,
                   OrderPrefix(b.Key, b.Tag, exportVariant), b.Text)
            < 0;
    };
}

void BrowserDatabases::InsureNodeIsOrdered(const QString& key)
{
    if (!m_tree.Exists(key) || m_tree.ChildCount(key) == 0)
        return;
    m_tree.SetSorted(key, false);
    m_tree.SortChildren(key, OrderKey());
}

void BrowserDatabases::AddShownDatabase(int index)
{
    const QString key = DatabaseKey(index);
    m_store->Guarded(kLocation + QStringLiteral("VXBrowserCodeDatabaseOpen"), [&] {
        dao::Database* database = Set().OpenDbDatabase(index);
        if (!database)
            return;
        // The name the explorer's own tree shows, which a file without its
        // name row takes from the file; queries of its own leave the
        // explorer's cursors where they are.
        m_tree.Add(
            QString(), controls::Relation::Last, key, GetDbFriendlyName(index), store::kDatabaseImageKey);
        m_tree.SetBold(key, true);
        auto folders = database->OpenQuery(QStringLiteral("SELECT Categ FROM Categories"));
        if (!folders->IsEOF())
            m_tree.Add(key, controls::Relation::Child, key + QStringLiteral("_Fake"), QStringLiteral("Fake"));
        m_host.SelectNode(key);
    });
    if (m_tree.Exists(key))
        BuildTreeDatabase(index);
}

void BrowserDatabases::InitTree()
{
    if (m_shown) {
        for (int index : Set().OpenIndexes())
            AddShownDatabase(index);
        return;
    }
    ReadOpenList();
    for (int index : Set().OpenIndexes())
        if (!(bHideVXLib && IsVXLib(index)))
            BuildTreeDatabase(index);
}

void BrowserDatabases::ReadOpenList()
{
    if (m_shown)
        return;
    bool firstRun = false;
    const QStringList paths = PathsToOpen(m_app.AppSettings, m_libraryFolder, bHideVXLib, firstRun);
    QList<OpenSlot> opened;
    for (const QString& path : paths) {
        if (CodeDatabaseOpen(path, !firstRun && bHideVXLib, false))
            opened.append({ DatabaseKey(SlotCount()), SlotPath(SlotCount()), false });
    }
    if (firstRun)
        CompleteFirstRun(m_app.AppSettings, opened, SlotCount(), FirstRunPaths(m_libraryFolder, false));
}

void BrowserDatabases::SaveOpenList()
{
    if (m_shown)
        return;
    m_store->Guarded(kLocation + QStringLiteral("SaveOpenList"), [&] {
        QList<OpenSlot> open;
        for (int index : Set().OpenIndexes()) {
            const QString key = DatabaseKey(index);
            open.append({ key, SlotPath(index), m_tree.Exists(key) && m_tree.IsExpanded(key) });
        }
        // What the shared list held but this control has not open (the
        // library a wizard leaves closed, the explorer's own) stays in it.
        QStringList keptClosed;
        const QStringList hidden = SectionPaths(m_app.AppSettings, kOpenVBList);
        for (const QString& path : SectionPaths(m_app.AppSettings, kOpenList))
            if (SlotOfPath(path) == 0 && !hidden.contains(path, Qt::CaseInsensitive))
                keptClosed.append(path);
        addin::SaveOpenList(m_app.AppSettings, open, SlotCount(), keptClosed);
    });
}

void BrowserDatabases::UpdateTreeContets(const QStringList& toOpen, const QStringList& toClose)
{
    for (const QString& path : toClose) {
        if (const int index = SlotOfPath(path)) {
            CodeDatabaseClose(index);
            if (TreeChanged)
                TreeChanged();
        }
    }
    for (const QString& path : toOpen) {
        if (SlotOfPath(path) || SlotOfPath(CompletePath(path)))
            continue;
        if (CodeDatabaseOpen(path, false, false)) {
            BuildTreeDatabase(SlotCount());
            if (TreeChanged)
                TreeChanged();
        }
    }
}

} // namespace vx::addin
