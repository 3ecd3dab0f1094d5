// The import, export, update and repair dialogs on a desktop with a window
// manager: each reopens where the user left it, at its size, however often
// it opens.
#include "DesktopDialogsFixture.h"

#include "exchange/ui/ExchangeDialogs.h"
#include "exchange/ui/FDependenciesFull.h"
#include "exchange/ui/FDependenciesSmall.h"
#include "exchange/ui/FExportMulti.h"
#include "exchange/ui/FImportOptions.h"
#include "exchange/ui/FImportWizard.h"
#include "exchange/ui/FNewItem.h"
#include "exchange/ui/FProcessLibUpdate.h"
#include "services/ui/CFormRestore.h"
#include "store/ui/FCompactRepair.h"
#include "store/ui/FEmergencyRepair.h"

#include <QLabel>
#include <QTest>

namespace vx::test {
namespace {

TEST_F(DesktopDialogsTest, EveryRememberedDialogReopensWhereItWasLeft)
{
    const struct {
        const char* name;
        WindowRoad road;
    } dialogs[] = {
        { "New Item", Asked<exchange::ui::FNewItem>(*app) },
        { "import options", Asked<exchange::ui::FImportOptions>(*app) },
        { "small dependencies", Asked<exchange::ui::FDependenciesSmall>(*app) },
        { "full dependencies", Asked<exchange::ui::FDependenciesFull>(*app) },
        { "import wizard", Asked<exchange::ui::FImportWizard>(*store) },
        { "multiple export", Asked<exchange::ui::FExportMulti>(*store, destination) },
        { "library update", Asked<exchange::ui::FProcessLibUpdate>(*store) },
        // These place themselves when shown and save when they go.
        { "compact and repair", { [this] {
             return std::unique_ptr<QWidget>(std::make_unique<store::ui::FCompactRepair>(*store));
         } } },
        { "emergency repair", { [this] {
             return std::unique_ptr<QWidget>(std::make_unique<store::ui::FEmergencyRepair>(*store));
         } } },
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        ExpectSamePlaceEachTime(dialog.road);
    }
}

TEST_F(DesktopDialogsTest, TheSmallDependenciesDialogShowsItsWholeExplanation)
{
    OpenAndClose(Asked<exchange::ui::FDependenciesSmall>(*app), [](QWidget& dialog) {
        QLabel* explanation = nullptr;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->text().startsWith(QLatin1String("You have selected")))
                explanation = label;
        ASSERT_NE(explanation, nullptr);
        // As small as the user can make it.
        dialog.resize(dialog.minimumSize());
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.size() == dialog.minimumSize(); }));
        // Every wrapped line at the width the label has, top to end.
        EXPECT_GE(explanation->height(), explanation->heightForWidth(explanation->width()))
            << explanation->width() << "x" << explanation->height();
    });
}

} // namespace
} // namespace vx::test
