// The rows behind the tree's own edits: a new folder, the new name of a
// folder or item, and the Members rows that a routine node stands for. Each
// write is one workspace transaction that is rolled back when a step fails,
// so that the tree is changed only after the row is. Used by the navigator
// pane's rename, new-folder and selection classes.
#pragma once

#include "platform/basic/Error.h"

#include <QString>
#include <optional>

namespace vx::store {
class StoreContext;
}

namespace vx::explorer::TreeRows {

// Adds a folder row (Name, Parent, Level) and gives its Categ. Throws Error
// when it cannot be written; nothing is left behind then.
qint32 AddFolderRow(store::StoreContext& store, int index, const QString& name, qint32 parent, int level);

enum class RenameResult { Stored, RowGone };

// Why a rename stored nothing: its table could not be opened, or the
// database refused the write (read-only, locked, full) of the row it found.
struct RenameFailure {
    enum class Step { OpeningTable, Writing };
    Step step;
    Error error;
};

// Writes a folder's or item's new name. RowGone: another user deleted the
// row, nothing was written. Throws RenameFailure when the table cannot be
// opened or the write fails, Error when the row cannot be sought.
RenameResult RenameRow(store::StoreContext& store, const QString& nodeKey, const QString& name);

// The code of a routine node in the Exportable style: a property's Get, Let
// and Set parts in the order they stand in the module, joined directly; any
// other routine its own row. Leading line ends are dropped; "" when there is
// no such row.
QString MemberCode(
    store::StoreContext& store, const QString& routineKey, const QString& text, bool isProperty);

// True when the routine node's Members row can no longer be found (renamed
// or deleted by another user). text is the node's text; exportable the view
// style. A database that cannot be read counts as moved or deleted.
bool IsRoutineNodeMovedOrDeleted(store::StoreContext& store, const QString& routineKey, const QString& text,
    bool isProperty, bool exportable);

} // namespace vx::explorer::TreeRows
