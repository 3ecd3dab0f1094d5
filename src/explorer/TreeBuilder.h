// The row work of the explorer tree: building a database's branch from its
// Categories and CodeChunks rows, marking which items of a folder have
// routines, listing an item's routines, ordering a folder's children and
// clearing the routine nodes. It works on the store's node model only; the
// navigator pane owns one and wires its pictures in.
//
// The branch build reads only id, folder, name and type of each row (never
// Code, Cache or a binary), adds each folder's children in one insertion and
// sorts each folder once, so that 20,000 items stay instant.
#pragma once

#include "platform/controls/TreeModel.h"

#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QTimer;

namespace vx::dao {
class Database;
}
namespace vx::store {
class StoreContext;
}

namespace vx::explorer {

// The picture key of an item by its type: "frm" for a form, "SimpleCode" for
// a type the tree does not know.
QString ItemImageKey(int codeType);

// Folders first, then items by kind (designer, class, form, module, property
// page, user document, user control, ASP, JScript, VBScript, web page, generic
// code, document), each group by name ignoring case; other types last.
controls::SortKey NodeOrderKey(const controls::NodeData& node);

// The tag of a folder made by the branch build, and of a folder whose items
// were scanned for routines.
inline const QString kFolderBuiltTag = QStringLiteral("0000000000");
inline const QString kScannedTag = QStringLiteral("Scanned");
inline const QString kNotScannedTag = QStringLiteral("NotScanned");

// The rows of one database's branch made into nodes, before they go into the tree.
struct BranchNodes;

// Branches read on threads of their own, each through a connection of its
// own, while the window that shows them is made: the start-up reads the
// branches of the last session's databases before it opens them.
class BranchReadAheads {
public:
    BranchReadAheads();
    ~BranchReadAheads(); // waits for the threads still running
    BranchReadAheads(BranchReadAheads&& other) noexcept;
    BranchReadAheads& operator=(BranchReadAheads&& other) noexcept;

    // Starts reading the branch of the database file at path, which is to
    // open as number index, at once.
    void Start(const QString& path, int index);
    bool IsEmpty() const { return m_reads.empty(); }

private:
    friend class TreeBuilder;
    struct Read;
    std::vector<std::unique_ptr<Read>> m_reads;
};

// A branch read ahead goes into the tree in two steps: its first level at
// once, so that the window can show the opened database without waiting for
// the whole branch, and the rest as the tree asks for it (DeferredNodes) or
// bit by bit while the program is idle.
class TreeBuilder : private controls::DeferredNodes {
public:
    // insureIcon makes sure the picture list has a picture with the key.
    TreeBuilder(store::StoreContext& store, std::function<void(const QString& key)> insureIcon);
    ~TreeBuilder() override; // waits for the reads ahead still running
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    // The folder pictures chosen at start-up by the screen's colour depth.
    void SetFolderImages(const QString& collapsed, const QString& expanded);
    const QString& FolderImageKey() const { return m_folderImage; }
    const QString& FolderExpandedImageKey() const { return m_folderExpandedImage; }

    // The branches read ahead: the build of each database takes the nodes
    // read for its file when the file is unchanged, and reads for itself
    // otherwise. Dropping them waits for the threads still running.
    void TakeReadAheads(BranchReadAheads reads);
    void DropReadAheads();

    // Builds the branch of open database index when its node's tag is
    // "NotScanned"; does nothing otherwise. Errors are ignored step by step.
    // With a read ahead for the database, only the first level is added now.
    void BuildTreeDatabase(int index);

    // Whether nodes of a branch built in two steps are still to be added.
    bool HasDeferred() const { return !m_deferred.empty(); }
    // Adds such nodes for about budget; true while some remain.
    bool AddSomeDeferred(std::chrono::milliseconds budget);
    // Adds them from the event loop, a little at a time, until none remain.
    void AddDeferredLater();

    // Gives every childless item of the folder a placeholder when it has
    // Members rows, once per folder (tag "Scanned") unless forced. A
    // database key scans the items directly under it, every time. With
    // progress, the status bar and the progress bar follow the scan.
    void ScanFolderNodeForMembers(const QString& folderKey, bool showProgress = false, bool force = false);

    // Lists the routines of an item whose only child is its placeholder.
    // True when the item was such an item.
    bool ExpandItem(const QString& itemKey);

    // Orders a node's folder and item children.
    void InsureNodeIsOrdered(const QString& parentKey, bool recurse);

    // Removes every routine node and marks every folder as not scanned, so
    // that the next expansions list routines in the style then in force.
    // Collapsing is the view's; the keys of the removed nodes are given back.
    QStringList ClearAllMemberNodes();

    controls::TreeModel& Tree();

private:
    struct DeferredBranch;

    std::unique_ptr<BranchReadAheads::Read> TakeReadAhead(int index, const dao::Database& database);
    bool BuildFirstLevel(int index, dao::Database& database, std::unique_ptr<BranchReadAheads::Read> ahead);
    void Ready(int index, DeferredBranch& branch);
    void AddFrom(DeferredBranch& branch, const QString& parentKey);
    void SetFolderImages(std::vector<controls::NewNode>& folders) const;

    // controls::DeferredNodes
    void AddChildrenOf(const QString& key) override;
    bool MayHold(const QString& key) const override;
    void AddAll(const QString& key) override;
    void Removing(const QString& key) override;

    store::StoreContext& m_store;
    // The tree's model, held apart from the store: the store may go first.
    QPointer<controls::TreeModel> m_tree;
    std::map<int, std::unique_ptr<DeferredBranch>> m_deferred;
    std::unique_ptr<QTimer> m_deferredTimer;
    BranchReadAheads m_readAheads;
    std::function<void(const QString&)> m_insureIcon;
    QString m_folderImage = QStringLiteral("ImgCollapsed256");
    QString m_folderExpandedImage = QStringLiteral("ImgExpanded256");
};

} // namespace vx::explorer
