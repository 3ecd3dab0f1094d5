// The built VxVbLink library in VxHost's IDE mode, found only through
// VBAddin.ini and the registry: a module goes from one project into another
// through the menu's "Store to" wizard and "Get from" dialog, and the other
// project's file lists it once saved.
#include "DialogDriver.h"
#include "TestEnvironment.h"
#include "host/AddIns.h"
#include "host/Component.h"
#include "host/Host.h"
#include "host/Project.h"
#include "host/ui/HostWindow.h"
#include "platform/com/Creation.h"
#include "platform/registry/Registry.h"

#include <QFile>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace vx::vblink::test {
namespace {

using registry::Registry;
using registry::Root;
using registry::Value;
using vx::test::Press;
using vx::test::Touch;
using vx::test::WhenModal;

const QString kVorlexKey = QStringLiteral("SOFTWARE\\Quilmar\\Vorlex 2000");

class IdeAddinInHostTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = vx::test::NewFolder(QStringLiteral("ide-addin-in-host"));
        for (const char* server : { "libQmSourceColEx.so", "libQmRoutineParser.so", "libVxVbLink.so" }) {
            const com::ServerLibrary library
                = com::ServerLibrary::Load(vx::test::BuildBinFolder() + QString::fromLatin1(server));
            ASSERT_EQ(library.RegisterServer(), com::Result::Ok) << server;
        }
        vx::test::WriteFile(host::AddIns::IniFilePath(), "[Add-Ins32]\r\nVxVbLink.Connect=3\r\n");
        // Not the first start: no tutor, and the shared list names one database.
        Registry& registry = Registry::Default();
        registry.SetValue(Root::LocalMachine, kVorlexKey + QStringLiteral("\\Settings"),
            QStringLiteral("FirstTime"), Value::String(QStringLiteral("False")));
        registry.SetValue(Root::LocalMachine, kVorlexKey + QStringLiteral("\\Settings"),
            QStringLiteral("FirstRun"), Value::String(QStringLiteral("False")));
        const QString database = folder + QStringLiteral("Code.vxb");
        ASSERT_TRUE(
            QFile::copy(vx::test::BuildBinFolder() + QStringLiteral("Data/User Database.vxb"), database));
        registry.SetValue(Root::LocalMachine, kVorlexKey + QStringLiteral("\\OpenList"),
            QStringLiteral("DB001"), Value::String(database));
        vx::test::WriteFile(folder + QStringLiteral("Alpha/Alpha.vbp"),
            "Type=Exe\r\nModule=Tools; Tools.bas\r\nName=\"Alpha\"\r\n");
        vx::test::WriteFile(folder + QStringLiteral("Alpha/Tools.bas"),
            "Attribute VB_Name = \"Tools\"\r\nOption Explicit\r\n\r\nPublic Sub Go()\r\n    Beep\r\nEnd "
            "Sub\r\n");
        vx::test::WriteFile(folder + QStringLiteral("Beta/Beta.vbp"), "Type=Exe\r\nName=\"Beta\"\r\n");

        host = host::Host::Create({ vbe::HostKind::Ide, folder + QStringLiteral("VxHost Log.txt") });
        window = std::make_unique<host::ui::HostWindow>(*host.Get());
        window->SetErrorPresenter([this](const QString& text) { errors.append(text); });
        host->OpenFile(folder + QStringLiteral("Alpha/Alpha.vbp"));
        host->OpenFile(folder + QStringLiteral("Beta/Beta.vbp"));
    }
    void TearDown() override
    {
        host->Shutdown();
        EXPECT_EQ(errors, QStringList());
    }
    QAction* MenuEntry(const QString& entry) const
    {
        for (QAction* action : window->menuBar()->actions())
            if (action->text() == QStringLiteral("&Vorlex") && action->menu())
                for (QAction* item : action->menu()->actions())
                    if (item->text() == entry)
                        return item;
        return nullptr;
    }

    QString folder;
    com::ComPtr<host::Host> host;
    std::unique_ptr<host::ui::HostWindow> window;
    QStringList errors;
};

TEST_F(IdeAddinInHostTest, AModuleGoesFromOneProjectToAnotherThroughTheMenu)
{
    host->AddIns().Discover();
    host->AddIns().ConnectAtStartup();
    window->RefreshNow();
    QAction* store = MenuEntry(QStringLiteral("&Store to Vorlex..."));
    QAction* get = MenuEntry(QStringLiteral("&Get from Vorlex..."));
    ASSERT_NE(store, nullptr);
    ASSERT_NE(get, nullptr);

    host->SetActiveProject(host->Projects()[0].Get());
    bool stored = false;
    WhenModal(QStringLiteral("fStoreToVX"), [&](QWidget& wizard) {
        Touch(wizard, "ctlVBBrowser1", QStringLiteral("Tools"), true);
        Press(wizard, "cmdNext");
        Touch(wizard, "ctlVXBrowser1", QStringLiteral("My Code"), false);
        WhenModal(QStringLiteral("FMsgBox"), [&](QWidget& box) {
            stored = true;
            Press(box, "cmdTwo");
        });
        Press(wizard, "cmdNext");
    });
    store->trigger();
    ASSERT_TRUE(stored);

    host->SetActiveProject(host->Projects()[1].Get());
    bool got = false;
    WhenModal(QStringLiteral("fGetFromVX"), [&](QWidget& dialog) {
        Touch(dialog, "ctlVXBrowser1", QStringLiteral("Tools"), true);
        WhenModal(QStringLiteral("FMsgBox"), [&](QWidget& box) {
            got = true;
            Press(box, "cmdTwo");
        });
        Press(dialog, "cmdNext");
    });
    get->trigger();
    ASSERT_TRUE(got);
    host::Component* module = host->Projects()[1]->Find(QStringLiteral("Tools"));
    ASSERT_NE(module, nullptr);
    QString code = module->CodeText();
    code.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_TRUE(code.contains(QStringLiteral("Public Sub Go()\n    Beep\nEnd Sub"))) << code.toStdString();
}

} // namespace
} // namespace vx::vblink::test
