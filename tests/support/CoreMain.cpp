// Test main for code that needs no windows.
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace vx::test {
void PrepareEnvironment();
}

int main(int argc, char** argv)
{
    vx::test::PrepareEnvironment();
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
