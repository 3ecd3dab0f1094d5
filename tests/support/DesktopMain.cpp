// Test main for widgets on a managed desktop: Xvfb with a window manager,
// started before the application connects to it and stopped after the last
// test. VORLEX_TEST_DESKTOP_OPTIONS picks the screen and the manager's ways
// (see DesktopOptions). Without the programs the whole run is skipped.
#include "ManagedDisplay.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

namespace vx::test {
void PrepareEnvironment();
}

int main(int argc, char** argv)
{
    vx::test::PrepareEnvironment();
    vx::test::DesktopOptions options;
    QString why;
    if (!vx::test::DesktopOptions::Parse(
            qEnvironmentVariable("VORLEX_TEST_DESKTOP_OPTIONS"), options, &why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 2;
    }
    if (!vx::test::ManagedDisplay::Available(options, &why)) {
        std::printf("[  SKIPPED ] %s\n", qPrintable(why));
        return 0;
    }
    vx::test::ManagedDisplay display(options);
    if (!display.Start(&why)) {
        std::fprintf(stderr, "no desktop: %s\n", qPrintable(why));
        return 2;
    }
    qputenv("DISPLAY", display.Display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QT_SCALE_FACTOR");
    int status = 0;
    {
        QApplication application(argc, argv);
        testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    return status;
}
