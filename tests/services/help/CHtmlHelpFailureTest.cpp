// CHtmlHelp in a process that cannot show windows: each kind's failure policy.
#include "../../platform/controls/Printers.h"
#include "TestEnvironment.h"
#include "services/help/ui/CHtmlHelp.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::services;

namespace {

// Checks what is the same for each failure on arrival, and keeps location and number for a later
// comparison in order. The line only has to be positive, since its value shifts with the source.
struct RecordedErrors : ErrorSink {
    void ProcessError(const QString& description, const QString& location, long line, long number) override
    {
        EXPECT_EQ(description, QStringLiteral("CHtmlHelp component failure"));
        EXPECT_GT(line, 0);
        locations.append(location);
        numbers.append(number);
    }
    QStringList locations;
    QList<long> numbers;
};

} // namespace

TEST(CHtmlHelpFailureTest, TheExplorersKindReportsAndGoesOn)
{
    // Declared before the help object, which is given its address, so that it is destroyed after
    // it.
    RecordedErrors errors;
    CHtmlHelp help(FailurePolicy::Report, &errors);
    help.SetFileName(QStringLiteral("/nowhere/Vorlex.chm"));
    help.ShowContents();
    help.ShowTopic(QStringLiteral("htm/ContactInfoTechnicalSupport.htm"));
    help.ShowIndex();
    help.ShowSearch();
    help.Shutdown();
    // Four failing calls leave four reports in call order, each naming its method. Shutdown adds
    // none.
    EXPECT_EQ(errors.locations,
        (QStringList { QStringLiteral("CHtmlHelp.ShowContents"), QStringLiteral("CHtmlHelp.ShowTopic"),
            QStringLiteral("CHtmlHelp.ShowIndex"), QStringLiteral("CHtmlHelp.ShowSearch") }));
    EXPECT_EQ(errors.numbers, QList<long>(4, ErrorNumber::ObjectErrorBase + CHtmlHelp::ErrComponentFailure));
}

TEST(CHtmlHelpFailureTest, TheAddInsKindRaisesButShutdownNever)
{
    SetComponentProgramName(QStringLiteral("VxVbLink"));
    // The program name outlives the help object, so it is reset on leaving the scope, even when
    // FAIL returns early.
    struct Restore {
        ~Restore() { SetComponentProgramName({}); }
    } restore;
    CHtmlHelp help(FailurePolicy::Raise);
    help.Init(QStringLiteral("/nowhere/Vorlex.chm"));
    try {
        help.ShowTopic(QStringLiteral("htm/a.htm"));
        FAIL() << "no error";
    } catch (const Error& error) {
        // The number is written out, so a change to the constants behind it would show here.
        EXPECT_EQ(error.Number(), static_cast<long>(0x80044269));
        EXPECT_EQ(error.Source(), QStringLiteral("VxVbLink.CHtmlHelp"));
        EXPECT_EQ(error.Description(), QStringLiteral("CHtmlHelp component failure"));
    }
    // Even the raising kind must end quietly after a failed call.
    EXPECT_NO_THROW(help.Shutdown());
}
