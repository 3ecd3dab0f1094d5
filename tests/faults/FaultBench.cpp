/*
 * Sets up a folder of databases and import files, and runs named operations on it through the real
 * navigator, store and exchange classes, with message boxes recorded instead of shown. MakeScene
 * has to fill the folder first; a Bench given that folder then opens the databases and builds
 * their trees. Run picks the operation by name, and each one looks up its nodes by their text. The
 * result is gathered in an Outcome from the operation's return value, the recorded boxes and the
 * host's status texts.
 */
#include "FaultBench.h"

#include "exchange/FileImport.h"
#include "exchange/LibraryMergeRun.h"
#include "exchange/MultiExport.h"
#include "exchange/OpenLibraryStore.h"
#include "exchange/ui/NavigatorImportTarget.h"
#include "exchange/ui/StoreExport.h"
#include "explorer/ui/BranchOperations.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "services/NodeKeys.h"
#include "store/CodeDatabaseFile.h"
#include "store/Compacting.h"
#include "store/OpenDatabases.h"
#include "store/PendingEdits.h"
#include "store/mDatabaseSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx::test {

namespace keys = services::mGlobals;
using store::CodeType::Module;

namespace {

const QString kImportFolder = QStringLiteral("ImportFiles");

// A body of n lines, different for each seed, so that the files hold real pages.
QString Lines(const QString& seed, int n)
{
    // The seed is filled in before the line number, so it must not contain a place marker such as
    // %1, which the second arg would then replace. With n = 0 the text is empty.
    QString text;
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("    Debug.Print \"%1 line %2 of the body\"\r\n").arg(seed).arg(i);
    return text;
}

// Makes bytes that are the same on every run: byte i is i * 31 plus a byte of the seed, cut to 8
// bits. Seed "A" (65) gives 65, 96, 127, 158. The seed must not be empty, since its length is the
// divisor for the index.
QByteArray Blob(const QString& seed, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    const QByteArray salt = seed.toUtf8();
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + salt[i % salt.size()]) & 0xff);
    return bytes;
}

// Inserts folders and items and returns their new ids, so that callers can nest them. It keeps
// only a reference, so the database must outlive it.
class SceneRows {
public:
    explicit SceneRows(dao::Database& database)
        : m_database(database)
    {
    }
    // Parent 0 puts the folder at the top. The level is stored as given, so the caller must pass
    // the true depth: 0 at the top, 1 below that.
    qint32 Folder(const QString& name, qint32 parent, int level)
    {
        m_database.Execute(
            QStringLiteral("INSERT INTO Categories (Name, Parent, Level, Notes) VALUES (?, ?, ?, ?)"),
            { Variant(name), Variant(parent), Variant(level), Variant(QStringLiteral("notes of ") + name) });
        // Reads the new id back as the highest one, which relies on ids rising with each insert
        // and on nobody else writing to the file meanwhile.
        return Last(QStringLiteral("SELECT max(Categ) AS Id FROM Categories"));
    }
    // One item touches up to three tables: its own row with code, notes and a 3000-byte designer
    // blob, one member row and, if asked for, one attachment.
    qint32 Item(const QString& name, qint32 folder, int lines, int attachment)
    {
        const QString code = QStringLiteral("Public Sub ") + name + QStringLiteral("()\r\n")
            + Lines(name, lines) + QStringLiteral("End Sub\r\n");
        m_database.Execute(QStringLiteral("INSERT INTO CodeChunks (Categ, Name, Type, Code, Notes, Designer) "
                                          "VALUES (?, ?, ?, ?, ?, ?)"),
            { Variant(folder), Variant(name), Variant(Module), Variant(code),
                Variant(QStringLiteral("notes of ") + name), Variant(Blob(name, 3000)) });
        const qint32 id = Last(QStringLiteral("SELECT max(CodeId) AS Id FROM CodeChunks"));
        m_database.Execute(QStringLiteral("INSERT INTO Members (CodeId, Name, Type, SubType, Scope, Line, "
                                          "Code) VALUES (?, ?, 'Sub', 'A', 3, 1, ?)"),
            { Variant(id), Variant(name),
                Variant(QStringLiteral("Public Sub ") + name + QStringLiteral("()")) });
        // The number is both the switch and the size: 0 adds no row, 20000 adds a file of 20000
        // bytes.
        if (attachment > 0)
            m_database.Execute(QStringLiteral("INSERT INTO Attachments (CodeID, FileName, FileSize, File) "
                                              "VALUES (?, ?, ?, ?)"),
                { Variant(id), Variant(name + QStringLiteral(".bin")), Variant(attachment),
                    Variant(Blob(name + QStringLiteral("file"), attachment)) });
        return id;
    }

private:
    qint32 Last(const QString& sql)
    {
        // The query must name its result column Id, as both callers do.
        auto rows = m_database.OpenQuery(sql);
        return static_cast<qint32>(rows->Value(QStringLiteral("Id")).ToLong());
    }
    dao::Database& m_database;
};

} // namespace

