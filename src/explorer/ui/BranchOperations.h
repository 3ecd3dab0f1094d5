// Deleting, copying and moving folders and items of the explorer tree: the
// confirmation, the rows (the row work's mOperations), and the tree
// afterwards. A failed operation leaves the tree as it was. Owned by
// ctlNavigator.
#pragma once

#include <QString>

namespace vx::explorer::ui {

class ctlNavigator;

class BranchOperations {
public:
    explicit BranchOperations(ctlNavigator& navigator);

    // Deletes the selected folder or item after a confirmation. The library
    // test is the navigator's, before this.
    void OnDelete();
    // Copy or move the source under the target and select the first new
    // node (not processed: the callers do that). False when nothing changed.
    bool DoCopy(const QString& sourceKey, const QString& targetKey);
    bool DoMove(const QString& sourceKey, const QString& targetKey);

    // Makes the node visible, expands its parent and selects it as the program.
    void HighlightNode(const QString& nodeKey);

private:
    ctlNavigator& m_navigator;
};

} // namespace vx::explorer::ui
