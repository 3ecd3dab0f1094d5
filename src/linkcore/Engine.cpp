/*
 * Builds, hands out and takes down the objects that an add-in's commands share. StartEngine runs
 * its steps in order, each under Guarded, so a step that throws is reported and the next one still
 * runs; later steps use what earlier ones made. ShutdownEngine starts with the command bars and
 * ends with the message boxes and App, which the error report needs. Reports go through App while
 * it exists and otherwise through a short-lived context that only logs.
 */
#include "linkcore/Engine.h"

#include "components/CSysPalette.h"
#include "linkcore/cMainCommandbar.h"
#include "platform/dao/Workspace.h"
#include "platform/registry/Registry.h"
#include "services/help/ui/CHtmlHelp.h"
#include "services/ui/CFormRestore.h"
#include "services/ui/FMsgBox.h"

namespace vx::link {
namespace {

const QString kSettings = QStringLiteral("Settings");

// For ServiceSettings, which is a store of its own; App is put on its branch by its own member
// function.
void UseVorlexBranch(services::CAppSettings& settings)
{
    settings.SetRootKey(services::RootKeys::LocalMachine);
    settings.SetMainBranch(QStringLiteral("Software"));
    settings.SetCompanyName(QStringLiteral("Quilmar"));
    settings.SetAppName(QStringLiteral("Vorlex 2000"));
}

// Releases one object, ignoring whatever its end throws.
template <class T> void Release(std::unique_ptr<T>& object) noexcept
{
    try {
        object.reset();
    } catch (...) {
        // Left as it is rather than deleted a second time.
        static_cast<void>(object.release());
    }
}

// For shut-down steps: unlike Guarded it reports nothing, so a failure can neither open a box nor
// stop the releases after it.
template <class Step> void Ignoring(Step&& step) noexcept
{
    try {
        step();
    } catch (...) {
    }
}

} // namespace

const AddinProfile& ProfileOf(addin::AddinKind kind)
{
    // Static because Engine keeps its profile by reference; a profile made for one call would be
    // gone while the engine still read it.
    static const AddinProfile vb { addin::AddinKind::Vb, QStringLiteral("VxVbLink"), QString(), true };
    static const AddinProfile vba { addin::AddinKind::Vba, QStringLiteral("VxVbaLink"), QStringLiteral("2"),
        false };
    return kind == addin::AddinKind::Vb ? vb : vba;
}

QString WorkspaceTime(const QTime& time)
{
    const int seconds = time.second();
    // Both %3 markers take the same two digits, and %4 the plain number: 14:05:07 gives
    // "140507077", while 14:05:32 gives "1405323232", one character longer.
    return QStringLiteral("%1%2%3%3%4")
        .arg(time.hour(), 2, 10, QChar(u'0'))
        .arg(time.minute(), 2, 10, QChar(u'0'))
        .arg(seconds, 2, 10, QChar(u'0'))
        .arg(seconds)
        .trimmed();
}

Engine::Engine(const AddinProfile& profile, QString libraryFolder, link::Commands commands)
    : Profile(profile)
    , Kind(profile.Kind)
    , AddinCommands(commands)
    , LibraryFolder(std::move(libraryFolder))
{
    // Callers append "/" and a file name themselves, so a trailing one is cut here, except for a
    // lone "/".
    while (LibraryFolder.size() > 1 && LibraryFolder.endsWith(u'/'))
        LibraryFolder.chop(1);
}

Engine::~Engine()
{
    // Released without a disconnection: the host keeps no temporary control,
    // and the placement stays as it was last saved.
    if (m_started && MainCommandbar)
        MainCommandbar->ReleaseQuietly();
    // Does nothing after a normal disconnection, which has already cleared m_started.
    ShutdownEngine(*this);
}

dao::Workspace* Engine::CurrentWorkspace() const
{
    // Having a default workspace is not enough: until WorkspaceForOpen has run once, the answer is
    // JetWorkspace. The result is null before a start, after a shut-down, or when the workspace
    // could not be made.
    if (Profile.DefaultWorkspaceAtOpen && DefaultWorkspace && m_defaultInUse)
        return DefaultWorkspace.get();
    return JetWorkspace.get();
}

dao::Workspace* Engine::WorkspaceForOpen()
{
    if (Profile.DefaultWorkspaceAtOpen && DefaultWorkspace) {
        // Stays set until the next start, so CurrentWorkspace follows the browser from its first
        // opened database on.
        m_defaultInUse = true;
        return DefaultWorkspace.get();
    }
    return JetWorkspace.get();
}

namespace {

// The engine's report, or outside the started state one of its own that
// writes the same log and shows no box. Nothing goes further than this.
template <class Use> void WithReport(Engine& engine, Use&& use) noexcept
{
    try {
        // Asks for App rather than m_started: the flag is already set while App is being made, and
        // a start whose first step failed has no App at all.
        if (engine.App) {
            use(engine.App->ErrorReport);
            return;
        }
        services::AppContext quiet(
            registry::Registry::Default(), engine.LibraryFolder + u'/', addin::AddinTexts(engine.Kind));
        quiet.UseVorlexBranch();
        use(quiet.ErrorReport);
    } catch (...) {
    }
}

} // namespace

void Engine::ProcessError(const QString& description, const QString& location, long line, long number)
{
    WithReport(*this, [&](services::mSupport::ErrorReport& report) {
        report.ProcessError(description, location, line, number);
    });
}

namespace mDebug {

void ProcessError(Engine& engine, const QString& description, const QString& location, long line, long number)
{
    engine.ProcessError(description, location, line, number);
}

void DbgWriteToLog(Engine& engine, const QString& text)
{
    WithReport(engine, [&](services::mSupport::ErrorReport& report) { report.DbgWriteToLog(text); });
}

} // namespace mDebug

void Engine::ReportCurrentException(const QString& location, long line) noexcept
{
    // Reads the exception being handled, so this may be called only from within a catch block, as
    // Guarded does.
    const services::Failure failure = services::DescribeCurrentException();
    ProcessError(failure.description, location, line, failure.number);
}

void StartEngine(Engine& engine)
{
    // A second start without a shut-down would leave two menus behind.
    if (engine.m_started)
        return;
    // Set before the first step, so that a start that failed halfway is still cleaned up by
    // ShutdownEngine.
    engine.m_started = true;
    const QString where = QStringLiteral("Connect.StartEngine");
    services::SetComponentProgramName(engine.Profile.LibraryName);

    // Comes first because the later steps report through App. The presenter is attached last, once
    // the boxes exist.
    engine.Guarded(where, [&] {
        engine.App = std::make_unique<services::AppContext>(
            registry::Registry::Default(), engine.LibraryFolder + u'/', addin::AddinTexts(engine.Kind));
        engine.App->UseVorlexBranch();
        engine.Boxes = std::make_unique<services::ui::MessageBoxes>(*engine.App);
        engine.App->ErrorReport.SetPresenter(engine.Boxes.get());
    });
    engine.Guarded(where, [&] {
        engine.ServiceSettings = std::make_unique<services::CAppSettings>(
            registry::Registry::Default(), engine.App ? &engine.App->ErrorReport : nullptr);
        UseVorlexBranch(*engine.ServiceSettings);
    });
    // App gets only a bare pointer to the placements; the engine owns them, and ShutdownEngine
    // clears the pointer before releasing them.
    engine.Guarded(where, [&] {
        engine.FormRestore = std::make_unique<services::ui::CFormRestore>();
        engine.FormRestore->Init(&engine.App->AppSettings, true);
        engine.App->FormRestore = engine.FormRestore.get();
    });
    engine.Guarded(where, [&] {
        engine.MainCommandbar = std::make_unique<cMainCommandbar>(engine);
        engine.MainCommandbar->CreateCommandbars();
        engine.MainCommandbar->ConnectToEvents();
    });
    // Clearing m_defaultInUse makes a restarted engine begin on JetWorkspace again, whatever was
    // opened before the last shut-down.
    engine.Guarded(where, [&] {
        engine.DefaultWorkspace = std::make_unique<dao::Workspace>();
        engine.JetWorkspace = std::make_unique<dao::Workspace>();
        engine.JetWorkspaceName = engine.Profile.LibraryName + WorkspaceTime(QTime::currentTime());
        engine.m_defaultInUse = false;
    });
    engine.Guarded(where, [&] {
        bool deep = false;
        // A failed query leaves the sixteen-colour keys.
        engine.Guarded(where, [&] {
            components::CSysPalette palette;
            QPaintDevice* screen = nullptr;
            palette.Init(screen);
            // A depth of 24 bits picks the 256 keys; 8 bits or fewer keeps the 16 ones.
            deep = palette.ColorDepth() > 8;
        });
        engine.FolderImageKey = deep ? QStringLiteral("ImgCollapsed256") : QStringLiteral("ImgCollapsed16");
        engine.FolderExpandedImageKey
            = deep ? QStringLiteral("ImgExpanded256") : QStringLiteral("ImgExpanded16");
    });
    // If the first Init throws, the rest of the step is skipped: TutorHelp stays null and App gets
    // no help pointer.
    engine.Guarded(where, [&] {
        services::ErrorSink* sink = engine.App ? &engine.App->ErrorReport : nullptr;
        engine.HtmlHelp = std::make_unique<services::CHtmlHelp>(services::FailurePolicy::Raise, sink);
        engine.HtmlHelp->Init(engine.LibraryFolder + QStringLiteral("/Vorlex.chm"));
        engine.TutorHelp = std::make_unique<services::CHtmlHelp>(services::FailurePolicy::Raise, sink);
        engine.TutorHelp->Init(engine.LibraryFolder + QStringLiteral("/Tutor.chm"));
        if (engine.App)
            engine.App->HtmlHelp = engine.HtmlHelp.get();
    });
    // Runs last because it executes the tutor entry of the menu made above. A missing FirstTime
    // value counts as true.
    engine.Guarded(where, [&] {
        auto& settings = engine.App->AppSettings;
        const bool firstTime
            = settings.GetSetting(kSettings, QStringLiteral("FirstTime"), Variant(true)).ToBool();
        if (!firstTime)
            return;
        // Saved before the tutor opens, so a tutor that fails is not tried again at the next
        // start.
        settings.SaveSetting(kSettings, QStringLiteral("FirstTime"), Variant(QStringLiteral("False")));
        if (!engine.MainCommandbar || !engine.MainCommandbar->cbcMenuTutor)
            throw Error(ErrorNumber::ObjectVariableNotSet,
                QStringLiteral("Object variable or With block variable not set"));
        // Execute reports failure by its result; Check turns that into an exception, which Guarded
        // then reports.
        com::Check(engine.MainCommandbar->cbcMenuTutor->Execute(), QStringLiteral("cbcMenuTutor.Execute"));
    });
}

void ShutdownEngine(Engine& engine)
{
    if (!engine.m_started)
        return;
    // Cleared before anything is released, so a second call arriving meanwhile returns at once,
    // and a later StartEngine can run again.
    engine.m_started = false;
    // The bars go while App and its settings still exist, as the toolbar's placement is saved at
    // this point.
    if (engine.MainCommandbar)
        Ignoring([&] { engine.MainCommandbar->DestroyCommandbars(); });
    Release(engine.MainCommandbar);

    // These are bare pointers to objects released just below; cleared first, they never dangle
    // while App lives on.
    if (engine.App) {
        engine.App->FormRestore = nullptr;
        engine.App->HtmlHelp = nullptr;
    }
    // The placements refer to AppSettings, so they go with it.
    Release(engine.FormRestore);
    Release(engine.ServiceSettings);

    for (auto* help : { &engine.HtmlHelp, &engine.TutorHelp }) {
        // A help object may be null when its start step failed. Shutdown may throw without keeping
        // the object from being released.
        if (*help)
            Ignoring([&] { (*help)->Shutdown(); });
        Release(*help);
    }

    Release(engine.DefaultWorkspace);
    Release(engine.JetWorkspace);
    engine.JetWorkspaceName.clear();

    // The report and its box go last: releasing the rest may still report.
    if (engine.App)
        engine.App->ErrorReport.SetPresenter(nullptr);
    // The boxes were built on App by reference, so they must go before it, and only after the
    // report has let go of them.
    Release(engine.Boxes);
    Release(engine.App);
}

} // namespace vx::link
