// The built VxVbaLink library in a VBA editor of VxHost, reached only through
// the registry: its menu's "Store to" and "Get from" commands bring up this
// add-in's wizard and dialog, and a UserForm goes from one project into
// another through them.
#include "AddinInHost.h"
#include "TestEnvironment.h"
#include "host/Component.h"
#include "host/Project.h"

#include <gtest/gtest.h>

namespace vx::vbalink::test {
namespace {

const QByteArray kUserForm = "VERSION 5.00\r\n"
                             "Begin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} Picker \r\n"
                             "   OleObjectBlob   =   \"Picker.frx\":0000\r\n"
                             "End\r\n"
                             "Attribute VB_Name = \"Picker\"\r\n"
                             "Option Explicit\r\n";
const QByteArray kCompanion = QByteArray("\x00\x01\x02 picker", 10);

class VbaAddinInHostTest : public vx::test::AddinInHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Prepare(QStringLiteral("addin-in-host"), "libVxVbaLink.so"));
        vx::test::WriteFile(folder + QStringLiteral("Book/Book.vbaproj"),
            "Name=VBAProject\r\nDocument=Book1.xls\r\nForm=Picker.frm\r\n");
        vx::test::WriteFile(folder + QStringLiteral("Book/Picker.frm"), kUserForm);
        vx::test::WriteFile(folder + QStringLiteral("Book/Picker.frx"), kCompanion);
        vx::test::WriteFile(
            folder + QStringLiteral("Other/Other.vbaproj"), "Name=Other\r\nDocument=Other.doc\r\n");
        Start(vbe::HostKind::Vba,
            { QStringLiteral("Book/Book.vbaproj"), QStringLiteral("Other/Other.vbaproj") });
    }
};

TEST_F(VbaAddinInHostTest, AUserFormGoesFromOneProjectToAnotherThroughTheMenu)
{
    ASSERT_TRUE(StoreThroughMenu(QStringLiteral("Picker"),
        [](QWidget& wizard) { EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Store to Vorlex")); }));

    host->SetActiveProject(host->Projects()[1].Get());
    ASSERT_TRUE(GetThroughMenu(QStringLiteral("Picker")));
    host::Component* form = host->Projects()[1]->Find(QStringLiteral("Picker"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->CompanionBytes().value_or(QByteArray()), kCompanion);
}

} // namespace
} // namespace vx::vbalink::test
