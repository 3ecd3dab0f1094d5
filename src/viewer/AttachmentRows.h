// The rows of an item's attachments: listing them without their bytes,
// storing a file as a new row, deleting one and writing one back to a file.
// No widgets: the Attachments pane asks the user and shows what these return.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace vx::store {
class StoreContext;
}

namespace vx::viewer {

struct AttachmentRow {
    qint32 id = 0;
    QString fileName;
    qint32 size = 0;
    QDateTime added; // invalid where the row holds no date
};

// The item's attachments in the order they were added; none when the
// database is not open.
std::vector<AttachmentRow> ListAttachments(store::StoreContext& store, int index, qint32 codeId);

// Stores the file as a new attachment of the item, named by its leaf. Nothing
// when the database is not open or the file could not be read in full; no row
// is left behind then.
std::optional<AttachmentRow> StoreAttachment(
    store::StoreContext& store, int index, qint32 codeId, const QString& path, const QDateTime& added);

// False when the database is not open.
bool DeleteAttachment(store::StoreContext& store, int index, qint32 attachmentId);

// Writes the attachment's bytes to path; False when any step failed.
bool WriteAttachment(store::StoreContext& store, int index, qint32 attachmentId, const QString& path);

} // namespace vx::viewer
