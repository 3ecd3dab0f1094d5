// The IDE add-in's store wizard, get dialog and database selection on a
// desktop with a window manager: each reopens where the user left it,
// however often it opens.
#include "DesktopWindows.h"
#include "VxVbLink/wizards/ui/fGetFromVX.h"
#include "VxVbLink/wizards/ui/fStoreToVX.h"
#include "WizardFixture.h"
#include "addin/ui/FSelectDatabases.h"
#include "services/ui/CFormRestore.h"

namespace vx::vblink::ui {
namespace {

class DesktopWizardsTest : public WizardFixture {
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        restore.Init(&app->AppSettings, true);
        app->FormRestore = &restore;
    }
    void TearDown() override
    {
        app->FormRestore = nullptr;
        WizardFixture::TearDown();
    }

    template <typename Wizard> test::WindowRoad Road()
    {
        return { [this] {
            return std::unique_ptr<QWidget>(
                std::make_unique<Wizard>(WizardContext { *app, *host.Get(), folder }));
        } };
    }

    services::ui::CFormRestore restore;
};

TEST_F(DesktopWizardsTest, TheWizardsAndTheDatabaseSelectionReopenWhereTheyWereLeft)
{
    test::ExpectSamePlaceEachTime(Road<fStoreToVX>());
    test::ExpectSamePlaceEachTime(Road<fGetFromVX>());
    test::ExpectSamePlaceEachTime({ [this] {
        return std::unique_ptr<QWidget>(std::make_unique<addin::ui::FSelectDatabases>(*app, folder));
    } });
}

} // namespace
} // namespace vx::vblink::ui
