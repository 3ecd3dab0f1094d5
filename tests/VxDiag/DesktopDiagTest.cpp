// The diagnosis window and its confirmation box on a desktop with a window
// manager: each reopens where the user left it, however often it opens.
#include "DesktopWindows.h"
#include "VxDiag/ui/FMain.h"
#include "platform/registry/Registry.h"
#include "services/ui/FMsgBox.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace vx::diag {
namespace {

using registry::Registry;

// Asks as the cancel of a run does, and answers once the box is shown; the
// box's outer rectangle then. The first time the user moves it.
QRect AskAndAnswer(ui::FMain& window, bool moveFirst)
{
    QRect seen;
    QTimer::singleShot(0, &window, [&] {
        services::ui::FMsgBox* box = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            box = window.findChild<services::ui::FMsgBox*>();
            return box && box->isVisible();
        }));
        EXPECT_TRUE(test::WaitFramed(*box));
        if (moveFirst) {
            EXPECT_TRUE(test::MoveBy(*box, QPoint(-43, 29)));
        }
        seen = test::Outer(*box);
        box->findChild<QPushButton*>(QStringLiteral("cmdTwo"))->click();
    });
    services::MessageRequest request;
    request.caption = QStringLiteral("Vorlex Diagnostics");
    request.title = QStringLiteral("Cancel the diagnosis?");
    request.text = QStringLiteral("The steps not run yet are left out of the report.");
    request.imageType = 3;
    request.button1 = QStringLiteral("&Yes");
    request.button2 = QStringLiteral("&No");
    window.Ask(request);
    return seen;
}

TEST(DesktopDiagTest, TheWindowAndItsConfirmationBoxReopenWhereTheyWereLeft)
{
    test::ExpectSamePlaceEachTime(
        { [] { return std::unique_ptr<QWidget>(std::make_unique<ui::FMain>(Registry::Default())); } }, 5);

    ui::FMain window(Registry::Default());
    window.show();
    ASSERT_TRUE(test::WaitFramed(window));
    const QRect first = AskAndAnswer(window, true);
    EXPECT_TRUE(test::AvailableArea().contains(first)) << test::Describe(first);
    for (int time = 1; time <= 10; ++time)
        ASSERT_EQ(test::Describe(AskAndAnswer(window, false)), test::Describe(first))
            << "asked " << time + 1 << " times";
}

} // namespace
} // namespace vx::diag
