#include "addin/BrowserDatabases.h"

#include "addin/TreeKeys.h"
#include "addin/VbaItems.h"
#include "platform/basic/Path.h"
#include "platform/basic/Text.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "services/NodeKeys.h"
#include "store/CodeDatabaseFile.h"
#include "store/OpenDatabases.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <vector>

namespace vx::addin {

namespace {

const QString kCrLf2 = QStringLiteral("\r\n\r\n");
const QString kCategories = QStringLiteral("Categories");
const QString kLocation = QStringLiteral("ctlVXBrowser.");

std::unique_ptr<dao::Recordset> Cursor(dao::Database& database, const QString& table, const QString& index)
{
    std::unique_ptr<dao::Recordset> cursor = database.OpenTable(table);
    cursor->SetIndex(index);
    return cursor;
}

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

bool LibraryRow(dao::Recordset& properties)
{
    properties.SetIndex(QStringLiteral("Name"));
    return properties.Seek(QStringLiteral("="), { Variant(QStringLiteral("Special1")) })
        && properties.Value(QStringLiteral("Value")).SafeString() == QStringLiteral("IsLibrary");
}

} // namespace

bool IsVXLibFromDb(dao::Database& database, services::ErrorSink* errors)
{
    bool library = false;
    services::Guarded(errors, QStringLiteral("mOperations.IsVXLibFromDb"),
        [&] { library = LibraryRow(*database.OpenTable(QStringLiteral("QmSysDb"))); });
    return library;
}

void BrowserStoreHost::SelectNode(const QString& key)
{
    if (Select)
        Select(key);
}

void BrowserStoreHost::ExpandNode(const QString& key)
{
    if (ExpandTo)
        ExpandTo(key);
}

BrowserDatabases::BrowserDatabases(
    services::AppContext& app, controls::TreeModel& tree, QString libraryFolder, WorkspaceSource* workspaces)
    : m_app(app)
    , m_tree(tree)
    , m_libraryFolder(std::move(libraryFolder))
    , m_workspaces(workspaces)
{
    MakeStore(m_workspaces ? m_workspaces->CurrentWorkspace() : nullptr);
    m_marker = std::make_unique<DependencyMarker>(
        tree, *this, static_cast<services::MessagePresenter*>(this), [this] {
            return m_app.AppSettings
                       .GetSetting(QStringLiteral("Settings"), QStringLiteral("GetFromVXAutoDep"), Variant(1))
                       .ToLong()
                == 1;
        });
}

BrowserDatabases::BrowserDatabases(
    services::AppContext& app, controls::TreeModel& tree, store::StoreContext& shown)
    : m_app(app)
    , m_tree(tree)
    , m_shown(&shown)
{
    MakeStore(nullptr);
    m_marker = std::make_unique<DependencyMarker>(
        tree, *this, static_cast<services::MessagePresenter*>(this), [this] {
            return m_app.AppSettings
                       .GetSetting(QStringLiteral("Settings"), QStringLiteral("ExpMultiAutoDep"), Variant(1))
                       .ToLong()
                == 1;
        });
    m_marker->WeighOnTick = false;
    m_marker->ReferrersLead
        = QStringLiteral("' component is referred by the following marked component(s): ");
}

void BrowserDatabases::MakeStore(dao::Workspace* workspace)
{
    // The old store closes its databases before the new one opens any.
    m_store.reset();
    m_store = std::make_unique<store::StoreContext>(m_app, m_tree, m_host, workspace);
}

void BrowserDatabases::TakeWorkspaceForOpen()
{
    if (!m_workspaces)
        return;
    dao::Workspace* wanted = m_workspaces->WorkspaceForOpen();
    // A store that has databases open keeps its workspace: they and their
    // transactions live there. The engine changes its answer only before the
    // first database any browser of the add-in opens.
    if (wanted && wanted != &m_store->JetWorkspace && m_store->OpenDatabases.OpenDbCount() == 0)
        MakeStore(wanted);
}

store::OpenDatabaseSet& BrowserDatabases::Set() const
{
    return m_shown ? m_shown->OpenDatabases : m_store->OpenDatabases;
}

BrowserDatabases::~BrowserDatabases()
{
    m_marker.reset();
    Cleanup();
}

services::MessageAnswer BrowserDatabases::ShowMessage(const services::MessageRequest& request)
{
    return m_store->ShowMessage(request);
}

void BrowserDatabases::Show(
    const QString& caption, const QString& title, const QString& text, int image, const QString& button)
{
    m_store->ShowMessage({ caption, title, text, image, QString(), button, false });
}

void BrowserDatabases::Report(const QString& procedure, std::source_location where)
{
    m_store->Report(kLocation + procedure, where);
}

QString BrowserDatabases::CompletePath(const QString& path) const
{
    if (path.contains(u'\\') || path.contains(u'/'))
        return ResolvePath(path);
    QString folder = m_libraryFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return ResolvePath(path, folder);
}

QString BrowserDatabases::SlotPath(int index) const
{
    dao::Database* database = Set().OpenDbDatabase(index);
    return database ? database->Name() : QString();
}

int BrowserDatabases::SlotOfPath(const QString& path) const
{
    for (int index : Set().OpenIndexes())
        if (SlotPath(index).compare(path, Qt::CaseInsensitive) == 0)
            return index;
    return 0;
}

store::OpenDatabaseSlot* BrowserDatabases::SlotOf(const QString& key)
{
    store::OpenDatabaseSlot* slot = Set().Slot(GetIndex(key));
    return slot && slot->Database ? slot : nullptr;
}

bool BrowserDatabases::IsQmCodeDatabase(dao::Database& database)
{
    return store::mDatabaseSupport::IsQmCodeDatabase(*m_store, database);
}

bool BrowserDatabases::CodeDatabaseOpen(const QString& requested, bool noVxLib, bool showLibMessage)
{
    if (m_shown)
        return false; // the explorer's databases are opened by the explorer
    const QString path = CompletePath(requested);
    for (int index : Set().OpenIndexes()) {
        if (SlotPath(index).compare(path, Qt::CaseInsensitive) == 0 || SameFile(SlotPath(index), path)) {
            Show(QStringLiteral("Could not open database."),
                QStringLiteral("Database already opened in the Vorlex add-in."),
                QStringLiteral("You tried to open the '") + path
                    + QStringLiteral("' database, but it is already opened in the Vorlex add-in. ")
                    + QStringLiteral("Vorlex cannot represent the same database twice in the code tree.")
                    + kCrLf2 + QStringLiteral("The database open operation was aborted."),
                services::ImageTypes::Warning);
            return false;
        }
    }
    std::unique_ptr<dao::Database> database;
    try {
        TakeWorkspaceForOpen();
        if (!QFileInfo(path).isFile())
            throw Error(3024, QStringLiteral("Could not find file '") + path + QStringLiteral("'."));
        database = m_store->JetWorkspace.OpenDatabase(path);
    } catch (const Error& error) {
        Show(QStringLiteral("Could not open database"), QStringLiteral("Could not open database"),
            QStringLiteral("The database '") + path + QStringLiteral("' could not be opened.") + kCrLf2
                + QStringLiteral("The Microsoft Jet engine said: ") + error.Description(),
            services::ImageTypes::Critical);
        return false;
    }
    if (noVxLib && IsVXLibFromDb(*database, &m_app.ErrorReport)) {
        database->Close();
        if (showLibMessage)
            Show(QStringLiteral("Could not open database"),
                QStringLiteral("You cannot store components to the Vorlex Library"),
                QStringLiteral("The database '") + path + QStringLiteral("' is the Vorlex Library.") + kCrLf2
                    + QStringLiteral("This database is read-only by design. If you want to store components "
                                     "to Vorlex then please ")
                    + QStringLiteral("open another database."),
                services::ImageTypes::Warning, QStringLiteral("&OK"));
        return false;
    }
    if (!IsQmCodeDatabase(*database)) {
        database->Close();
        Show(QStringLiteral("Error opening database"), QStringLiteral("Could not open database"),
            QStringLiteral("The database '") + path
                + QStringLiteral("' is not a valid Vorlex 2000 database file.") + kCrLf2
                + QStringLiteral("The database was not created by Vorlex or is corrupted."),
            services::ImageTypes::Critical);
        return false;
    }
    store::OpenDatabaseSlot slot;
    try {
        slot.Categories = Cursor(*database, kCategories, QStringLiteral("LevelCateg"));
        slot.CodeChunks = Cursor(*database, QStringLiteral("CodeChunks"), QStringLiteral("CategName"));
        slot.Attachments = Cursor(*database, QStringLiteral("Attachments"), QStringLiteral("CodeID"));
        slot.Properties = Cursor(*database, QStringLiteral("QmSysDb"), QStringLiteral("Name"));
    } catch (const Error& error) {
        slot = store::OpenDatabaseSlot {};
        database->Close();
        Show(QStringLiteral("Could not open database"), QStringLiteral("Could not open database"),
            QStringLiteral("The database '") + path + QStringLiteral("' could not be opened.") + kCrLf2
                + QStringLiteral("The Microsoft Jet engine said: ") + error.Description(),
            services::ImageTypes::Critical);
        return false;
    }
    const bool hasFolders = slot.Categories->RecordCount() > 0;
    slot.Database = std::move(database);
    const int index = Set().Add(std::move(slot));
    const QString key = DatabaseKey(index);

    QString caption = GetDbFriendlyName(index);
    const QString unique = ValidateUniqueDatabaseName(caption, index, 0);
    if (unique != caption) {
        SetDbFriendlyName(index, unique);
        caption = unique;
    }
    m_store->Guarded(kLocation + QStringLiteral("CodeDatabaseOpen"), [&] {
        m_tree.Add(QString(), controls::Relation::Last, key, caption, store::kDatabaseImageKey);
        m_tree.SetBold(key, true);
        if (hasFolders)
            m_tree.Add(key, controls::Relation::Child, key + QStringLiteral("_Fake"), QStringLiteral("Fake"));
    });
    m_host.SelectNode(key);
    return true;
}

void BrowserDatabases::CodeDatabaseClose(int index)
{
    const QString key = DatabaseKey(index);
    const bool own = !m_shown;
    if (m_tree.Exists(key)) {
        m_tree.Remove(key);
        // The removed boxes no longer count as ticked.
        m_marker->ResetCount();
        for (const QString& node : m_tree.Keys())
            if (m_tree.Data(node).Check == controls::CheckMark::Checked)
                m_marker->SetChecked(node, true);
    }
    if (store::OpenDatabaseSlot* slot = Set().Slot(index); slot && own)
        *slot = store::OpenDatabaseSlot {};
}

void BrowserDatabases::Cleanup()
{
    if (m_shown)
        return; // the databases belong to the explorer and stay open
    for (int index : Set().OpenIndexes())
        if (store::OpenDatabaseSlot* slot = Set().Slot(index))
            *slot = store::OpenDatabaseSlot {};
    // The slot numbers start again at 1: a fresh set, in a fresh context.
    MakeStore(m_workspaces ? m_workspaces->CurrentWorkspace() : nullptr);
}

bool BrowserDatabases::IsVXLib(int index)
{
    bool library = false;
    m_store->Guarded(kLocation + QStringLiteral("IsVXLib"), [&] {
        dao::Recordset* properties = Set().OpenDbProperties(index);
        if (!properties)
            return;
        library = LibraryRow(*properties);
    });
    return library;
}

QString BrowserDatabases::GetDbFriendlyName(int index)
{
    return store::mDatabaseSupport::GetDbFriendlyName(m_shown ? *m_shown : *m_store, index);
}

void BrowserDatabases::SetDbFriendlyName(int index, const QString& name)
{
    if (m_shown)
        return;
    store::mDatabaseSupport::SetDbFriendlyName(*m_store, index, name);
}

QString BrowserDatabases::ValidateUniqueDatabaseName(const QString& wanted, int skipIndex, int start)
{
    QStringList taken;
    for (int index : Set().OpenIndexes())
        if (index != skipIndex)
            taken.append(GetDbFriendlyName(index));
    return UniqueName(taken, wanted, start);
}

QString BrowserDatabases::ValidateUniqueCategoryInDB(
    const QString& parentKey, const QString& wanted, int start)
{
    auto candidate = [&] { return start == 0 ? wanted : wanted + u' ' + QString::number(start); };
    store::OpenDatabaseSlot* slot = parentKey.isEmpty() ? nullptr : SlotOf(parentKey);
    if (!slot)
        return candidate();
    const qint32 parent = IsFolderNode(parentKey) ? KeyNumber(parentKey) : 0;
    const int level = IsFolderNode(parentKey) ? GetLevel(m_tree, parentKey) : 0;
    QString name = candidate();
    m_store->Guarded(kLocation + QStringLiteral("ValidateUniqueCategoryInDB"), [&] {
        for (;;) {
            auto rows = slot->Database->OpenQuery(
                QStringLiteral("SELECT Categ FROM Categories WHERE Name = ? AND Parent = ? AND Level = ?"),
                { Variant(name), Variant(parent), Variant(level) });
            if (rows->IsEOF())
                return;
            ++start;
            name = candidate();
        }
    });
    return name;
}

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
        auto items = slot->Database->OpenQuery(vba
                ? QStringLiteral("SELECT CodeID, Categ, Name, Type, Special1 FROM CodeChunks")
                : QStringLiteral("SELECT CodeID, Categ, Name, Type FROM CodeChunks"));
        QHash<QString, std::vector<controls::NewNode>> byFolder;
        QStringList order;
        int type = 0;
        for (; !items->IsEOF(); items->MoveNext()) {
            const Variant typeValue = items->Value(QStringLiteral("Type"));
            // A type that cannot be read counts as the previous row's.
            if (!typeValue.IsNull())
                type = static_cast<int>(typeValue.ToLong());
            const QString picture = vba
                ? VbaItemPicture(type, items->Value(QStringLiteral("Special1")).SafeString())
                : ItemPicture(type, m_shown != nullptr);
            if (picture.isEmpty())
                continue;
            const QString folder
                = services::mGlobals::FolderNodeKey(index, items->Value(QStringLiteral("Categ")).ToLong());
            if (!m_tree.Exists(folder))
                continue;
            if (InsureIconExists)
                InsureIconExists(picture);
            if (!byFolder.contains(folder))
                order.append(folder);
            byFolder[folder].push_back(
                { services::mGlobals::CodeNodeKey(index, items->Value(QStringLiteral("CodeID")).ToLong()),
                    items->Value(QStringLiteral("Name")).SafeString(), picture, ItemTag(type) });
        }
        for (const QString& folder : order) {
            const auto& nodes = byFolder[folder];
            m_tree.AddChildren(folder, nodes);
            for (const controls::NewNode& node : nodes)
                m_marker->AddItemBox(node.Key);
        }
    });
    // Every folder of the branch: folders hang only from the database node
    // and from folders, so the walk need not visit the items.
    QStringList folders { db };
    for (qsizetype i = 0; i < folders.size(); ++i)
        for (const QString& child : m_tree.Children(folders[i]))
            if (IsFolderNode(child))
                folders.append(child);
    for (qsizetype i = 1; i < folders.size(); ++i)
        InsureNodeIsOrdered(folders[i]);
    InsureNodeIsOrdered(db);
}

