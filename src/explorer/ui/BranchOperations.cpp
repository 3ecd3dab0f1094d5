#include "explorer/ui/BranchOperations.h"

#include "explorer/ui/ctlNavigator.h"

namespace vx::explorer::ui {

BranchOperations::BranchOperations(ctlNavigator& navigator)
    : m_navigator(navigator)
{
}

void BranchOperations::OnDelete() {}

void BranchOperations::DoCopy(const QString&, const QString&) {}

void BranchOperations::DoMove(const QString&, const QString&) {}

} // namespace vx::explorer::ui
