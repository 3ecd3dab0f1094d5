// The add-ins' engine in the real host's command bars: what starting puts in,
// what the commands do, what shutting down takes out and remembers, and how a
// failure inside the add-in ends in its log and box while the host goes on.
#include "linkcore/Engine.h"
#include "ModalWatch.h"
#include "TestEnvironment.h"
#include "host/Host.h"
#include "linkcore/cMainCommandbar.h"
#include "platform/dao/Workspace.h"
#include "platform/help/ui/ChmBrowser.h"
#include "platform/help/ui/HelpWindow.h"
#include "platform/help/ui/HtmlHelp.h"
#include "platform/registry/Registry.h"
#include "services/help/ui/CHtmlHelp.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace vx::test {
namespace {

using addin::AddinKind;
using host::Control;
using host::Host;
using link::Engine;
using link::ProfileOf;
using registry::Registry;
using registry::Root;

const QString kSettingsKey = QStringLiteral("Software\\Quilmar\\Vorlex 2000\\Settings");
const QString kGeneralKey = QStringLiteral("Software\\Quilmar\\Vorlex 2000\\General");

QString Setting(const QString& name)
{
    const auto value = Registry::Default().GetValue(Root::LocalMachine, kSettingsKey, name);
    if (!value)
        return QStringLiteral("<none>");
    return value->type == registry::ValueType::DWord ? QString::number(static_cast<int>(value->number))
                                                     : value->text;
}

void SetSetting(const QString& name, const QString& text)
{
    Registry::Default().SetValue(Root::LocalMachine, kSettingsKey, name, registry::Value::String(text));
}

// Keeps the order of the list, so comparing the result checks the place of each control as well as
// its caption.
QStringList Captions(host::ControlList& controls)
{
    QStringList captions;
    for (Control* control : controls.Items())
        captions << control->Caption();
    return captions;
}

// What the plugged commands saw.
struct Heard {
    int storeTo = 0;
    int getFrom = 0;
    // -1 until the store command has run; then the pointer as it was during the command, which a
    // look after the click could miss.
    int pointerAtStore = -1;
    bool throwFromGet = false;
};
// The commands are plain functions that are handed nothing but the engine, so they leave what they
// saw here. SetUp clears it for each test.
Heard g_heard;

void StoreToCommand(Engine& engine)
{
    ++g_heard.storeTo;
    g_heard.pointerAtStore = engine.App->MousePointer.Pointer();
}

void GetFromCommand(Engine&)
{
    // Counted before the throw, so a call that fails counts as well.
    ++g_heard.getFrom;
    if (g_heard.throwFromGet)
        throw Error(
            ErrorNumber::PathNotFound, QStringLiteral("Path not found"), QStringLiteral("fGetFromVX"));
}

class EngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_heard = {};
        // Clears the whole branch, toolbar placement included, so FirstTime has to be written
        // after it. Without that value, starting an engine would open the tutor.
        Registry::Default().DeleteKey(Root::LocalMachine, QStringLiteral("Software\\Quilmar"));
        SetSetting(QStringLiteral("FirstTime"), QStringLiteral("False"));
        // The add-in's folder: its help files beside it, its log below it.
        m_folder = NewFolder(QStringLiteral("addin"));
        for (const char* help : { "Tutor.chm", "Vorlex.chm" })
            QFile::link(BuildBinFolder() + QString::fromLatin1(help), m_folder + QString::fromLatin1(help));
        m_host = Host::Create({ vbe::HostKind::Ide, m_folder + QStringLiteral("VxHost Log.txt") });
        // Creates the "Menu Bar" with its standard entries, into which the engine puts its menu.
        m_host->BuildMenus({});
    }
    void TearDown() override
    {
        // Each engine holds a counted pointer to the host in VBInstance, so the engines go before
        // the host is shut down.
        m_engines.clear();
        m_host->Shutdown();
        // This is the host's own log, apart from the one an add-in writes. Tests that make a
        // command fail need it empty too: the failure must not reach the host.
        EXPECT_TRUE(m_host->Log().isEmpty()) << m_host->Log().join(u'\n').toStdString();
    }

    Engine& Start(AddinKind kind = AddinKind::Vb, link::Commands commands = {})
    {
        // Engines are held by pointer, so the reference returned here stays valid when a test
        // starts another one and the vector grows.
        auto engine = std::make_unique<Engine>(ProfileOf(kind), m_folder, commands);
        // Set before StartEngine, whose command-bar steps need the host and fail without it.
        engine->VBInstance = com::ComPtr<vbe::IVBE>(m_host.Get());
        link::StartEngine(*engine);
        m_engines.push_back(std::move(engine));
        return *m_engines.back();
    }

    // Needs a bar of that name to exist, since the result of Find is used unchecked.
    host::ControlList& MenuBar() { return m_host->Bars().Find(QStringLiteral("Menu Bar"))->Controls(); }
    Control* VorlexMenu()
    {
        for (Control* control : MenuBar().Items())
            if (control->Caption() == u"&Vorlex")
                return control;
        return nullptr;
    }
    // Null when either the menu or the entry is missing. Tests that click the result directly rely
    // on a start that put the menu in.
    Control* MenuEntry(const QString& caption)
    {
        Control* menu = VorlexMenu();
        if (!menu)
            return nullptr;
        for (Control* control : menu->Children()->Items())
            if (control->Caption() == caption)
                return control;
        return nullptr;
    }
    // Looked up afresh at each call, so it gives null once an engine has taken its toolbar out.
    host::CommandBar* Toolbar() { return m_host->Bars().Find(QStringLiteral("Vorlex Toolbar")); }
    // Reads the log of the VB add-in only; the VBA add-in writes to a file of its own.
    QString Log() const
    {
        return QString::fromLatin1(ReadFile(m_folder + QStringLiteral("Logs/VxVbLink Log.txt")));
    }

    QString m_folder;
    com::ComPtr<Host> m_host;
    // Declared after the host, so the engines are destroyed before it even where TearDown has not
    // cleared them.
    std::vector<std::unique_ptr<Engine>> m_engines;
    ModalWatch m_boxes;
};

