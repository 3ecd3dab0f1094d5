// The Contents pane: the explorer tree tvwCode in its sunken frame, its
// picture list imlNodes, and the handlers of expansion and collapse. The
// branch building itself is TreeBuilder's. Owned by ctlNavigator.
#pragma once

#include "explorer/ui/NavigatorPane.h"
#include "platform/controls/ImageList.h"

#include <QString>
#include <memory>

class QFrame;

namespace vx::controls {
class TreeView;
}

namespace vx::explorer {
class TreeBuilder;
}

namespace vx::explorer::ui {

class ctlNavigator;

class TreePane : public NavigatorPane {
    Q_OBJECT
public:
    explicit TreePane(ctlNavigator& navigator);
    ~TreePane() override;

    controls::TreeView& tvwCode() { return *m_tree; }
    controls::ImageList& imlNodes() { return m_images; }
    // Made when the store is attached.
    TreeBuilder& Builder();
    void AttachStore();

    void SetVisibility(bool visible) override;
    void SizeMove(const QRect& pane) override;
    void Focus() override;

    // Makes sure imlNodes has a picture with this key: the system's icon of
    // such a file, else a copy of "SimpleCode".
    void InsureIconExists(const QString& key);
    // Overlay 1 (the dragged node) on or off.
    void SetOverlayImage(const QString& nodeKey, bool show);

    // The handlers of the tree's events.
    void tvwCode_Expand(const QString& nodeKey);
    void tvwCode_Collapse(const QString& nodeKey);

    // Collapses every node and removes the routine nodes.
    void ClearAllMemberNodes();

private:
    void LoadPictures();

    ctlNavigator& m_navigator;
    controls::ImageList m_images;
    QFrame* m_frame;
    controls::TreeView* m_tree;
    std::unique_ptr<TreeBuilder> m_builder;
};

} // namespace vx::explorer::ui
