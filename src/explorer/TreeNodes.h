// The explorer tree's nodes as the row operations add and read them: the
// picture of an item by its type, new folder and item nodes with their
// placeholders, a branch's keys, and the log line that names a node. They
// work on the tree's model only and hold keys, never nodes.
#pragma once

#include <QString>
#include <QStringList>

namespace vx::controls {
class TreeModel;
}

namespace vx::explorer {

// Pictures of folders on screens of more than 8 bits; the main window may
// choose the sixteen-colour pair at start-up.
struct FolderPictures {
    QString Collapsed = QStringLiteral("ImgCollapsed256");
    QString Expanded = QStringLiteral("ImgExpanded256");
};

inline const QString kFakeText = QStringLiteral("Fake");

// Whether a database's branch was built (its root no longer "NotScanned").
bool IsBranchBuilt(const controls::TreeModel& tree, int index);

void AddFolderNode(controls::TreeModel& tree, const QString& containerKey, const QString& key,
    const QString& name, const FolderPictures& pictures, const QString& tag);
// With routines the item gets its placeholder, so that it can be expanded.
void AddItemNode(controls::TreeModel& tree, const QString& containerKey, const QString& key,
    const QString& name, int type, bool hasRoutines, const QString& image = {});
// Gives an unbuilt database its placeholder, so that its new folders are
// found by the build at its first expansion.
void EnsureDatabasePlaceholder(controls::TreeModel& tree, int index);

// The node and, in pre-order, every folder below it and every other child of
// those folders (items are taken without their children).
QStringList AddChildrenToCollection(const controls::TreeModel& tree, const QString& key);

// Parent links from the node up to its root: 0 for a database node.
int NodeDepth(const controls::TreeModel& tree, const QString& key);

// "KEY / TEXT, PATH" as the operations' log lines end.
QString NodeForLog(const controls::TreeModel& tree, const QString& key, const QString& databasePath);

} // namespace vx::explorer
