// Deleting, copying and moving folders and items of the explorer tree: the
// confirmation, the rows (done by the row work library), the tree afterwards.
// Owned by ctlNavigator.
#pragma once

#include <QString>

namespace vx::explorer::ui {

class ctlNavigator;

class BranchOperations {
public:
    explicit BranchOperations(ctlNavigator& navigator);

    // Deletes the selected folder or item after a confirmation.
    void OnDelete();
    void DoCopy(const QString& sourceKey, const QString& targetKey);
    void DoMove(const QString& sourceKey, const QString& targetKey);

private:
    ctlNavigator& m_navigator;
};

} // namespace vx::explorer::ui
