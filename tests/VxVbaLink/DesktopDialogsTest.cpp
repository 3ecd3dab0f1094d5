// The VBA add-in's store wizard, get dialog and database selection on a
// desktop with a window manager: each reopens where the user left it,
// however often it opens.
#include "DesktopWindows.h"
#include "VbaFixture.h"
#include "VxVbaLink/wizards/ui/FGetFromVX.h"
#include "VxVbaLink/wizards/ui/FStoreToVX.h"
#include "VxVbaLink/wizards/ui/ctlVBBrowser.h"
#include "addin/BrowserDatabases.h"
#include "addin/ui/ctlVXBrowser.h"
#include "services/ui/CFormRestore.h"

#include <QPushButton>

namespace vx::vbalink::test {
namespace {

// Sets the window restore service on the context, over the fixture's settings, so that a dialog
// built later can find the place an earlier one was left in.
class DesktopDialogsTest : public VbaFixture {
protected:
    void SetUp() override
    {
        VbaFixture::SetUp();
        // The dialogs open what the shared list names; the fixture's own
        // browser lets go of the file.
        browser->SaveOpenList();
        // Comes after SaveOpenList, while the browser still has its database open; a cleanup first
        // would leave nothing to save.
        browser->Cleanup();
        tree.Clear();
        restore.Init(&app->AppSettings, true);
        app->FormRestore = &restore;
    }
    void TearDown() override
    {
        // The context holds a plain pointer to a member of this class, so it is cleared before the
        // base fixture is torn down.
        app->FormRestore = nullptr;
        VbaFixture::TearDown();
    }

    link::ui::WizardContext Context() { return { *app, *host.Get(), folder }; }
    // Gives the helper a way to build a new dialog for each opening. A place that is kept must
    // therefore have gone through the settings, not through a window that stayed alive. The
    // function captures this, so the road must not outlive the test.
    template <typename Dialog> vx::test::WindowRoad Road()
    {
        return { [this] { return std::unique_ptr<QWidget>(std::make_unique<Dialog>(Context())); } };
    }

    services::ui::CFormRestore restore;
};

TEST_F(DesktopDialogsTest, TheStoreWizardAndTheGetDialogReopenWhereTheyWereLeft)
{
    OpenBook();
    vx::test::ExpectSamePlaceEachTime(Road<ui::FStoreToVX>());
    vx::test::ExpectSamePlaceEachTime(Road<ui::FGetFromVX>());
}

TEST_F(DesktopDialogsTest, TheDatabaseSelectionReopensWhereItWasLeft)
{
    OpenBook();
    ui::FGetFromVX dialog(Context());
    dialog.show();
    // The get dialog must have its window frame before the modal one is opened from it.
    ASSERT_TRUE(vx::test::WaitFramed(dialog));
    auto* select = dialog.findChild<QPushButton*>(QStringLiteral("cmdSelectDB"));
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(select->isEnabled()) << "the get dialog lists no database";
    // Here the same button is clicked again for each opening, and the selection is left through
    // its Cancel button.
    vx::test::ExpectSamePlaceEachTime(
        vx::test::ModalRoad::ClickOn(*select, QStringLiteral("fDbList"), QStringLiteral("cmdCancel")));
}

TEST_F(DesktopDialogsTest, TheKeysStartInTheListOfEachDialogAndEscCancelsIt)
{
    OpenBook();
    ui::FStoreToVX wizard(Context());
    wizard.show();
    // No widget is clicked first, so this is where the focus lands by itself.
    QWidget* focus = vx::test::KeyboardFocus(wizard);
    EXPECT_EQ(focus, &wizard.ctlVBBrowser1().tvwX()) << vx::test::NameOf(focus);
    vx::test::PressKey(Qt::Key_Escape);
    EXPECT_FALSE(wizard.isVisible()) << "Esc did not cancel the store wizard";

    ui::FGetFromVX dialog(Context());
    dialog.show();
    focus = vx::test::KeyboardFocus(dialog);
    EXPECT_EQ(focus, &dialog.ctlVXBrowser1().tvwX()) << vx::test::NameOf(focus);
    vx::test::PressKey(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << "Esc did not cancel the get dialog";
}

} // namespace
} // namespace vx::vbalink::test
