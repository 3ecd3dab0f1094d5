// Starting the explorer from an add-in: the program in the folder that
// Settings\AppPath names (the add-in's own folder by default), by its full
// path and without a shell. The menu's command and the dialogs' "Run Vorlex"
// buttons share it; the dialogs write History\LastKey in beforeStart.
#pragma once

#include "services/AppContext.h"

#include <QString>
#include <functional>

namespace vx::vblink {

// A missing program is reported as location's error and starts nothing:
// false, and beforeStart is not called.
bool StartExplorer(services::AppContext& app, const QString& libraryFolder, const QString& location,
    const std::function<void()>& beforeStart = {});

} // namespace vx::vblink
