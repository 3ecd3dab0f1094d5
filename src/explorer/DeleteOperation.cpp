/*
 * Deletes a folder's branch or one item from an open code database, and tells the caller through a
 * DeleteOutcome what became of the rows. DoDeleteEx sorts the node key by kind and runs the
 * matching helper under Guarded, so an error thrown at any depth ends as Failed. For a folder, the
 * same recursive walk runs twice on one BranchDelete: first to count steps for the progress bar,
 * then inside a transaction to delete. The tree is read here only for texts and log entries; its
 * nodes are left for the caller to remove according to the outcome.
 */
#include "explorer/DeleteOperation.h"

#include "explorer/BranchRows.h"
#include "explorer/TreeNodes.h"
#include "platform/controls/TreeModel.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "services/MessageRequest.h"
#include "services/NodeKeys.h"
#include "store/StoreContext.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace vx::explorer::mOperations {

namespace keys = services::mGlobals;

namespace {

const QString kLocation = QStringLiteral("mOperations.DoDeleteEx");

// Turns a missing database into an exception, so callers can use the reference without a check.
// Within DoDeleteEx the throw lands in Guarded and the delete counts as failed.
dao::Database& DatabaseOf(store::StoreContext& context, int index)
{
    dao::Database* database = context.OpenDatabases.OpenDbDatabase(index);
    if (!database)
        throw Error(
            ErrorNumber::SubscriptOutOfRange, QStringLiteral("No database is open as number %1.").arg(index));
    return *database;
}

// Unlike DatabaseOf this accepts an index with no open database and logs an empty name, because
// DoDeleteEx also calls it for keys of an unknown kind, outside Guarded.
void Log(store::StoreContext& context, const QString& text, const QString& key, int index)
{
    dao::Database* database = context.OpenDatabases.OpenDbDatabase(index);
    context.App.ErrorReport.DbgWriteToLog(
        text + NodeForLog(context.CodeTree, key, database ? database->Name() : QString()));
}

} // namespace

BranchDelete::BranchDelete(store::StoreContext& context, int databaseIndex)
    : m_context(context)
    , m_index(databaseIndex)
{
}

void BranchDelete::Step(bool countOnly)
{
    if (countOnly) {
        ++m_count;
        return;
    }
    // The delete pass reads the branch again and can find more rows than were counted, so the bar
    // stops at its Max instead of running past it.
    services::mGlobals::Progress& progress = m_context.App.Progress;
    if (progress.Value() < progress.Max())
        progress.Step();
}

// The delete pass is called with resetCount false and Step leaves m_count alone there, so it
// returns the total of the counting pass before it.
qint32 BranchDelete::DoDeleteRecursive(qint32 folder, bool countOnly, bool resetCount)
{
    if (resetCount)
        m_count = 0;
    // Each call is a pass of its own over the whole branch.
    m_visited.clear();
    m_loopsBack.clear();
    return Walk(folder, countOnly);
}

qint32 BranchDelete::Walk(qint32 folder, bool countOnly)
{
    // Marked before the subfolders are read, so that even a folder that is its own Parent is
    // recognised: folder 7 with Parent 7 finds itself in the set, goes into m_loopsBack and is not
    // walked again.
    m_visited.insert(folder);
    dao::Database& database = DatabaseOf(m_context, m_index);
    const QList<Variant> self { Variant(folder) };

    // The numbers are collected first and the query goes out of scope before the recursion, so no
    // row set stays open while deeper levels delete from the same table.
    std::vector<qint32> subfolders;
    {
        auto rows = database.OpenQuery(
            QStringLiteral("SELECT Categ FROM Categories WHERE Parent = ? ORDER BY Categ"), self);
        for (; !rows->IsEOF(); rows->MoveNext()) {
            const qint32 categ = rows->Value(QStringLiteral("Categ")).ToLong();
            if (!m_visited.contains(categ))
                subfolders.push_back(categ);
            else if (!m_loopsBack.contains(categ))
                m_loopsBack.append(categ);
        }
    }
    // Every Step call must run in both passes, or the bar would not match the count. A folder with
    // 3 items gives 5 + 2 * 3 = 11 steps; a subfolder with 1 item adds 5 + 2 = 7, which makes 18.
    Step(countOnly);
    for (qint32 categ : subfolders)
        Walk(categ, countOnly);

    // The item numbers must be read before the CodeChunks rows go, since Members and Attachments
    // are cleared by CodeId and not by folder.
    std::vector<qint32> items;
    {
        auto rows = database.OpenQuery(QStringLiteral("SELECT CodeId FROM CodeChunks WHERE Categ = ?"), self);
        for (; !rows->IsEOF(); rows->MoveNext())
            items.push_back(rows->Value(QStringLiteral("CodeId")).ToLong());
    }
    Step(countOnly);
    for (qint32 codeId : items) {
        if (!countOnly)
            database.Execute(QStringLiteral("DELETE FROM Members WHERE CodeId = ?"), { Variant(codeId) });
        Step(countOnly);
        if (!countOnly)
            database.Execute(QStringLiteral("DELETE FROM Attachments WHERE CodeID = ?"), { Variant(codeId) });
        Step(countOnly);
    }
    if (!countOnly)
        database.Execute(QStringLiteral("DELETE FROM CodeChunks WHERE Categ = ?"), self);
    Step(countOnly);
    // The subfolders' own walks have normally removed these rows already. In a loop such as 5 > 8
    // > 5, the walk of 8 skips 5 but deletes its row here; the walk of 5 still clears its items
    // afterwards, because it holds the folder number itself.
    if (!countOnly)
        database.Execute(QStringLiteral("DELETE FROM Categories WHERE Parent = ?"), self);
    Step(countOnly);
    if (!countOnly)
        database.Execute(QStringLiteral("DELETE FROM Categories WHERE Categ = ?"), self);
    Step(countOnly);
    return m_count;
}

