/*
 * Reads and changes the attachment rows of the database open at a given index, which each function
 * looks up anew. Listing and deleting run their own SQL on that database, while storing and
 * writing back work on the recordset that the store hands out. That recordset outlives the call,
 * so an edit begun on it has to be completed or cancelled before returning or throwing.
 */
#include "viewer/AttachmentRows.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "services/StringHelpers.h"
#include "store/mDatabaseSupport.h"

namespace vx::viewer {
namespace {

const QString kFileField = QStringLiteral("File");

} // namespace

std::vector<AttachmentRow> ListAttachments(store::StoreContext& store, int index, qint32 codeId)
{
    std::vector<AttachmentRow> list;
    dao::Database* database = store.OpenDatabases.OpenDbDatabase(index);
    if (!database)
        return list;
    // The bytes stay in the file: only the listed fields are read.
    auto rows = database->OpenQuery(QStringLiteral("SELECT AttachmentID, FileName, FileSize, FileDateAdded "
                                                   "FROM Attachments WHERE CodeID = ? ORDER BY AttachmentID"),
        { Variant(codeId) });
    for (; !rows->IsEOF(); rows->MoveNext()) {
        // A Null size is listed as 0, and a Null or empty date as an invalid QDateTime, so an
        // incomplete row still appears.
        const Variant size = rows->Value(QStringLiteral("FileSize"));
        const Variant added = rows->Value(QStringLiteral("FileDateAdded"));
        list.push_back({ rows->Value(QStringLiteral("AttachmentID")).ToLong(),
            rows->Value(QStringLiteral("FileName")).SafeString(), size.IsNull() ? 0 : size.ToLong(),
            added.IsNull() || added.IsEmpty() ? QDateTime() : added.ToDate() });
    }
    return list;
}

// Fills a new row, bytes included, and returns it as ListAttachments would show it, so the caller
// need not list again.
std::optional<AttachmentRow> StoreAttachment(
    store::StoreContext& store, int index, qint32 codeId, const QString& path, const QDateTime& added)
{
    dao::Recordset* rows = store.OpenDatabases.OpenDbAttachments(index);
    if (!rows)
        return std::nullopt;
    rows->AddNew();
    const QString leaf = services::mSupport::GetFileName(path);
    qint64 size = 0;
    try {
        rows->SetValue(QStringLiteral("CodeID"), Variant(codeId));
        rows->SetValue(QStringLiteral("FileName"), Variant(leaf));
        rows->SetValue(QStringLiteral("FileDateAdded"), Variant(added));
        if (!store::mDatabaseSupport::InsertFileInRecordset(store, *rows, kFileField, path, size)) {
            rows->CancelUpdate();
            return std::nullopt;
        }
        // size is known only once the bytes have been inserted, so this field comes last.
        rows->SetValue(QStringLiteral("FileSize"), Variant(static_cast<double>(size)));
        rows->Update();
    } catch (...) {
        // The exception may come from Update itself, so the edit is cancelled only if one is still
        // pending.
        if (rows->GetEditMode() != dao::Recordset::EditMode::None)
            rows->CancelUpdate();
        throw;
    }
    // After Update, a DAO recordset is not positioned on the added row. Moving to LastModified
    // makes the AttachmentID read next the new one.
    rows->SetBookmark(rows->LastModified());
    return AttachmentRow { rows->Value(QStringLiteral("AttachmentID")).ToLong(), leaf,
        static_cast<qint32>(size), added };
}

// True means the statement ran, even when no row had that id.
bool DeleteAttachment(store::StoreContext& store, int index, qint32 attachmentId)
{
    dao::Database* database = store.OpenDatabases.OpenDbDatabase(index);
    if (!database)
        return false;
    database->Execute(
        QStringLiteral("DELETE FROM Attachments WHERE AttachmentID = ?"), { Variant(attachmentId) });
    return true;
}

bool WriteAttachment(store::StoreContext& store, int index, qint32 attachmentId, const QString& path)
{
    dao::Recordset* rows = store.OpenDatabases.OpenDbAttachments(index);
    if (!rows)
        return false;
    return store::mDatabaseSupport::GetFileFromRecordset(store, *rows, attachmentId, kFileField, path);
}

} // namespace vx::viewer
