#include "explorer/ui/SearchPane.h"

#include "explorer/ui/ctlNavigator.h"

namespace vx::explorer::ui {

SearchPane::SearchPane(ctlNavigator& navigator)
    : NavigatorPane(&navigator)
    , m_navigator(navigator)
{
    setObjectName(QStringLiteral("SearchPane"));
}

void SearchPane::Clear() {}

void SearchPane::RefreshSearch() {}

} // namespace vx::explorer::ui
