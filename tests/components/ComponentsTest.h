// Shared by the component tests: the timer library registered from the build, and an error
// report that records what it is given, so that an unexpected report fails the test.
#pragma once

#include "components/Component.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace vx::test {

struct Reported {
    QString description;
    QString location;
    long number = 0;
};

class ComponentsTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The report to hand to the component under test.
    components::ErrorReporter Report();
    // Takes the reports so far; TearDown fails the test for any left over.
    std::vector<Reported> TakeReports();

private:
    std::shared_ptr<std::vector<Reported>> m_reports = std::make_shared<std::vector<Reported>>();
};

} // namespace vx::test
