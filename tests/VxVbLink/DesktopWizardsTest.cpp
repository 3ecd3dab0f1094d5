// The IDE add-in's store wizard, get dialog and database selection on a
// desktop with a window manager: each reopens where the user left it,
// however often it opens.
#include "DesktopWindows.h"
#include "VxVbLink/wizards/ui/fGetFromVX.h"
#include "VxVbLink/wizards/ui/fStoreToVX.h"
#include "WizardFixture.h"
#include "addin/BrowserDatabases.h"
#include "addin/OpenList.h"
#include "addin/ui/ctlVXBrowser.h"
#include "services/ui/CFormRestore.h"
#include "store/mDatabaseSupport.h"

#include <QPushButton>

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

    // The database selection as the get dialog's button opens it, over a
    // database of the shared list.
    const QString database = folder + QStringLiteral("a.vxb");
    {
        fGetFromVX maker(WizardContext { *app, *host.Get(), folder });
        ASSERT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(
            maker.ctlVXBrowser1().Databases().Store(), database));
    }
    app->AppSettings.SaveSetting(addin::kOpenList, QStringLiteral("DB001"), Variant(database));
    fGetFromVX dialog(WizardContext { *app, *host.Get(), folder });
    dialog.show();
    ASSERT_TRUE(test::WaitFramed(dialog));
    auto* select = dialog.findChild<QPushButton*>(QStringLiteral("cmdSelectDB"));
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(select->isEnabled()) << "the get dialog lists no database";
    test::ExpectSamePlaceEachTime(
        test::ModalRoad::ClickOn(*select, QStringLiteral("fDbList"), QStringLiteral("cmdCancel")));
}

} // namespace
} // namespace vx::vblink::ui
