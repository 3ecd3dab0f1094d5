// The import, export, update and repair dialogs on a desktop with a window
// manager, run on a large screen and on a 1024x768 one: each lies wholly on
// the screen, shows its texts whole and gives each access key to one
// control, also with the long paths of a real disk.
#include "CutTexts.h"
#include "DesktopDialogsFixture.h"

#include "exchange/ui/FDependenciesFull.h"
#include "exchange/ui/FDependenciesSmall.h"
#include "exchange/ui/FExportMulti.h"
#include "exchange/ui/FImportOptions.h"
#include "exchange/ui/FImportWizard.h"
#include "exchange/ui/FNewItem.h"
#include "exchange/ui/FProcessLibUpdate.h"
#include "store/ui/FCompactRepair.h"
#include "store/ui/FEmergencyRepair.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace vx::test {
namespace {

class DesktopTextsTest : public DesktopDialogsTest {
protected:
    // Shows the window as the user meets it, then checks what the user sees.
    void ShowAndCheck(QWidget& window)
    {
        exchange::ui::RestorePlacement(*app, window);
        window.show();
        ASSERT_TRUE(WaitFramed(window));
        ExpectWholeOnTheScreen(window);
        window.close();
    }
};

TEST_F(DesktopTextsTest, EveryDialogLiesOnTheScreenWithWholeTextsAndOneControlPerKey)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
    } dialogs[] = {
        { "import options", [this] { return std::make_unique<exchange::ui::FImportOptions>(*app); } },
        { "small dependencies", [this] { return std::make_unique<exchange::ui::FDependenciesSmall>(*app); } },
        { "full dependencies", [this] { return std::make_unique<exchange::ui::FDependenciesFull>(*app); } },
        { "import wizard", [this] { return std::make_unique<exchange::ui::FImportWizard>(*store); } },
        { "import wizard, its source and destination",
            [this] {
                auto wizard = std::make_unique<exchange::ui::FImportWizard>(*store);
                wizard->Next();
                return wizard;
            } },
        { "multiple export",
            [this] { return std::make_unique<exchange::ui::FExportMulti>(*store, destination); } },
        { "library update", [this] { return std::make_unique<exchange::ui::FProcessLibUpdate>(*store); } },
        { "compact and repair", [this] { return std::make_unique<store::ui::FCompactRepair>(*store); } },
        { "emergency repair", [this] { return std::make_unique<store::ui::FEmergencyRepair>(*store); } },
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        const std::unique_ptr<QWidget> window = dialog.make();
        ShowAndCheck(*window);
    }
}

TEST_F(DesktopTextsTest, TheOlderImportsSummaryWrapsALongPathInsideTheScreen)
{
    VX_REQUIRE_FIXTURES(fixtures);
    // Folder names as users give them, deeper than the screen is wide.
    const QString folder = app->ProgramFolder()
        + QStringLiteral("Projects of the whole team/Brevisto code we kept from the old days/"
                         "before the move to the new server/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString source = folder + QStringLiteral("Brevisto code database of the whole team.mdb");
    ASSERT_TRUE(QFile::copy(fixtures + QStringLiteral("/jet/older.mdb"), source));

    exchange::ui::FImportWizard wizard(*store);
    wizard.Next();
    wizard.txtFileName().setText(source);
    wizard.Next();
    ASSERT_EQ(wizard.Step(), 2);
    ShowAndCheck(wizard);
    const auto* shown = wizard.findChild<QLabel*>(QStringLiteral("txtFileNameL"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(QString(shown->text()).remove(QChar(0x200B)), source);
}

TEST_F(DesktopTextsTest, TheLibraryUpdateShowsTheProductPictureInItsHeading)
{
    exchange::ui::FProcessLibUpdate wizard(*store);
    wizard.show();
    ASSERT_TRUE(WaitFramed(wizard));
    const auto* picture = wizard.findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(picture, nullptr);
    ASSERT_FALSE(picture->pixmap().isNull());
    EXPECT_FALSE(picture->pixmap().toImage().allGray());
}

} // namespace
} // namespace vx::test
