#include "linkcore/Explorer.h"

#include "linkcore/Engine.h"
#include "platform/basic/Path.h"
#include "platform/shell/Process.h"

#include <QFileInfo>

namespace vx::link {

namespace mGlobals {

long SysShellExecute(const QString& fileName, const QString& folder)
{
    constexpr long kStarted = 42;
    constexpr long kFileNotFound = 2;
    return shell::StartProgram(fileName, {}, folder, false).started ? kStarted : kFileNotFound;
}

} // namespace mGlobals

QString ExplorerProgram(const QString& folder)
{
    QString base = folder;
    while (base.size() > 1 && (base.endsWith(u'/') || base.endsWith(u'\\')))
        base.chop(1);
    const QString wanted = base + u'/' + ProgramFileName(u"Vorlex.exe");
    // The setting may have been written with "\" or in another letter case.
    return FindPath(wanted).value_or(wanted);
}

bool StartExplorer(services::AppContext& app, const QString& libraryFolder, const QString& location,
    const std::function<void()>& beforeStart)
{
    const QString appPath
        = app.AppSettings
              .GetSetting(QStringLiteral("Settings"), QStringLiteral("AppPath"), Variant(libraryFolder))
              .SafeString();
    const QString program = ExplorerProgram(appPath);
    const QFileInfo file(program);
    if (!file.isFile() || !file.isExecutable()) {
        app.ErrorReport.ProcessError(
            QStringLiteral("Error: Vorlex.exe not found at ") + appPath, location, 0, 0);
        return false;
    }
    if (beforeStart)
        beforeStart();
    return mGlobals::SysShellExecute(program, appPath) > 32;
}

bool StartExplorer(Engine& engine, const QString& location)
{
    if (!engine.App) {
        engine.ProcessError(QStringLiteral("The add-in has not been started."), location, 0, 91);
        return false;
    }
    return StartExplorer(*engine.App, engine.LibraryFolder, location);
}

} // namespace vx::link
