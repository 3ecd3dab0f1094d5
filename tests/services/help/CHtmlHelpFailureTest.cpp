// CHtmlHelp in a process that cannot show windows: each kind's failure policy.
#include "../../platform/controls/Printers.h"
#include "TestEnvironment.h"
#include "services/help/ui/CHtmlHelp.h"

#include <gtest/gtest.h>

using namespace vx;
using vx::services::CHtmlHelp;

TEST(CHtmlHelpFailureTest, TheExplorersKindReportsAndGoesOn)
{
    QStringList locations;
    QList<long> numbers;
    CHtmlHelp help([&](const Error& error, const QString& location) {
        locations.append(location);
        numbers.append(error.Number());
        EXPECT_EQ(error.Description(), QStringLiteral("CHtmlHelp component failure"));
    });
    help.SetFileName(QStringLiteral("/nowhere/Vorlex.chm"));
    help.ShowContents();
    help.ShowTopic(QStringLiteral("htm/ContactInfoTechnicalSupport.htm"));
    help.ShowIndex();
    help.ShowSearch();
    help.Shutdown();
    EXPECT_EQ(locations,
        (QStringList { QStringLiteral("CHtmlHelp.ShowContents"), QStringLiteral("CHtmlHelp.ShowTopic"),
            QStringLiteral("CHtmlHelp.ShowIndex"), QStringLiteral("CHtmlHelp.ShowSearch") }));
    EXPECT_EQ(numbers, QList<long>(4, ErrorNumber::ObjectErrorBase + CHtmlHelp::ErrComponentFailure));
}

TEST(CHtmlHelpFailureTest, TheAddInsKindRaisesButShutdownNever)
{
    CHtmlHelp help = CHtmlHelp::Raising(QStringLiteral("VxVbLink"));
    help.Init(QStringLiteral("/nowhere/Vorlex.chm"));
    try {
        help.ShowTopic(QStringLiteral("htm/a.htm"));
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), static_cast<long>(0x80044269));
        EXPECT_EQ(error.Source(), QStringLiteral("VxVbLink.CHtmlHelp"));
        EXPECT_EQ(error.Description(), QStringLiteral("CHtmlHelp component failure"));
    }
    EXPECT_NO_THROW(help.Shutdown());
}
