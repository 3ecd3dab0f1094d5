#include "explorer/ui/TreeDragDrop.h"

#include "explorer/ui/ctlNavigator.h"

namespace vx::explorer::ui {

TreeDragDrop::TreeDragDrop(ctlNavigator& navigator)
    : m_navigator(navigator)
{
}

TreeDragDrop::~TreeDragDrop() = default;

void TreeDragDrop::CancelDrag()
{
    m_dragInProgress = false;
    DragSourceNode.clear();
}

} // namespace vx::explorer::ui