// These names must match the branches in Run, which throws for a name it does not know.
QStringList SceneOperations()
{
    return { QStringLiteral("save"), QStringLiteral("notes"), QStringLiteral("import"),
        QStringLiteral("delete"), QStringLiteral("move"), QStringLiteral("compact"),
        QStringLiteral("convert"), QStringLiteral("update"), QStringLiteral("export") };
}

bool IsMove(const QString& operation)
{
    // The move is the operation that takes nodes out of kMain and puts them into kOther, so it
    // involves two database files.
    return operation == QStringLiteral("move");
}

QString ModuleVersion(int version)
{
    // Only the first line depends on the version. The 400 body lines equal those that MakeScene
    // gives item M, so a stored text can be told apart by its first line.
    return QStringLiteral("Public Sub Version%1()\r\n").arg(version) + Lines(QStringLiteral("M"), 400)
        + QStringLiteral("End Sub\r\n");
}

services::MessageAnswer RecordedBoxes::Answer(const services::MessageRequest& request)
{
    // Returns a default answer at once, so no operation waits for a user. Run later turns the kept
    // requests into text.
    shown.append(request);
    return {};
}

bool Outcome::ShowedError() const
{
    // Relies on the "error " prefix that Run puts before critical and warning boxes.
    for (const QString& box : boxes)
        if (box.startsWith(QStringLiteral("error ")))
            return true;
    return false;
}

bool Outcome::ShowedSuccess() const
{
    for (const QString& text : statusTexts)
        if (text.endsWith(QStringLiteral("- done.")))
            return true;
    // The second test is needed because "not finished successfully" also contains "finished
    // successfully".
    for (const QString& box : boxes)
        if (box.contains(QStringLiteral("finished successfully"))
            && !box.contains(QStringLiteral("not finished")))
            return true;
    return false;
}

