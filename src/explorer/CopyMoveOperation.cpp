/*
 * Copies or moves one item or one folder branch, within a database or between two. Transfer does
 * both: Run checks the keys, claims the write locks, reads the source from the database and writes
 * the rows, all in one workspace transaction, and touches the tree only after the commit. A move
 * inside one database changes the existing rows; a move between two is a copy followed by deleting
 * the source. The maps from old to new numbers, filled while rows are written, let UpdateTree
 * build the nodes without reading the database again. Refused ends a run quietly, other errors go
 * to Guarded, and both roll back.
 */
#include "explorer/CopyMoveOperation.h"

#include "explorer/BranchRows.h"
#include "explorer/TreeBuilder.h"
#include "explorer/mOperations.h"
#include "platform/controls/TreeModel.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "services/NodeKeys.h"
#include "store/BlobFields.h"
#include "store/PendingEdits.h"
#include "store/StoreContext.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace vx::explorer::mOperations {

namespace keys = services::mGlobals;

namespace {

enum class Kind { Copy, Move };

// Ends an operation that found a second user's change: nothing is written.
struct Refused { };

// The target row must be between AddNew and Update. With a piece of 4 bytes, a field of 10 is
// copied as 4, 4 and 2; an empty field appends nothing.
void CopyBinary(const dao::Recordset& from, dao::Recordset& to, const QString& field)
{
    const qint64 size = from.FieldSize(field);
    for (qint64 offset = 0; offset < size; offset += store::kBlobPiece)
        to.AppendChunk(field, from.GetChunk(field, offset, std::min(store::kBlobPiece, size - offset)));
}

// Call it after Update: it moves the cursor to the row just added, because the database gives the
// number only then.
qint32 AddedId(dao::Recordset& table, const QString& idField)
{
    table.SetBookmark(table.LastModified());
    return table.Value(idField).ToLong();
}

QString Text(const dao::Recordset& row, const QString& field)
{
    return row.Value(field).SafeString();
}

// Null and empty become 0, so that they are not passed to the conversion.
int Number(const dao::Recordset& row, const QString& field)
{
    const Variant value = row.Value(field);
    return value.IsNull() || value.IsEmpty() ? 0 : value.ToLong();
}

// Holds the state of a single run; DoCopy and DoMove make a new one each time. Its methods build
// on each other's fields, so the order in Run matters: CheckTarget sets the target's number and
// depth, ReadSource the branch, FirstName the top name, and the row writers the number maps.
class Transfer {
public:
    Transfer(store::StoreContext& context, Kind kind, const QString& sourceKey, const QString& targetKey,
        const FolderPictures& pictures)
        : m_context(context)
        , m_tree(context.CodeTree)
        , m_kind(kind)
        , m_sourceKey(sourceKey)
        , m_targetKey(targetKey)
        , m_pictures(pictures)
        , m_sourceIndex(keys::GetIndex(sourceKey))
        , m_targetIndex(keys::GetIndex(targetKey))
    {
    }

    TransferResult Run();

private:
    QString Work() const
    {
        return m_kind == Kind::Copy ? QStringLiteral("Copying") : QStringLiteral("Moving");
    }
    void Log(const QString& text, const QString& key, dao::Database& database);
    dao::Database& Open(int index);
    void CheckTarget();
    void ReadSource();
    QString FirstName();
    void CopyRows();
    void MoveRowsInside();
    void DeleteSourceRows();
    qint32 CopyFolderRow(qint32 categ, const QString& name, qint32 parent, int level);
    qint32 CopyItemRow(qint32 codeId, qint32 categ, const QString& name, bool& hasRoutines);
    void Step();
    void UpdateTree(TransferResult& result);

    store::StoreContext& m_context;
    controls::TreeModel& m_tree;
    Kind m_kind;
    QString m_sourceKey;
    QString m_targetKey;
    FolderPictures m_pictures;
    int m_sourceIndex;
    int m_targetIndex;
    // Borrowed from the list of open databases and set in Run. For a transfer inside one database
    // both are opened with the same index.
    dao::Database* m_source = nullptr;
    dao::Database* m_target = nullptr;

