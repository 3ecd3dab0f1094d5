// The start-up once the main window is shown and painted, on a desktop whose
// window manager keeps new windows from taking the focus and on one without
// a manager: no activation comes there, and the start-up must not wait for it.
#include "MainWindowFixture.h"

#include <QElapsedTimer>
#include <QTest>

namespace vx::test {
namespace {

// What the start-up waited for an activation that never came.
constexpr qint64 kActivationWaitMs = 750;

TEST_F(MainWindowTest, TheStartUpRunsOnceTheWindowIsShownWithoutWaitingForActivation)
{
    context = std::make_unique<mainwindow::ExplorerContext>(*registry, program, QStringList {});
    boxes = std::make_unique<ScriptedBoxes>(context->App);
    context->LoadSettings();
    window = std::make_unique<mainwindow::fMain>(*context);
    QElapsedTimer sinceShown;
    qint64 began = -1;
    bool activeWhenBegun = true;
    // The start-up's first step names itself on the splash.
    context->SplashText = [&](const QString& text) {
        if (text == QLatin1String("Finalizing...") && began < 0) {
            began = sinceShown.elapsed();
            activeWhenBegun = window->isActiveWindow();
        }
    };
    sinceShown.start();
    window->Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Started(); }, 10000));
    EXPECT_FALSE(activeWhenBegun) << "the window was activated: this desktop does not show the fault";
    EXPECT_LT(began, kActivationWaitMs) << "the start-up waited " << began << " ms for an activation";
}

} // namespace
} // namespace vx::test
