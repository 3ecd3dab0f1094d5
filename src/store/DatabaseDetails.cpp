/*
 * Fills the information pane's labels for one database or folder node. Both display functions set
 * the location first; without compute they put a placeholder in the figures and offer the compute
 * control, and with it they count at once on the calling thread. Database figures come from the
 * file's size and the record counts of two recordsets, folder figures from a walk down the code
 * tree with a seek for each code item. Attachment totals for both go through one query function,
 * where a code id of 0 means the whole database.
 */
#include "store/DatabaseDetails.h"

#include "platform/controls/TreeModel.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "services/NodeKeys.h"
#include "services/StringHelpers.h"
#include "store/StoreContext.h"

#include <QFileInfo>

namespace vx::store::mDatabaseSupport {
namespace {

const QString kNotComputed = QStringLiteral("Not computed");
const QString kComputing = QStringLiteral("Computing... Please wait");

void ShowNotComputed(DetailsLabels& labels)
{
    labels.SetSize(kNotComputed);
    labels.SetItems(kNotComputed);
    labels.SetFolders(kNotComputed);
    labels.SetAttachments(kNotComputed);
    labels.SetComputeVisible(true);
}

// One waiting text in the size label stands for all the figures, so the other three are blanked.
// The compute control hidden here is not shown again by the counting path; it returns when a node
// is next shown without compute.
void ShowComputing(DetailsLabels& labels)
{
    labels.SetSize(kComputing);
    labels.SetItems(QString());
    labels.SetFolders(QString());
    labels.SetAttachments(QString());
    labels.SetComputeVisible(false);
}

QString AttachmentsText(const AttachmentTotals& totals, const QLocale& locale)
{
    if (totals.Count <= 0)
        return QStringLiteral("0");
    return QString::number(totals.Count) + QStringLiteral(" files ")
        + services::mSupport::FormatSize(totals.Size, locale);
}

// A null recordset counts as 0 rows, so callers can pass on what the open call gave them without
// testing it.
qint64 RowCount(dao::Recordset* cursor)
{
    if (!cursor)
        return 0;
    return cursor->RecordCount();
}

} // namespace

// The totals start at zero and are filled by reference inside the guarded block, so an index
// without an open database, or a query without rows, gives 0 files and 0 bytes.
AttachmentTotals GetAttachmentsNoAndSize(StoreContext& context, int index, qint32 codeId)
{
    AttachmentTotals totals;
    context.Guarded(QStringLiteral("mDatabaseSupport.GetAttachmentsNoAndSize"), [&] {
        dao::Database* database = context.OpenDatabases.OpenDbDatabase(index);
        if (!database)
            return;
        const QString sums = QStringLiteral(
            "Count(Attachments.FileSize) AS ACount, Sum(Attachments.FileSize) AS ASum From Attachments ");
        // The grouped form gives no row at all for an item without attachments, which the
        // end-of-file test below catches. The ungrouped form still gives one row over an empty
        // table, with a count of 0 and a Null sum, hence the Null tests. Count over a column
        // passes over rows where FileSize is Null.
        std::unique_ptr<dao::Recordset> rows = codeId <= 0
            ? database->OpenQuery(QStringLiteral("SELECT ") + sums)
            : database->OpenQuery(QStringLiteral("SELECT Attachments.CodeID, ") + sums
                    + QStringLiteral("GROUP BY Attachments.CodeID HAVING Attachments.CodeID=?"),
                { Variant(codeId) });
        if (rows->IsEOF())
            return;
        const Variant count = rows->Value(QStringLiteral("ACount"));
        const Variant sum = rows->Value(QStringLiteral("ASum"));
        if (!count.IsNull())
            totals.Count = static_cast<qint64>(count.ToDouble());
        if (!sum.IsNull())
            totals.Size = static_cast<qint64>(sum.ToDouble());
    });
    return totals;
}

// Depth first, with the node itself always in front. A subfolder is appended by its own recursive
// call, so the loop appends only the other children. Folder A holding item x and folder B, which
// holds item y, gives A, x, B, y. ShowFolderDetails relies on the leading entry when it tests for
// an empty folder and when it takes one off the folder count.
void AddChildrenToCollection(StoreContext& context, QStringList& collection, const QString& nodeKey)
{
    collection.append(nodeKey);
    for (const QString& child : context.CodeTree.Children(nodeKey)) {
        if (services::mGlobals::IsFolderNode(child))
            AddChildrenToCollection(context, collection, child);
        else
            collection.append(child);
    }
}

void ShowDatabaseDetails(StoreContext& context, const QString& nodeKey, DetailsLabels& labels, bool compute)
{
    if (!services::mGlobals::IsDatabaseNode(nodeKey))
        return;
    const QString location = QStringLiteral("mDatabaseSupport.ShowDatabaseDetails");
    const QLocale& locale = context.App.ErrorReport.Locale();
    StoreHost& host = context.Host;
    host.SetStatusText(QStringLiteral("Getting database properties..."));
    const int index = services::mGlobals::GetIndex(nodeKey);
    dao::Database* database = context.OpenDatabases.OpenDbDatabase(index);
    context.Guarded(location, [&] {
        if (!database)
            throw Error(ErrorNumber::ObjectVariableNotSet,
                QStringLiteral("No database is open as number %1.").arg(index));
        labels.SetLocation(QFileInfo(database->Name()).absolutePath() + u'/');
    });
    if (!compute) {
        ShowNotComputed(labels);
        host.Repaint();
    } else {
        // The waiting text has to be painted before the counting starts, because the queries below
        // hold this thread until they are done.
        ShowComputing(labels);
        host.Repaint();
        context.Guarded(location, [&] {
            const qint64 size = QFileInfo(database->Name()).size();
            labels.SetSize(
                size > 0 ? services::mSupport::FormatSize(size, locale) : QStringLiteral("0 bytes"));
        });
        context.Guarded(location, [&] {
            labels.SetItems(QString::number(RowCount(context.OpenDatabases.OpenDbCodeChunks(index))));
        });
        context.Guarded(location, [&] {
            labels.SetFolders(QString::number(RowCount(context.OpenDatabases.OpenDbCategories(index))));
        });
        labels.SetAttachments(AttachmentsText(GetAttachmentsNoAndSize(context, index, 0), locale));
    }
    host.SetStatusText(QStringLiteral("Getting database properties - done."));
}

void ShowFolderDetails(StoreContext& context, const QString& nodeKey, DetailsLabels& labels, bool compute)
{
    if (!services::mGlobals::IsFolderNode(nodeKey))
        return;
    const QString location = QStringLiteral("mDatabaseSupport.ShowFolderDetails");
    const QLocale& locale = context.App.ErrorReport.Locale();
    StoreHost& host = context.Host;
    controls::TreeModel& tree = context.CodeTree;
    host.SetStatusText(QStringLiteral("Getting folder properties..."));
    context.Guarded(location, [&] {
        const QString path = tree.FullPath(nodeKey);
        // The location is the parent's path: "Main\Tools\Text" gives "Main\Tools". A path without
        // a backslash has no parent and gives an empty text.
        const qsizetype last = path.lastIndexOf(u'\\');
        labels.SetLocation(last < 0 ? QString() : path.left(last));
    });
    if (!compute) {
        ShowNotComputed(labels);
        host.Repaint();
        host.SetStatusText(QStringLiteral("Getting folder properties - done."));
        return;
    }
    QStringList collection;
    context.Guarded(location, [&] { AddChildrenToCollection(context, collection, nodeKey); });
    qint64 size = 0;
    qint64 items = 0;
    qint64 folders = 0;
    AttachmentTotals attachments;
    // Only the folder itself was collected, so there is nothing to count and no waiting text. The
    // zeros set above go straight to the labels, and the control is hidden here because
    // ShowComputing is not called.
    if (collection.size() <= 1) {
        labels.SetComputeVisible(false);
    } else {
        ShowComputing(labels);
        host.Repaint();
        const int index = services::mGlobals::GetIndex(nodeKey);
        dao::Recordset* code = context.OpenDatabases.OpenDbCodeChunks(index);
        for (const QString& key : collection) {
            if (services::mGlobals::IsFolderNode(key)) {
                ++folders;
                continue;
            }
            if (!services::mGlobals::IsCodeNode(key))
                continue;
            // An item counts even when its record is not found below; it then adds nothing to the
            // size.
            ++items;
            const qint32 codeId = services::mGlobals::GetRecordId(key);
            context.Guarded(location, [&] {
                if (!code)
                    return;
                // Seek searches by the current index, so the index has to be chosen before it.
                code->SetIndex(QStringLiteral("PrimaryKey"));
                if (code->Seek(QStringLiteral("="), { Variant(codeId) }))
                    size += 2
                        * (code->FieldSize(QStringLiteral("Code"))
                            + code->FieldSize(QStringLiteral("DesignerString")));
            });
            // Runs one query per item. The id must be above 0 here, since 0 or less would add the
            // totals of the whole database.
            const AttachmentTotals own = GetAttachmentsNoAndSize(context, index, codeId);
            attachments.Count += own.Count;
            attachments.Size += own.Size;
        }
        folders -= 1; // the folder itself
    }
    labels.SetSize(size > 0 ? services::mSupport::FormatSize(size, locale) : QStringLiteral("0 bytes"));
    labels.SetItems(QString::number(items));
    labels.SetFolders(QString::number(std::max<qint64>(folders, 0)));
    labels.SetAttachments(AttachmentsText(attachments, locale));
    host.SetStatusText(QStringLiteral("Getting folder properties - done."));
}

} // namespace vx::store::mDatabaseSupport
