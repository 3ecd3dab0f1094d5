/*
 * Defines the tables of a code database in memory, writes them to a new file, and tests an opened
 * file against the same definitions, so one change in the schema alters both what is created and
 * what is accepted. Identity lives in QmSysDb as Name/Value rows, reached by a seek on the Name
 * index. The ID ties an open file to its key, so stamping and restoring take one from the clock
 * only after asking the open databases. A new file is built under a hidden name beside the target
 * and renamed at the end.
 */
#include "store/CodeDatabaseFile.h"

#include "platform/basic/Path.h"
#include "platform/basic/Text.h"
#include "platform/dao/Database.h"
#include "platform/dao/Maintenance.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "services/NodeKeys.h"
#include "store/StoreContext.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace vx::store {
namespace {

using dao::FieldType;

// The reference is to the table's own field, so a caller can go on setting it, as SubType does
// with its default. With zeroLength false the field refuses "", which keeps folders and items from
// having an empty name.
dao::Field& Text(dao::TableDef& table, const QString& name, int size, bool zeroLength)
{
    dao::Field& field = table.CreateField(name, FieldType::Text, size);
    field.allowZeroLength = zeroLength;
    return field;
}

// Each memo made here takes "", so an empty text can be stored as it is and needs no null.
dao::Field& Memo(dao::TableDef& table, const QString& name)
{
    dao::Field& field = table.CreateField(name, FieldType::Memo);
    field.allowZeroLength = true;
    return field;
}

// A number starts at 0 unless the caller passes false. Members does so for CodeId, Scope and Line:
// left unset, they have no default 0 that would look like a real value.
dao::Field& Number(dao::TableDef& table, const QString& name, FieldType type, bool defaultZero = true)
{
    dao::Field& field = table.CreateField(name, type);
    if (defaultZero)
        field.defaultValue = Variant(0);
    return field;
}

void AutoNumber(dao::TableDef& table, const QString& name)
{
    table.CreateField(name, FieldType::Long).autoIncrement = true;
}

// The index name is passed in because the tables differ: Categories and Members name it after the
// field, Attachments and CodeChunks call it PrimaryKey. A seek has to select the index by exactly
// that name.
void PrimaryKey(dao::TableDef& table, const QString& name, const QString& field)
{
    dao::Index& index = table.CreateIndex(name, { field });
    index.primary = true;
    index.unique = true;
    index.required = true;
}

} // namespace