namespace {

// A folder whose Parent chain leads back into its own branch: the file is
// damaged. The branch was deleted with each folder once; the user should
// know that the file needs a look.
void ReportLoop(store::StoreContext& context, const QString& key, int index, const QList<qint32>& folders)
{
    QStringList numbers;
    for (qint32 categ : folders)
        numbers.append(QString::number(categ));
    Log(context,
        QStringLiteral("The branch of the deleted folder loops back to folder number %1, node: ")
            .arg(numbers.join(QStringLiteral(", "))),
        key, index);
    services::MessageRequest box;
    box.caption = QStringLiteral("Damaged database");
    box.title = QStringLiteral("The folder's branch loops back on itself.");
    box.text = QStringLiteral("By the folder links stored in the database, the folder '%1' lies inside its "
                              "own branch: the file is damaged.")
                   .arg(context.CodeTree.Exists(key) ? context.CodeTree.Text(key) : key)
        + QStringLiteral("\r\n\r\nEach folder of the branch has been deleted once, with everything in it.");
    box.imageType = services::ImageTypes::Warning;
    box.button2 = QStringLiteral("&Close");
    context.ShowMessage(box);
}

// False when the row was not there.
bool DeleteFolder(store::StoreContext& context, const QString& key, int index)
{
    dao::Database& database = DatabaseOf(context, index);
    const qint32 categ = keys::GetRecordId(key);
    // Checked before any progress or transaction starts, so the early return has nothing to undo.
    if (!ReadFolder(database, categ)) {
        Log(context, QStringLiteral("Could not find category record to delete, node: "), key, index);
        return false;
    }
    store::StoreHost& host = context.Host;
    host.SetStatusText(QStringLiteral("Estimating..."));
    BranchDelete branch(context, index);
    const qint32 steps = branch.DoDeleteRecursive(categ, true, true);
    context.App.Progress.StartProgress(std::max(steps, 1));
    // The count ran before this point, outside the transaction; only the delete pass needs to be
    // undone on failure. Leaving the scope without reaching Commit drops all of its work.
    dao::Transaction transaction(context.JetWorkspace);
    ClaimForWrite(database);
    host.SetStatusText(QStringLiteral("Deleting..."));
    branch.DoDeleteRecursive(categ, false, false);
    host.SetStatusText(QStringLiteral("Flushing to disk..."));
    transaction.Commit();
    context.App.Progress.StopProgress();
    host.SetStatusText(QStringLiteral("Deleting - done."));
    // These are the loops found by the delete pass, as each pass clears the list at its start. The
    // message waits until after the commit, so the transaction is not held open while the user
    // reads it.
    if (!branch.LoopsBack().isEmpty())
        ReportLoop(context, key, index, branch.LoopsBack());
    return true;
}

bool DeleteItem(store::StoreContext& context, const QString& key, int index)
{
    dao::Database& database = DatabaseOf(context, index);
    const qint32 codeId = keys::GetRecordId(key);
    if (!ReadItem(database, codeId)) {
        Log(context, QStringLiteral("Could not find code record to delete, node: "), key, index);
        return false;
    }
    store::StoreHost& host = context.Host;
    dao::Transaction transaction(context.JetWorkspace);
    host.SetStatusText(QStringLiteral("Deleting..."));
    context.App.Progress.StartProgress(1);
    const QList<Variant> id { Variant(codeId) };
    database.Execute(QStringLiteral("DELETE FROM Attachments WHERE CodeID = ?"), id);
    database.Execute(QStringLiteral("DELETE FROM Members WHERE CodeId = ?"), id);
    database.Execute(QStringLiteral("DELETE FROM CodeChunks WHERE CodeId = ?"), id);
    host.SetStatusText(QStringLiteral("Flushing to disk..."));
    transaction.Commit();
    context.App.Progress.Step();
    context.App.Progress.StopProgress();
    host.SetStatusText(QStringLiteral("Deleting - done."));
    return true;
}

} // namespace

DeleteOutcome DoDeleteEx(store::StoreContext& context, const QString& nodeKey)
{
    // Set before the kind of node is known, so it holds for ignored and failed deletes too.
    context.IndexListDirty = true;
    auto busy = context.Busy();
    const bool folder = keys::IsFolderNode(nodeKey);
    if (!folder && !keys::IsCodeNode(nodeKey)) {
        const bool placeholder
            = context.CodeTree.Exists(nodeKey) && context.CodeTree.Text(nodeKey) == kFakeText;
        // Routine, database and placeholder nodes are expected here and ignored silently; only a
        // key of some other kind is logged.
        if (!keys::IsRoutineNode(nodeKey) && !keys::IsDatabaseNode(nodeKey) && !placeholder)
            Log(context, QStringLiteral("Unknown node delete was requested in DoDelete, "), nodeKey,
                keys::GetIndex(nodeKey));
        return DeleteOutcome::Ignored;
    }
    const int index = keys::GetIndex(nodeKey);
    bool found = false;
    // The helpers' result comes out through found, which means something only when Guarded returns
    // true; after a failure it is still false and must not be read as NotFound.
    const bool ran = context.Guarded(kLocation, [&] {
        found = folder ? DeleteFolder(context, nodeKey, index) : DeleteItem(context, nodeKey, index);
    });
    if (!ran) {
        // The transaction's scope has rolled everything back.
        context.App.Progress.StopProgress();
        context.Host.SetStatusText(QString());
        return DeleteOutcome::Failed;
    }
    return found ? DeleteOutcome::Deleted : DeleteOutcome::NotFound;
}

} // namespace vx::explorer::mOperations
