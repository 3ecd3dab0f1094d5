/*
 * Exports lists of ticked items and checks the files on disk, the number of questions asked and
 * the reports made. Three of the tests go through Run of the fixture, which fills target and asked
 * before the checks read them; the last one calls the exporter itself, because it needs a blank
 * folder name. The expected file lists are complete, so an extra file fails a test just as a
 * missing one does.
 */
#include "MultiExportFixture.h"

#include <QFile>

namespace vx::test {
namespace {

using namespace exchange;

TEST_F(MultiExportTest, EveryKindIsWrittenWithOneQuestionAndRewrittenDesigners)
{
    TickedItem doc = Ticked(QStringLiteral("Readme"), 71);
    doc.row.notes = QStringLiteral("{\\rtf1 notes}");
    // Items of two databases, as the tree lists them.
    Run({ Form(QStringLiteral("Main"), QStringLiteral("Main.frx")), Ticked(QStringLiteral("Snippet"), 0), doc,
        Ticked(QStringLiteral("Page"), 11), Form(QStringLiteral("Other"), QStringLiteral("Other.frx")),
        Ticked(QStringLiteral("Tools"), 2) });
    // Both forms carry dependencies, yet the question comes once and its answer serves the whole
    // run.
    EXPECT_EQ(asked, 1);
    // Six items give seven files: each form brings its companion, and Page, of type 11, gives
    // none. Readme is written from its notes as .rtf, not from its code.
    EXPECT_EQ(Files(),
        (QStringList { QStringLiteral("Main.frm"), QStringLiteral("Main.frx"), QStringLiteral("Other.frm"),
            QStringLiteral("Other.frx"), QStringLiteral("Readme.rtf"), QStringLiteral("Snippet.bas"),
            QStringLiteral("Tools.bas") }));
    const QByteArray main = Read(target + QStringLiteral("/Main.frm"));
    EXPECT_TRUE(main.contains("Begin Beta.Gauge G1"));
    EXPECT_TRUE(main.contains("Begin alpha.Gauge G2")); // exact case only
    EXPECT_FALSE(main.contains("Begin Alpha."));
    EXPECT_EQ(Read(target + QStringLiteral("/Main.frx")), QByteArray("\x01\x02binary", 8));
    EXPECT_EQ(Read(target + QStringLiteral("/Readme.rtf")), QByteArray("{\\rtf1 notes}"));
    EXPECT_TRUE(reports.lines.isEmpty()) << reports.lines.join(u'\n').toStdString();
}

// Tools has no dependencies and stands first in the list, yet it is not written either: a refusal
// stops the whole export, not just the items that led to the question.
TEST_F(MultiExportTest, CancelledQuestionExportsNothing)
{
    Run({ Ticked(QStringLiteral("Tools"), 2), Form(QStringLiteral("Main"), QStringLiteral("Main.frx")) },
        QStringLiteral("Beta"), false);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(MultiExportTest, NamesCannotLeaveTheFolderAndClashesAreReported)
{
    TickedItem plain = Form(QStringLiteral("Plain"), QStringLiteral("..\\..\\evil.frx"));
    plain.row.dependencies.clear(); // no question, no rewrite
    const QString folder = Run({ Ticked(QStringLiteral("../x"), 2), Ticked(QStringLiteral(".."), 2), plain,
        Ticked(QStringLiteral("Tools"), 2, QStringLiteral("first")),
        Ticked(QStringLiteral("tools"), 2, QStringLiteral("second")), Ticked(QString(), 2) });
    EXPECT_EQ(asked, 0);
    // Dots and separators in an item name become underscores: "../x" gives "___x" and ".." gives
    // "__". Of the companion's path only the last part, evil.frx, is kept.
    EXPECT_EQ(Files(),
        (QStringList { QStringLiteral("Plain.frm"), QStringLiteral("Tools.bas"), QStringLiteral("__.bas"),
            QStringLiteral("___x.bas"), QStringLiteral("evil.frx") }));
    // One level above the target is where "../x" would have landed.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("x.bas")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("evil.frx")));
    // Tools and tools count as one file name whatever the file system says about case, and the
    // earlier item keeps it.
    EXPECT_EQ(Read(target + QStringLiteral("/Tools.bas")), QByteArray("first"));
    EXPECT_TRUE(Read(target + QStringLiteral("/Plain.frm")).contains("Begin Alpha.Gauge"));
    // Only the clash and the empty name are reported; the names that were merely altered pass
    // without a report.
    ASSERT_EQ(reports.lines.size(), 2) << reports.lines.join(u'\n').toStdString();
    EXPECT_TRUE(reports.lines[0].contains(QStringLiteral("'tools'")));
    EXPECT_TRUE(reports.lines[1].contains(QStringLiteral("''")));
}

// Three blanks count as no folder at all. The empty callback is enough here, since the one item
// has no dependencies to ask about.
TEST_F(MultiExportTest, BlankDestinationWritesNothing)
{
    ItemExport writer(&reports, boxes.get());
    MultiExport exporter(&reports, writer);
    EXPECT_TRUE(
        exporter.ExportMultipleItems({ Ticked(QStringLiteral("Tools"), 2) }, QStringLiteral("   "), {})
            .isEmpty());
}

} // namespace
} // namespace vx::test
