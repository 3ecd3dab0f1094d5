// Starting the explorer from an add-in: its toolbar button and the dialogs'
// run buttons. The program is found in Settings\AppPath (by default the
// add-in's own folder) and started by its full path, without a shell.
#pragma once

#include "services/AppContext.h"

#include <QString>
#include <functional>

namespace vx::link {

struct Engine;

namespace mGlobals {
// Starts fileName with no arguments in folder, shown normally: above 32 when
// it started, 2 (file not found) when it did not.
long SysShellExecute(const QString& fileName, const QString& folder);
} // namespace mGlobals

// The explorer's program file in folder: "Vorlex.exe" as this system names it.
QString ExplorerProgram(const QString& folder);

// Reads Settings\AppPath (libraryFolder by default); when the program is
// missing there, reports "Error: Vorlex.exe not found at " and the folder
// under location (line 0, number 0) and starts nothing. Otherwise runs
// beforeStart (the dialogs write History\LastKey there) and starts it. True
// when the program started.
bool StartExplorer(services::AppContext& app, const QString& libraryFolder, const QString& location,
    const std::function<void()>& beforeStart = {});
// The toolbar's and menu's command, in a started engine.
bool StartExplorer(Engine& engine, const QString& location);

} // namespace vx::link