    bool m_sourceIsFolder = false;
    qint32 m_targetCateg = 0;
    int m_targetDepth = 0; // parent links of the target, counted in the database
    // For a single item Folders stays empty and Items has one entry.
    BranchRows m_branch;
    // The one name that may differ from the source: rows below the top keep theirs.
    QString m_topName;
    // Set just before Refused is thrown. It outlives the rollback, so that Run can still take the
    // dead node out of the tree.
    bool m_sourceGone = false;

    // Old number to new, and which new items have routines.
    QHash<qint32, qint32> m_newCateg;
    // A move inside one database maps each number to itself, so that UpdateTree need not tell the
    // cases apart.
    QHash<qint32, qint32> m_newCodeId;
    QSet<qint32> m_withRoutines;
    QHash<qint32, QString> m_itemImages; // by old CodeId, as the tree showed them
    // The target's items, open for the whole copy, and the day every copy is
    // stamped with.
    std::unique_ptr<dao::Recordset> m_items;
    QDateTime m_copiedOn;
};

void Transfer::Log(const QString& text, const QString& key, dao::Database& database)
{
    m_context.App.ErrorReport.DbgWriteToLog(text + NodeForLog(m_tree, key, database.Name()));
}

// Throws instead of returning null, so call it inside a Guarded block, as Run does.
dao::Database& Transfer::Open(int index)
{
    dao::Database* database = m_context.OpenDatabases.OpenDbDatabase(index);
    if (!database)
        throw Error(
            ErrorNumber::SubscriptOutOfRange, QStringLiteral("No database is open as number %1.").arg(index));
    return *database;
}

// Inside the transaction: the target folder must still be there, and in one
// database it must not lie inside the moved or copied branch.
void Transfer::CheckTarget()
{
    // A database node as target leaves number and depth at 0, which makes the folder a top-level
    // one.
    if (!keys::IsFolderNode(m_targetKey))
        return;
    m_targetCateg = keys::GetRecordId(m_targetKey);
    const std::vector<qint32> chain = FolderChain(*m_target, m_targetCateg);
    if (chain.empty()) {
        Log(QStringLiteral("Could not find target category of the drop, node: "), m_targetKey, *m_target);
        throw Refused {};
    }
    // The chain starts with the target itself and climbs to the top, so finding the source in it
    // means the target is the source or lies below it. Moving there would cut the branch off in a
    // loop. Folder numbers of different databases may coincide, hence the test of the indexes.
    if (m_sourceIsFolder && m_sourceIndex == m_targetIndex
        && std::ranges::find(chain, keys::GetRecordId(m_sourceKey)) != chain.end()) {
        Log(QStringLiteral("Target category lies inside the dropped branch, node: "), m_targetKey, *m_target);
        throw Refused {};
    }
    // The chain's length is the Level of a folder placed in the target: inside a top-level folder
    // it is 1, inside 12 in 7 in 3 it is 3.
    m_targetDepth = static_cast<int>(chain.size());
}

void Transfer::ReadSource()
{
    const qint32 id = keys::GetRecordId(m_sourceKey);
    if (m_sourceIsFolder) {
        m_branch = ReadFolderBranch(*m_source, id);
        if (!m_branch.Folders.empty())
            return;
        // There is nothing left to move, so the run is refused and the node is marked for removal.
        if (m_kind == Kind::Move) {
            Log(QStringLiteral("Could not find category record to move, node: "), m_sourceKey, *m_source);
            m_sourceGone = true;
            throw Refused {};
        }
        // A copy still makes the folder, from the node, with empty notes.
        Log(QStringLiteral("Could not find category to copy: "), m_sourceKey, *m_source);
        // The parent -1 cannot equal the 0 of a database node as target, so FirstName does not
        // take this folder for one copied beside itself. CopyFolderRow will find no row either and
        // leaves the notes empty.
        m_branch.Folders.push_back(
            FolderRow { id, -1, m_tree.Exists(m_sourceKey) ? m_tree.Text(m_sourceKey) : QString(), 0 });
        return;
    }
    const std::optional<ItemRow> item = ReadItem(*m_source, id);
    if (!item) {
        Log(m_kind == Kind::Copy ? QStringLiteral("Could not find code item to copy, node: ")
                                 : QStringLiteral("Could not find code item to move, node: "),
            m_sourceKey, *m_source);
        // A copy is refused as well but leaves the node where it is; a move has it removed.
        m_sourceGone = m_kind == Kind::Move;
        throw Refused {};
    }
    m_branch.Items.push_back(*item);
}

// Copying "Utils" into the folder it already lies in asks for "Copy of Utils"; a move, or a copy
// elsewhere, asks for "Utils". The name is then made unique among the database's rows and, from
// that result, among the target's nodes in the tree. It needs the results of CheckTarget and
// ReadSource.
QString Transfer::FirstName()
{
    const bool folder = m_sourceIsFolder;
    const QString name = folder ? m_branch.Folders.front().Name : m_branch.Items.front().Name;
    const qint32 container = folder ? m_branch.Folders.front().Parent : m_branch.Items.front().Categ;
    const bool ownContainer = m_sourceIndex == m_targetIndex && container == m_targetCateg;
    const QString wanted = m_kind == Kind::Copy && ownContainer ? QStringLiteral("Copy of ") + name : name;
    const QString inDatabase = folder ? ValidateUniqueCategoryInDB(m_context, m_targetKey, wanted)
                                      : ValidateUniqueCodeInDB(m_context, m_targetKey, wanted);
    return ValidateUniqueChildName(m_context, m_targetKey, inDatabase);
}

// Name, parent and level come from the caller, since the copy may differ in them; Notes and Chm
// are read from the source row. Returns the number of the new folder.
qint32 Transfer::CopyFolderRow(qint32 categ, const QString& name, qint32 parent, int level)
{
    QString notes;
    int chm = 0;
    auto from = m_source->OpenQuery(
        QStringLiteral("SELECT Notes, Chm FROM Categories WHERE Categ = ?"), { Variant(categ) });
    if (!from->IsEOF()) {
        notes = Text(*from, QStringLiteral("Notes"));
        chm = Number(*from, QStringLiteral("Chm"));
    }
    auto to = m_target->OpenTable(QStringLiteral("Categories"));
    to->AddNew();
    to->SetValue(QStringLiteral("Name"), Variant(name));
    to->SetValue(QStringLiteral("Parent"), Variant(parent));
    to->SetValue(QStringLiteral("Level"), Variant(level));
    to->SetValue(QStringLiteral("Notes"), Variant(notes));
    to->SetValue(QStringLiteral("Chm"), Variant(chm));
    to->Update();
    return AddedId(*to, QStringLiteral("Categ"));
}

// Writes the item first, then its attachments and routines, because both refer to its new number.
// Items are read one at a time, so a large branch is not held in memory with its texts and files.
qint32 Transfer::CopyItemRow(qint32 codeId, qint32 categ, const QString& name, bool& hasRoutines)
{
    // One query for the whole row: a table cursor would read its memo
    // fields one by one, and windows of rows around it.
    auto from
        = m_source->OpenQuery(QStringLiteral("SELECT Code, Notes, DesignerFileName, Example, Dependencies, "
                                             "DesignerString, Special1, Type, Chm, Cache, "
                                             "length(Designer) AS DesignerSize FROM CodeChunks "
                                             "WHERE CodeId = ?"),
            { Variant(codeId) });
    // The branch listed this item a moment ago, so a missing row is an error here, not a refusal.
    // It rolls the whole transfer back.
    if (from->IsEOF())
        throw Error(dao::DaoError::NoCurrentRecord,
            QStringLiteral("The item %1 went while it was copied.").arg(codeId));
    // Opened at the first item and kept for the following ones, so that a branch of many items
    // does not open the table again each time.
    if (!m_items)
        m_items = m_target->OpenTable(QStringLiteral("CodeChunks"));
    dao::Recordset& to = *m_items;
    to.AddNew();
    to.SetValue(QStringLiteral("Categ"), Variant(categ));
    to.SetValue(QStringLiteral("Name"), Variant(name));
    for (const char* field :
        { "Code", "Notes", "DesignerFileName", "Example", "Dependencies", "DesignerString", "Special1" })
        to.SetValue(QString::fromLatin1(field), Variant(Text(*from, QString::fromLatin1(field))));
    to.SetValue(QStringLiteral("Type"), Variant(Number(*from, QStringLiteral("Type"))));
    to.SetValue(QStringLiteral("Chm"), Variant(Number(*from, QStringLiteral("Chm"))));
    to.SetValue(QStringLiteral("LastModified"), Variant(m_copiedOn));
    const QString cache = Text(*from, QStringLiteral("Cache"));
    // An empty Cache is written as "0", the value the older database import also stores when it
    // has no coloured text.
    to.SetValue(QStringLiteral("Cache"), Variant(cache.isEmpty() ? QStringLiteral("0") : cache));
    // The query asked for the length alone, so the binary is not loaded with the row. The table
    // cursor that can read it in pieces is opened just for items that have one.
    if (Number(*from, QStringLiteral("DesignerSize")) > 0) {
        auto designer = m_source->OpenTable(QStringLiteral("CodeChunks"));
        designer->SetIndex(QStringLiteral("PrimaryKey"));
        if (!designer->Seek(QStringLiteral("="), { Variant(codeId) }))
            throw Error(dao::DaoError::NoCurrentRecord,
                QStringLiteral("The item %1 went while it was copied.").arg(codeId));
        // Must come before Update, while the new row is still being filled.
        CopyBinary(*designer, to, QStringLiteral("Designer"));
    }
    to.Update();
    const qint32 newId = AddedId(to, QStringLiteral("CodeId"));

    // This query lists numbers only. Each file is then read through a table cursor, in pieces, and
    // not held whole.
    auto attachments = m_source->OpenQuery(
        QStringLiteral("SELECT AttachmentID FROM Attachments WHERE CodeID = ? ORDER BY AttachmentID"),
        { Variant(codeId) });
    if (!attachments->IsEOF()) {
        auto fromFile = m_source->OpenTable(QStringLiteral("Attachments"));
        fromFile->SetIndex(QStringLiteral("PrimaryKey"));
        auto toFile = m_target->OpenTable(QStringLiteral("Attachments"));
        for (; !attachments->IsEOF(); attachments->MoveNext()) {
            // An attachment that is no longer found is passed over, unlike a missing item, which
            // ends the transfer.
            if (!fromFile->Seek(QStringLiteral("="), { attachments->Value(QStringLiteral("AttachmentID")) }))
                continue;
            toFile->AddNew();
            toFile->SetValue(QStringLiteral("CodeID"), Variant(newId));
            toFile->SetValue(
                QStringLiteral("FileName"), Variant(Text(*fromFile, QStringLiteral("FileName"))));
            toFile->SetValue(
                QStringLiteral("FileSize"), Variant(Number(*fromFile, QStringLiteral("FileSize"))));
            // Passed on as it was read, without going through Text or Number, so that the date
            // keeps its type.
            toFile->SetValue(
                QStringLiteral("FileDateAdded"), fromFile->Value(QStringLiteral("FileDateAdded")));
            CopyBinary(*fromFile, *toFile, QStringLiteral("File"));
            toFile->Update();
        }
    }

    auto routines = m_source->OpenQuery(QStringLiteral("SELECT Name, SubType, Type, Scope, Line, Code, Notes "
                                                       "FROM Members WHERE CodeId = ? ORDER BY MemberId"),
        { Variant(codeId) });
    // Must be taken before the loop below, which runs the cursor to its end.
    hasRoutines = !routines->IsEOF();
    std::vector<QList<Variant>> rows;
    for (; !routines->IsEOF(); routines->MoveNext()) {
        // The new number comes first, followed by the fields in the order of the INSERT's columns.
        // The two lists must be changed together, because the values are bound by position.
        QList<Variant> values { Variant(newId) };
        for (const char* field : { "Name", "SubType", "Type", "Scope", "Line", "Code", "Notes" })
            values.append(routines->Value(QString::fromLatin1(field)));
        rows.push_back(std::move(values));
    }
    m_target->ExecuteMany(
        QStringLiteral("INSERT INTO Members (CodeId, Name, SubType, Type, Scope, Line, Code, "
                       "Notes) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        rows);
    return newId;
}

// Called once per folder and item, which matches the maximum Run gives to StartProgress. The test
// keeps the bar from passing its end. A move also lets waiting events through at each step; a copy
// does not.
void Transfer::Step()
{
    services::mGlobals::Progress& progress = m_context.App.Progress;
    if (progress.Value() < progress.Max())
        progress.Step();
    if (m_kind == Kind::Move)
        m_context.DoEvents();
}

void Transfer::CopyRows()
{
    // The date without the time: a copy made at 14:35 is stamped 00:00 of that day.
    m_copiedOn = QDateTime(m_context.Now().date(), QTime(0, 0));
    // Relies on the pre-order of Folders: a parent is copied before its children, so its new
    // number is in the map when they ask for it. In another order the lookup would give 0 and the
    // child would land at the top level.
    for (const FolderRow& folder : m_branch.Folders) {
        const bool top = folder.Depth == 0;
        const qint32 parent = top ? m_targetCateg : m_newCateg.value(folder.Parent);
        // With a target depth of 2, the top folder gets Level 2 and a folder directly below it
        // Level 3.
        m_newCateg.insert(folder.Categ,
            CopyFolderRow(folder.Categ, top ? m_topName : folder.Name, parent, m_targetDepth + folder.Depth));
        Step();
    }
    for (const ItemRow& item : m_branch.Items) {
        const bool top = !m_sourceIsFolder;
        bool hasRoutines = false;
        const qint32 categ = top ? m_targetCateg : m_newCateg.value(item.Categ);
        m_newCodeId.insert(
            item.CodeId, CopyItemRow(item.CodeId, categ, top ? m_topName : item.Name, hasRoutines));
        // Kept under the new number, the one UpdateTree looks up.
        if (hasRoutines)
            m_withRoutines.insert(m_newCodeId.value(item.CodeId));
        Step();
    }
}

// The rows keep their numbers, so attachments, routines and the links inside the branch stay
// valid. Parent or Categ and the name change for the top alone.
void Transfer::MoveRowsInside()
{
    if (m_sourceIsFolder) {
        const FolderRow& top = m_branch.Folders.front();
        m_source->Execute(QStringLiteral("UPDATE Categories SET Parent = ?, Name = ? WHERE Categ = ?"),
            { Variant(m_targetCateg), Variant(m_topName), Variant(top.Categ) });
        for (const FolderRow& folder : m_branch.Folders) {
            // Level is stored per folder, so the whole branch has to be renumbered, not just its
            // top. A top-level folder with one child, moved to a target depth of 2, goes from 0
            // and 1 to 2 and 3.
            m_source->Execute(QStringLiteral("UPDATE Categories SET Level = ? WHERE Categ = ?"),
                { Variant(m_targetDepth + folder.Depth), Variant(folder.Categ) });
            m_newCateg.insert(folder.Categ, folder.Categ);
            Step();
        }
    } else {
        m_source->Execute(QStringLiteral("UPDATE CodeChunks SET Categ = ?, Name = ? WHERE CodeId = ?"),
            { Variant(m_targetCateg), Variant(m_topName), Variant(m_branch.Items.front().CodeId) });
    }
    for (const ItemRow& item : m_branch.Items) {
        m_newCodeId.insert(item.CodeId, item.CodeId);
        // Asks only whether there is a routine, hence the limit of one row.
        auto routines
            = m_source->OpenQuery(QStringLiteral("SELECT MemberId FROM Members WHERE CodeId = ? LIMIT 1"),
                { Variant(item.CodeId) });
        if (!routines->IsEOF())
            m_withRoutines.insert(item.CodeId);
        Step();
    }
}

// Runs after CopyRows in the same transaction and works from the same branch, so the rows deleted
// are those that were copied. Attachments and routines go before the item they refer to.
void Transfer::DeleteSourceRows()
{
    for (const ItemRow& item : m_branch.Items) {
        const QList<Variant> id { Variant(item.CodeId) };
        m_source->Execute(QStringLiteral("DELETE FROM Attachments WHERE CodeID = ?"), id);
        m_source->Execute(QStringLiteral("DELETE FROM Members WHERE CodeId = ?"), id);
        m_source->Execute(QStringLiteral("DELETE FROM CodeChunks WHERE CodeId = ?"), id);
    }
    for (const FolderRow& folder : m_branch.Folders)
        m_source->Execute(
            QStringLiteral("DELETE FROM Categories WHERE Categ = ?"), { Variant(folder.Categ) });
}

void Transfer::UpdateTree(TransferResult& result)
{
    // The old node goes first: after a move inside one database the new nodes have the same keys
    // as the old ones.
    if (m_kind == Kind::Move && m_tree.Exists(m_sourceKey))
        m_tree.Remove(m_sourceKey);
    // The target's node may be gone although its row was found. The rows are written then, but no
    // node is added and FirstNewKey stays unset.
    if (!m_tree.Exists(m_targetKey))
        return;
    // A branch the user has not opened yet is left to be built later; it gets a placeholder
    // instead of single nodes.
    if (!IsBranchBuilt(m_tree, m_targetIndex)) {
        EnsureDatabasePlaceholder(m_tree, m_targetIndex);
        return;
    }
    // Pre-order again: the container's node has to exist before a child is added to it. The items
    // follow once their folders are there.
    for (const FolderRow& folder : m_branch.Folders) {
        const bool top = folder.Depth == 0;
        const QString key = keys::FolderNodeKey(m_targetIndex, m_newCateg.value(folder.Categ));
        const QString container
            = top ? m_targetKey : keys::FolderNodeKey(m_targetIndex, m_newCateg.value(folder.Parent));
        AddFolderNode(m_tree, container, key, top ? m_topName : folder.Name, m_pictures, kScannedTag);
        if (top)
            result.FirstNewKey = key;
    }
    for (const ItemRow& item : m_branch.Items) {
        const bool top = !m_sourceIsFolder;
        const qint32 codeId = m_newCodeId.value(item.CodeId);
        const QString key = keys::CodeNodeKey(m_targetIndex, codeId);
        const QString container
            = top ? m_targetKey : keys::FolderNodeKey(m_targetIndex, m_newCateg.value(item.Categ));
        AddItemNode(m_tree, container, key, top ? m_topName : item.Name, item.Type,
            m_withRoutines.contains(codeId), m_itemImages.value(item.CodeId));
        if (top)
            result.FirstNewKey = key;
    }
}

TransferResult Transfer::Run()
{
    TransferResult result;
    // Set before the checks, so a run that is refused marks the index list as well.
    m_context.IndexListDirty = true;
    auto busy = m_context.Busy();
    m_sourceIsFolder = keys::IsFolderNode(m_sourceKey);
    const bool sourceFits = m_sourceIsFolder || keys::IsCodeNode(m_sourceKey);
    // A folder may go into a folder or straight under a database; an item needs a folder.
    const bool targetFits
        = keys::IsFolderNode(m_targetKey) || (m_sourceIsFolder && keys::IsDatabaseNode(m_targetKey));
    if (keys::IsDatabaseNode(m_sourceKey)) {
        // Routines and placeholders are passed over; a whole database is a fault of the caller.
        m_context.Guarded(QStringLiteral("mOperations.DoTransfer"), [&] {
            Log(m_kind == Kind::Copy ? QStringLiteral("Unknown node copy was requested in DoCopy, ")
                                     : QStringLiteral("Unknown node move was requested in DoMove, "),
                m_sourceKey, Open(m_sourceIndex));
        });
        return result;
    }
    if (!sourceFits || !targetFits || m_sourceKey == m_targetKey)
        return result;
    // Asked before the transaction starts, so that no write lock is held while the user decides.
    if (!store::mDatabaseSupport::AskForSave(m_context))
        return result;

    store::StoreHost& host = m_context.Host;
    const QString location
        = m_kind == Kind::Copy ? QStringLiteral("mOperations.DoCopy") : QStringLiteral("mOperations.DoMove");
    // False means an error was caught. A refusal is caught inside the block, so it leaves ran True
    // and result.Done False.
    const bool ran = m_context.Guarded(location, [&] {
        m_source = &Open(m_sourceIndex);
        m_target = &Open(m_targetIndex);
        // The pictures the tree shows, before a move takes the nodes out.
        for (const QString& key : AddChildrenToCollection(m_tree, m_sourceKey))
            if (keys::IsCodeNode(key) && m_tree.Exists(key))
                m_itemImages.insert(keys::GetRecordId(key), m_tree.Data(key).Image);
        try {
            // Declared inside the try, so that leaving it through Refused rolls back before the
            // handler runs.
            dao::Transaction transaction(m_context.JetWorkspace);
            // The target first: it commits first, so a crash between the two
            // commits of a move leaves a duplicate, never a loss.
            ClaimForWrite(*m_target);
            if (m_kind == Kind::Move)
                ClaimForWrite(*m_source);
            // Both checks come after the claims: what they read then stays true until the commit.
            CheckTarget();
            ReadSource();
            host.SetStatusText(Work() + QStringLiteral("..."));
            m_context.App.Progress.StartProgress(
                static_cast<int>(m_branch.Folders.size() + m_branch.Items.size()));
            m_topName = FirstName();
            // Equal indexes mean one database, where changing the rows in place is enough. Every
            // other case has to write new rows in the target.
            if (m_kind == Kind::Move && m_sourceIndex == m_targetIndex) {
                MoveRowsInside();
            } else {
                CopyRows();
                if (m_kind == Kind::Move)
                    DeleteSourceRows();
            }
            host.SetStatusText(QStringLiteral("Flushing to disk..."));
            transaction.Commit();
            // Set after the commit, so Done is not reported for rows that were rolled back.
            result.Done = true;
        } catch (const Refused&) {
            // Logged where it was found; the scope rolled back.
        }
    });
    // Reached after success, refusal and error alike, so the bar does not stay behind.
    m_context.App.Progress.StopProgress();
    if (!ran) {
        host.SetStatusText(QString());
        return result;
    }
    if (m_sourceGone) {
        result.SourceGone = true;
        m_context.Guarded(location, [&] {
            if (m_tree.Exists(m_sourceKey))
                m_tree.Remove(m_sourceKey);
        });
    }
    // A refusal arises before the status text is set, so there is no text to clear here.
    if (!result.Done)
        return result;
    host.SetStatusText(
        m_kind == Kind::Copy ? QStringLiteral("Copying - done.") : QStringLiteral("Moving - done."));
    // Guarded apart from the rows: they are committed by now, so an error while nodes are added
    // leaves Done True.
    m_context.Guarded(location, [&] { UpdateTree(result); });
    return result;
}

} // namespace

TransferResult DoCopy(store::StoreContext& context, const QString& sourceKey, const QString& targetKey,
    const FolderPictures& pictures)
{
    return Transfer(context, Kind::Copy, sourceKey, targetKey, pictures).Run();
}

TransferResult DoMove(store::StoreContext& context, const QString& sourceKey, const QString& targetKey,
    const FolderPictures& pictures)
{
    return Transfer(context, Kind::Move, sourceKey, targetKey, pictures).Run();
}

} // namespace vx::explorer::mOperations