TEST_F(EngineTest, StartPutsTheMenuBeforeTheSecondToLastEntryAndTheToolbarShowsTwoButtons)
{
    Engine& engine = Start();

    // The host's three entries are File, Project and Add-Ins. The second to last is Project, so
    // the new menu takes index 1.
    EXPECT_EQ(Captions(MenuBar()), (QStringList { "&File", "&Vorlex", "&Project", "&Add-Ins" }));
    Control* menu = VorlexMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Type(), vbe::ControlType::Popup);
    const auto& items = menu->Children()->Items();
    EXPECT_EQ(Captions(*menu->Children()),
        (QStringList { "&Get from Vorlex...", "&Store to Vorlex...", "&Run the Vorlex Explorer",
            "Vorlex Tutor", "Online &Documentation", "&About Vorlex" }));
    ASSERT_EQ(items.size(), 6u);
    // True where an entry begins a new group. The entries thus fall into Get and Store, then Run,
    // then Tutor and Documentation, then About.
    const bool groups[] = { false, false, true, true, false, true };
    const bool pictures[] = { true, false, true, false, false, false };
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i]->Caption().toStdString());
        EXPECT_EQ(items[i]->BeginGroup(), groups[i]);
        EXPECT_EQ(!items[i]->Picture().isNull(), pictures[i]);
        // Only index 4, Online Documentation, uses a built-in face; the others have face 0 and at
        // most a picture of their own.
        EXPECT_EQ(items[i]->FaceId(), i == 4 ? vbe::kFaceIdDocumentation : 0);
    }

    host::CommandBar* toolbar = Toolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->Visible());
    EXPECT_EQ(toolbar->RowIndex(), 4);
    EXPECT_EQ(toolbar->Position(), vbe::BarPosition::Top);
    // Protection is a set of flags, so just this one bit is tested.
    EXPECT_TRUE(toolbar->Protection() & vbe::BarProtection::NoCustomize);
    const auto& buttons = toolbar->Controls().Items();
    // Three buttons exist although two are seen: Store, at index 1, is there but hidden. Other
    // tests click by index, 0 for Get and 2 for the explorer.
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->TooltipText(), QStringLiteral("&Get from Vorlex..."));
    EXPECT_TRUE(buttons[0]->Visible());
    EXPECT_FALSE(buttons[0]->Picture().isNull());
    EXPECT_EQ(buttons[1]->TooltipText(), QStringLiteral("&Store to Vorlex..."));
    EXPECT_FALSE(buttons[1]->Visible());
    EXPECT_EQ(buttons[2]->Caption(), QStringLiteral("Vorlex"));
    EXPECT_EQ(buttons[2]->Style(), vbe::ButtonStyle::IconAndCaption);
    EXPECT_TRUE(buttons[2]->Visible());
    EXPECT_FALSE(buttons[2]->Picture().isNull());

    EXPECT_TRUE(engine.Started());
    EXPECT_TRUE(engine.JetWorkspace);
    // The digits are those of WorkspaceTime, whose last part is not padded: nine digits while the
    // seconds are below 10, ten from then on.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^VxVbLink\\d{9,10}$")).match(engine.JetWorkspaceName).hasMatch())
        << engine.JetWorkspaceName.toStdString();
    EXPECT_EQ(engine.HtmlHelp->FileName(), m_folder + QStringLiteral("Vorlex.chm"));
    EXPECT_EQ(engine.TutorHelp->FileName(), m_folder + QStringLiteral("Tutor.chm"));
    EXPECT_TRUE(m_boxes.Boxes().isEmpty()) << m_boxes.Describe().toStdString();
    EXPECT_TRUE(Log().isEmpty()) << Log().toStdString();
}

