/*
 * Keeps the code databases of a browser tree in numbered slots, each with a root node whose key is
 * made from the slot number, so a node's key leads back to its database. It works in two modes: on
 * a store context of its own, where it opens, names and closes databases, or on the explorer's
 * context in m_shown, whose databases it only reads. Set picks the slots that fit the mode. The
 * dependency marker shares the tree and is handed this object, so it must go before the rest.
 */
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

#include <QFileInfo>

namespace vx::addin {

namespace {

const QString kCrLf2 = QStringLiteral("\r\n\r\n");
const QString kCategories = QStringLiteral("Categories");
const QString kLocation = QStringLiteral("ctlVXBrowser.");

bool LibraryRow(dao::Recordset& properties)
{
    // Seek searches the current index, so the index is set first. A missing row and a row with
    // another value both mean no library.
    properties.SetIndex(QStringLiteral("Name"));
    return properties.Seek(QStringLiteral("="), { Variant(QStringLiteral("Special1")) })
        && properties.Value(QStringLiteral("Value")).SafeString() == QStringLiteral("IsLibrary");
}

} // namespace

bool IsVXLibFromDb(dao::Database& database, services::ErrorSink* errors)
{
    // Stays false when the table cannot be read, so such a database counts as no library here.
    bool library = false;
    services::Guarded(errors, QStringLiteral("mOperations.IsVXLibFromDb"),
        [&] { library = LibraryRow(*database.OpenTable(QStringLiteral("QmSysDb"))); });
    return library;
}

void BrowserStoreHost::SelectNode(const QString& key)
{
    // Both callbacks are optional; a browser that sets none is simply not moved.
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
            // Read each time the marker asks, so a changed setting counts without a new browser. A
            // setting never saved counts as 1, which is on.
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
    // The explorer's databases stay in m_shown; this store of its own is still needed, because
    // ShowMessage, Report and the guards go through m_store.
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

// Replaces the whole context, so slot, database and workspace pointers taken from the former one
// are dead afterwards.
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
    // Null, or the workspace already in use, changes nothing. Another one is taken only while no
    // database is open: with one open the store stays as it is, with none it is rebuilt.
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
    // The marker holds references to the tree and to this object, so it is gone before the
    // databases are closed.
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

std::unique_ptr<dao::Recordset> BrowserDatabases::Cursor(
    dao::Database& database, const QString& table, const QString& index)
{
    // The index is set at once, so the caller can Seek on the cursor straight away. Failures are
    // left to the caller.
    std::unique_ptr<dao::Recordset> cursor = database.OpenTable(table);
    cursor->SetIndex(index);
    return cursor;
}

void BrowserDatabases::ShowCategoriesFailure(const Error& error)
{
    Show(QStringLiteral("Error opening database object"), QStringLiteral("Error opening database object"),
        QStringLiteral("There was a problem opening the 'Categories' table.") + kCrLf2
            + QStringLiteral("The Microsoft Jet engine said: ") + error.Description(),
        services::ImageTypes::Critical);
}

void BrowserDatabases::Report(const QString& procedure, std::source_location where)
{
    m_store->Report(kLocation + procedure, where);
}

QString BrowserDatabases::CompletePath(const QString& path) const
{
    // Only a bare file name is looked for in the library folder. With the folder C:/Vorlex,
    // Code.vxb is resolved against C:/Vorlex/, while Data\Code.vxb has a separator and is resolved
    // without it.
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
    // An emptied slot gives an empty path rather than a failure.
    return database ? database->Name() : QString();
}

int BrowserDatabases::SlotOfPath(const QString& path) const
{
    for (int index : Set().OpenIndexes())
        if (SlotPath(index).compare(path, Qt::CaseInsensitive) == 0)
            return index;
    // Slot numbers start at 1, so 0 is free to mean that no open database has this path.
    return 0;
}

store::OpenDatabaseSlot* BrowserDatabases::SlotOf(const QString& key)
{
    store::OpenDatabaseSlot* slot = Set().Slot(GetIndex(key));
    // Closing empties a slot but leaves it in the set, so finding the slot is not enough; its
    // database is tested too.
    return slot && slot->Database ? slot : nullptr;
}

bool BrowserDatabases::IsQmCodeDatabase(dao::Database& database)
{
    return store::mDatabaseSupport::IsQmCodeDatabase(*m_store, database);
}

// Nothing is added to the set or the tree until the database has passed every test: not open yet,
// can be opened, not the library if that is barred, a Vorlex database, and all four tables open. A
// refusal returns false, after a box except in the explorer's mode and for a library with
// showLibMessage off.
bool BrowserDatabases::CodeDatabaseOpen(const QString& requested, bool noVxLib, bool showLibMessage)
{
    if (m_shown)
        return false; // the explorer's databases are opened by the explorer
    const QString path = CompletePath(requested);
    for (int index : Set().OpenIndexes()) {
        // SameFile is asked only when the names differ, to catch one file reached by another path.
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
        // May replace m_store, so it comes before the database is opened in that store's
        // workspace.
        TakeWorkspaceForOpen();
        // Thrown so that the catch below shows a missing file in the same box as an engine
        // failure.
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
    // With noVxLib off the library test is skipped and the library opens like any other database.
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
        // These cursors stay open as long as the slot, each on the index its later searches start
        // from.
        slot.Categories = Cursor(*database, kCategories, QStringLiteral("LevelCateg"));
        slot.CodeChunks = Cursor(*database, QStringLiteral("CodeChunks"), QStringLiteral("CategName"));
        slot.Attachments = Cursor(*database, QStringLiteral("Attachments"), QStringLiteral("CodeID"));
        slot.Properties = Cursor(*database, QStringLiteral("QmSysDb"), QStringLiteral("Name"));
    } catch (const Error& error) {
        // Drops the cursors opened so far before their database is closed; if the third fails, the
        // first two go here.
        slot = store::OpenDatabaseSlot {};
        database->Close();
        Show(QStringLiteral("Could not open database"), QStringLiteral("Could not open database"),
            QStringLiteral("The database '") + path + QStringLiteral("' could not be opened.") + kCrLf2
                + QStringLiteral("The Microsoft Jet engine said: ") + error.Description(),
            services::ImageTypes::Critical);
        return false;
    }
    // Items in no folder lie directly under the database's node.
    const bool hasRows = slot.Categories->RecordCount() > 0 || slot.CodeChunks->RecordCount() > 0;
    // The slot is moved into the set on the next step and must not be read after that, which is
    // why hasRows was worked out before.
    slot.Database = std::move(database);
    const int index = Set().Add(std::move(slot));
    const QString key = DatabaseKey(index);

    QString caption = GetDbFriendlyName(index);
    // The new database is already in the set, so its own index is skipped; otherwise its name
    // would always clash with itself.
    const QString unique = ValidateUniqueDatabaseName(caption, index, 0);
    if (unique != caption) {
        // Set on the database as well, so that GetDbFriendlyName agrees with the caption in the
        // tree.
        SetDbFriendlyName(index, unique);
        caption = unique;
    }
    m_store->Guarded(kLocation + QStringLiteral("CodeDatabaseOpen"), [&] {
        m_tree.Add(QString(), controls::Relation::Last, key, caption, store::kDatabaseImageKey);
        m_tree.SetBold(key, true);
        // The placeholder child makes the node expandable without reading any folder yet; an empty
        // database gets none.
        if (hasRows)
            m_tree.Add(key, controls::Relation::Child, key + QStringLiteral("_Fake"), QStringLiteral("Fake"));
    });
    m_host.SelectNode(key);
    return true;
}

void BrowserDatabases::CodeDatabaseClose(int index)
{
    const QString key = DatabaseKey(index);
    const bool own = !m_shown;
    // The node goes before the slot is emptied, so the tree never shows a database that is already
    // closed.
    if (m_tree.Exists(key)) {
        m_tree.Remove(key);
        // The removed boxes no longer count as ticked.
        m_marker->ResetCount();
        // Ticks are counted anew from what is left: with five ticked and two of them under the
        // closed database, SetChecked is called for the other three.
        for (const QString& node : m_tree.Keys())
            if (m_tree.Data(node).Check == controls::CheckMark::Checked)
                m_marker->SetChecked(node, true);
    }
    // Emptying the slot drops its cursors and database but keeps its number taken. Closing 2 of 1,
    // 2 and 3 leaves 3 as 3, so the keys of its nodes stay valid. In the explorer's mode only the
    // node is removed.
    if (store::OpenDatabaseSlot* slot = Set().Slot(index); slot && own)
        *slot = store::OpenDatabaseSlot {};
}

void BrowserDatabases::Cleanup()
{
    if (m_shown)
        return; // the databases belong to the explorer and stay open
    // Only the databases are dealt with here; nodes still in the tree are not removed.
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
        // Uses the cursor the slot already holds, while IsVXLibFromDb opens the table for a
        // database that has no slot yet. A slot without the cursor gives false.
        dao::Recordset* properties = Set().OpenDbProperties(index);
        if (!properties)
            return;
        library = LibraryRow(*properties);
    });
    return library;
}

