// Node keys of the browser control's tree ("DB001", "DB001A7", "DB001B33"),
// the free names of folders and items made unique among their siblings, and
// the designer part of a component file. Plain functions; the control and the
// selection dialog share them.
#pragma once
#include <QString>
#include <QStringList>

namespace vx::controls {
class TreeModel;
}

namespace vx::addin {

bool IsDatabaseNode(const QString& key);
bool IsFolderNode(const QString& key);
bool IsCodeNode(const QString& key);

// "DB" and the slot in three digits.
QString DatabaseKey(int slot);
// The open-database slot in characters 3 to 5; 0 when they are no number.
int GetIndex(const QString& key);
// The Categ of a folder key, the CodeId of an item key; 0 for any other key.
qint32 KeyNumber(const QString& key);
// The depth below the database node, counted through the tree: a folder's
// name may hold "\".
int GetLevel(const controls::TreeModel& tree, const QString& key);

// The tag of an item node: "0", the type in three digits, "000000"; a
// referrer list may follow after "|".
QString ItemTag(int type);
int TagType(const QString& tag);

// The first of wanted, "wanted 1", "wanted 2"... (from start) that none of
// taken equals in exact case.
QString UniqueName(const QStringList& taken, const QString& wanted, int start = 0);
// Free among the children of parent.
QString ValidateUniqueChildName(
    const controls::TreeModel& tree, const QString& parent, const QString& wanted, int start = 0);
// Free among the node's siblings, the node itself included; a node without
// parent takes the candidate untested.
QString ValidateUniqueNodeName(
    const controls::TreeModel& tree, const QString& node, const QString& wanted, int start = 0);

// From the first "Attribute VB_Name" through the end of the block of
// "Attribute VB_" lines after it; "" when there is none. Unlike the
// explorer's, no "VERSION 5.00" fallback.
QString GetDesignerString(const QString& source);
QString GetCodeString(const QString& source);

} // namespace vx::addin
