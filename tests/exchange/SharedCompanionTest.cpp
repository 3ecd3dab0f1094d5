#include "MultiExportFixture.h"

namespace vx::test {
namespace {

using exchange::TickedItem;

// Two forms of one project may share one companion, and one class may be
// ticked in two projects: what is the same file is written once.
TEST_F(MultiExportTest, ACompanionTwoItemsShareIsWrittenOnceWhenItsBytesAreTheSame)
{
    TickedItem a = Form(QStringLiteral("A"), QStringLiteral("Shared.frx"));
    TickedItem b = Form(QStringLiteral("B"), QStringLiteral("shared.FRX"));
    TickedItem other = Form(QStringLiteral("C"), QStringLiteral("Shared.frx"));
    other.row.designer = QByteArray("other bytes");
    Run({ a, b, other });

    EXPECT_EQ(Files(),
        (QStringList { QStringLiteral("A.frm"), QStringLiteral("B.frm"), QStringLiteral("Shared.frx") }));
    EXPECT_EQ(Read(target + QStringLiteral("/Shared.frx")), a.row.designer);
    EXPECT_EQ(written.size(), 3);
    // Other bytes under the same name: today's refusal of the later item.
    ASSERT_EQ(reports.lines.size(), 1) << reports.lines.join(u'\n').toStdString();
    EXPECT_TRUE(reports.lines[0].contains(QStringLiteral("Shared.frx")));
    EXPECT_TRUE(reports.lines[0].contains(QStringLiteral("'C'")));
}

} // namespace
} // namespace vx::test