// Creation, the signature test and the repair all read this list. A field renamed, retyped or
// added here therefore makes files written earlier differ from it, and they are then refused as
// code databases.
QList<dao::TableDef> CodeDatabaseSchema()
{
    QList<dao::TableDef> tables;

    // The identity look-ups seek by Name, hence the index. It is not marked unique, so code that
    // adds a row to a file already in use has to seek the name first.
    dao::TableDef sys(QStringLiteral("QmSysDb"));
    Text(sys, QStringLiteral("Name"), 50, true);
    Memo(sys, QStringLiteral("Value"));
    sys.CreateIndex(QStringLiteral("Name"), { QStringLiteral("Name") });
    tables.append(sys);

    dao::TableDef attachments(QStringLiteral("Attachments"));
    AutoNumber(attachments, QStringLiteral("AttachmentID"));
    Number(attachments, QStringLiteral("CodeID"), FieldType::Long);
    Text(attachments, QStringLiteral("FileName"), 255, true);
    Number(attachments, QStringLiteral("FileSize"), FieldType::Long);
    attachments.CreateField(QStringLiteral("FileDateAdded"), FieldType::Date);
    attachments.CreateField(QStringLiteral("File"), FieldType::LongBinary);
    attachments.CreateIndex(QStringLiteral("CodeID"), { QStringLiteral("CodeID") });
    PrimaryKey(attachments, QStringLiteral("PrimaryKey"), QStringLiteral("AttachmentID"));
    tables.append(attachments);

    dao::TableDef categories(QStringLiteral("Categories"));
    AutoNumber(categories, QStringLiteral("Categ"));
    Text(categories, QStringLiteral("Name"), kNameLength, false);
    Number(categories, QStringLiteral("Parent"), FieldType::Long);
    Number(categories, QStringLiteral("Level"), FieldType::Long);
    Memo(categories, QStringLiteral("Notes"));
    Number(categories, QStringLiteral("Chm"), FieldType::Byte);
    PrimaryKey(categories, QStringLiteral("Categ"), QStringLiteral("Categ"));
    categories.CreateIndex(QStringLiteral("Level"), { QStringLiteral("Level") });
    categories.CreateIndex(
        QStringLiteral("LevelCateg"), { QStringLiteral("Level"), QStringLiteral("Categ") });
    categories.CreateIndex(QStringLiteral("Name"), { QStringLiteral("Name") });
    tables.append(categories);

    dao::TableDef code(QStringLiteral("CodeChunks"));
    AutoNumber(code, QStringLiteral("CodeId"));
    Number(code, QStringLiteral("Categ"), FieldType::Long);
    Text(code, QStringLiteral("Name"), kNameLength, false);
    Memo(code, QStringLiteral("Code"));
    Memo(code, QStringLiteral("Notes"));
    Text(code, QStringLiteral("DesignerFileName"), 255, true);
    code.CreateField(QStringLiteral("Designer"), FieldType::LongBinary);
    Number(code, QStringLiteral("Type"), FieldType::Integer);
    code.CreateField(QStringLiteral("LastModified"), FieldType::Date);
    Memo(code, QStringLiteral("Example"));
    // "0" marks an item whose code has not been coloured yet: CGetCode::LoadCodeInRTF makes the
    // body and stores it here when it meets that value.
    Memo(code, QStringLiteral("Cache")).defaultValue = Variant(QStringLiteral("0"));
    Memo(code, QStringLiteral("Dependencies"));
    Memo(code, QStringLiteral("DesignerString"));
    Number(code, QStringLiteral("Chm"), FieldType::Byte);
    Text(code, QStringLiteral("Special1"), 50, true);
    code.CreateIndex(QStringLiteral("Categ"), { QStringLiteral("Categ") });
    // Finds an item by folder and name together. It is not marked unique, so the file itself does
    // not keep two items of one folder from having the same name.
    code.CreateIndex(QStringLiteral("CategName"), { QStringLiteral("Categ"), QStringLiteral("Name") });
    code.CreateIndex(QStringLiteral("Name"), { QStringLiteral("Name") });
    PrimaryKey(code, QStringLiteral("PrimaryKey"), QStringLiteral("CodeId"));
    code.CreateIndex(QStringLiteral("Type"), { QStringLiteral("Type") });
    tables.append(code);

    dao::TableDef members(QStringLiteral("Members"));
    AutoNumber(members, QStringLiteral("MemberId"));
    Number(members, QStringLiteral("CodeId"), FieldType::Long, false);
    Text(members, QStringLiteral("Name"), 255, true);
    Text(members, QStringLiteral("Type"), 20, true);
    // The default gives the three-field index CodeId_Name below a value even for a row whose
    // writer sets no SubType.
    Text(members, QStringLiteral("SubType"), 3, true).defaultValue = Variant(QStringLiteral("A"));
    Number(members, QStringLiteral("Scope"), FieldType::Byte, false);
    Number(members, QStringLiteral("Line"), FieldType::Long, false);
    Memo(members, QStringLiteral("Code"));
    Memo(members, QStringLiteral("Notes"));
    // With ignoreNulls a row without a CodeId stays out of this index, so a search through it does
    // not meet such a row.
    members.CreateIndex(QStringLiteral("CodeId"), { QStringLiteral("CodeId") }).ignoreNulls = true;
    PrimaryKey(members, QStringLiteral("MemberId"), QStringLiteral("MemberId"));
    members.CreateIndex(QStringLiteral("Scope"), { QStringLiteral("Scope") }).ignoreNulls = true;
    members.CreateIndex(QStringLiteral("CodeId_Name"),
        { QStringLiteral("CodeId"), QStringLiteral("Name"), QStringLiteral("SubType") });
    tables.append(members);

    return tables;
}

