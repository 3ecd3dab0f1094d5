// Getting ticked items into the active project of VxHost's VBA editor.
#include "VxVbaLink/wizards/VbaGet.h"
#include "VbaFixture.h"
#include "VxVbaLink/wizards/VbaMarking.h"
#include "VxVbaLink/wizards/VbaStore.h"
#include "addin/BrowserStore.h"
#include "host/Component.h"

namespace vx::vbalink::test {
namespace {

// Puts rows in the database, either by storing a component of the book or by writing a code item
// directly, then ticks them in the tree and fetches them into a second project. The tests compare
// that project's components, the message boxes and what is left in the temporary folder. Order
// matters: OpenTarget makes the receiving project the active one, Reload has to follow the last
// write because the tree shows stored rows only after reopening, and the clicks come last because
// they look up keys in the rebuilt tree.
class VbaGetTest : public VbaFixture {
protected:
    void Get()
    {
        // This box closes a run even when a component was refused, so a test that foresees another
        // box registers it before calling Get.
        boxes->Expect({ QStringLiteral("Finished getting components from Vorlex"), QStringLiteral("&OK") });
        // A new VbaGet for each call: a second Get in the same test carries over nothing but the
        // ticks in the tree and the state of the project.
        VbaGet get(*browser, *host.Get());
        get.pbrX = &bar;
        get.InsertComponents();
    }
    QStringList Names(host::Project& project)
    {
        QStringList names;
        for (const auto& component : project.Components())
            names << component->Name();
        return names;
    }
    // Skips VbaStore, so a test can choose the exact code text of a row. Type 1 is a form, 2 a
    // module and 3 a class module.
    void StoreCode(const QString& name, int type, const QString& code)
    {
        addin::CodeItemToStore item;
        item.sName = name;
        item.iType = type;
        item.Contents = code;
        addin::AddCodeItemToDb(*browser, target, item);
    }
    Bar bar;
};

TEST_F(VbaGetTest, AStoredUserFormComesBackWithItsCompanionAndASecondGetIsRefused)
{
    OpenBook();
    boxes->Expect({ QStringLiteral("Finished storing components to Vorlex"), QStringLiteral("&OK") });
    VbaStore store(*browser, *host.Get());
    store.StoreToVX({ QStringLiteral("VBAProject (Book1.xls)\\UserForm1") }, target, false);
    host::Project& into = OpenTarget();
    Reload();
    Click(KeyOf(QStringLiteral("UserForm1")));
    Get();

    host::Component* form = into.Find(QStringLiteral("UserForm1"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Type(), vbe::ComponentType::MSForm);
    EXPECT_EQ(form->CompanionBytes().value_or(QByteArray()), kCompanion);
    EXPECT_TRUE(form->CodeText().contains(QStringLiteral("Private Sub UserForm_Click()")));
    // Nothing is wrapped or rewritten in a VBA project.
    EXPECT_FALSE(form->CodeText().contains(QStringLiteral("#If False")));
    // One ticked item makes one step of the bar.
    EXPECT_EQ(bar.value, 1);
    EXPECT_EQ(LeftInTemp(), QStringList());

    // The form is still ticked and its name is now taken in the target, so the same request has to
    // be refused and must not add a second component.
    boxes->Expect({ QStringLiteral("Could not import component"), QStringLiteral("&Close") });
    Get();
    // The second Get shows two boxes, the refusal and then the finishing one, so the refusal is
    // the last but one.
    const services::MessageRequest& refused = boxes->Shown()[boxes->Shown().size() - 2];
    EXPECT_EQ(refused.title, QStringLiteral("Could not import the'UserForm1' component."));
    EXPECT_EQ(refused.text,
        QStringLiteral("The Form or MDIForm name 'UserForm1' is already in use in the current project; "
                       "cannot load this form."));
    EXPECT_EQ(Names(into), QStringList { QStringLiteral("UserForm1") });
}

TEST_F(VbaGetTest, ModulesLoseTheirOuterEmptyLinesAndATakenNameKeepsTheHostsName)
{
    // One empty line in front and one behind the procedure; only the two lines between them may
    // arrive.
    StoreCode(QStringLiteral("Helpers"), 2, QStringLiteral("\r\nPublic Sub Go()\r\nEnd Sub\r\n\r\n"));
    // The closing line "()" is expected to be dropped too: Class1 ends up with the declaration
    // alone.
    StoreCode(QStringLiteral("Widget"), 3, QStringLiteral("Public Size As Long\r\n()"));
    host::Project& into = OpenTarget();
    // Takes the name in advance, so the fetched class has to stay under the name the host gives
    // it, Class1.
    into.AddComponent(vbe::ComponentType::ClassModule).Rename(QStringLiteral("Widget"));
    Reload();
    Click(KeyOf(QStringLiteral("Helpers")));
    Click(KeyOf(QStringLiteral("Widget")));
    boxes->Expect({ QStringLiteral("Could not rename item"), QStringLiteral("&Close") });
    Get();

    EXPECT_EQ(
        into.Find(QStringLiteral("Helpers"))->CodeLines(), (QStringList { "Public Sub Go()", "End Sub" }));
    // In the tree's order: classes before modules.
    EXPECT_EQ(Names(into), (QStringList { "Widget", "Class1", "Helpers" }));
    EXPECT_EQ(into.Find(QStringLiteral("Class1"))->CodeLines(), QStringList { "Public Size As Long" });
    // The rename box is shown while the items are inserted, before the finishing box, hence the
    // first place.
    const services::MessageRequest& box = boxes->Shown()[0];
    EXPECT_EQ(box.text,
        QStringLiteral(
            "Could not rename the newly inserted 'Class1' component to 'Widget' because the active "
            "project already contains a component with this name.\r\n\r\nYou will have to rename "
            "the 'Class1' component manually."));
}

TEST_F(VbaGetTest, RowNamesThatLeaveTheFolderTouchNothingOutsideIt)
{
    OpenBook();
    boxes->Expect({ QStringLiteral("Finished storing components to Vorlex"), QStringLiteral("&OK") });
    VbaStore store(*browser, *host.Get());
    store.StoreToVX({ QStringLiteral("VBAProject (Book1.xls)\\UserForm1") }, target, false);
    // A row written by another program, its companion named outside any folder.
    Run(QStringLiteral("UPDATE CodeChunks SET DesignerFileName = '../x' WHERE Name = 'UserForm1'"));
    // Following '../x' from a folder directly under temp would reach this file, so its known
    // content shows whether the name was followed out of that folder.
    const QString outside = temp + QStringLiteral("x");
    vx::test::WriteFile(outside, "keep me");
    host::Project& into = OpenTarget();
    Reload();
    Click(KeyOf(QStringLiteral("UserForm1")));
    Get();

    EXPECT_EQ(vx::test::ReadFile(outside), QByteArray("keep me"));
    // Only the file planted above may remain; whatever the get wrote for itself has to be gone.
    EXPECT_EQ(LeftInTemp(), QStringList { QStringLiteral("x") });
    // The form came in; its companion was written as "x" beside it, which
    // the designer text does not name.
    ASSERT_NE(into.Find(QStringLiteral("UserForm1")), nullptr);
}

TEST_F(VbaGetTest, AnImportFailureOtherThanATakenNameIsReported)
{
    // A form that places a control of a project that lacks it.
    StoreCode(QStringLiteral("Broken"), 1, QStringLiteral("Option Explicit\r\n"));
    // StoreCode leaves the designer text unset, so SQL fills it in. Special1 'MSForm' makes the
    // row a form the VBA tree shows, and the control's class, Target.Missing, names the receiving
    // project, which has no such component.
    Run(QStringLiteral(
        "UPDATE CodeChunks SET Special1 = 'MSForm', DesignerString = 'VERSION 5.00' || "
        "char(13,10) || 'Begin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} Broken ' || char(13,10) || "
        "'   Begin Target.Missing M1 ' || char(13,10) || '   End' || char(13,10) || 'End' || "
        "char(13,10) || 'Attribute VB_Name = \"Broken\"' || char(13,10) WHERE Name = 'Broken'"));
    host::Project& into = OpenTarget();
    Reload();
    Click(KeyOf(QStringLiteral("Broken")));
    boxes->Expect({ QStringLiteral("Error (number: 60062)"), QStringLiteral("&Close") });
    Get();
    // A failed import leaves no half-made component in the project and no file behind.
    EXPECT_EQ(Names(into), QStringList());
    EXPECT_EQ(LeftInTemp(), QStringList());
}

} // namespace
} // namespace vx::vbalink::test