TEST_F(EngineTest, TheMenuAlwaysLandsBeforeTheMenuBarsSecondToLastEntry)
{
    struct Case {
        int entries;
        int vorlexIndex;
    };
    // The index is the number of entries less two: with 5 entries, captioned 0 to 4, the menu
    // lands at index 3, before the one captioned 3.
    for (const Case& c : { Case { 2, 0 }, Case { 3, 1 }, Case { 5, 3 } }) {
        SCOPED_TRACE(c.entries);
        // A host without BuildMenus, so that the bar made next holds just the entries this case
        // asks for.
        m_host = Host::Create({ vbe::HostKind::Ide, {} });
        host::CommandBar& bar = m_host->Bars().Add(QStringLiteral("Menu Bar"), vbe::BarPosition::Top, true);
        for (int i = 0; i < c.entries; ++i)
            bar.Controls().Add(vbe::ControlType::Popup, 30002, 0).Interface()->PutCaption(QString::number(i));
        Engine& engine = Start();
        const QStringList captions = Captions(bar.Controls());
        ASSERT_EQ(captions.size(), c.entries + 1);
        EXPECT_EQ(captions.indexOf(QStringLiteral("&Vorlex")), c.vorlexIndex);
        link::ShutdownEngine(engine);
        // Only the add-in's menu is gone; the bar has its former number of entries.
        EXPECT_EQ(Captions(bar.Controls()).size(), c.entries);
        m_host->Shutdown();
    }
}

