/*
 * Merges the code database of a package into one of the open libraries and lets the caller close
 * and reopen that library around the work. OpenPackage must succeed and the library must be open
 * before MergePackage runs, because it works on both at once. The library is held by its number in
 * the store's open databases and looked up anew when needed, while the package database is owned
 * here until ClosePackage. The transaction calls go straight to the shared workspace. MergePackage
 * starts no transaction itself and returns a count of failed steps, so the caller decides between
 * commit and rollback.
 */
#include "exchange/OpenLibraryStore.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "services/NodeKeys.h"
#include "store/CodeDatabaseFile.h"
#include "store/mDatabaseSupport.h"

#include <QHash>

namespace vx::exchange {
namespace {

// Passed to Guarded with each step of the merge, so all of its failures carry the same location.
const QString kLocation = QStringLiteral("FProcessLibUpdate.DoVxLipUpdate");

// The item fields a package gives; the library keeps its own where the
// package's is Null.
const char* const kItemFields[] = { "Code", "Notes", "DesignerFileName", "Designer", "Type", "LastModified",
    "Example", "Cache", "Dependencies", "DesignerString", "Chm", "Special1" };
// The row's CodeID is left out here and in the member fields, because it must be the library
// item's number and is set separately.
const char* const kAttachmentFields[] = { "FileName", "FileSize", "FileDateAdded", "File" };
const char* const kMemberFields[] = { "Name", "SubType", "Type", "Scope", "Line", "Code", "Notes" };

QString F(const char* name)
{
    return QString::fromLatin1(name);
}

// Reads a number column such as Categ, Level or CodeID and narrows it to the 32 bits the folder
// maps use as keys and values.
qint32 Long(const dao::Recordset& rows, const QString& field)
{
    return static_cast<qint32>(rows.Value(field).ToLong());
}

} // namespace

// The name is asked for only once a database has passed the library test. 0 can stand for "none"
// because the rest of the class also treats it as no library.
int FindOpenLibrary(store::StoreContext& store, const QString& friendlyName)
{
    for (int index : store.OpenDatabases.OpenIndexes()) {
        if (store::mDatabaseSupport::IsVXDatabase(store, services::mGlobals::DatabaseKey(index))
            && store::mDatabaseSupport::GetDbFriendlyName(store, index) == friendlyName)
            return index;
    }
    return 0;
}

// Uses the same test and the same name as FindOpenLibrary, so a name from this list leads back to
// a library. Two libraries showing the same name are both listed, but the lookup finds the first.
QStringList OpenLibraryNames(store::StoreContext& store)
{
    QStringList names;
    for (int index : store.OpenDatabases.OpenIndexes())
        if (store::mDatabaseSupport::IsVXDatabase(store, services::mGlobals::DatabaseKey(index)))
            names.append(store::mDatabaseSupport::GetDbFriendlyName(store, index));
    return names;
}

OpenLibraryStore::OpenLibraryStore(store::StoreContext& store, int index)
    : m_store(store)
    , m_index(index)
{
    // The path is taken now because it is what OpenLibrary needs once the database has been
    // closed. An index with no open database becomes 0 and leaves the path empty, which makes
    // OpenLibrary return false and CloseLibrary do nothing.
    if (dao::Database* database = store.OpenDatabases.OpenDbDatabase(index))
        m_path = database->Name();
    else
        m_index = 0;
}

// Defined here and not in the header, where dao::Database is only declared: destroying the
// unique_ptr needs the complete type.
OpenLibraryStore::~OpenLibraryStore() = default;

void OpenLibraryStore::CloseLibrary()
{
    // The number is checked against the store first, since the database may have been closed
    // elsewhere in the meantime. The path is kept for reopening.
    if (m_index != 0 && m_store.OpenDatabases.OpenDbDatabase(m_index))
        store::mDatabaseSupport::CodeDatabaseClose(m_store, m_index);
    m_index = 0;
}

bool OpenLibraryStore::OpenLibrary(bool expand)
{
    if (m_path.isEmpty())
        return false;
    if (!store::mDatabaseSupport::CodeDatabaseOpen(m_store, m_path, false, expand))
        return false;
    // The newly opened database is taken to be the last one, so its number is the count of open
    // databases: with three open after the call, the index becomes 3.
    m_index = m_store.OpenDatabases.OpenDbCount();
    return true;
}

void OpenLibraryStore::BeginTrans()
{
    m_store.JetWorkspace.BeginTrans();
}

void OpenLibraryStore::CommitTrans()
{
    m_store.JetWorkspace.CommitTrans();
}

void OpenLibraryStore::Rollback()
{
    m_store.JetWorkspace.Rollback();
}

bool OpenLibraryStore::OpenPackage(const QString& packageDatabasePath)
{
    // A package left from an earlier call is closed first, so at most one is held.
    ClosePackage();
    try {
        // The copy lies in a folder only this user can write and nobody
        // else knows of, so reading it is as good as holding it alone.
        m_package = m_store.JetWorkspace.OpenDatabase(packageDatabasePath, true);
        // The package's file comes from outside: it is checked as any code
        // database is before a row of it is read.
        QString difference;
        // A refused file is logged with the difference, if one was given, and closed again. The
        // caller sees only false, the same result as for a file that could not be opened.
        if (!store::mDatabaseSupport::HasCodeDatabaseSignature(*m_package, &difference)) {
            m_store.App.ErrorReport.DbgWriteToLog(QStringLiteral("Not a code database: ")
                + packageDatabasePath
                + (difference.isEmpty() ? QString() : QStringLiteral(": ") + difference));
            ClosePackage();
            return false;
        }
        // The recordsets are dropped at once; opening them is the test. A table that cannot be
        // opened throws here, and the package is refused before the merge has written anything.
        for (const char* table : { "QmSysDb", "Categories", "CodeChunks" })
            m_package->OpenTable(F(table));
        return true;
    } catch (const Error&) {
        ClosePackage();
        return false;
    }
}

void OpenLibraryStore::ClosePackage()
{
    // May be called with no package open, as OpenPackage does on its first use and in its failure
    // path.
    if (m_package)
        m_package->Close();
    m_package.reset();
}

// Throws when the package or the library is not open. After that, work inside a guarded step adds
// to the returned count when it fails and the merge goes on, while an error outside the steps,
// such as a library table that cannot be opened, leaves the method as an exception. The caller
// must be ready for both.
int OpenLibraryStore::MergePackage()
{
    dao::Database* library = m_store.OpenDatabases.OpenDbDatabase(m_index);
    if (!m_package || !library)
        throw Error(
            ErrorNumber::ObjectVariableNotSet, QStringLiteral("The library or the package is not open."));
    int failures = 0;
    // Runs one piece of work under the store's guard and counts it if it fails. A return inside
    // the work ends that step only and is no failure.
    const auto step = [&](auto&& work) {
        if (!m_store.Guarded(kLocation, work))
            ++failures;
    };

    // The value is copied only when both databases have a "Chm" row. The library never gains the
    // row here.
    step([&] {
        auto help = m_package->OpenQuery(
            QStringLiteral("SELECT Value FROM QmSysDb WHERE Name = ?"), { Variant(QStringLiteral("Chm")) });
        if (help->IsEOF())
            return;
        auto properties = library->OpenTable(QStringLiteral("QmSysDb"));
        properties->SetIndex(QStringLiteral("Name"));
        if (!properties->Seek(QStringLiteral("="), { Variant(QStringLiteral("Chm")) }))
            return;
        properties->Edit();
        properties->SetValue(QStringLiteral("Value"), help->Value(QStringLiteral("Value")));
        properties->Update();
    });

    qint64 folderCount = 0;
    qint64 itemCount = 0;
    // The totals serve the progress figure alone. If counting fails they may stay 0, which
    // silences the steps in between but not the merge.
    step([&] {
        auto count = m_package->OpenQuery(QStringLiteral("SELECT count(*) AS n FROM Categories"));
        folderCount = count->Value(QStringLiteral("n")).ToLong();
        count = m_package->OpenQuery(QStringLiteral("SELECT count(*) AS n FROM CodeChunks"));
        itemCount = count->Value(QStringLiteral("n")).ToLong();
    });

    auto folders = library->OpenTable(QStringLiteral("Categories"));
    folders->SetIndex(QStringLiteral("Name"));
    auto items = library->OpenTable(QStringLiteral("CodeChunks"));
    items->SetIndex(QStringLiteral("Name"));
    auto attachments = library->OpenTable(QStringLiteral("Attachments"));
    auto members = library->OpenTable(QStringLiteral("Members"));

    // Package folder number to library folder number, and the levels of the
    // library folders the package went into.
    QHash<qint32, qint32> merged;
    // Keyed by library folder number, unlike the map above. The level has to come from the
    // library, because a matched folder may lie deeper there than in the package.
    QHash<qint32, qint32> levelOf;
    qint64 foldersDone = 0;
    qint64 itemsDone = 0;

    // By level, so that a folder's parent is merged before it.
    auto packageFolders
        = m_package->OpenQuery(QStringLiteral("SELECT * FROM Categories ORDER BY Level, Categ"));
    for (; !packageFolders->IsEOF(); packageFolders->MoveNext()) {
        ++foldersDone;
        const QString name = packageFolders->Value(QStringLiteral("Name")).SafeString();
        const qint32 packageCateg = Long(*packageFolders, QStringLiteral("Categ"));
        // A folder without a name cannot be matched, so it is passed over together with its items.
        // Having no entry in the map, it also sends its new subfolders to the top level.
        if (name.trimmed().isEmpty())
            continue;
        qint32 target = 0;
        // Guarded directly and not through step, because the result is needed below: without a
        // target folder the items have nowhere to go.
        const bool folderMerged = m_store.Guarded(kLocation, [&] {
            const Variant chm = packageFolders->Value(QStringLiteral("Chm"));
            // A match keeps its parent, level and notes, and only a help number that is not Null
            // is taken over. Its own level is recorded so that new subfolders are placed below it
            // correctly.
            if (folders->Seek(QStringLiteral("="), { Variant(name) })) {
                if (!chm.IsNull()) {
                    folders->Edit();
                    folders->SetValue(QStringLiteral("Chm"), chm);
                    folders->Update();
                }
                target = Long(*folders, QStringLiteral("Categ"));
                levelOf.insert(target, Long(*folders, QStringLiteral("Level")));
                return;
            }
            const qint32 packageParent = Long(*packageFolders, QStringLiteral("Parent"));
            qint32 parent = 0;
            qint32 level = 0;
            if (packageParent != 0) {
                // A parent that was skipped or failed leaves the folder at the top.
                if (const auto found = merged.constFind(packageParent); found != merged.cend()) {
                    parent = *found;
                    // For example, a package parent at level 0 that matched a library folder at
                    // level 2 gives its new subfolder level 3, not 1.
                    level = levelOf.value(parent) + 1;
                }
            }
            folders->AddNew();
            folders->SetValue(QStringLiteral("Name"), Variant(name));
            folders->SetValue(QStringLiteral("Parent"), Variant(parent));
            folders->SetValue(QStringLiteral("Level"), Variant(level));
            folders->SetValue(QStringLiteral("Notes"),
                Variant(packageFolders->Value(QStringLiteral("Notes")).SafeString()));
            if (!chm.IsNull())
                folders->SetValue(QStringLiteral("Chm"), chm);
            folders->Update();
            // After AddNew and Update a DAO recordset does not stand on the new row. Moving to
            // LastModified makes it current, so the number the library gave it can be read.
            folders->SetBookmark(folders->LastModified());
            target = Long(*folders, QStringLiteral("Categ"));
            levelOf.insert(target, level);
        });
        if (!folderMerged) {
            ++failures;
            continue;
        }
        merged.insert(packageCateg, target);

        // Stays null when the query fails. The loop below then does not run, and the failure is
        // counted once for the whole folder.
        std::unique_ptr<dao::Recordset> packageItems;
        step([&] {
            packageItems = m_package->OpenQuery(
                QStringLiteral("SELECT * FROM CodeChunks WHERE Categ = ?"), { Variant(packageCateg) });
        });
        for (; packageItems && !packageItems->IsEOF(); packageItems->MoveNext()) {
            ++itemsDone;
            const QString itemName = packageItems->Value(QStringLiteral("Name")).SafeString();
            if (itemName.trimmed().isEmpty())
                continue;
            // Each item is a step of its own, so one that fails is counted and the next is still
            // tried.
            step([&] {
                const qint32 packageId = Long(*packageItems, QStringLiteral("CodeID"));
                const bool found = items->Seek(QStringLiteral("="), { Variant(itemName) });
                if (found)
                    items->Edit();
                else
                    items->AddNew();
                items->SetValue(QStringLiteral("Categ"), Variant(target));
                items->SetValue(QStringLiteral("Name"), Variant(itemName));
                for (const char* field : kItemFields) {
                    const Variant value = packageItems->Value(F(field));
                    if (!value.IsNull())
                        items->SetValue(F(field), value);
                }
                items->Update();
                // Needed for both branches: the row just added or edited must be current before
                // its CodeID is read, since attachments and members are tied to that number and
                // not to the package's.
                items->SetBookmark(items->LastModified());
                const qint32 codeId = Long(*items, QStringLiteral("CodeID"));

                // Attachments are replaced as a set: the item's old rows go first, so merging the
                // same package twice does not double them. The package's rows are found by its own
                // item number and written under the library's.
                library->Execute(
                    QStringLiteral("DELETE FROM Attachments WHERE CodeID = ?"), { Variant(codeId) });
                auto packageAttachments = m_package->OpenQuery(
                    QStringLiteral("SELECT * FROM Attachments WHERE CodeID = ?"), { Variant(packageId) });
                for (; !packageAttachments->IsEOF(); packageAttachments->MoveNext()) {
                    attachments->AddNew();
                    attachments->SetValue(QStringLiteral("CodeID"), Variant(codeId));
                    // Copied as they are, Null included, because the row is new and has no earlier
                    // value to keep.
                    for (const char* field : kAttachmentFields)
                        attachments->SetValue(F(field), packageAttachments->Value(F(field)));
                    attachments->Update();
                }

                // Members follow the same pattern as the attachments, deleted first and then
                // copied under the library's number.
                library->Execute(QStringLiteral("DELETE FROM Members WHERE CodeId = ?"), { Variant(codeId) });
                auto packageMembers = m_package->OpenQuery(
                    QStringLiteral("SELECT * FROM Members WHERE CodeId = ?"), { Variant(packageId) });
                for (; !packageMembers->IsEOF(); packageMembers->MoveNext()) {
                    members->AddNew();
                    members->SetValue(QStringLiteral("CodeId"), Variant(codeId));
                    for (const char* field : kMemberFields)
                        members->SetValue(F(field), packageMembers->Value(F(field)));
                    members->Update();
                }
            });
        }
        // The share of folders times the share of items. With 4 folders and 10 items, after 2
        // folders and 5 items this gives 100 * 2 * 5 / 40 = 25. The test on the counts prevents a
        // division by zero.
        if (Progress && folderCount > 0 && itemCount > 0)
            Progress(static_cast<int>(
                qMin<qint64>(100, 100 * foldersDone * itemsDone / (folderCount * itemCount))));
    }
    // Skipped folders leave their items uncounted, so the figure above can end short of 100.
    if (Progress)
        Progress(100);
    return failures;
}

} // namespace vx::exchange