QString BrowserDatabases::GetDbFriendlyName(int index)
{
    // The index counts only in the context that holds the slots, so the explorer's is asked when
    // there is one.
    return store::mDatabaseSupport::GetDbFriendlyName(m_shown ? *m_shown : *m_store, index);
}

void BrowserDatabases::SetDbFriendlyName(int index, const QString& name)
{
    // The explorer's databases are not renamed from here; the call does nothing.
    if (m_shown)
        return;
    store::mDatabaseSupport::SetDbFriendlyName(*m_store, index, name);
}

QString BrowserDatabases::ValidateUniqueDatabaseName(const QString& wanted, int skipIndex, int start)
{
    QStringList taken;
    // With 1 named Code and 2 named Tools, skipping 2 leaves only Code as taken, so the second may
    // keep Tools.
    for (int index : Set().OpenIndexes())
        if (index != skipIndex)
            taken.append(GetDbFriendlyName(index));
    return UniqueName(taken, wanted, start);
}

std::optional<QString> BrowserDatabases::Dependencies(const QString& itemKey)
{
    store::OpenDatabaseSlot* slot = SlotOf(itemKey);
    // No value means that there is nothing to read: a node that is no code item, a closed database
    // or, further down, no row for the item. A row that is found gives its text, even an empty
    // one.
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
    // The explorer's check takes the node key itself; for the own databases the key is first
    // turned into its slot number.
    if (m_shown)
        return store::mDatabaseSupport::IsVXDatabase(*m_shown, nodeKey);
    return IsVXLib(GetIndex(nodeKey));
}

} // namespace vx::addin
