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
        ASSERT_EQ(loaded.RegisterServer(), com::Result::Ok) << server;
    }
    // Not the first start: no tutor, and the shared list names one database.
    Registry& registry = Registry::Default();
    registry.SetValue(Root::LocalMachine, kVorlexKey + QStringLiteral("\\Settings"),
        QStringLiteral("FirstTime"), Value::String(QStringLiteral("False")));
    registry.SetValue(Root::LocalMachine, kVorlexKey + QStringLiteral("\\Settings"),
        QStringLiteral("FirstRun"), Value::String(QStringLiteral("False")));
    const QString database = folder + QStringLiteral("Code.vxb");
    ASSERT_TRUE(QFile::copy(BuildBinFolder() + QStringLiteral("Data/User Database.vxb"), database));
    registry.SetValue(Root::LocalMachine, kVorlexKey + QStringLiteral("\\OpenList"), QStringLiteral("DB001"),
        Value::String(database));
}

void AddinInHostTest::Start(vbe::HostKind kind, const QStringList& projects)
{
    host = host::Host::Create({ kind, folder + QStringLiteral("VxHost Log.txt") });
    window = std::make_unique<host::ui::HostWindow>(*host.Get());
    window->SetErrorPresenter([this](const QString& text) { errors.append(text); });
    for (const QString& project : projects)
        host->OpenFile(folder + project);
    host->AddIns().Discover();
    host->AddIns().ConnectAtStartup();
    window->RefreshNow();
}

void AddinInHostTest::TearDown()
{
    if (host)
        host->Shutdown();
    EXPECT_EQ(errors, QStringList());
}

QAction* AddinInHostTest::MenuEntry(const QString& entry) const
{
    for (QAction* action : window->menuBar()->actions())
        if (action->text() == QStringLiteral("&Vorlex") && action->menu())
            for (QAction* item : action->menu()->actions())
                if (item->text() == entry)
                    return item;
    return nullptr;
}

bool AddinInHostTest::StoreThroughMenu(
    const QString& component, const std::function<void(QWidget&)>& inWizard)
{
    QAction* store = MenuEntry(QStringLiteral("&Store to Vorlex..."));
    if (!store) {
        ADD_FAILURE() << "no Store to Vorlex entry";
        return false;
    }
    bool stored = false;
    WhenModal(QStringLiteral("fStoreToVX"), [&](QWidget& wizard) {
        if (inWizard)
            inWizard(wizard);
        Touch(wizard, "ctlVBBrowser1", component, true);
        Press(wizard, "cmdNext");
        Touch(wizard, "ctlVXBrowser1", QStringLiteral("My Code"), false);
        WhenModal(QStringLiteral("FMsgBox"), [&](QWidget& box) {
            stored = true;
            Press(box, "cmdTwo");
        });
        Press(wizard, "cmdNext");
    });
    store->trigger();
    return stored;
}

bool AddinInHostTest::GetThroughMenu(const QString& component)
{
    QAction* get = MenuEntry(QStringLiteral("&Get from Vorlex..."));
    if (!get) {
        ADD_FAILURE() << "no Get from Vorlex entry";
        return false;
    }
    bool got = false;
    WhenModal(QStringLiteral("fGetFromVX"), [&](QWidget& dialog) {
        Touch(dialog, "ctlVXBrowser1", component, true);
        WhenModal(QStringLiteral("FMsgBox"), [&](QWidget& box) {
            got = true;
            Press(box, "cmdTwo");
        });
        Press(dialog, "cmdNext");
    });
    get->trigger();
    return got;
}

} // namespace vx::test