TEST_F(EngineTest, TheFirstStartOfEitherAddinOpensTheTutorAndNoLaterOne)
{
    // Undoes what SetUp wrote: a missing FirstTime is what makes this a first start.
    Registry::Default().DeleteValue(Root::LocalMachine, kSettingsKey, QStringLiteral("FirstTime"));
    // Closes help windows left from earlier, so that the count below covers only what this start
    // opens.
    help::HtmlHelp(nullptr, {}, help::HelpCommand::CloseAll);

    Engine& first = Start(AddinKind::Vb);

    EXPECT_EQ(Setting(QStringLiteral("FirstTime")), QStringLiteral("False"));
    const QList<help::HelpWindow*> windows = help::OpenHelpWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->FilePath().endsWith(QStringLiteral("Tutor.chm")))
        << windows[0]->FilePath().toStdString();
    EXPECT_TRUE(windows[0]->Browser()->CurrentTopic().contains(QStringLiteral("vorlex_tour_1.htm")))
        << windows[0]->Browser()->toPlainText().left(200).toStdString();

    // Shutting down closes the help windows; neither add-in opens the tutor again.
    link::ShutdownEngine(first);
    EXPECT_TRUE(help::OpenHelpWindows().isEmpty());
    // FirstTime is now "False", and both kinds of add-in go by it, so neither starting the same
    // engine again nor starting the VBA one opens the tutor.
    link::StartEngine(first);
    link::ShutdownEngine(first);
    Start(AddinKind::Vba);
    EXPECT_TRUE(help::OpenHelpWindows().isEmpty());
    EXPECT_TRUE(m_boxes.Boxes().isEmpty()) << m_boxes.Describe().toStdString();
}

TEST_F(EngineTest, ShutdownTakesMenuAndToolbarOutAndEachAddinRemembersItsOwnPlacement)
{
    Engine& vb = Start(AddinKind::Vb);
    // The bar is changed after the engine has placed it, so the values expected below must have
    // been taken from the bar at shut-down and not from the start.
    Toolbar()->TakeVisible(false);
    Toolbar()->TakePlace(vbe::BarPosition::Floating, 120, 340);
    link::ShutdownEngine(vb);

    EXPECT_EQ(VorlexMenu(), nullptr);
    EXPECT_EQ(Toolbar(), nullptr);
    EXPECT_EQ(Setting(QStringLiteral("CBToolbarVisible")), QStringLiteral("False"));
    EXPECT_EQ(Setting(QStringLiteral("CBToolbarTop")), QStringLiteral("120"));
    EXPECT_EQ(Setting(QStringLiteral("CBToolbarLeft")), QStringLiteral("340"));
    // The row was not touched above, so the one given at the start, 4, is what gets saved.
    EXPECT_EQ(Setting(QStringLiteral("CBToolbarRI")), QStringLiteral("4"));
    EXPECT_EQ(Setting(QStringLiteral("CBToolbarPos")),
        QString::number(static_cast<int>(vbe::BarPosition::Floating)));
    EXPECT_EQ(Setting(QStringLiteral("CBToolbarVisible2")), QStringLiteral("<none>"));

    // The VBA add-in keeps the values ending in "2": its toolbar shows, docked at the top.
    Engine& vba = Start(AddinKind::Vba);
    ASSERT_NE(Toolbar(), nullptr);
    EXPECT_TRUE(Toolbar()->Visible());
    EXPECT_EQ(Toolbar()->Position(), vbe::BarPosition::Top);
    link::ShutdownEngine(vba);
    EXPECT_EQ(Setting(QStringLiteral("CBToolbarVisible2")), QStringLiteral("True"));

    // The IDE add-in comes back hidden, where the user left it.
    link::StartEngine(vb);
    ASSERT_NE(Toolbar(), nullptr);
    EXPECT_FALSE(Toolbar()->Visible());
    EXPECT_EQ(Toolbar()->Position(), vbe::BarPosition::Floating);
    EXPECT_EQ(Toolbar()->Top(), 120);
    EXPECT_EQ(Toolbar()->Left(), 340);

    // A second shut-down, and one of an engine that never started, do nothing.
    link::ShutdownEngine(vb);
    link::ShutdownEngine(vb);
    // Has no host and was never started, so shutting it down must cope with everything in it still
    // being unset.
    Engine never(ProfileOf(AddinKind::Vb), m_folder);
    link::ShutdownEngine(never);
    EXPECT_EQ(Toolbar(), nullptr);
    EXPECT_TRUE(m_boxes.Boxes().isEmpty()) << m_boxes.Describe().toStdString();
}