namespace mDatabaseSupport {
namespace {

// Adds without looking for the name, so the caller must know that it is missing:
// MakeNewDatabaseVorlex fills an empty table, RestoreIdentityRows seeks before each row. The
// caller's transaction holds the rows together.
void AddProperty(dao::Recordset& properties, const QString& name, const QString& value)
{
    properties.AddNew();
    properties.SetValue(QStringLiteral("Name"), Variant(name));
    properties.SetValue(QStringLiteral("Value"), Variant(value));
    properties.Update();
}

// The first ID from the clock's second on, counting up a second at a time,
// that no open database has: two copies opened in one second still differ.
QString FreshID(StoreContext& context)
{
    QDateTime when = context.Now();
    QString id = CreateUniqueID(when);
    // If an open database already has the ID of 14:05:09, the next one tried is that of 14:05:10,
    // and so on until no open database answers to it.
    while (!GetDbKeyFromID(context, id).isEmpty()) {
        when = when.addSecs(1);
        id = CreateUniqueID(when);
    }
    return id;
}

// A name beside the target that nothing uses, for building the new file.
QString BuildingName(const QString& path)
{
    const QFileInfo info(path);
    for (;;) {
        // For /data/Code.vxb this gives a name like /data/.Code.vxb.1a2b3c4d.new, with eight
        // characters of a random UUID. It stays in the target's folder so that the last step can
        // be a plain rename.
        QString candidate = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".")
            + QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".new");
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

} // namespace

bool MakeNewDatabaseVorlex(StoreContext& context, const QString& path)
{
    // A file that anyone has open is never replaced; the caller says so.
    if (QFileInfo::exists(path)) {
        // Stays false when the check throws, so a file whose state cannot be learned counts as in
        // use.
        bool free = false;
        try {
            free = dao::CanOpenDbExclusively(path);
        } catch (const Error&) {
        }
        if (!free)
            return false;
    }
    const QString building = BuildingName(path);
    // Declared outside the guarded steps so that the clean-up below can still close it after one
    // of them throws.
    std::unique_ptr<dao::Database> database;
    try {
        database = context.JetWorkspace.CreateDatabase(building);
    } catch (const Error&) {
        return false;
    }
    const bool made = context.Guarded(QStringLiteral("mDatabaseSupport.MakeNewDatabaseVorlex"), [&] {
        for (const dao::TableDef& table : CodeDatabaseSchema())
            database->Append(table);
        database->Close();
        database = context.JetWorkspace.OpenDatabase(building);
        {
            // One transaction for the three rows, so that the signature does not reach the file
            // without the ID.
            dao::Transaction transaction(context.JetWorkspace);
            auto properties = database->OpenTable(QStringLiteral("QmSysDb"));
            AddProperty(*properties, QStringLiteral("Signature"), kDatabaseSignature);
            AddProperty(*properties, QStringLiteral("Language"), QStringLiteral("Visual Basic"));
            // The plain clock ID is enough here: should an open database have the same one,
            // IsQmCodeDatabase replaces it when it tests the new file.
            AddProperty(*properties, QStringLiteral("ID"), CreateUniqueID(context));
            properties.reset();
            transaction.Commit();
        }
        database->Close();
        // Emptied so that a failing rename leaves the clean-up nothing to close a second time; it
        // then just removes the building file.
        database.reset();
        dao::ReplaceDatabaseFile(building, path);
    });
    if (!made) {
        if (database)
            database->Close();
        database.reset();
        QFile::remove(building);
        // An interrupted write can leave its journal beside the file under this name, and it would
        // stay behind in the user's folder.
        QFile::remove(building + QStringLiteral("-journal"));
    }
    return made;
}

// difference is set when a table deviates and left alone when only the signature is missing or
// wrong, which is how IsQmCodeDatabase tells the two apart. An error on the way counts as not
// being a code database and is neither reported nor passed on.
bool HasCodeDatabaseSignature(dao::Database& database, QString* difference)
{
    try {
        // Every table as the program makes it, field by field: rows are
        // sought by fields of the types made (a settings Name that is no
        // longer text refuses every look-up), and a view, a table without
        // rowid or a computed column in the place of one misbehaves later,
        // away from the open.
        for (const dao::TableDef& table : CodeDatabaseSchema()) {
            const QString found = database.SchemaDifference(table);
            if (!found.isEmpty()) {
                if (difference)
                    *difference = found;
                return false;
            }
        }
        // The tables were compared first, so QmSysDb and its fields are known to be as expected by
        // the time they are read.
        auto properties = database.OpenTable(QStringLiteral("QmSysDb"));
        properties->SetIndex(QStringLiteral("Name"));
        if (!properties->Seek(QStringLiteral("="), { Variant(QStringLiteral("Signature")) }))
            return false;
        const Variant signature = properties->Value(QStringLiteral("Value"));
        return !signature.IsNull() && signature.SafeString() == kDatabaseSignature;
    } catch (const Error&) {
        return false;
    }
}

// The database must not be among the open ones yet: GetDbKeyFromID would find its own ID there,
// take it for another's and have a new one stamped.
bool IsQmCodeDatabase(StoreContext& context, dao::Database& database)
{
    QString difference;
    if (!HasCodeDatabaseSignature(database, &difference)) {
        if (!difference.isEmpty())
            context.App.ErrorReport.DbgWriteToLog(
                QStringLiteral("Not a code database: ") + database.Name() + QStringLiteral(": ") + difference);
        return false;
    }
    std::unique_ptr<dao::Recordset> properties;
    // A failure to stamp the ID does not make the file any less a code database.
    try {
        properties = database.OpenTable(QStringLiteral("QmSysDb"));
        properties->SetIndex(QStringLiteral("Name"));
        const bool found = properties->Seek(QStringLiteral("="), { Variant(QStringLiteral("ID")) });
        QString id;
        if (found)
            id = properties->Value(QStringLiteral("Value")).SafeString();
        // Only the length of 29 and the beginning are tested; the date behind them is not parsed.
        // The order of the next condition matters: a missing or malformed ID is settled before the
        // open databases are searched, so "" is not compared with theirs.
        const bool wellFormed = id.size() == kDatabaseIdLength && id.startsWith(QStringLiteral("QuilmarID"));
        if (!found || !wellFormed || !GetDbKeyFromID(context, id).isEmpty()) {
            dao::Transaction transaction(context.JetWorkspace);
            // An existing row is edited in place, so replacing a malformed or doubled ID does not
            // leave a second ID row.
            if (found)
                properties->Edit();
            else {
                properties->AddNew();
                properties->SetValue(QStringLiteral("Name"), Variant(QStringLiteral("ID")));
            }
            properties->SetValue(QStringLiteral("Value"), Variant(FreshID(context)));
            properties->Update();
            transaction.Commit();
        }
    } catch (const Error&) {
    }
    return true;
}

// Nothing is guarded here, so errors go to the caller. The tables are tested by name only, not
// field by field; a file that lacks one of them gets no signature.
bool RestoreIdentityRows(StoreContext& context, const QString& path)
{
    auto database = context.JetWorkspace.OpenDatabase(path);
    for (const dao::TableDef& table : CodeDatabaseSchema())
        if (!database->HasTable(table.Name()))
            return false;
    bool restored = false;
    {
        auto properties = database->OpenTable(QStringLiteral("QmSysDb"));
        properties->SetIndex(QStringLiteral("Name"));
        // Each call is a new seek and so also moves the recordset. That does no harm to the
        // additions below, which start a new row.
        const auto missing
            = [&](const QString& name) { return !properties->Seek(QStringLiteral("="), { Variant(name) }); };
        // The missing signature is the trigger. With it in place the file is left alone even if
        // the ID is gone, since IsQmCodeDatabase stamps a new one.
        if (missing(QStringLiteral("Signature"))) {
            dao::Transaction transaction(context.JetWorkspace);
            AddProperty(*properties, QStringLiteral("Signature"), kDatabaseSignature);
            if (missing(QStringLiteral("Language")))
                AddProperty(*properties, QStringLiteral("Language"), QStringLiteral("Visual Basic"));
            if (missing(QStringLiteral("ID")))
                AddProperty(*properties, QStringLiteral("ID"), FreshID(context));
            transaction.Commit();
            restored = true;
        }
    }
    database->Close();
    return restored;
}

// Each part has a fixed width: ten characters of prefix and nineteen of date and time make the 29
// of kDatabaseIdLength. 21 December 2026, 14:05:09 gives QuilmarID/12/21/2026/14:05:09. Two IDs
// made within one second are equal, which is why FreshID exists.
QString CreateUniqueID(const QDateTime& when)
{
    return QStringLiteral("QuilmarID/") + when.toString(QStringLiteral("MM'/'dd'/'yyyy'/'HH':'mm':'ss"));
}

QString CreateUniqueID(StoreContext& context)
{
    return CreateUniqueID(context.Now());
}

namespace {

// Gives "" both for a missing row and for an empty value; a caller that must tell them apart
// passes found.
QString PropertyValue(dao::Recordset& properties, const QString& name, bool* found = nullptr)
{
    properties.SetIndex(QStringLiteral("Name"));
    const bool there = properties.Seek(QStringLiteral("="), { Variant(name) });
    if (found)
        *found = there;
    return there ? properties.Value(QStringLiteral("Value")).SafeString() : QString();
}

} // namespace

// An index without open properties gives "" silently; an error while reading is reported and gives
// "" too.
QString GetQmCodeDatabaseID(StoreContext& context, int index)
{
    QString id;
    context.Guarded(QStringLiteral("mDatabaseSupport.GetQmCodeDatabaseID"), [&] {
        if (dao::Recordset* properties = context.OpenDatabases.OpenDbProperties(index))
            id = PropertyValue(*properties, QStringLiteral("ID"));
    });
    return id;
}

// An empty id would match the first open database whose ID is missing or could not be read, so it
// should be called with a well-formed one, as the callers here do.
QString GetDbKeyFromID(StoreContext& context, const QString& id)
{
    for (int index : context.OpenDatabases.OpenIndexes())
        if (GetQmCodeDatabaseID(context, index) == id)
            return services::mGlobals::DatabaseKey(index);
    return {};
}

bool IsVXDatabase(StoreContext& context, const QString& nodeKey)
{
    if (nodeKey.isEmpty())
        return false;
    bool library = false;
    context.Guarded(QStringLiteral("mDatabaseSupport.IsVXDatabase"), [&] {
        const int index = services::mGlobals::GetIndex(services::mGlobals::ItemKeyOf(nodeKey));
        dao::Recordset* properties = context.OpenDatabases.OpenDbProperties(index);
        // Thrown inside the guard so that it is reported: unlike an empty key, which just gives
        // false, a key that belongs to no open database is a mistake worth logging.
        if (!properties)
            throw Error(ErrorNumber::ObjectVariableNotSet,
                QStringLiteral("No open database has the node %1.").arg(nodeKey));
        bool found = false;
        const QString value = PropertyValue(*properties, QStringLiteral("Special1"), &found);
        // Only a Special1 row holding exactly IsLibrary counts. MakeNewDatabaseVorlex writes no
        // such row, so a new file starts as an ordinary database.
        library = found && value == QStringLiteral("IsLibrary");
    });
    return library;
}

} // namespace mDatabaseSupport
} // namespace vx::store
