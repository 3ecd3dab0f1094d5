// Opening and closing code databases in the explorer, the open list kept in
// the settings between runs, the command line, save-as, and the properties
// rows of an open database (display name, notes, language). Part of
// mDatabaseSupport; the set itself is OpenDatabaseSet.
#pragma once

#include <QString>
#include <QStringList>

namespace vx::store {

class StoreContext;

// The key of the database picture in the tree's image list.
inline const QString kDatabaseImageKey = QStringLiteral("Database");

namespace mDatabaseSupport {

// Opens a code database as the next index, adds its node to the tree and
// selects it. A bare file name means the program folder (the current folder
// when the file is not there). A Jet-format file is converted first when the
// user agrees. Refusals show their message and give False, changing nothing.
bool CodeDatabaseOpen(StoreContext& context, const QString& path, bool scanned, bool expand);
void CodeDatabaseClose(StoreContext& context, int index);
// Reads the file of open database index once; throws the engine's error when
// it cannot be read now (another process holds it), before anything closes.
void EnsureReadable(StoreContext& context, int index);
// Why the explorer would refuse to open the file, or "" when it would open
// it; found in a workspace of its own, writing nothing to the file.
QString WhyCodeDatabaseWillNotOpen(const QString& path);
void CloseAllCodeDatabases(StoreContext& context);
// Whether an open database is this file (by file identity).
bool DatabaseAlreadyOpened(StoreContext& context, const QString& path);

// Opens the ".vxb" files among the program's arguments (argv without the
// program), at most maxArgs words.
void CheckCommandLine(StoreContext& context, const QStringList& arguments, int maxArgs);

void SaveOpenList(StoreContext& context, bool saveExpanded);

// Copies open database index to a file the user chooses and goes on with the copy.
void SaveDatabaseAs(StoreContext& context, int index);

QString GetDbFriendlyName(StoreContext& context, int index);
void SetDbFriendlyName(StoreContext& context, int index, const QString& name);
// The same, for a caller that tells the user itself: throws Error when the
// file does not take the name (read-only, locked, full).
void StoreDbFriendlyName(StoreContext& context, int index, const QString& name);
QString GetDbNotes(StoreContext& context, int index);
// Writes nothing for an empty text; throws Error when the file does not take
// the notes, for the caller to tell the user.
void SetDbNotes(StoreContext& context, int index, const QString& text);
QString GetDbLanguage(StoreContext& context, int index);
void SetDbLanguage(StoreContext& context, int index, const QString& language);

// The first of name, "name 1", "name 2", ... that no other open database has
// as its display name (letter case ignored).
QString ValidateUniqueDatabaseName(StoreContext& context, const QString& name, int ownIndex, int counter = 0);

} // namespace mDatabaseSupport
} // namespace vx::store
