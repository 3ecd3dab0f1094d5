// "Run Vorlex" of the get dialog inside a started engine: the selected node
// is handed to the explorer through History\LastKey only when the explorer's
// program is there to start.
#include "ScriptedBoxes.h"
#include "TestEnvironment.h"
#include "VxVbLink/wizards/ui/Commands.h"
#include "VxVbLink/wizards/ui/fGetFromVX.h"
#include "addin/ui/ctlVXBrowser.h"
#include "host/Host.h"
#include "linkcore/Engine.h"
#include "platform/basic/Path.h"
#include "platform/registry/Registry.h"
#include "store/CodeDatabaseFile.h"

#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

namespace vx::vblink::ui {
namespace {

using registry::Registry;
using registry::Root;

// Host, engine and boxes depend on each other in that order: the engine is given the host as its
// VBInstance, and the boxes are built on the engine's App. SetUp creates them in this order and
// TearDown takes them down in reverse.
class RunVorlexTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The default registry is shared by the whole process, so values left by an earlier test,
        // LastKey among them, are removed first.
        Registry::Default().DeleteKey(Root::LocalMachine, QStringLiteral("Software\\Quilmar"));
        folder = test::NewFolder(QStringLiteral("run-vorlex"));
        host = host::Host::Create({ vbe::HostKind::Ide, QString() });
        host->BuildMenus({});
        // The folder name ends in a slash, which is cut off here and kept for the paths built
        // further down.
        engine = std::make_unique<link::Engine>(link::ProfileOf(addin::AddinKind::Vb), folder.chopped(1));
        engine->VBInstance = com::ComPtr<vbe::IVBE>(host.Get());
        // Both values have to be in place before StartEngine runs.
        Set(QStringLiteral("Settings"), QStringLiteral("FirstTime"), QStringLiteral("False"));
        Set(QStringLiteral("Settings"), QStringLiteral("FirstRun"), QStringLiteral("False"));
        link::StartEngine(*engine);
        boxes = std::make_unique<test::ScriptedBoxes>(*engine->App);
    }
    void TearDown() override
    {
        boxes.reset();
        engine.reset();
        host->Shutdown();
    }
    void Set(const QString& section, const QString& name, const QString& value)
    {
        Registry::Default().SetValue(Root::LocalMachine,
            QStringLiteral("Software\\Quilmar\\Vorlex 2000\\") + section, name,
            registry::Value::String(value));
    }
    QString LastKey()
    {
        return engine->App->AppSettings
            .GetSetting(
                QStringLiteral("History"), QStringLiteral("LastKey"), Variant(QStringLiteral("<none>")))
            .SafeString();
    }

    QString folder;
    com::ComPtr<host::Host> host;
    std::unique_ptr<link::Engine> engine;
    std::unique_ptr<test::ScriptedBoxes> boxes;
};

TEST_F(RunVorlexTest, TheSelectedNodeGoesToTheExplorerOnlyWhenItsProgramIsThere)
{
    fGetFromVX dialog(ContextOf(*engine));
    const QString path = folder + QStringLiteral("a.vxb");
    // A new database is made and opened so that the dialog has a node to hand over; as the first
    // one open it has the key DB001.
    ASSERT_TRUE(
        store::mDatabaseSupport::MakeNewDatabaseVorlex(dialog.ctlVXBrowser1().Databases().Store(), path));
    ASSERT_TRUE(dialog.ctlVXBrowser1().OpenVXDatabase(path));
    dialog.show();
    const QString programs = folder + QStringLiteral("programs");
    // The folder does not exist yet, so the first click finds no program and must leave LastKey
    // unwritten.
    Set(QStringLiteral("Settings"), QStringLiteral("AppPath"), programs);
    auto* run = dialog.findChild<QPushButton*>(QStringLiteral("cmdSpecific2"));
    ASSERT_NE(run, nullptr);

    boxes->Expect({ QStringLiteral("Error: Vorlex.exe not found at ") + programs });
    run->click();
    EXPECT_EQ(LastKey(), QStringLiteral("<none>"));

    const QString program = programs + u'/' + ProgramFileName(u"Vorlex.exe");
    // A script that ends at once takes the program's place. It needs the owner's execute
    // permission to be startable.
    test::WriteFile(program, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    run->click();
    EXPECT_EQ(LastKey(), QStringLiteral("DB001"));
    // Handing the node over does not close the dialog.
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
} // namespace vx::vblink::ui