TEST_F(EngineTest, StoreAndGetRunTheAddinsOwnCommandsAndDoNothingWithoutThem)
{
    Start(AddinKind::Vb, { &StoreToCommand, &GetFromCommand });
    MenuEntry(QStringLiteral("&Get from Vorlex..."))->Click();
    // The toolbar button runs the same command as the menu entry, which makes two calls for Get.
    // Store is clicked in the menu only, hence one.
    Toolbar()->Controls().Items()[0]->Click();
    MenuEntry(QStringLiteral("&Store to Vorlex..."))->Click();
    EXPECT_EQ(g_heard.getFrom, 2);
    EXPECT_EQ(g_heard.storeTo, 1);
    // The pointer is already an hourglass when the command is entered.
    EXPECT_EQ(g_heard.pointerAtStore, services::mGlobals::MousePointers::Hourglass);

    // The engine goes first, as in TearDown, and a new host gives the next engine bars that
    // nothing has been added to.
    m_engines.clear();
    m_host->Shutdown();
    m_host = Host::Create({ vbe::HostKind::Ide, {} });
    m_host->BuildMenus({});
    // Started with no commands: both clicks must pass without a box or a log line, and the pointer
    // must end as the default one.
    Engine& bare = Start(AddinKind::Vb);
    MenuEntry(QStringLiteral("&Get from Vorlex..."))->Click();
    MenuEntry(QStringLiteral("&Store to Vorlex..."))->Click();
    EXPECT_EQ(bare.App->MousePointer.Pointer(), services::mGlobals::MousePointers::Default);
    EXPECT_TRUE(m_boxes.Boxes().isEmpty()) << m_boxes.Describe().toStdString();
    EXPECT_TRUE(Log().isEmpty()) << Log().toStdString();
}

TEST_F(EngineTest, TheExplorerStartsFromAppPathByItsFullPathWithNoArguments)
{
    // A folder with a blank and a quote: no shell gets to see it.
    const QString appPath = NewFolder(QStringLiteral("app")) + QStringLiteral("Pro gram's");
    const QString marker = appPath + QStringLiteral("/started.txt");
    // The script stands in for the explorer and writes down its working folder and its number of
    // arguments. Both the relative file name and pwd depend on being started in appPath, and "0"
    // shows that nothing was passed.
    WriteFile(appPath + QStringLiteral("/Vorlex"), "#!/bin/sh\n{ pwd; echo \"$#\"; } > started.txt\n");
    // The program can be started only with the execute permission, which writing the file does not
    // give.
    QFile::setPermissions(
        appPath + QStringLiteral("/Vorlex"), QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    SetSetting(QStringLiteral("AppPath"), appPath);

    Start();
    MenuEntry(QStringLiteral("&Run the Vorlex Explorer"))->Click();

    EXPECT_TRUE(QTest::qWaitFor([&] { return ReadFile(marker).endsWith('\n'); }, 10000));
    EXPECT_EQ(ReadFile(marker), (appPath + QStringLiteral("\n0\n")).toLocal8Bit());
    EXPECT_TRUE(m_boxes.Boxes().isEmpty()) << m_boxes.Describe().toStdString();
}

TEST_F(EngineTest, AMissingExplorerIsLoggedAndShownAndNothingStarts)
{
    const QString appPath = NewFolder(QStringLiteral("empty"));
    SetSetting(QStringLiteral("AppPath"), appPath);
    Start();

    // Index 2 is the button that starts the explorer, and AppPath names a folder with nothing in
    // it.
    Toolbar()->Controls().Items()[2]->Click();

    // Runs the event loop while it waits, so a box that opens only after Click has returned is
    // still seen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_boxes.Boxes().isEmpty(); }, 5000));
    ASSERT_EQ(m_boxes.Boxes().size(), 1) << m_boxes.Describe().toStdString();
    const ShownBox& box = m_boxes.Boxes()[0];
    EXPECT_EQ(box.caption, QStringLiteral("Application error"));
    EXPECT_EQ(box.title, QStringLiteral("An error has occurred in the Vorlex 2000 Add-in for VB"));
    // The message says Vorlex.exe, although the program that is started from AppPath is a file
    // named Vorlex.
    EXPECT_TRUE(box.text.contains(QStringLiteral("Error: Vorlex.exe not found at ") + appPath))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("cMainCommandbar.cbeToolbarStartVX_Click")))
        << box.text.toStdString();
    const QString log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("New session"))) << log.toStdString();
    EXPECT_TRUE(log.contains(
        QStringLiteral("Error: Vorlex.exe not found at ") + appPath + QStringLiteral(" (number: 0)")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("in cMainCommandbar.cbeToolbarStartVX_Click /  0")))
        << log.toStdString();
}

