// Saving, discarding and asking about the viewer's pending edits, the routine
// nodes of an item, and the tests for an item or folder that another user
// moved or deleted. Part of mDatabaseSupport; the record is PendingEditsRecord.
#pragma once

#include <QString>

namespace vx {
class Error;
}

namespace vx::store {

class StoreContext;

namespace mDatabaseSupport {

// Settles pending edits by Settings\AutoSave (0 save, 1 discard, anything
// else asks). False only when a save failed: the edits stay pending, and the
// caller stays on the edited item.
bool AskForSave(StoreContext& context);
// Writes the pending edits, each in a workspace transaction of its own, into
// the node they were typed in. Any write that fails keeps its flag and
// Modified set, shows "Saving changes - postponed." and gives False: so does
// a node that is no longer in the file, and code that another user saved
// since it was shown when the user chooses not to replace it.
bool SaveIfDirty(StoreContext& context);
// Drops the pending edits and shows the stored texts again.
void CancelIfDirty(StoreContext& context);
// Rebuilds the routine nodes under an item's node (a routine stands for its item).
void RescanNode(StoreContext& context, const QString& nodeKey);

// A read that another process's lock kept out leaves both unanswered: it
// throws, so that the caller shows nothing of the node rather than call it gone.
bool IsCodeNodeMovedOrDeleted(StoreContext& context, const QString& nodeKey);
bool IsFolderMovedOrDeleted(StoreContext& context, const QString& nodeKey);

// The box of a read that another process's lock kept out: the save's box of
// a locked record, in a reader's words. engineSays is the engine's text.
void ShowReadKeptOut(StoreContext& context, const QString& engineSays);
// The box of a save the engine refused: the record locked, or the engine's own words.
void ShowSaveRefusal(StoreContext& context, const Error& error);

} // namespace mDatabaseSupport
} // namespace vx::store
