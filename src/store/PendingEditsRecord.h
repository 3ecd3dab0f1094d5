// The viewer's unsaved changes, one record for the whole program, owned by the
// store's context. The viewer's change handlers record an edit through Record;
// saving, discarding and asking are the store's (PendingEdits.h).
#pragma once

#include <QString>

namespace vx::store {

enum class EditedPane { Code, Notes, Example };

struct PendingEditsRecord {
    bool Modified = false;
    bool CodeModified = false;
    bool NotesModified = false;
    bool FolderNotesModified = false;
    bool DatabaseNotesModified = false;
    bool ExampleModified = false;
    // The tree's selected node when the code last changed; "" for none.
    QString CodeNode;
    // The node whose texts were edited (the viewed node when the first edit
    // was recorded). The store writes the texts only to it, so that texts
    // never land in an item the viewer moved on to.
    QString EditedNodeKey;

    // What a change handler records: the flag of the pane (for notes, by the
    // kind of node viewed), and for code the selected node. An edit of another
    // node than the pending ones drops those: their texts have left the panes.
    // No road should lead there; the viewer reports one that does.
    void Record(EditedPane pane, const QString& viewedNodeKey, const QString& selectedNodeKey);
    void Clear();
};

} // namespace vx::store
