#include "explorer/ui/IndexPane.h"

#include "explorer/ui/ctlNavigator.h"

namespace vx::explorer::ui {

IndexPane::IndexPane(ctlNavigator& navigator)
    : NavigatorPane(&navigator)
    , m_navigator(navigator)
{
    setObjectName(QStringLiteral("IndexPane"));
}

void IndexPane::Shown() {}

void IndexPane::Clear() {}

} // namespace vx::explorer::ui
