// The diagnosis tool's error box, shown by every procedure of the window for
// an error it then steps over. It raises nothing itself.
#pragma once

#include "services/MessageRequest.h"

#include <QString>

class QWidget;

namespace vx::services {
class BoxScript;
}

namespace vx::diag::ui::MUtil {

// The box's request: the critical icon, "Application error", and where it happened.
services::MessageRequest ErrorRequest(const QString& description, const QString& procedure, long line);
// Shown to the user, or handed to the script when one is set.
void ShowError(const QString& description, const QString& procedure, long line, QWidget* owner,
    services::BoxScript* script = nullptr);

} // namespace vx::diag::ui::MUtil
