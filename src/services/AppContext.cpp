#include "services/AppContext.h"

#include "services/ExceptionHandler.h"

namespace vx::services {

AppContext::AppContext(registry::Registry& registry, QString programFolder)
    : Registry(registry)
    , AppSettings(registry)
    , ErrorReport(AppSettings, programFolder)
    , m_programFolder(ErrorReport.ProgramFolder())
{
    AppSettings.SetErrorSink(&ErrorReport);
    ErrorReport.SetSplashCloser([this] { UnloadSplash(); });
    // The crash filter keeps its own copy of the logging switches, which it
    // may read from a signal handler; the options dialog changes them here.
    AppSettings.SetChangeHook([](const QString& section, const QString&) {
        if (section.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0)
            MExceptionHandler::RefreshSnapshot();
    });
}

AppContext::~AppContext()
{
    if (MExceptionHandler::IsInstalledFor(ErrorReport))
        MExceptionHandler::UninstallExceptionHandler();
}

void AppContext::UseVorlexBranch()
{
    AppSettings.SetRootKey(RootKeys::LocalMachine);
    AppSettings.SetMainBranch(QStringLiteral("Software"));
    AppSettings.SetCompanyName(QStringLiteral("Quilmar"));
    AppSettings.SetAppName(QStringLiteral("Vorlex 2000"));
    MExceptionHandler::RefreshSnapshot();
}

bool AppContext::UnloadSplash()
{
    if (!SplashForm)
        return false;
    auto unload = std::move(SplashForm);
    SplashForm = nullptr;
    unload();
    return true;
}

} // namespace vx::services