TEST_F(EngineTest, AFailureInsideACommandIsReportedAndTheHostGoesOn)
{
    g_heard.throwFromGet = true;
    // Uses the VBA add-in, so the box title and the log file below must be those of its profile
    // and not the VB one's.
    Start(AddinKind::Vba, { &StoreToCommand, &GetFromCommand });

    MenuEntry(QStringLiteral("&Get from Vorlex..."))->Click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_boxes.Boxes().isEmpty(); }, 5000));

    ASSERT_EQ(m_boxes.Boxes().size(), 1) << m_boxes.Describe().toStdString();
    EXPECT_EQ(
        m_boxes.Boxes()[0].title, QStringLiteral("An error has occured in the Vorlex 2000 Add-in for VBA"));
    EXPECT_TRUE(m_boxes.Boxes()[0].text.contains(QStringLiteral("Path not found")));
    const QString log = QString::fromLatin1(ReadFile(m_folder + QStringLiteral("Logs/VxVbaLink Log.txt")));
    // PathNotFound is logged as number 76. The click was on the menu entry, yet the place named is
    // cbeToolbarAddFromVX_Click, so a search of the log has to go by that name.
    EXPECT_TRUE(log.contains(
        QStringLiteral("Path not found (number: 76) --- in cMainCommandbar.cbeToolbarAddFromVX_Click")))
        << log.toStdString();
    // The menu still works.
    g_heard.throwFromGet = false;
    MenuEntry(QStringLiteral("&Get from Vorlex..."))->Click();
    // One call that threw and one that went through: the failure did not unhook the menu entry.
    EXPECT_EQ(g_heard.getFrom, 2);
}

TEST_F(EngineTest, EachStepOfTheStartFailsAloneAndIsLogged)
{
    // No host at all: every command-bar step fails; settings, workspace and help start all the same.
    Registry::Default().SetValue(Root::LocalMachine, kGeneralKey, QStringLiteral("ReportErrors"),
        registry::Value::String(QStringLiteral("False")));
    // VBInstance stays unset. ReportErrors is off, so the failures of the command-bar steps go to
    // the log alone, and the check for no boxes at the end holds.
    Engine engine(ProfileOf(AddinKind::Vb), m_folder);
    link::StartEngine(engine);

    EXPECT_TRUE(engine.Started());
    EXPECT_TRUE(engine.App && engine.ServiceSettings && engine.FormRestore && engine.JetWorkspace);
    EXPECT_TRUE(engine.HtmlHelp && engine.TutorHelp);
    const QString log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("in cMainCommandbar.CreateCommandbars"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("in cMainCommandbar.ConnectToEvents"))) << log.toStdString();
    // An error that got out of a step would be logged under StartEngine itself. Its absence shows
    // that each failure was dealt with in its own step and the later ones still ran.
    EXPECT_FALSE(log.contains(QStringLiteral("Connect.StartEngine"))) << log.toStdString();
    link::ShutdownEngine(engine);
    // Shutting down releases the services even after a start that went only partly through.
    EXPECT_FALSE(engine.App);
    EXPECT_TRUE(m_boxes.Boxes().isEmpty()) << m_boxes.Describe().toStdString();
}

