/*
 * Adds explorer tree nodes and answers questions about them through string keys alone. A folder or
 * item is added under its container first and then given its picture or tag by key, so the
 * container has to be in the tree already. Placeholder children make a node expandable before its
 * real children are listed, and the root's tag tells whether its branch was built.
 */
#include "explorer/TreeNodes.h"

#include "explorer/TreeBuilder.h"

#include "platform/controls/TreeModel.h"
#include "services/NodeKeys.h"

namespace vx::explorer {

bool IsBranchBuilt(const controls::TreeModel& tree, int index)
{
    const QString root = services::mGlobals::DatabaseKey(index);
    // A root that is not in the tree counts as not built, so its tag is read only after the Exists
    // check.
    return tree.Exists(root) && tree.Tag(root).compare(kNotScannedTag, Qt::CaseInsensitive) != 0;
}

void AddFolderNode(controls::TreeModel& tree, const QString& containerKey, const QString& key,
    const QString& name, const FolderPictures& pictures, const QString& tag)
{
    tree.Add(containerKey, controls::Relation::Child, key, name, pictures.Collapsed);
    tree.SetExpandedImage(key, pictures.Expanded);
    tree.SetTag(key, tag);
}

void AddItemNode(controls::TreeModel& tree, const QString& containerKey, const QString& key,
    const QString& name, int type, bool hasRoutines, const QString& image)
{
    tree.Add(
        containerKey, controls::Relation::Child, key, name, image.isEmpty() ? ItemImageKey(type) : image);
    tree.SetTag(key, services::mGlobals::CodeNodeTag(type));
    // The placeholder's key is derived from the item's key, so it can be found again without a
    // search.
    if (hasRoutines)
        tree.Add(key, controls::Relation::Child, services::mGlobals::FakeCodeKey(key), kFakeText);
}

void EnsureDatabasePlaceholder(controls::TreeModel& tree, int index)
{
    const QString root = services::mGlobals::DatabaseKey(index);
    const QString fake = services::mGlobals::FakeDatabaseKey(index);
    // The check for the placeholder makes repeated calls harmless: a second one adds nothing.
    if (tree.Exists(root) && !tree.Exists(fake))
        tree.Add(root, controls::Relation::Child, fake, kFakeText);
}

QStringList AddChildrenToCollection(const controls::TreeModel& tree, const QString& key)
{
    QStringList collected { key };
    if (!services::mGlobals::IsFolderNode(key))
        return collected;
    for (const QString& child : tree.Children(key)) {
        // The recursive call puts the subfolder's own key first, so a folder precedes its contents
        // and is not appended here as well.
        if (services::mGlobals::IsFolderNode(child))
            collected += AddChildrenToCollection(tree, child);
        else
            collected.append(child);
    }
    return collected;
}

int NodeDepth(const controls::TreeModel& tree, const QString& key)
{
    int depth = 0;
    // The root's empty parent key ends the walk: an item in a folder directly under the database
    // passes that folder and the root, giving 2.
    for (QString parent = tree.Parent(key); !parent.isEmpty(); parent = tree.Parent(parent))
        ++depth;
    return depth;
}

QString NodeForLog(const controls::TreeModel& tree, const QString& key, const QString& databasePath)
{
    const QString text = tree.Exists(key) ? tree.Text(key) : QString();
    return key + QStringLiteral(" / ") + text + QStringLiteral(", ") + databasePath;
}

} // namespace vx::explorer
