// The code database file: its five tables, the rows that identify it, the
// test that recognises a file as a code database and stamps its ID, and the
// lookups on the identity rows of open databases. Part of mDatabaseSupport.
#pragma once

#include "platform/dao/TableDef.h"
#include "store/CodeType.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace vx::dao {
class Database;
}

namespace vx::store {

class StoreContext;

inline const QString kDatabaseSignature = QStringLiteral("QmVorlexDatabase10");
inline constexpr int kDatabaseIdLength = 29;
// The most characters a folder's or an item's Name field holds.
inline constexpr int kNameLength = 255;

// The five tables in creation order, each field and index as the file has them.
QList<dao::TableDef> CodeDatabaseSchema();

namespace mDatabaseSupport {

// Creates a new, empty code database at path, replacing a file there that
// nobody has open; it does not open it. The file is made beside the target
// and renamed into place only when complete, so a failure leaves no partial
// file (and whatever was at path) and gives False; the first failing step of
// the schema or the rows is reported.
bool MakeNewDatabaseVorlex(StoreContext& context, const QString& path);

// Whether an opened file is a code database; stamps a new ID into the file
// when its ID is missing, malformed or that of another open database.
bool IsQmCodeDatabase(StoreContext& context, dao::Database& database);
// The same test without the stamp: it writes nothing. Where the file's
// tables differ from the code database's, difference says how.
bool HasCodeDatabaseSignature(dao::Database& database, QString* difference = nullptr);

// After a repair: a file that holds all five tables but whose properties lost
// the "Signature" row (its page was destroyed) would never open again, though
// its items survived. Writes the identity rows that are missing and says
// whether it did; any other file is left as it is.
bool RestoreIdentityRows(StoreContext& context, const QString& path);

// "QuilmarID/" and the date and time, 29 characters.
QString CreateUniqueID(const QDateTime& when);
QString CreateUniqueID(StoreContext& context);

QString GetQmCodeDatabaseID(StoreContext& context, int index);
// The key (DB001) of the first open database with this ID; "" when none.
QString GetDbKeyFromID(StoreContext& context, const QString& id);
// Whether the database of a tree node (a routine counts as its item) is a
// library database; any failure is reported and gives False.
bool IsVXDatabase(StoreContext& context, const QString& nodeKey);

} // namespace mDatabaseSupport
} // namespace vx::store
