/*
 * Registers the timer library for the whole run and gives each component test an error report
 * backed by a list. A component writes to that list through the callable from Report(), a test
 * that expects errors empties it with TakeReports(), and whatever is left at TearDown becomes a
 * failure.
 */
#include "ComponentsTest.h"

#include "TestEnvironment.h"
#include "platform/com/Creation.h"

namespace vx::test {
namespace {

// Registered once for the whole run, as an installation does.
class TimerLibrary : public testing::Environment {
public:
    void SetUp() override
    {
        m_server = com::ServerLibrary::Load(BuildBinFolder() + QStringLiteral("libQmSubTmr.so"));
        ASSERT_EQ(m_server.RegisterServer(), com::Result::Ok);
        components::SetComponentProgramName(QStringLiteral("Vorlex"));
    }
    void TearDown() override { m_server.UnregisterServer(); }

private:
    com::ServerLibrary m_server;
};

// GoogleTest takes ownership of the environment, so nothing here deletes it.
const auto* const timerLibrary = testing::AddGlobalTestEnvironment(new TimerLibrary);

} // namespace

void ComponentsTest::SetUp()
{
    m_reports->clear();
}

void ComponentsTest::TearDown()
{
    for (const Reported& report : *m_reports)
        ADD_FAILURE() << "unexpected error report: " << report.location.toStdString() << ": "
                      << report.description.toStdString() << " (" << report.number << ")";
}

components::ErrorReporter ComponentsTest::Report()
{
    // The callable holds the shared list and not the fixture, so a component that still keeps it
    // can report without a dangling pointer.
    return [reports = m_reports](const QString& description, const QString& location, long, long number) {
        reports->push_back({ description, location, number });
    };
}

std::vector<Reported> ComponentsTest::TakeReports()
{
    return std::exchange(*m_reports, {});
}

} // namespace vx::test
