/*
 * Registers the servers and one add-in library, opens projects in the host and works the add-in's
 * dialogs from its menu to carry a component into or out of a code database. Prepare has to come
 * before Start, since it makes the folder from which Start takes the log and project paths.
 * Storing and getting both go through RunFromMenu, which arms the dialog steps first and triggers
 * the menu entry second. Errors the host presents collect in a list that must be empty at
 * TearDown.
 */
#include "AddinInHost.h"

#include "DialogDriver.h"
#include "TestEnvironment.h"
#include "platform/com/Creation.h"
#include "platform/registry/Registry.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>

namespace vx::test {

using registry::Registry;
using registry::Root;
using registry::Value;

namespace {

const QString kVorlexKey = QStringLiteral("SOFTWARE\\Quilmar\\Vorlex 2000");

} // namespace

void AddinInHostTest::Prepare(const QString& folderName, const char* library)
{
    folder = NewFolder(folderName);
    for (const char* server : { "libQmSourceColEx.so", "libQmRoutineParser.so", library }) {
        const com::ServerLibrary loaded
            = com::ServerLibrary::Load(BuildBinFolder() + QString::fromLatin1(server));
        // A fatal assertion leaves only Prepare; the calling test goes on unless it checks for the
        // failure itself.
        ASSERT_EQ(loaded.RegisterServer(), com::Result::Ok) << server;
    }
    // Not the first start: no tutor, and the shared list names one database.
    Registry& registry = Registry::Default();
    registry.SetValue(Root::LocalMachine, kVorlexKey + QStringLiteral("\\Settings"),
        QStringLiteral("FirstTime"), Value::String(QStringLiteral("False")));
    registry.SetValue(Root::LocalMachine, kVorlexKey + QStringLiteral("\\Settings"),
        QStringLiteral("FirstRun"), Value::String(QStringLiteral("False")));
    const QString database = folder + QStringLiteral("Code.vxb");
    // A copy, so that what a test stores does not change the database in the build folder.
    ASSERT_TRUE(QFile::copy(BuildBinFolder() + QStringLiteral("Data/User Database.vxb"), database));
    registry.SetValue(Root::LocalMachine, kVorlexKey + QStringLiteral("\\OpenList"), QStringLiteral("DB001"),
        Value::String(database));
}

void AddinInHostTest::Start(vbe::HostKind kind, const QStringList& projects)
{
    host = host::Host::Create({ kind, folder + QStringLiteral("VxHost Log.txt") });
    window = std::make_unique<host::ui::HostWindow>(*host.Get());
    window->SetErrorPresenter([this](const QString& text) { errors.append(text); });
    // The projects are open before the add-ins connect, so they are already there when an add-in
    // starts.
    for (const QString& project : projects)
        host->OpenFile(folder + project);
    host->AddIns().Discover();
    host->AddIns().ConnectAtStartup();
    window->RefreshNow();
}

void AddinInHostTest::TearDown()
{
    // The host is null if the test ended before Start. Shutting down comes before the check, so
    // that errors raised on the way out count too.
    if (host)
        host->Shutdown();
    EXPECT_EQ(errors, QStringList());
}

QAction* AddinInHostTest::MenuEntry(const QString& entry) const
{
    // Texts are compared with their ampersands and dots, so callers pass the entry just as the
    // menu holds it.
    for (QAction* action : window->menuBar()->actions())
        if (action->text() == QStringLiteral("&Vorlex") && action->menu())
            for (QAction* item : action->menu()->actions())
                if (item->text() == entry)
                    return item;
    return nullptr;
}

// Runs the menu entry: steps fill in its window of that name, whose Next then
// runs it; true when the run ended in the message box.
bool AddinInHostTest::RunFromMenu(
    const QString& entry, const QString& windowName, const std::function<void(QWidget&)>& steps)
{
    QAction* action = MenuEntry(entry);
    if (!action) {
        ADD_FAILURE() << "no menu entry " << entry.toStdString();
        return false;
    }
    bool done = false;
    // Armed before the trigger, which may not return until the dialog is closed. In the same way
    // the wait for FMsgBox is armed before cmdNext is pressed. If the box never comes, done stays
    // false.
    WhenModal(windowName, [&](QWidget& shown) {
        steps(shown);
        WhenModal(QStringLiteral("FMsgBox"), [&](QWidget& box) {
            done = true;
            Press(box, "cmdTwo");
        });
        Press(shown, "cmdNext");
    });
    action->trigger();
    return done;
}

bool AddinInHostTest::StoreThroughMenu(
    const QString& component, const std::function<void(QWidget&)>& inWizard)
{
    return RunFromMenu(
        QStringLiteral("&Store to Vorlex..."), QStringLiteral("fStoreToVX"), [&](QWidget& wizard) {
            // The default is an empty function, and calling that would throw.
            if (inWizard)
                inWizard(wizard);
            // Ticks the component on the first page, moves on, and picks the target on the next;
            // RunFromMenu then presses Next once more to run the store.
            Touch(wizard, "ctlVBBrowser1", component, true);
            Press(wizard, "cmdNext");
            Touch(wizard, "ctlVXBrowser1", QStringLiteral("My Code"), false);
        });
}

bool AddinInHostTest::GetThroughMenu(const QString& component)
{
    return RunFromMenu(QStringLiteral("&Get from Vorlex..."), QStringLiteral("fGetFromVX"),
        [&](QWidget& dialog) { Touch(dialog, "ctlVXBrowser1", component, true); });
}

} // namespace vx::test
