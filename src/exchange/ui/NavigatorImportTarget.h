// The imports' target in the explorer: new folders through the navigator's
// OnNewFolderEx2, new items as CodeChunks rows (coloured Cache, designer
// companion, Members rows) with their nodes in the tree. The navigator's
// import commands own one per run. Nodes are added unordered: Finish sorts
// and rescans each folder that got items once, at the end of the run, so
// that a project of hundreds of files is not sorted hundreds of times.
#pragma once

#include "exchange/ImportTarget.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace vx::explorer::ui {
class ctlNavigator;
}

namespace vx::exchange::ui {

class NavigatorImportTarget : public ImportTarget {
public:
    explicit NavigatorImportTarget(explorer::ui::ctlNavigator& navigator);
    ~NavigatorImportTarget() override; // finishes what is left

    std::optional<QString> NewFolder(
        const QString& parentKey, const QString& name, bool reuseSameNamed) override;
    bool AddCodeItem(const QString& folderKey, const ImportedItem& item) override;
    bool IsLibraryFolder(const QString& folderKey) override;
    void BeginTrans() override;
    void CommitTrans() override;
    // Also takes the nodes of the rows rolled back out of the tree.
    void Rollback() override;
    bool TransactionLost() const override;
    bool FolderRefused() const override;

    // The folder of a node: itself, an item's folder, a routine's item's
    // folder; "" for a database node or none.
    QString FolderOf(const QString& nodeKey) const;

    // Orders and rescans every folder that got items, marks the Index stale.
    void Finish();

    // The node of the last item written ("" before the first).
    const QString& LastItemKey() const { return m_lastItem; }

private:
    void AddCodeItemToTree(const QString& folder, int index, qint32 codeId, const QString& name, int type);

    explorer::ui::ctlNavigator& m_navigator;
    int m_depth = 0;
    QStringList m_addedInTransaction;
    QSet<QString> m_changedFolders;
    QString m_lastItem;
};

} // namespace vx::exchange::ui
