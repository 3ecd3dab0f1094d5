/*
 * Reads the explorer's folder from the settings, checks that the program is a file there, runs the
 * caller's hook and only then launches it, so what the hook writes is in place before the new
 * process begins.
 */
#include "VxVbLink/wizards/StartExplorer.h"

#include "platform/basic/Path.h"

#include <QFileInfo>
#include <QProcess>

namespace vx::vblink {

bool StartExplorer(services::AppContext& app, const QString& libraryFolder, const QString& location,
    const std::function<void()>& beforeStart)
{
    const QString appPath = app.AppSettings
                                .GetSetting(QStringLiteral("Settings"), QStringLiteral("AppPath"),
                                    Variant(libraryFolder))
                                .SafeString();
    const std::optional<QString> program
        = FindPath(appPath + u'\\' + ProgramFileName(u"Vorlex.exe"));
    if (!program || !QFileInfo(*program).isFile()) {
        app.ErrorReport.ProcessError(QStringLiteral("Error: Vorlex.exe not found at ") + appPath, location, 0, 0);
        return false;
    }
    if (beforeStart)
        beforeStart();
    // The argument list is empty and the working directory is the program's own folder, whatever
    // folder the host runs in.
    QProcess::startDetached(*program, {}, QFileInfo(*program).absolutePath());
    return true;
}

} // namespace vx::vblink
