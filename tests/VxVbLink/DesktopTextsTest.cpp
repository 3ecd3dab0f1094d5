// The IDE add-in's store wizard, get dialog and database selection on a
// desktop with a window manager, run on a large screen and on a 1024x768
// one: each lies wholly on the screen with its texts whole, and gives each
// access key to one control.
#include "CutTexts.h"
#include "DesktopWindows.h"
#include "VxVbLink/wizards/ui/fGetFromVX.h"
#include "VxVbLink/wizards/ui/fStoreToVX.h"
#include "WizardFixture.h"
#include "addin/ui/FSelectDatabases.h"

#include <QPushButton>

namespace vx::vblink::ui {
namespace {

using DesktopTextsTest = WizardFixture;

void ShowAndCheck(QWidget& window)
{
    window.show();
    ASSERT_TRUE(test::WaitFramed(window));
    test::ExpectWholeOnTheScreen(window);
}

TEST_F(DesktopTextsTest, EveryWindowOfTheAddinLiesOnTheScreenWithWholeTextsAndOneControlPerKey)
{
    {
        SCOPED_TRACE("store wizard");
        fStoreToVX wizard(WizardContext { *app, *host.Get(), folder });
        ShowAndCheck(wizard);
        auto* all = wizard.findChild<QPushButton*>(QStringLiteral("cmdSpecific1"));
        ASSERT_NE(all, nullptr);
        all->click();
        wizard.cmdNext_Click();
        ASSERT_EQ(wizard.Step(), 2);
        SCOPED_TRACE("its second step");
        ShowAndCheck(wizard);
    }
    {
        SCOPED_TRACE("get dialog");
        fGetFromVX dialog(WizardContext { *app, *host.Get(), folder });
        ShowAndCheck(dialog);
    }
    {
        SCOPED_TRACE("database selection");
        addin::ui::FSelectDatabases databases(*app, folder);
        ShowAndCheck(databases);
    }
}

} // namespace
} // namespace vx::vblink::ui
