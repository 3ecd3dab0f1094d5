// The built VxVbLink library in VxHost's IDE mode, found only through
// VBAddin.ini and the registry: a module goes from one project into another
// through the menu's "Store to" wizard and "Get from" dialog, and the other
// project's file lists it once saved.
#include "AddinInHost.h"
#include "TestEnvironment.h"
#include "host/AddIns.h"
#include "host/Component.h"
#include "host/Project.h"

#include <gtest/gtest.h>

namespace vx::vblink::test {
namespace {

class IdeAddinInHostTest : public vx::test::AddinInHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Prepare(QStringLiteral("ide-addin-in-host"), "libVxVbLink.so"));
        vx::test::WriteFile(host::AddIns::IniFilePath(), "[Add-Ins32]\r\nVxVbLink.Connect=3\r\n");
        vx::test::WriteFile(folder + QStringLiteral("Alpha/Alpha.vbp"),
            "Type=Exe\r\nModule=Tools; Tools.bas\r\nName=\"Alpha\"\r\n");
        vx::test::WriteFile(folder + QStringLiteral("Alpha/Tools.bas"),
            "Attribute VB_Name = \"Tools\"\r\nOption Explicit\r\n\r\nPublic Sub Go()\r\n    Beep\r\nEnd "
            "Sub\r\n");
        vx::test::WriteFile(folder + QStringLiteral("Beta/Beta.vbp"), "Type=Exe\r\nName=\"Beta\"\r\n");
        Start(vbe::HostKind::Ide, { QStringLiteral("Alpha/Alpha.vbp"), QStringLiteral("Beta/Beta.vbp") });
    }
};

TEST_F(IdeAddinInHostTest, AModuleGoesFromOneProjectToAnotherThroughTheMenu)
{
    host->SetActiveProject(host->Projects()[0].Get());
    ASSERT_TRUE(StoreThroughMenu(QStringLiteral("Tools")));

    host->SetActiveProject(host->Projects()[1].Get());
    ASSERT_TRUE(GetThroughMenu(QStringLiteral("Tools")));
    host::Component* module = host->Projects()[1]->Find(QStringLiteral("Tools"));
    ASSERT_NE(module, nullptr);
    QString code = module->CodeText();
    code.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_TRUE(code.contains(QStringLiteral("Public Sub Go()\n    Beep\nEnd Sub"))) << code.toStdString();
}

} // namespace
} // namespace vx::vblink::test
