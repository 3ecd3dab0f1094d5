// The keys of the explorer tree's nodes as the store reads and makes them:
// DB001 (database), DB001A17 (folder), DB001B342 (item), 000120_DB001B342
// (routine). Read exactly, as the tree's own tests read them.
#pragma once

#include <QString>
#include <QStringView>

namespace vx::store::NodeKeys {

bool IsDatabaseNode(QStringView key);
bool IsFolderNode(QStringView key);
bool IsCodeNode(QStringView key);
bool IsRoutineNode(QStringView key);

// The database index of a database, folder or item key (a routine key's
// item key for a routine); 0 when it is no number.
int GetIndex(QStringView key);
// The item type in characters 2 to 4 of an item node's tag; 0 when none.
int GetCodeType(QStringView tag);

// Categ of a folder key, CodeId of an item key: the number from the 7th
// character; 0 when it is none.
qint32 RecordId(QStringView key);
// A routine key's item key; any other key as it is.
QString ItemKeyOf(const QString& key);

QString DatabaseKey(int index);
QString FolderNodeKey(int index, qint32 categ);
QString CodeNodeKey(int index, qint32 codeId);
QString RoutineNodeKey(qint64 line, const QString& codeKey);
// The tag of an item node: "0", the type in three digits, "000000".
QString CodeNodeTag(int type);

} // namespace vx::store::NodeKeys
