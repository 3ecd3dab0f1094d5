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
QString OrderPrefix(const controls::NodeData& node, bool exportVariant)
{
    using namespace store::CodeType;
    if (IsFolderNode(node.Key))
        return QStringLiteral("_qa");
    if (!IsCodeNode(node.Key))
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
    const int type = TagType(node.Tag);
    for (const Group& group : kGroups)
        if (group.type == type)
            return QString::fromLatin1(exportVariant ? group.exported : group.addIn);
    return {};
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
            } catch (const Error& error) {
                m_store->Report(error, kLocation + QStringLiteral("BuildTreeDatabase"));
            }
        }
        if (!ShowCodeItems)
            return;
        const bool vba = Kind == AddinKind::Vba;
        // The rows go straight into nodes, read by column; items of one
        // kind share their picture and tag texts.
        QHash<qint32, QString> folderKeys;
        QHash<QString, std::vector<controls::NewNode>> byFolder;
        QStringList order;
        QHash<QString, std::pair<QString, QString>> kindTexts;
        int type = 0;
        slot->Database->ReadRows(vba
                ? QStringLiteral("SELECT CodeID, Categ, Name, Type, Special1 FROM CodeChunks")
                : QStringLiteral("SELECT CodeID, Categ, Name, Type FROM CodeChunks"),
            {}, [&](const dao::QueryRow& row) {
                // A type that cannot be read counts as the previous row's.
                if (!row.IsNull(3))
                    type = static_cast<int>(row.Integer(3));
                const QString special = vba ? row.Text(4) : QString();
                const QString kind = QString::number(type) + u'|' + special;
                auto texts = kindTexts.find(kind);
                if (texts == kindTexts.end()) {
                    const QString picture
                        = vba ? VbaItemPicture(type, special) : ItemPicture(type, m_shown != nullptr);
                    texts = kindTexts.insert(kind, { picture, ItemTag(type) });
                    if (!picture.isEmpty() && InsureIconExists)
                        InsureIconExists(picture);
                }
                if (texts->first.isEmpty())
                    return;
                const qint32 categ = static_cast<qint32>(row.Integer(1));
                auto folder = folderKeys.find(categ);
                if (folder == folderKeys.end()) {
                    const QString key = services::mGlobals::ItemContainerKey(index, categ);
                    folder = folderKeys.insert(categ, m_tree.Exists(key) ? key : QString());
                }
                if (folder->isEmpty())
                    return;
                auto& list = byFolder[*folder];
                if (list.empty())
                    order.append(*folder);
                list.push_back({ services::mGlobals::CodeNodeKey(index, static_cast<qint32>(row.Integer(0))),
                    row.Text(2), texts->first, texts->second });
            });
        for (const QString& folder : order) {
            const auto& nodes = byFolder[folder];
            m_tree.AddChildren(folder, nodes);
            for (const controls::NewNode& node : nodes)
                m_marker->AddItemBox(node.Key);
        }
    });
    // Every folder of the branch: folders hang only from the database node
    // and from folders, so the walk need not visit the items. They are
    // sorted in one pass, one layout change for the view instead of one for
    // each folder.
    QStringList folders { db };
    for (qsizetype i = 0; i < folders.size(); ++i)
        for (const QString& child : m_tree.Children(folders[i]))
            if (IsFolderNode(child))
                folders.append(child);
    if (!m_tree.Exists(db))
        return;
    for (const QString& folder : std::as_const(folders))
        m_tree.SetSorted(folder, false);
    m_tree.SortChildren(db, OrderKey(), true);
}

controls::NodeSortKey BrowserDatabases::OrderKey() const
{
    // The tree's own order is the text ignoring case; the group prefix runs
    // first so that folders and each kind of item stay together.
    const bool exportVariant = m_shown != nullptr;
    return [exportVariant](const controls::NodeData& node) {
        return controls::SortKey { 0, vx::FoldCase(OrderPrefix(node, exportVariant) + node.Text) };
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