TEST_F(EngineTest, TheHelpAndAboutEntriesOpenTheirWindows)
{
    Start();
    // Leaves no help window open from before, so the single one found below is the one this entry
    // opened.
    help::HtmlHelp(nullptr, {}, help::HelpCommand::CloseAll);
    MenuEntry(QStringLiteral("Online &Documentation"))->Click();
    const QList<help::HelpWindow*> windows = help::OpenHelpWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->FilePath().endsWith(QStringLiteral("/Vorlex.chm")));
    EXPECT_TRUE(windows[0]->Browser()->CurrentTopic().contains(QStringLiteral("UsersGuideVXA.htm")))
        << windows[0]->Browser()->toPlainText().left(200).toStdString();

    MenuEntry(QStringLiteral("&About Vorlex"))->Click();
    // The watch lists the About window by its object name under Windows; Boxes stays empty because
    // no message was shown.
    EXPECT_EQ(m_boxes.Windows(), QStringList { QStringLiteral("FAbout") });
    EXPECT_TRUE(m_boxes.Boxes().isEmpty()) << m_boxes.Describe().toStdString();
}

TEST_F(EngineTest, TheIdeAddinOpensDatabasesInTheDefaultWorkspaceTheVbaAddinInItsOwn)
{
    Engine& vb = Start(AddinKind::Vb);
    // The order of these checks matters. After a start the named workspace is current; the call to
    // WorkspaceForOpen switches the IDE add-in to the default one, which the third check then
    // sees.
    EXPECT_EQ(vb.CurrentWorkspace(), vb.JetWorkspace.get());
    EXPECT_EQ(vb.WorkspaceForOpen(), vb.DefaultWorkspace.get());
    EXPECT_EQ(vb.CurrentWorkspace(), vb.DefaultWorkspace.get());
    link::ShutdownEngine(vb);

    Engine& vba = Start(AddinKind::Vba);
    EXPECT_TRUE(vba.JetWorkspaceName.startsWith(QStringLiteral("VxVbaLink")));
    // For the VBA add-in the same call leaves the named workspace current.
    EXPECT_EQ(vba.WorkspaceForOpen(), vba.JetWorkspace.get());
    EXPECT_EQ(vba.CurrentWorkspace(), vba.JetWorkspace.get());
    // A new start makes a new workspace and starts again from the named one.
    link::ShutdownEngine(vba);
    link::StartEngine(vb);
    // The switch made before the shut-down is forgotten: the named workspace is current until
    // WorkspaceForOpen is called again.
    EXPECT_EQ(vb.CurrentWorkspace(), vb.JetWorkspace.get());
}

// Hours, minutes, seconds and the seconds again take two digits each, and the last seconds are not
// padded. 9:05:07 gives 09 05 07 07 7, nine digits; 14:30:45 gives 14 30 45 45 45, ten. Midnight
// ends in a single 0, so it has nine.
TEST(WorkspaceTime, HoursMinutesThenTheSecondsThrice)
{
    EXPECT_EQ(link::WorkspaceTime(QTime(9, 5, 7)), QStringLiteral("090507077"));
    EXPECT_EQ(link::WorkspaceTime(QTime(14, 30, 45)), QStringLiteral("1430454545"));
    EXPECT_EQ(link::WorkspaceTime(QTime(0, 0, 0)), QStringLiteral("000000000"));
}

} // namespace
} // namespace vx::test
