/*
 * Builds the explorer's shared services, loads their settings and runs the program from start-up
 * to the end of the event loop. The context hooks its message boxes and window placements into App
 * and unhooks them before they are destroyed. RunVorlex creates the context first, then the
 * exception handler, the splash and the main window, and destroys the window before it removes the
 * handler and lets the context go.
 */
#include "mainwindow/ExplorerContext.h"

#include "components/CFormEx.h"
#include "components/CSysPalette.h"
#include "mainwindow/FSplash.h"
#include "mainwindow/fMain.h"
#include "pictures/Pictures.h"
#include "platform/basic/Path.h"
#include "platform/registry/Registry.h"
#include "services/ExceptionHandler.h"
#include "services/ui/Looks.h"

#include <QApplication>
#include <QFileInfo>

namespace vx::mainwindow {

ExplorerContext::ExplorerContext(registry::Registry& registry, QString programFolder, QStringList arguments)
    : App(registry, std::move(programFolder))
    , Boxes(App)
    , MruList(&App.ErrorReport)
    , HistoryList(&App.ErrorReport)
    , HtmlHelp(services::FailurePolicy::Report, &App.ErrorReport)
    , Arguments(std::move(arguments))
{
    App.UseVorlexBranch();
    App.ErrorReport.SetPresenter(&Boxes);
    App.FormRestore = &FormRestore;
    ProgramPath = App.ProgramFolder();
}

// Boxes and FormRestore are declared after App and so are destroyed before it; clearing App's
// pointers first keeps them from dangling while the members go.
ExplorerContext::~ExplorerContext()
{
    App.FormRestore = nullptr;
    App.HtmlHelp = nullptr;
    App.ErrorReport.SetPresenter(nullptr);
}

void ExplorerContext::LoadSettings()
{
    AppRunning = true;
    auto& settings = App.AppSettings;
    Flags.LibraryEditable
        = settings.GetSetting(QStringLiteral("Settings"), QStringLiteral("IgnoreVXLib"), Variant(false))
              .ToBool();
    components::CSysPalette palette;
    QPaintDevice* device = nullptr;
    // Stays true when the palette throws, so without a screen the 256-colour images are used. A
    // depth of 8 bits gives the 16-colour keys, 24 bits the 256-colour ones.
    bool manyColours = true;
    try {
        palette.Init(device);
        manyColours = palette.ColorDepth() > 8;
    } catch (...) {
        // No screen to ask: today's displays have more than 256 colours.
    }
    FolderImageKey = manyColours ? QStringLiteral("ImgCollapsed256") : QStringLiteral("ImgCollapsed16");
    FolderExpandedImageKey = manyColours ? QStringLiteral("ImgExpanded256") : QStringLiteral("ImgExpanded16");
    FormRestore.Init(&settings, true);
    FormRestore.SetNeverStartMinimized(true);
    MruList.SetAppSettingsObject(&settings);
    MruList.SetMaxFileCaption(60);
    // Needs the settings object set above, and comes before the files so that the list is read
    // with its chosen size.
    MruList.LoadMaxFileCount();
    MruList.LoadMRUFiles();
    HistoryList.LoadFromRegistry(&settings);
    // The program's own file beside it tells where it is installed.
    if (QFileInfo::exists(ProgramPath + vx::ProgramFileName(u"Vorlex.exe")))
        settings.SaveSetting(QStringLiteral("Settings"), QStringLiteral("AppPath"), Variant(ProgramPath));
}

QString ExplorerContext::HelpFile() const
{
    return ProgramPath + QStringLiteral("Vorlex.chm");
}

QString ExplorerContext::LayoutFile() const
{
    return ProgramPath + QStringLiteral("Layout.atb");
}

int RunVorlex(const QStringList& arguments)
{
    services::ui::InstallFontSubstitutes();
    QApplication::setWindowIcon(QIcon(pictures::ResourcePath(pictures::program::Explorer)));
    registry::Registry& registry = registry::Registry::Default();
    ExplorerContext context(registry, vx::ProgramFolder(), arguments);
    services::MExceptionHandler::InstallExceptionHandler(context.App.ErrorReport);
    // Before any setting is read: a damaged registry was set aside, and the
    // user should know why the program starts as on its first day.
    context.App.ReportRegistryDamage();
    context.BranchesAhead = fMain::ReadBranchesAhead(context);

    auto splash = std::make_unique<FSplash>();
    components::CFormEx FormEx;
    FormEx.Attach(splash.get());
    FormEx.SetOnTop(true);
    splash->SetStatus(QStringLiteral("Initializing..."));
    context.SplashText = [&splash](const QString& text) {
        if (splash)
            splash->SetStatus(text);
    };
    // Drops the status callback before deleting the splash, so that later status texts find no
    // callback; running this twice is harmless, as both pointers are then already empty.
    context.App.SplashForm = [&splash, &context] {
        context.SplashText = nullptr;
        splash.reset();
    };
    context.LoadSettings();
    splash->show();
    splash->repaint();
    // Lets the splash paint now, because building the main window keeps this thread from the event
    // loop.
    QApplication::processEvents();

    int result = 0;
    {
        fMain window(context);
        // The window lives on the stack, so Qt must not delete it on close; the end of this block
        // destroys it while the context still exists.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.Show();
        QObject::connect(qApp, &QApplication::lastWindowClosed, qApp, &QApplication::quit);
        result = QApplication::exec();
    }
    context.App.UnloadSplash();
    services::MExceptionHandler::UninstallExceptionHandler();
    return result;
}

} // namespace vx::mainwindow
