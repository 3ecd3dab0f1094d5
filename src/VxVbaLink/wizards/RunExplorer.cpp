#include "VxVbaLink/wizards/RunExplorer.h"

#include "platform/basic/Path.h"
#include "platform/shell/Process.h"

#include <QFileInfo>

namespace vx::vbalink {

bool RunExplorer(services::AppContext& app, const QString& libraryFolder, const QString& location,
    const QString& currentKey)
{
    QString folder = app.AppSettings
                         .GetSetting(QStringLiteral("Settings"), QStringLiteral("AppPath"), Variant(libraryFolder))
                         .SafeString();
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    const QString program = ResolvePath(ProgramFileName(u"Vorlex.exe"), folder);
    if (!QFileInfo(program).isFile()) {
        app.ErrorReport.ProcessError(QStringLiteral("Error: Vorlex.exe not found at ") + folder, location, 0, 0);
        return false;
    }
    app.AppSettings.SaveSetting(QStringLiteral("History"), QStringLiteral("LastKey"), Variant(currentKey));
    if (!shell::StartProgram(program, {}, QFileInfo(program).absolutePath(), false).started) {
        app.ErrorReport.ProcessError(QStringLiteral("Could not start ") + program, location, 0, 0);
        return false;
    }
    return true;
}

} // namespace vx::vbalink
