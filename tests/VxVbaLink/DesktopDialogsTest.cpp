// The VBA add-in's store wizard and get dialog on a desktop with a window
// manager: each reopens where the user left it, however often it opens.
#include "DesktopWindows.h"
#include "VbaFixture.h"
#include "VxVbaLink/wizards/ui/FGetFromVX.h"
#include "VxVbaLink/wizards/ui/FStoreToVX.h"
#include "addin/BrowserDatabases.h"
#include "services/ui/CFormRestore.h"

namespace vx::vbalink::test {
namespace {

class DesktopDialogsTest : public VbaFixture {
protected:
    void SetUp() override
    {
        VbaFixture::SetUp();
        // The dialogs open what the shared list names; the fixture's own
        // browser lets go of the file.
        browser->SaveOpenList();
        browser->Cleanup();
        tree.Clear();
        restore.Init(&app->AppSettings, true);
        app->FormRestore = &restore;
    }
    void TearDown() override
    {
        app->FormRestore = nullptr;
        VbaFixture::TearDown();
    }

    template <typename Dialog> vx::test::WindowRoad Road()
    {
        return { [this] {
            return std::unique_ptr<QWidget>(
                std::make_unique<Dialog>(link::ui::WizardContext { *app, *host.Get(), folder }));
        } };
    }

    services::ui::CFormRestore restore;
};

TEST_F(DesktopDialogsTest, TheStoreWizardAndTheGetDialogReopenWhereTheyWereLeft)
{
    OpenBook();
    vx::test::ExpectSamePlaceEachTime(Road<ui::FStoreToVX>());
    vx::test::ExpectSamePlaceEachTime(Road<ui::FGetFromVX>());
}

} // namespace
} // namespace vx::vbalink::test