void Bench::MakeScene(const QString& folder, const std::optional<QString>& jetDatabase)
{
    QDir().mkpath(folder);
    {
        // With an empty scene folder the Bench opens no database and only lends its store for
        // making the files. The block ends its life before the files are filled below.
        Bench maker(QString(), folder + QStringLiteral("maker/"));
        for (const QString& file : { kMain, kOther, kLibrary, kPackage })
            if (!store::mDatabaseSupport::MakeNewDatabaseVorlex(maker.Store(), folder + file))
                throw Error(ErrorNumber::PathFileAccessError, QStringLiteral("Could not make ") + file);
    }
    dao::Workspace workspace;
    // Opens one file, runs its rows in a single transaction and lets the database go again on
    // return. If a row throws, Commit is not reached.
    const auto fill = [&](const QString& file, const std::function<void(SceneRows&, dao::Database&)>& rows) {
        auto database = workspace.OpenDatabase(folder + file);
        dao::Transaction transaction(workspace);
        SceneRows scene(*database);
        rows(scene, *database);
        transaction.Commit();
    };
    // Each top folder serves its own operations: M and Helpers in Work are for save and notes,
    // Branch is for delete, move and export, and Imports stays empty for the import.
    fill(kMain, [](SceneRows& rows, dao::Database&) {
        const qint32 work = rows.Folder(QStringLiteral("Work"), 0, 0);
        rows.Item(QStringLiteral("M"), work, 400, 0);
        rows.Item(QStringLiteral("Helpers"), work, 50, 20000);
        const qint32 branch = rows.Folder(QStringLiteral("Branch"), 0, 0);
        const qint32 sub = rows.Folder(QStringLiteral("Sub"), branch, 1);
        const qint32 deep = rows.Folder(QStringLiteral("Deep"), sub, 2);
        // Four items on each of three levels make 12, with 4 * 60000 + 4 * 30000 = 360000 bytes of
        // attachments, so that deleting or moving the branch has many pages to write.
        for (int i = 0; i < 4; ++i) {
            rows.Item(QStringLiteral("Top%1").arg(i), branch, 120, 60000);
            rows.Item(QStringLiteral("Mid%1").arg(i), sub, 120, 30000);
            rows.Item(QStringLiteral("Low%1").arg(i), deep, 120, 0);
        }
        rows.Folder(QStringLiteral("Imports"), 0, 0);
    });
    fill(kOther, [](SceneRows& rows, dao::Database&) {
        const qint32 target = rows.Folder(QStringLiteral("Target"), 0, 0);
        rows.Item(QStringLiteral("Resident"), target, 30, 0);
    });
    fill(kLibrary, [](SceneRows& rows, dao::Database& database) {
        // This row marks the file as a library; the other files of the scene do not get it.
        database.Execute(
            QStringLiteral("INSERT INTO QmSysDb (Name, Value) VALUES ('Special1', 'IsLibrary')"));
        const qint32 lib = rows.Folder(QStringLiteral("Lib"), 0, 0);
        rows.Item(QStringLiteral("Alpha"), lib, 80, 10000);
        rows.Item(QStringLiteral("Beta"), lib, 80, 0);
    });
    // Set against the library, Alpha is in both with a longer body here (150 lines against 80),
    // Gamma and the folder Added are new, and Beta is missing. An update thus meets each of these
    // cases.
    fill(kPackage, [](SceneRows& rows, dao::Database&) {
        const qint32 lib = rows.Folder(QStringLiteral("Lib"), 0, 0);
        rows.Item(QStringLiteral("Alpha"), lib, 150, 0);
        rows.Item(QStringLiteral("Gamma"), lib, 150, 40000);
        const qint32 added = rows.Folder(QStringLiteral("Added"), lib, 1);
        for (int i = 0; i < 6; ++i)
            rows.Item(QStringLiteral("Delta%1").arg(i), added, 150, 20000);
    });
    {
        // Opened once as the explorer would, so that the stamps of a first
        // open are there before any run.
        Bench maker(folder, folder + QStringLiteral("maker/"));
        // The Bench above has already opened the main, other and library files in its constructor.
        // The package is not on that list, so it is opened here.
        if (!store::mDatabaseSupport::CodeDatabaseOpen(maker.Store(), folder + kPackage, false, false))
            throw Error(ErrorNumber::PathFileAccessError, QStringLiteral("Could not open the package"));
    }
    // Must wait until both maker benches are gone, as their registry and program folders lie in
    // here.
    QDir(folder + QStringLiteral("maker/")).removeRecursively();
    QDir().mkpath(folder + kImportFolder);
    for (int i = 0; i < 10; ++i) {
        QFile file(folder + kImportFolder + QStringLiteral("/Mod%1.bas").arg(i));
        if (!file.open(QIODevice::WriteOnly))
            throw Error(ErrorNumber::PathFileAccessError, file.errorString());
        // One arg fills both markers with the same number, so Mod3.bas holds the module Mod3 with
        // the routine Run3.
        file.write(
            (QStringLiteral("Attribute VB_Name = \"Mod%1\"\r\nOption Explicit\r\n\r\nPublic Sub Run%1()\r\n")
                    .arg(i)
                + Lines(QStringLiteral("Mod%1").arg(i), 300) + QStringLiteral("End Sub\r\n"))
                .toLatin1());
    }
    // Without a Jet file the scene has no kTeam, and the convert operation has nothing to open.
    if (jetDatabase) {
        // QFile::copy does not overwrite, so a file left from an earlier scene has to go first.
        QFile::remove(folder + kTeam);
        if (!QFile::copy(*jetDatabase, folder + kTeam))
            throw Error(ErrorNumber::PathFileAccessError, QStringLiteral("Could not copy the Jet database"));
        // The copy takes over the permissions of its source, so a read-only original would
        // otherwise give a file that cannot be written.
        QFile(folder + kTeam).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

Bench::Bench(const QString& sceneFolder, const QString& privateFolder)
    : m_scene(sceneFolder)
{
    // The steps build on each other: the app context needs the registry, the navigator needs the
    // app, and the store needs the navigator's tree. Attach then gives the navigator the store,
    // closing the circle, and must come before any database is opened.
    QDir().mkpath(privateFolder + QStringLiteral("program/Logs"));
    m_registry = std::make_unique<registry::Registry>(privateFolder + QStringLiteral("Registry"));
    m_app = std::make_unique<services::AppContext>(*m_registry, privateFolder + QStringLiteral("program/"));
    m_app->UseVorlexBranch();
    // The recorder and the host take the place of the real boxes and progress display, and both
    // must be set before anything can report.
    m_app->Boxes = &m_boxes;
    m_app->ErrorReport.SetPresenter(&m_boxes);
    m_app->Progress.SetDisplay(&m_host);
    m_navigator = std::make_unique<explorer::ui::ctlNavigator>(*m_app, m_flags);
    m_store = std::make_unique<store::StoreContext>(*m_app, m_navigator->CodeTree(), m_host);
    m_navigator->Attach(*m_store, &m_history, &m_mainWindow);
    if (m_scene.isEmpty())
        return;
    for (const QString& file : { kMain, kOther, kLibrary }) {
        // A file that is not in the scene is skipped, so the numbers of the databases can shift;
        // IndexOf finds them by path for that reason.
        if (!QFileInfo::exists(m_scene + file))
            continue;
        if (!store::mDatabaseSupport::CodeDatabaseOpen(*m_store, m_scene + file, false, false))
            throw Error(ErrorNumber::PathFileAccessError, QStringLiteral("Could not open ") + file);
        // Databases are numbered from 1 in the order of opening, so the count is the number of the
        // one just opened.
        m_navigator->BuildTreeDatabase(m_store->OpenDatabases.OpenDbCount());
    }
    // Drops whatever the opening has reported, so that only later boxes remain.
    m_boxes.shown.clear();
}

Bench::~Bench()
{
    // An exception that left a destructor would end the process, so a failed close is swallowed
    // here.
    try {
        store::mDatabaseSupport::CloseAllCodeDatabases(*m_store);
    } catch (...) {
        // Closing after a failed operation: the process ends with its files.
    }
    // The store was built on the navigator's tree, so it has to go before the navigator does.
    m_store.reset();
    m_navigator.reset();
}

int Bench::IndexOf(const QString& file) const
{
    // Both sides are made absolute, because the scene folder and the database name may spell the
    // same path differently. The result counts from 1, and 0 means the file is not open.
    const QString path = QFileInfo(m_scene + file).absoluteFilePath();
    for (int i = 1; i <= m_store->OpenDatabases.OpenDbCount(); ++i) {
        dao::Database* database = m_store->OpenDatabases.OpenDbDatabase(i);
        if (database && QFileInfo(database->Name()).absoluteFilePath() == path)
            return i;
    }
    return 0;
}

QString Bench::MainKey() const
{
    return keys::DatabaseKey(IndexOf(kMain));
}

// Finds a direct child by its exact text and returns the first match. An unknown parent gives an
// empty key instead of an error, so calls can be nested to walk down a path.
QString Bench::Child(const QString& parentKey, const QString& text)
{
    const controls::TreeModel& nodes = m_navigator->CodeTree();
    if (!nodes.Exists(parentKey))
        return {};
    for (const QString& child : nodes.Children(parentKey))
        if (nodes.Text(child) == text)
            return child;
    return {};
}

Outcome Bench::Run(const QString& operation, int argument)
{
    // Boxes and status texts are cleared first, so that the outcome tells of this operation alone.
    // An exception passes straight through to the caller, and then there is no Outcome.
    m_boxes.shown.clear();
    m_host.statusTexts.clear();
    Outcome outcome;
    // The argument is used only by save and notes, as the version to write.
    if (operation == QStringLiteral("save"))
        outcome.done = Save(argument);
    else if (operation == QStringLiteral("notes"))
        outcome.done = SaveNotes(argument);
    else if (operation == QStringLiteral("import"))
        outcome.done = Import();
    else if (operation == QStringLiteral("delete"))
        outcome.done = DeleteBranch();
    else if (operation == QStringLiteral("move"))
        outcome.done = MoveBranch();
    else if (operation == QStringLiteral("compact"))
        outcome.done = Compact();
    else if (operation == QStringLiteral("convert"))
        outcome.done = Convert();
    else if (operation == QStringLiteral("update"))
        outcome.done = Update();
    else if (operation == QStringLiteral("export"))
        outcome.done = Export();
    else
        throw Error(ErrorNumber::InvalidProcedureCall, QStringLiteral("No operation ") + operation);
    // Critical and warning boxes become "error caption | title" and the others "box caption |
    // title". ShowedError depends on this first word.
    for (const services::MessageRequest& box : m_boxes.shown)
        outcome.boxes.append(
            (box.imageType == services::ImageTypes::Critical || box.imageType == services::ImageTypes::Warning
                    ? QStringLiteral("error ")
                    : QStringLiteral("box "))
            + box.caption + QStringLiteral(" | ") + box.title);
    outcome.statusTexts = m_host.statusTexts;
    return outcome;
}

bool Bench::EditPending() const
{
    return m_store->PendingEdits.Modified;
}

bool Bench::SaveCode(const QString& itemKey, const QString& code)
{
    // SaveIfDirty is given no text, so the host must already hold the new code, and the edit must
    // be recorded for the item, before it is called.
    m_host.code = code;
    m_store->ViewedNodeKey = itemKey;
    m_store->PendingEdits.Record(store::EditedPane::Code, itemKey, itemKey);
    return store::mDatabaseSupport::SaveIfDirty(*m_store);
}

bool Bench::Save(int version)
{
    const QString item = Child(Child(MainKey(), QStringLiteral("Work")), QStringLiteral("M"));
    return SaveCode(item, ModuleVersion(version));
}

bool Bench::SaveNotes(int version)
{
    const QString item = Child(Child(MainKey(), QStringLiteral("Work")), QStringLiteral("Helpers"));
    // The version stands only in the opening line. The 200 lines after it are the same each time,
    // with their quotes turned into &quot; by the escaping.
    m_host.notes = QStringLiteral("{\\rtf1\\ansi Notes version %1\\par ").arg(version)
        + Lines(QStringLiteral("notes"), 200).toHtmlEscaped() + QStringLiteral("}");
    m_store->ViewedNodeKey = item;
    m_store->PendingEdits.Record(store::EditedPane::Notes, item, item);
    return store::mDatabaseSupport::SaveIfDirty(*m_store);
}

QString Bench::AddItem(const QString& folderKey, const QString& sourceFile)
{
    // As ImportGetFileNames does after its open dialog.
    exchange::ui::NavigatorImportTarget target(*m_navigator);
    const int written
        = exchange::FileImport(*m_app, target)
              .ImportFiles({ sourceFile }, QStringLiteral("bas"), Module, target.FolderOf(folderKey));
    // Finish comes before the key of the new item is asked for. Any count other than one written
    // file gives an empty key.
    target.Finish();
    return written == 1 ? target.LastItemKey() : QString();
}

bool Bench::Import()
{
    // entryList gives bare names, so the folder is put in front again. The import counts as done
    // only if every listed file was written, ten in the scene that MakeScene makes.
    QStringList files;
    for (const QString& name :
        QDir(m_scene + kImportFolder).entryList({ QStringLiteral("*.bas") }, QDir::Files))
        files.append(m_scene + kImportFolder + u'/' + name);
    const QString folder = Child(MainKey(), QStringLiteral("Imports"));
    exchange::ui::NavigatorImportTarget target(*m_navigator);
    const int written
        = exchange::FileImport(*m_app, target).ImportFiles(files, QStringLiteral("bas"), Module, folder);
    target.Finish();
    return written == files.size();
}

bool Bench::DeleteNode(const QString& key)
{
    // The navigator's Delete with its confirmation answered "&Delete".
    m_navigator->tvwCode().Select(key);
    m_navigator->OnDelete();
    return !m_navigator->CodeTree().Exists(key);
}

bool Bench::DeleteBranch()
{
    // Takes the whole branch with its subfolders Sub and Deep, 12 items in all.
    return DeleteNode(Child(MainKey(), QStringLiteral("Branch")));
}

bool Bench::MoveNode(const QString& sourceKey, const QString& targetKey)
{
    return m_navigator->Operations().DoMove(sourceKey, targetKey);
}

bool Bench::MoveBranch()
{
    // The target lies in the second database, so this is a move between two files rather than
    // within one.
    return MoveNode(Child(MainKey(), QStringLiteral("Branch")),
        Child(keys::DatabaseKey(IndexOf(kOther)), QStringLiteral("Target")));
}

QString Bench::AddFolder(const QString& parentKey, const QString& name)
{
    return m_navigator->OnNewFolderEx2(parentKey, name);
}

bool Bench::Compact()
{
    // As the Repair and Compact command does.
    return store::mDatabaseSupport::AskForSave(*m_store)
        && store::mDatabaseSupport::RepairAndCompactDatabase(
            *m_store, IndexOf(kMain), false, 0, nullptr, true);
}

bool Bench::Convert()
{
    // Opening the Jet file is all that is done here, and the result of the open is the result of
    // the operation. The constructor leaves kTeam closed, so this is its first open.
    return store::mDatabaseSupport::CodeDatabaseOpen(*m_store, m_scene + kTeam, false, false);
}

bool Bench::Update()
{
    // The wizard's last step once the package is verified and unpacked.
    exchange::OpenLibraryStore library(*m_store, IndexOf(kLibrary));
    exchange::LibraryMergeRun merge(*m_app, m_boxes, library);
    merge.DoVxLipUpdate(m_scene + kPackage);
    // Reads the outcome from the merge run afterwards, and only Merged counts as done.
    return merge.LastOutcome() == exchange::LibraryMergeRun::Outcome::Merged;
}

bool Bench::Export()
{
    // Every item of the Branch folder, ticked, into the export folder.
    const QString branch = Child(MainKey(), QStringLiteral("Branch"));
    const int index = keys::GetIndex(branch);
    QList<exchange::TickedItem> items;
    // Looks at direct children only, and the subfolder Sub is skipped, which leaves Top0 to Top3
    // to export.
    for (const QString& child : m_navigator->CodeTree().Children(branch)) {
        if (!keys::IsCodeNode(child))
            continue;
        const auto row = exchange::ui::LoadExportRow(*m_store, index, keys::GetRecordId(child));
        if (row)
            items.append({ m_navigator->CodeTree().Text(child), *row });
    }
    const QString folder = m_scene + kExportFolder;
    QDir().mkpath(folder);
    exchange::ItemExport writer(&m_app->ErrorReport, &m_boxes);
    exchange::MultiExport exporter(&m_app->ErrorReport, writer);
    // The callback accepts each request and leaves its text as it is, so the export runs through
    // without a question.
    const QStringList written = exporter.ExportMultipleItems(items, folder, [](QString&) { return true; });
    // An empty list counts as a failure; otherwise a missing branch would pass with 0 written out
    // of 0.
    return !items.isEmpty() && written.size() == items.size();
}

} // namespace vx::test
