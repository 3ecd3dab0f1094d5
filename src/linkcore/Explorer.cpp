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

bool StartExplorer(Engine& engine, const QString& location)
{
    const QString appPath = engine.App->AppSettings
                                .GetSetting(QStringLiteral("Settings"), QStringLiteral("AppPath"),
                                    Variant(engine.LibraryFolder))
                                .ToString();
    const QString program = ExplorerProgram(appPath);
    const QFileInfo file(program);
    if (!file.isFile() || !file.isExecutable()) {
        engine.ProcessError(QStringLiteral("Error: Vorlex.exe not found at ") + appPath, location, 0, 0);
        return false;
    }
    return mGlobals::SysShellExecute(program, appPath) > 32;
}

} // namespace vx::link
