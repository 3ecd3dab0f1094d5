/*
 * Ties the settings store, the error report and the crash filter together for the life of one
 * context. The constructor links them, and from then on a saved value in the General section
 * renews the filter's own copy. Messages go to the test script, else to the report's presenter,
 * else to the log, and the notice of a damaged registry file takes the same path.
 */
#include "services/AppContext.h"

#include "services/ExceptionHandler.h"

#include <utility>

namespace vx::services {

// Members are built in the order the class declares them: the report needs finished settings, and
// it reads its names from Texts because texts has already been moved from.
AppContext::AppContext(registry::Registry& registry, QString programFolder, ProgramTexts texts)
    : Texts(std::move(texts))
    , Registry(registry)
    , AppSettings(registry)
    , ErrorReport(AppSettings, std::move(programFolder), Texts.logName, Texts.errorBoxTitle)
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
    // Another context's report may hold the filter, and that one must stay installed.
    if (MExceptionHandler::IsInstalledFor(ErrorReport))
        MExceptionHandler::UninstallExceptionHandler();
}

void AppContext::UseVorlexBranch()
{
    AppSettings.SetRootKey(RootKeys::LocalMachine);
    AppSettings.SetMainBranch(QStringLiteral("Software"));
    AppSettings.SetCompanyName(QStringLiteral("Quilmar"));
    AppSettings.SetAppName(QStringLiteral("Vorlex 2000"));
    // The setters above do not run the change hook, which follows only a saved value, so the copy
    // is renewed here.
    MExceptionHandler::RefreshSnapshot();
}

void AppContext::RefreshMainForm() const
{
    if (!MainFormRefresh)
        return;
    try {
        MainFormRefresh();
    } catch (...) {
    }
}

bool AppContext::UnloadSplash()
{
    if (!SplashForm)
        return false;
    // Cleared before the call, so that a nested call, for example through the report's splash
    // closer, finds nothing and returns false.
    auto unload = std::move(SplashForm);
    SplashForm = nullptr;
    unload();
    return true;
}

MessageAnswer AppContext::ShowMessage(const MessageRequest& request)
{
    if (Boxes)
        return Boxes->Answer(request);
    if (MessagePresenter* presenter = ErrorReport.Presenter())
        return presenter->ShowMessage(request);
    ErrorReport.DbgWriteToLog(QStringLiteral("No message box for: ") + request.title);
    return {};
}

void AppContext::ReportRegistryDamage()
{
    const std::optional<QString> damage = Registry.TakeDamageReport();
    if (!damage)
        return;
    ErrorReport.DbgWriteToLog(*damage);
    MessageRequest request;
    request.caption = QStringLiteral("Settings");
    request.title = QStringLiteral("The settings file was damaged");
    request.text = *damage + QStringLiteral("\r\n\r\nThe settings start from their defaults.");
    request.imageType = ImageTypes::Warning;
    request.button2 = QStringLiteral("&Close");
    ShowMessage(request);
}

} // namespace vx::services
