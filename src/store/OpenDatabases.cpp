#include "store/OpenDatabases.h"

#include "platform/basic/Path.h"
#include "platform/basic/Text.h"
#include "platform/controls/TreeModel.h"
#include "platform/dao/Maintenance.h"
#include "services/NodeKeys.h"
#include "store/CodeDatabaseFile.h"
#include "store/JetConversion.h"
#include "store/StoreContext.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace vx::store {

namespace mDatabaseSupport {
namespace {

const QString kCrLf2 = QStringLiteral("\r\n\r\n");

void ShowClose(
    StoreContext& context, const QString& caption, const QString& title, const QString& text, int image)
{
    context.ShowMessage({ caption, title, text, image, QStringLiteral("&Close"), QString(), false });
}

void CannotOpen(StoreContext& context, const QString& path, const QString& engineSays)
{
    ShowClose(context, QStringLiteral("Error opening database"), QStringLiteral("Could not open database"),
        QStringLiteral("The database '") + path + QStringLiteral("' could not be opened.") + kCrLf2
            + QStringLiteral("The Microsoft Jet engine said: ") + engineSays,
        services::ImageTypes::Critical);
}

void SaveError(StoreContext& context)
{
    ShowClose(context, QStringLiteral("Save error"), QStringLiteral("The database could not be saved."),
        QStringLiteral("The access to the place you chose to save the database was denied.") + kCrLf2
            + QStringLiteral("Please make sure that the disk is not full or write-protected and (if "
                             "applicable) that the file is not currently in use."),
        services::ImageTypes::Warning);
}

// A bare file name means the program folder; when no such file lies there,
// the current folder.
QString CompletePath(StoreContext& context, const QString& path)
{
    if (path.contains(u'/') || path.contains(u'\\'))
        return path;
    QString inProgramFolder = context.App.ProgramFolder() + path;
    if (QFileInfo::exists(inProgramFolder))
        return inProgramFolder;
    const QString inCurrent = QDir::current().absoluteFilePath(path);
    return QFileInfo::exists(inCurrent) ? inCurrent : inProgramFolder;
}

std::unique_ptr<dao::Recordset> Cursor(dao::Database& database, const QString& table, const QString& index)
{
    auto cursor = database.OpenTable(table);
    cursor->SetIndex(index);
    return cursor;
}

// The cursors of an open database, as every later step uses them. Throws
// when a table or index is missing or its first page cannot be read.
OpenDatabaseSlot OpenCursors(dao::Database& database, bool& hasRows)
{
    OpenDatabaseSlot slot;
    slot.Categories = Cursor(database, QStringLiteral("Categories"), QStringLiteral("LevelCateg"));
    slot.CodeChunks = Cursor(database, QStringLiteral("CodeChunks"), QStringLiteral("CategName"));
    slot.Attachments = Cursor(database, QStringLiteral("Attachments"), QStringLiteral("CodeID"));
    slot.Properties = Cursor(database, QStringLiteral("QmSysDb"), QStringLiteral("Name"));
    // The first read of the folders: damage in their pages shows here.
    // Items in no folder lie directly under the database's node.
    hasRows = slot.Categories->RecordCount() > 0 || slot.CodeChunks->RecordCount() > 0;
    return slot;
}

dao::Recordset& Properties(StoreContext& context, int index)
{
    dao::Recordset* properties = context.OpenDatabases.OpenDbProperties(index);
    if (!properties)
        throw Error(
            ErrorNumber::SubscriptOutOfRange, QStringLiteral("No database is open as number %1.").arg(index));
    properties->SetIndex(QStringLiteral("Name"));
    return *properties;
}

// Adds the row or edits it, in a transaction of its own.
void WriteProperty(StoreContext& context, int index, const QString& name, const QString& value)
{
    dao::Recordset& properties = Properties(context, index);
    dao::Transaction transaction(context.JetWorkspace);
    if (properties.Seek(QStringLiteral("="), { Variant(name) })) {
        properties.Edit();
    } else {
        properties.AddNew();
        properties.SetValue(QStringLiteral("Name"), Variant(name));
    }
    properties.SetValue(QStringLiteral("Value"), Variant(value));
    try {
        properties.Update();
    } catch (...) {
        properties.CancelUpdate();
        throw;
    }
    transaction.Commit();
}

// The row's value; a missing row is added with the default when one is given.
QString ReadProperty(StoreContext& context, int index, const QString& name, const QString* addDefault)
{
    dao::Recordset& properties = Properties(context, index);
    if (properties.Seek(QStringLiteral("="), { Variant(name) }))
        return properties.Value(QStringLiteral("Value")).SafeString();
    if (addDefault)
        WriteProperty(context, index, name, *addDefault);
    return addDefault ? *addDefault : QString();
}

// Opens the file, or gives the reason the engine refused.
std::unique_ptr<dao::Database> OpenFile(StoreContext& context, const QString& path, QString& refusal)
{
    try {
        return context.JetWorkspace.OpenDatabase(path);
    } catch (const Error& error) {
        refusal = error.Description();
        return nullptr;
    }
}

} // namespace

bool CodeDatabaseOpen(StoreContext& context, const QString& requestedPath, bool scanned, bool expand)
{
    const QString path = CompletePath(context, requestedPath);
    if (DatabaseAlreadyOpened(context, path)) {
        ShowClose(context, QStringLiteral("Could not open database."),
            QStringLiteral("Database already opened in the Vorlex Explorer."),
            QStringLiteral("You tried to open the '") + path
                + QStringLiteral("' database, but it is already opened in the Vorlex Explorer. ")
                + QStringLiteral("Vorlex cannot represent the same database twice in the code tree.") + kCrLf2
                + QStringLiteral("The database open operation was aborted."),
            services::ImageTypes::Warning);
        return false;
    }
    if (IsJetFormat(path) && !ConvertOnRequest(context, path))
        return false;

    QString refusal;
    std::unique_ptr<dao::Database> database = OpenFile(context, path, refusal);
    if (!database) {
        CannotOpen(context, path, refusal);
        return false;
    }
    const auto notACodeDatabase = [&] {
        ShowClose(context, QStringLiteral("Error opening database"),
            QStringLiteral("Could not open database"),
            QStringLiteral("The database '") + path + QStringLiteral("' is not a valid Vorlex 2000 database.")
                + kCrLf2 + QStringLiteral("The database was not created by Vorlex 2000 or it is corrupted."),
            services::ImageTypes::Critical);
    };
    QString difference;
    if (!HasCodeDatabaseSignature(*database, &difference)) {
        if (!difference.isEmpty())
            context.App.ErrorReport.DbgWriteToLog(
                QStringLiteral("Not a code database: ") + path + QStringLiteral(": ") + difference);
        database->Close();
        notACodeDatabase();
        return false;
    }

    // Every cursor opens before the ID is stamped: a file refused here is
    // left exactly as it was.
    OpenDatabaseSlot slot;
    bool hasRows = false;
    try {
        slot = OpenCursors(*database, hasRows);
    } catch (const Error& error) {
        slot = OpenDatabaseSlot {};
        database->Close();
        CannotOpen(context, path, error.Description());
        return false;
    }
    if (!IsQmCodeDatabase(context, *database)) {
        slot = OpenDatabaseSlot {};
        database->Close();
        notACodeDatabase();
        return false;
    }
    const QString name = database->Name();
    slot.Database = std::move(database);

    context.IndexListDirty = true;
    const int index = context.OpenDatabases.Add(std::move(slot));
    const QString key = services::mGlobals::DatabaseKey(index);
    context.Guarded(QStringLiteral("mDatabaseSupport.CodeDatabaseOpen"),
        [&] { context.App.AppSettings.SaveSetting(QStringLiteral("OpenList"), key, Variant(name)); });
    context.SharedOpenList.append(name);

    QString caption = GetDbFriendlyName(context, index);
    const QString unique = ValidateUniqueDatabaseName(context, caption, index, 0);
    if (unique != caption) {
        SetDbFriendlyName(context, index, unique);
        caption = unique;
    }
    context.Guarded(QStringLiteral("mDatabaseSupport.CodeDatabaseOpen"), [&] {
        context.CodeTree.Add(QString(), controls::Relation::Last, key, caption, kDatabaseImageKey);
        context.CodeTree.SetBold(key, true);
        context.CodeTree.SetTag(key, scanned ? name : QStringLiteral("NotScanned"));
        if (hasRows)
            context.CodeTree.Add(
                key, controls::Relation::Child, key + QStringLiteral("_Fake"), QStringLiteral("Fake"));
    });
    context.Guarded(QStringLiteral("mDatabaseSupport.CodeDatabaseOpen"), [&] {
        context.Host.SelectNode(key);
        if (expand)
            context.Host.ExpandNode(key);
    });
    context.Guarded(QStringLiteral("mDatabaseSupport.CodeDatabaseOpen"), [&] {
        context.Host.RemoveRecentFile(name);
        context.Host.UpdateMRUMenu();
    });
    return true;
}

QString WhyCodeDatabaseWillNotOpen(const QString& path)
{
    try {
        dao::Workspace workspace;
        auto database = workspace.OpenDatabase(path);
        if (!HasCodeDatabaseSignature(*database))
            return QStringLiteral("The database '") + path
                + QStringLiteral("' is not a valid Vorlex 2000 database.");
        bool hasRows = false;
        OpenDatabaseSlot slot = OpenCursors(*database, hasRows);
        slot = OpenDatabaseSlot {};
        database->Close();
    } catch (const Error& error) {
        return error.Description();
    }
    return {};
}

void CodeDatabaseClose(StoreContext& context, int index)
{
    context.IndexListDirty = true;
    const QString key = services::mGlobals::DatabaseKey(index);
    context.Guarded(QStringLiteral("mDatabaseSupport.CodeDatabaseClose"), [&] {
        if (context.CodeTree.Exists(key))
            context.CodeTree.Remove(key);
    });
    OpenDatabaseSlot* slot = context.OpenDatabases.Slot(index);
    if (!slot)
        return;
    slot->Search.reset();
    slot->Attachments.reset();
    slot->CodeChunks.reset();
    slot->Categories.reset();
    slot->Properties.reset();
    if (slot->Database) {
        const QString name = slot->Database->Name();
        context.Guarded(QStringLiteral("mDatabaseSupport.CodeDatabaseClose"), [&] {
            context.Host.AddRecentFile(name);
            context.Host.UpdateMRUMenu();
        });
        context.Guarded(
            QStringLiteral("mDatabaseSupport.CodeDatabaseClose"), [&] { slot->Database->Close(); });
        slot->Database.reset();
    }
}

void CloseAllCodeDatabases(StoreContext& context)
{
    for (int index : context.OpenDatabases.OpenIndexes())
        CodeDatabaseClose(context, index);
}

bool DatabaseAlreadyOpened(StoreContext& context, const QString& path)
{
    for (int index : context.OpenDatabases.OpenIndexes()) {
        const QString name = context.OpenDatabases.OpenDbDatabase(index)->Name();
        if (SameFile(name, path))
            return true;
    }
    return false;
}

void CheckCommandLine(StoreContext& context, const QStringList& arguments, int maxArgs)
{
    QStringList words;
    // Only the first maxArgs words count, short ones included.
    for (const QString& argument : arguments.mid(0, maxArgs)) {
        const QString word = argument.trimmed();
        if (word.size() < 5)
            continue;
        bool seen = false;
        for (const QString& earlier : words)
            seen = seen || EqualText(earlier, word);
        if (!seen)
            words.append(word);
    }
    for (const QString& word : words)
        if (EqualText(word.right(4), u".vxb"))
            CodeDatabaseOpen(context, word, false, false);
}

void SaveOpenList(StoreContext& context, bool saveExpanded)
{
    auto& settings = context.App.AppSettings;
    const QString section = QStringLiteral("OpenList");
    const auto listed = [](const QStringList& paths, const QString& path) {
        return std::any_of(
            paths.begin(), paths.end(), [&](const QString& other) { return EqualText(other, path); });
    };
    QStringList open;
    for (int index : context.OpenDatabases.OpenIndexes())
        if (dao::Database* database = context.OpenDatabases.OpenDbDatabase(index))
            open.append(database->Name());
    // The list is shared with the add-ins, which may have put databases of
    // their own in it meanwhile: those stay, after this program's.
    QStringList others;
    context.Guarded(QStringLiteral("mDatabaseSupport.SaveOpenList"), [&] {
        QStringList names;
        settings.GetAllSettings(section, names);
        for (const QString& name : std::as_const(names)) {
            const QString path = settings.GetSetting(section, name, Variant(QString())).SafeString();
            if (!path.trimmed().isEmpty() && !listed(context.SharedOpenList, path) && !listed(open, path)
                && !listed(others, path))
                others.append(path);
        }
    });
    settings.DeleteSetting(section);
    for (int index : context.OpenDatabases.OpenIndexes()) {
        context.Guarded(QStringLiteral("mDatabaseSupport.SaveOpenList"), [&] {
            const QString key = services::mGlobals::DatabaseKey(index);
            const QString name = context.OpenDatabases.OpenDbDatabase(index)->Name();
            settings.SaveSetting(section, key, Variant(name));
            if (saveExpanded && context.CodeTree.Exists(key))
                settings.SaveSetting(
                    QStringLiteral("OpenListExpand"), name, Variant(context.CodeTree.IsExpanded(key)));
        });
    }
    int next = context.OpenDatabases.OpenDbCount();
    for (const QString& path : std::as_const(others)) {
        context.Guarded(QStringLiteral("mDatabaseSupport.SaveOpenList"),
            [&] { settings.SaveSetting(section, services::mGlobals::DatabaseKey(++next), Variant(path)); });
    }
    // The others' paths stay theirs: kept again next time.
    context.SharedOpenList = open;
}

void SaveDatabaseAs(StoreContext& context, int index)
{
    dao::Database* database = context.OpenDatabases.OpenDbDatabase(index);
    if (!database)
        return;
    const QString source = database->Name();
    QString initial
        = context.SettingText(QStringLiteral("LastPaths"), QStringLiteral("SaveDatabase"), QString());
    if (initial.isEmpty())
        initial = context.App.ProgramFolder();
    const QString target
        = context.Host.AskSavePath({ QStringLiteral("Save Vorlex Database As"), QStringLiteral("vxb"),
            QStringLiteral("Quilmar Vorlex Databases (*.vxb)|*.vxb"), FileNameOf(source), initial });
    if (target.isEmpty())
        return;
    context.Guarded(QStringLiteral("mDatabaseSupport.SaveDatabaseAs"), [&] {
        context.App.AppSettings.SaveSetting(
            QStringLiteral("LastPaths"), QStringLiteral("SaveDatabase"), Variant(FolderOf(target)));
    });
    if (target == source || SameFile(target, source))
        return;
    // A target that anyone has open, here or elsewhere, is never replaced.
    if (QFileInfo::exists(target)) {
        bool free = false;
        try {
            free = dao::CanOpenDbExclusively(target);
        } catch (const Error&) {
        }
        if (!free) {
            SaveError(context);
            return;
        }
    }
    CodeDatabaseClose(context, index);
    bool copied = false;
    try {
        dao::CopyDatabaseFile(source, target);
        copied = true;
    } catch (const Error&) {
    }
    if (copied && CodeDatabaseOpen(context, target, false, false))
        return;
    if (!copied)
        SaveError(context);
    CodeDatabaseOpen(context, source, false, false);
}

QString GetDbFriendlyName(StoreContext& context, int index)
{
    QString name;
    context.Guarded(QStringLiteral("mDatabaseSupport.GetDbFriendlyName"), [&] {
        const QString fileName = FileNameOf(context.OpenDatabases.OpenDbDatabase(index)->Name());
        const qsizetype dot = fileName.lastIndexOf(u'.');
        const QString fallback = dot < 0 ? fileName : fileName.left(dot);
        name = ReadProperty(context, index, QStringLiteral("FriendlyName"), &fallback);
    });
    return name;
}

void StoreDbFriendlyName(StoreContext& context, int index, const QString& name)
{
    WriteProperty(context, index, QStringLiteral("FriendlyName"), name);
}

void SetDbFriendlyName(StoreContext& context, int index, const QString& name)
{
    context.Guarded(QStringLiteral("mDatabaseSupport.SetDbFriendlyName"),
        [&] { StoreDbFriendlyName(context, index, name); });
}

QString GetDbNotes(StoreContext& context, int index)
{
    QString notes;
    context.Guarded(QStringLiteral("mDatabaseSupport.GetDbNotes"),
        [&] { notes = ReadProperty(context, index, QStringLiteral("Notes"), nullptr); });
    return notes;
}

void SetDbNotes(StoreContext& context, int index, const QString& text)
{
    if (!text.isEmpty())
        WriteProperty(context, index, QStringLiteral("Notes"), text);
}

QString GetDbLanguage(StoreContext& context, int index)
{
    QString language;
    const QString fallback = QStringLiteral("Auto");
    context.Guarded(QStringLiteral("mDatabaseSupport.GetDbLanguage"),
        [&] { language = ReadProperty(context, index, QStringLiteral("Language"), &fallback); });
    return language;
}

void SetDbLanguage(StoreContext& context, int index, const QString& language)
{
    context.Guarded(QStringLiteral("mDatabaseSupport.SetDbLanguage"),
        [&] { WriteProperty(context, index, QStringLiteral("Language"), language); });
}

QString ValidateUniqueDatabaseName(StoreContext& context, const QString& name, int ownIndex, int counter)
{
    for (;;) {
        QString candidate = counter == 0 ? name : name + u' ' + QString::number(counter);
        bool taken = false;
        for (int index : context.OpenDatabases.OpenIndexes()) {
            if (index == ownIndex)
                continue;
            if (FoldCase(GetDbFriendlyName(context, index)) == FoldCase(candidate)) {
                taken = true;
                break;
            }
        }
        if (!taken)
            return candidate;
        ++counter;
    }
}

void EnsureReadable(StoreContext& context, int index)
{
    dao::Database* database = context.OpenDatabases.OpenDbDatabase(index);
    if (!database)
        return;
    database->Refresh();
    database->OpenQuery(QStringLiteral("SELECT Name FROM QmSysDb WHERE Name = 'ID'"));
}

} // namespace mDatabaseSupport
} // namespace vx::store
