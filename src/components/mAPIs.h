// The one procedure left of the program's platform declarations: flat column headers.
#pragma once

#include "components/Component.h"

class QAbstractItemView;

namespace vx::components::mAPIs {

inline constexpr int HeaderButtons = 0x2;

// Clears the button style of the list's header: its columns no longer press like buttons.
// The viewer applies it to its attachments list.
void SetListViewStyle(QAbstractItemView* hWnd, const ErrorReporter& report = {});

// The header's style with the old bit meanings (buttons 2, hidden 8), 0 without a header.
int HeaderStyle(const QAbstractItemView* hWnd);

} // namespace vx::components::mAPIs
