// "&Run Vorlex" of the VBA wizard and get dialog: starts the explorer from
// the folder Settings\AppPath names (the add-in's own by default), after
// writing History\LastKey, the node the dialog has selected.
#pragma once

#include "services/AppContext.h"

#include <QString>

namespace vx::vbalink {

// A missing program goes to the error report under location, and no key is
// written. True when the explorer was started.
bool RunExplorer(services::AppContext& app, const QString& libraryFolder, const QString& location,
    const QString& currentKey);

} // namespace vx::vbalink
