#include "store/PendingEditsRecord.h"

#include "services/NodeKeys.h"

namespace vx::store {

void PendingEditsRecord::Record(EditedPane pane, const QString& viewedNodeKey, const QString& selectedNodeKey)
{
    // The panes hold only the texts of the node they show: edits recorded for
    // another node are no longer in any pane, and must not be written from
    // these panes into it.
    if (Modified && !EditedNodeKey.isEmpty() && EditedNodeKey != viewedNodeKey)
        Clear();
    if (!Modified || EditedNodeKey.isEmpty())
        EditedNodeKey = viewedNodeKey;
    Modified = true;
    switch (pane) {
    case EditedPane::Code:
        CodeModified = true;
        CodeNode = selectedNodeKey;
        break;
    case EditedPane::Example:
        ExampleModified = true;
        break;
    case EditedPane::Notes:
        if (services::mGlobals::IsDatabaseNode(viewedNodeKey))
            DatabaseNotesModified = true;
        else if (services::mGlobals::IsFolderNode(viewedNodeKey))
            FolderNotesModified = true;
        else
            NotesModified = true;
        break;
    }
}

void PendingEditsRecord::Clear()
{
    *this = PendingEditsRecord {};
}

} // namespace vx::store
