// The keys and tags of the explorer tree's nodes, built and read here and
// nowhere else. A database key is "DB" and its index in three digits (DB001);
// a folder key adds "A" and the folder's Categ (DB001A17), an item key "B" and
// its CodeId (DB001B342); a routine key is the last six digits of its line, "_"
// and its item's key (000120_DB001B342). An item's tag holds its type in
// characters 2 to 4 (0001000000 for a form). Every test compares exactly:
// "db001" is no key at all.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

namespace vx::services::mGlobals {

bool IsDatabaseNode(QStringView key);
bool IsFolderNode(QStringView key);
bool IsCodeNode(QStringView key);
bool IsRoutineNode(QStringView key);

// The database index of a database, folder or item key: characters 3 to 5 as
// a number, 0 when they are none. A routine key's own characters 3 to 5 are
// digits of its line, so for a routine the index is its item's.
std::int16_t GetIndex(QStringView key);

// The item type of an item's tag; 0 for a database or folder tag.
std::int32_t GetCodeType(QStringView tag);

// The record number (Categ or CodeId) of a folder or item key, the text from
// its 7th character on; 0 when that is no number.
std::int32_t GetRecordId(QStringView key);

// The item key inside a routine key; "" for any other key.
QString CodeKeyOfRoutine(QStringView key);
// The key of the item that a node stands for: a routine's item key, any other
// key as it is.
QString ItemKeyOf(QStringView key);

QString DatabaseKey(int index);
QString FolderNodeKey(int index, std::int32_t categ);
// The node an item of folder categ hangs from: folder 0 is none, and such an
// item lies directly under its database's node.
QString ItemContainerKey(int index, std::int32_t categ);
QString CodeNodeKey(int index, std::int32_t codeId);
QString RoutineNodeKey(std::int32_t line, QStringView codeKey);
// The placeholders that make an unbuilt database or item expandable.
QString FakeDatabaseKey(int index);
QString FakeCodeKey(QStringView codeKey);
// An item's tag for its type: "0", the type in three digits, "000000".
QString CodeNodeTag(std::int32_t codeType);

} // namespace vx::services::mGlobals
