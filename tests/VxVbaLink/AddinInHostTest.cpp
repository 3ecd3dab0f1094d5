// The built VxVbaLink library in a VBA editor of VxHost, reached only through
// the registry: its menu's "Store to" and "Get from" commands bring up this
// add-in's wizard and dialog, and a UserForm goes from one project into
// another through them.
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

namespace vx::vbalink::test {
namespace {

using registry::Registry;
using registry::Root;
using registry::Value;
using vx::test::Press;
using vx::test::Touch;
using vx::test::WhenModal;

const QString kVorlexKey = QStringLiteral("SOFTWARE\\Quilmar\\Vorlex 2000");

const QByteArray kUserForm = "VERSION 5.00\r\n"
                             "Begin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} Picker \r\n"
                             "   OleObjectBlob   =   \"Picker.frx\":0000\r\n"
                             "End\r\n"
                             "Attribute VB_Name = \"Picker\"\r\n"
                             "Option Explicit\r\n";
const QByteArray kCompanion = QByteArray("\x00\x01\x02 picker", 10);

class AddinInHostTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = vx::test::NewFolder(QStringLiteral("addin-in-host"));
        for (const char* server : { "libQmSourceColEx.so", "libQmRoutineParser.so", "libVxVbaLink.so" }) {
            const com::ServerLibrary library
                = com::ServerLibrary::Load(vx::test::BuildBinFolder() + QString::fromLatin1(server));
            ASSERT_EQ(library.RegisterServer(), com::Result::Ok) << server;
        }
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
        vx::test::WriteFile(folder + QStringLiteral("Book/Book.vbaproj"),
            "Name=VBAProject\r\nDocument=Book1.xls\r\nForm=Picker.frm\r\n");
        vx::test::WriteFile(folder + QStringLiteral("Book/Picker.frm"), kUserForm);
        vx::test::WriteFile(folder + QStringLiteral("Book/Picker.frx"), kCompanion);
        vx::test::WriteFile(
            folder + QStringLiteral("Other/Other.vbaproj"), "Name=Other\r\nDocument=Other.doc\r\n");

        host = host::Host::Create({ vbe::HostKind::Vba, folder + QStringLiteral("VxHost Log.txt") });
        window = std::make_unique<host::ui::HostWindow>(*host.Get());
        window->SetErrorPresenter([this](const QString& text) { errors.append(text); });
        host->OpenFile(folder + QStringLiteral("Book/Book.vbaproj"));
        host->OpenFile(folder + QStringLiteral("Other/Other.vbaproj"));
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

TEST_F(AddinInHostTest, AUserFormGoesFromOneProjectToAnotherThroughTheMenu)
{
    host->AddIns().Discover();
    host->AddIns().ConnectAtStartup();
    window->RefreshNow();
    QAction* store = MenuEntry(QStringLiteral("&Store to Vorlex..."));
    QAction* get = MenuEntry(QStringLiteral("&Get from Vorlex..."));
    ASSERT_NE(store, nullptr);
    ASSERT_NE(get, nullptr);

    bool stored = false;
    WhenModal(QStringLiteral("fStoreToVX"), [&](QWidget& wizard) {
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Store to Vorlex"));
        Touch(wizard, "ctlVBBrowser1", QStringLiteral("Picker"), true);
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
        Touch(dialog, "ctlVXBrowser1", QStringLiteral("Picker"), true);
        WhenModal(QStringLiteral("FMsgBox"), [&](QWidget& box) {
            got = true;
            Press(box, "cmdTwo");
        });
        Press(dialog, "cmdNext");
    });
    get->trigger();
    ASSERT_TRUE(got);
    host::Component* form = host->Projects()[1]->Find(QStringLiteral("Picker"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->CompanionBytes().value_or(QByteArray()), kCompanion);
}

} // namespace
} // namespace vx::vbalink::test
