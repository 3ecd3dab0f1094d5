// Test main for widgets: a real QApplication, offscreen unless asked otherwise.
#include <QApplication>
#include <gtest/gtest.h>

namespace vx::test {
void PrepareEnvironment();
}

int main(int argc, char** argv)
{
    vx::test::PrepareEnvironment();
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