void BrowserDatabases::InsureNodeIsOrdered(const QString& key)
{
    if (!m_tree.Exists(key) || m_tree.ChildCount(key) == 0)
        return;
    m_tree.SetSorted(key, false);
    // The tree's own order is the text ignoring case; the group prefix runs
    // first so that folders and each kind of item stay together.
    const bool exportVariant = m_shown != nullptr;
    const controls::NodeSortKey byGroup = [exportVariant](const controls::NodeData& node) {
        return controls::SortKey { 0, vx::FoldCase(OrderPrefix(node, exportVariant) + node.Text) };
    };
    m_tree.SortChildren(key, byGroup);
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

QString BrowserDatabases::OnNewFolder(const QString& parentKey, const QString& folderName)
{
    if (m_shown)
        return {};
    store::OpenDatabaseSlot* slot = parentKey.isEmpty() ? nullptr : SlotOf(parentKey);
    if (!slot || !(IsDatabaseNode(parentKey) || IsFolderNode(parentKey)))
        return {};
    const bool underFolder = IsFolderNode(parentKey);
    const qint32 parent = underFolder ? KeyNumber(parentKey) : 0;
    const int level = underFolder ? GetLevel(m_tree, parentKey) : 0;
    std::unique_ptr<dao::Recordset> categories;
    try {
        categories = slot->Database->OpenTable(kCategories);
    } catch (const Error& error) {
        Show(QStringLiteral("Error opening database object"), QStringLiteral("Error opening database object"),
            QStringLiteral("There was a problem opening the 'Categories' table.") + kCrLf2
                + QStringLiteral("The Microsoft Jet engine said: ") + error.Description(),
            services::ImageTypes::Critical);
        return {};
    }
    QString name = folderName.isEmpty() ? QStringLiteral("New category") : folderName;
    name = ValidateUniqueCategoryInDB(parentKey, name, 0);
    name = ValidateUniqueChildName(m_tree, parentKey, name, 0);
    QString key;
    m_store->Guarded(kLocation + QStringLiteral("OnNewFolder"), [&] {
        dao::Transaction transaction(m_store->JetWorkspace);
        categories->AddNew();
        categories->SetValue(QStringLiteral("Name"), Variant(name));
        categories->SetValue(QStringLiteral("Parent"), Variant(parent));
        categories->SetValue(QStringLiteral("Level"), Variant(level));
        categories->Update();
        transaction.Commit();
        categories->SetBookmark(categories->LastModified());
        key = DatabaseKey(GetIndex(parentKey)) + u'A'
            + QString::number(categories->Value(QStringLiteral("Categ")).ToLong());
        m_tree.Add(parentKey, controls::Relation::Child, key,
            categories->Value(QStringLiteral("Name")).SafeString(), FolderImageKey);
    });
    return key;
}

bool BrowserDatabases::RenameFolder(const QString& key, const QString& newText)
{
    if (m_shown)
        return false;
    if (ValidateUniqueNodeName(m_tree, key, newText, 0) != newText) {
        Show(QStringLiteral("Error renaming item"),
            QStringLiteral("Duplicate name. Could not save the new name."),
            QStringLiteral("The name you entered already exists in this hierarchy level.") + kCrLf2
                + QStringLiteral("Please try again by entering a unique name."),
            services::ImageTypes::Critical);
        return false;
    }
    store::OpenDatabaseSlot* slot = SlotOf(key);
    if (!IsFolderNode(key) || !slot)
        return false;
    std::unique_ptr<dao::Recordset> categories;
    try {
        categories = Cursor(*slot->Database, kCategories, QStringLiteral("Categ"));
    } catch (const Error& error) {
        Show(QStringLiteral("Error opening database object"), QStringLiteral("Error opening database object"),
            QStringLiteral("There was a problem opening the 'Categories' table.") + kCrLf2
                + QStringLiteral("The Microsoft Jet engine said: ") + error.Description(),
            services::ImageTypes::Critical);
        return false;
    }
    bool stored = false;
    m_store->Guarded(kLocation + QStringLiteral("tvwX_AfterLabelEdit"), [&] {
        if (!categories->Seek(QStringLiteral("="), { Variant(KeyNumber(key)) }))
            return;
        dao::Transaction transaction(m_store->JetWorkspace);
        categories->Edit();
        categories->SetValue(QStringLiteral("Name"), Variant(newText));
        categories->Update();
        transaction.Commit();
        stored = true;
    });
    if (!stored)
        return false;
    m_tree.SetText(key, newText);
    InsureNodeIsOrdered(m_tree.Parent(key));
    return true;
}

void BrowserDatabases::DoDelete(const QString& key)
{
    if (m_shown)
        return;
    store::OpenDatabaseSlot* slot = SlotOf(key);
    if (!slot || !m_tree.Exists(key))
        return;
    QStringList branch;
    for (const QString& node : m_tree.Keys())
        if (m_tree.IsWithin(node, key))
            branch.append(node);
    m_store->Guarded(kLocation + QStringLiteral("DoDelete"), [&] {
        auto categories = Cursor(*slot->Database, kCategories, QStringLiteral("Categ"));
        const QString path = slot->Database->Name();
        for (const QString& node : branch) {
            const QString where
                = node + QStringLiteral(" / ") + m_tree.Text(node) + QStringLiteral(", ") + path;
            if (IsFolderNode(node)) {
                if (categories->Seek(QStringLiteral("="), { Variant(KeyNumber(node)) }))
                    categories->Delete();
                else
                    m_app.ErrorReport.DbgWriteToLog(
                        QStringLiteral("Could not find category record to delete, node: ") + where);
            } else {
                // Items keep their rows; the log names them.
                m_app.ErrorReport.DbgWriteToLog(
                    QStringLiteral("Unknown node delete was requested in DoDelete, ") + where);
            }
        }
    });
}

std::optional<QString> BrowserDatabases::Dependencies(const QString& itemKey)
{
    store::OpenDatabaseSlot* slot = SlotOf(itemKey);
    if (!slot || !IsCodeNode(itemKey))
        return std::nullopt;
    std::optional<QString> result;
    m_store->Guarded(kLocation + QStringLiteral("GetAll"), [&] {
        auto rows = slot->Database->OpenQuery(
            QStringLiteral("SELECT Dependencies FROM CodeChunks WHERE CodeID = ?"),
            { Variant(KeyNumber(itemKey)) });
        if (!rows->IsEOF())
            result = rows->Value(QStringLiteral("Dependencies")).SafeString();
    });
    return result;
}

bool BrowserDatabases::IsLibrary(const QString& nodeKey)
{
    if (m_shown)
        return store::mDatabaseSupport::IsVXDatabase(*m_shown, nodeKey);
    return IsVXLib(GetIndex(nodeKey));
}

} // namespace vx::addin
