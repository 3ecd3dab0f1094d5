// The figures of the viewer's information pane for a database or a folder:
// where it lies, its size, and how many items, folders and attachments it
// holds, counted only when the user asks. Part of mDatabaseSupport.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace vx::store {

class StoreContext;

struct AttachmentTotals {
    qint64 Count = 0;
    qint64 Size = 0;
};

// The five value labels and the compute control that the pane hands over.
class DetailsLabels {
public:
    virtual ~DetailsLabels() = default;
    virtual void SetLocation(const QString& text) = 0;
    virtual void SetSize(const QString& text) = 0;
    virtual void SetItems(const QString& text) = 0;
    virtual void SetFolders(const QString& text) = 0;
    virtual void SetAttachments(const QString& text) = 0;
    virtual void SetComputeVisible(bool visible) = 0;
};

namespace mDatabaseSupport {

// Over all attachments for codeId 0 or less, else over the item's.
AttachmentTotals GetAttachmentsNoAndSize(StoreContext& context, int index, qint32 codeId);
void ShowDatabaseDetails(StoreContext& context, const QString& nodeKey, DetailsLabels& labels, bool compute);
void ShowFolderDetails(StoreContext& context, const QString& nodeKey, DetailsLabels& labels, bool compute);
// The node, every folder node below it and the other children of those folders.
void AddChildrenToCollection(StoreContext& context, QStringList& collection, const QString& nodeKey);

} // namespace mDatabaseSupport
} // namespace vx::store
