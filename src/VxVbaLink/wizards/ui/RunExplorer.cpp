/*
 * Finds the explorer program from the settings, leaves the selected key for it and starts it.
 */
#include "VxVbaLink/wizards/ui/RunExplorer.h"

#include "linkcore/Explorer.h"

#include <QFileInfo>

namespace vx::vbalink {

bool RunExplorer(services::AppContext& app, const QString& libraryFolder, const QString& location,
    const QString& currentKey)
{
    const QString appPath
        = app.AppSettings
              .GetSetting(QStringLiteral("Settings"), QStringLiteral("AppPath"), Variant(libraryFolder))
              .ToString();
    const QString program = link::ExplorerProgram(appPath);
    // Tested before LastKey is written, so a failed start for want of the program leaves the old
    // key in place.
    if (!QFileInfo(program).isFile()) {
        app.ErrorReport.ProcessError(
            QStringLiteral("Error: Vorlex.exe not found at ") + appPath, location, 0, 0);
        return false;
    }
    app.AppSettings.SaveSetting(QStringLiteral("History"), QStringLiteral("LastKey"), Variant(currentKey));
    // ShellExecute reports success by a value above 32; 2, for a file not found, gives false.
    return link::mGlobals::SysShellExecute(program, appPath) > 32;
}

} // namespace vx::vbalink
