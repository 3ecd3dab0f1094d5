#include "exchange/MultiExport.h"
#include "ExchangeFixture.h"

#include <QDir>
#include <QFile>

namespace vx::test {
namespace {

using namespace exchange;

class Reports : public services::ErrorSink {
public:
    void ProcessError(const QString& description, const QString&, long, long) override
    {
        lines.append(description);
    }
    QStringList lines;
};

TickedItem Ticked(const QString& text, int type, const QString& code = QStringLiteral("Option Explicit\r\n"))
{
    TickedItem item;
    item.nodeText = text;
    item.row.name = text;
    item.row.type = type;
    item.row.code = code;
    return item;
}

TickedItem Form(const QString& text, const QString& companion)
{
    TickedItem item = Ticked(text, 1);
    item.row.designerString = QStringLiteral("VERSION 5.00\r\nBegin VB.Form ") + text
        + QStringLiteral(
            "\r\n   Begin Alpha.Gauge G1\r\n   End\r\n   Begin alpha.Gauge G2\r\n   End\r\nEnd\r\n");
    item.row.designerFileName = companion;
    item.row.designer = QByteArray("\x01\x02binary", 8);
    item.row.special1 = QStringLiteral("Alpha");
    item.row.dependencies = QStringLiteral("Gauge");
    return item;
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class MultiExportTest : public ExchangeTest {
protected:
    QString Run(const QList<TickedItem>& items, QString name = QStringLiteral("Beta"), bool answer = true)
    {
        const QString folder = NewFolder(QStringLiteral("multi"));
        target = folder + QStringLiteral("out");
        QDir().mkpath(target);
        ItemExport writer(&reports, boxes.get());
        MultiExport exporter(&reports, writer);
        written = exporter.ExportMultipleItems(items, target, [&](QString& destination) {
            ++asked;
            destination = name;
            return answer;
        });
        return folder;
    }
    QStringList Files() { return QDir(target).entryList(QDir::Files, QDir::Name); }

    Reports reports;
    QString target;
    QStringList written;
    int asked = 0;
};

TEST_F(MultiExportTest, EveryKindIsWrittenWithOneQuestionAndRewrittenDesigners)
{
    TickedItem doc = Ticked(QStringLiteral("Readme"), 71);
    doc.row.notes = QStringLiteral("{\\rtf1 notes}");
    // Items of two databases, as the tree lists them.
    Run({ Form(QStringLiteral("Main"), QStringLiteral("Main.frx")), Ticked(QStringLiteral("Snippet"), 0), doc,
        Ticked(QStringLiteral("Page"), 11), Form(QStringLiteral("Other"), QStringLiteral("Other.frx")),
        Ticked(QStringLiteral("Tools"), 2) });
    EXPECT_EQ(asked, 1);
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
        Ticked(QStringLiteral("tools"), 2, QStringLiteral("second")),
        Form(QStringLiteral("A"), QStringLiteral("Shared.frx")),
        Form(QStringLiteral("B"), QStringLiteral("Shared.frx")) });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Files(),
        (QStringList { QStringLiteral("A.frm"), QStringLiteral("Plain.frm"), QStringLiteral("Shared.frx"),
            QStringLiteral("Tools.bas"), QStringLiteral("evil.frx"), QStringLiteral("x.bas") }));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("x.bas")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("evil.frx")));
    EXPECT_EQ(Read(target + QStringLiteral("/Tools.bas")), QByteArray("first"));
    EXPECT_TRUE(Read(target + QStringLiteral("/Plain.frm")).contains("Begin Alpha.Gauge"));
    ASSERT_EQ(reports.lines.size(), 3) << reports.lines.join(u'\n').toStdString();
    EXPECT_TRUE(reports.lines[0].contains(QStringLiteral("'..'")));
    EXPECT_TRUE(reports.lines[1].contains(QStringLiteral("'tools'")));
    EXPECT_TRUE(reports.lines[2].contains(QStringLiteral("Shared.frx")));
}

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
