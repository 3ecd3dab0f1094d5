/*
 * Defines the pane base's destructor out of line, with default behaviour.
 */
#include "explorer/ui/NavigatorPane.h"

namespace vx::explorer::ui {

NavigatorPane::~NavigatorPane() = default;

} // namespace vx::explorer::ui
