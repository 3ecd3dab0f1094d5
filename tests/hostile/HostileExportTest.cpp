// Exports into a folder that holds files already, some of them links to
// elsewhere, of items whose names are paths; and a project naming thousands
// of files that are not there.
#include "../exchange/MultiExportFixture.h"

#include "exchange/ProjectImport.h"
#include "platform/basic/Path.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace vx::test {
namespace {

using exchange::TickedItem;

// Replaces whatever the file held, since WriteOnly alone truncates. The bytes are on disk on
// return, as the QFile closes when it goes out of scope. A failed open returns from this helper
// only; the calling test goes on with the failure recorded.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// True for a link to nothing as well, where QFile::exists follows the link and answers false.
bool IsLink(const QString& path)
{
    return QFileInfo(path).isSymLink();
}

// Each replaced character gives one underscore, so "../../../x" becomes nine of them and an x, and
// a carriage return with its line feed gives two. Dots are replaced at the start or before another
// dot: "Form1...frm" keeps only its last one. An empty name stays empty.
TEST(ProposedFileNameTest, ANameFromTheDatabaseBecomesOneFileName)
{
    const struct {
        const char16_t* name;
        const char16_t* file;
    } cases[] = {
        { u"../../../x", u"_________x" },
        { u"..", u"__" },
        { u".", u"_" },
        { u"a\\b/c", u"a_b_c" },
        { u"/etc/passwd", u"_etc_passwd" },
        { u"tab\there\r\nand\x7f", u"tab_here__and_" },
        { u"Main Window.v2", u"Main Window.v2" },
        { u"..hidden", u"__hidden" },
        { u"Form1...frm", u"Form1__.frm" },
        { u"", u"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedFileName(c.name), QString::fromUtf16(c.file))
            << QString::fromUtf16(c.name).toStdString();
    // A stored file name keeps its last part only, made one file name too.
    EXPECT_EQ(SafeLeafName(u"C:\\docs\\a\tb.txt"), QStringLiteral("a_b.txt"));
    // The last part here is "..", and it yields an empty name, not the "__" that ProposedFileName
    // makes of it.
    EXPECT_EQ(SafeLeafName(u"..\\.."), QString());
}

// SetUp makes the items and the outside folder; Prepare fills the target and must run before
// Export, which writes to the path Prepare sets. The three items make four files, because the form
// is written as Main.frm and Main.frx.
class ExportIntoAFullFolderTest : public MultiExportTest {
protected:
    // The folder as the user finds it: Tools.bas of an earlier export, a
    // Main.frm that is a link to a file outside, a Main.frx that is a link
    // to nothing.
    void SetUp() override
    {
        MultiExportTest::SetUp();
        outside = NewFolder(QStringLiteral("outside"));
        Write(outside + QStringLiteral("secret.txt"), "secret");
        // The order counts: the form must stay at index 2, where the next statement and the check
        // of Main.frx look for it.
        items = { Ticked(QStringLiteral("Tools"), 2, QStringLiteral("new tools")),
            Ticked(QStringLiteral("Fresh"), 2, QStringLiteral("fresh")),
            Form(QStringLiteral("Main"), QStringLiteral("Main.frx")) };
        items[2].row.dependencies.clear();
    }
    void Prepare()
    {
        const QString folder = NewFolder(QStringLiteral("multi"));
        // Unlike folder and outside, target has no slash at its end, so names are joined to it
        // with a leading one.
        target = folder + QStringLiteral("out");
        QDir().mkpath(target);
        Write(target + QStringLiteral("/Tools.bas"), "old tools");
        ASSERT_EQ(::symlink(QFile::encodeName(outside + QStringLiteral("secret.txt")).constData(),
                      QFile::encodeName(target + QStringLiteral("/Main.frm")).constData()),
            0);
        // made.frx is never created here. A writer that opened this link would create it outside,
        // although a plain existence check reports nothing under Main.frx.
        ASSERT_EQ(::symlink(QFile::encodeName(outside + QStringLiteral("made.frx")).constData(),
                      QFile::encodeName(target + QStringLiteral("/Main.frx")).constData()),
            0);
    }
    void Export()
    {
        // The writer and MultiExport share one reports object, so the check for empty lines covers
        // both.
        exchange::ItemExport writer(&reports, boxes.get());
        written = exchange::MultiExport(&reports, writer).ExportMultipleItems(items, target, {});
    }
    QString outside;
    QList<TickedItem> items;
};

TEST_F(ExportIntoAFullFolderTest, CancelOfTheOneQuestionWritesNothing)
{
    Prepare();
    boxes->Expect({ { QStringLiteral("Some files already exist."), QStringLiteral("&Cancel") } });
    Export();
    // An ASSERT, because first() on the next line needs a box to have been shown.
    ASSERT_EQ(boxes->Pending(), 0);
    const services::MessageRequest& box = boxes->Shown().first();
    EXPECT_EQ(box.button1, QStringLiteral("Yes to &All"));
    // The question has to name all three taken paths, the link to nothing included.
    for (const char* name : { "Tools.bas", "Main.frm", "Main.frx" })
        EXPECT_TRUE(box.text.contains(target + u'/' + QLatin1String(name))) << box.text.toStdString();
    EXPECT_FALSE(box.text.contains(QStringLiteral("Fresh.bas")));
    EXPECT_TRUE(written.isEmpty());
    EXPECT_EQ(Read(target + QStringLiteral("/Tools.bas")), QByteArray("old tools"));
    // Cancel holds back the whole export, even Fresh.bas, whose name was free.
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("/Fresh.bas")));
    EXPECT_TRUE(IsLink(target + QStringLiteral("/Main.frm")));
    EXPECT_EQ(Read(outside + QStringLiteral("secret.txt")), QByteArray("secret"));
}

TEST_F(ExportIntoAFullFolderTest, YesToAllReplacesTheLinksThemselvesAndNothingOutside)
{
    Prepare();
    boxes->Expect({ { QStringLiteral("Some files already exist."), QStringLiteral("Yes to &All") } });
    Export();
    ASSERT_EQ(boxes->Pending(), 0);
    // Tools.bas, Fresh.bas, Main.frm and Main.frx.
    EXPECT_EQ(written.size(), 4);
    EXPECT_EQ(Read(target + QStringLiteral("/Tools.bas")), QByteArray("new tools"));
    EXPECT_EQ(Read(target + QStringLiteral("/Fresh.bas")), QByteArray("fresh"));
    for (const char* name : { "Main.frm", "Main.frx" })
        EXPECT_FALSE(IsLink(target + u'/' + QLatin1String(name))) << name;
    EXPECT_TRUE(Read(target + QStringLiteral("/Main.frm")).contains("Begin VB.Form Main"));
    EXPECT_EQ(Read(target + QStringLiteral("/Main.frx")), items[2].row.designer);
    EXPECT_EQ(Read(outside + QStringLiteral("secret.txt")), QByteArray("secret"));
    // The link to nothing was replaced too, not followed.
    EXPECT_FALSE(QFile::exists(outside + QStringLiteral("made.frx")));
    // Nothing of the writing is left beside the files.
    EXPECT_EQ(
        QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
        4);
    EXPECT_TRUE(reports.lines.isEmpty()) << reports.lines.join(u'\n').toStdString();
}

// Prepare is not called, so neither Tools.bas nor the links are put in the way, and no answer is
// queued.
TEST_F(ExportIntoAFullFolderTest, AnEmptyFolderAsksNothing)
{
    Run(items);
    EXPECT_TRUE(boxes->Shown().isEmpty());
    EXPECT_EQ(written.size(), 4);
}

// Adds nothing to its base; it gives the test below a suite name of its own.
class MissingProjectFilesTest : public ExchangeTest { };

TEST_F(MissingProjectFilesTest, ThousandsOfMissingFilesAreToldInOneBoxAndTheRestIsImported)
{
    const QString folder = NewFolder(QStringLiteral("project"));
    QByteArray project = "Type=Exe\r\nModule=Present; Present.bas\r\n";
    // Names Gone0.bas to Gone2999.bas, none of which is written to the folder. Present stands
    // before them in the project and Account after them, so finding both in the outline shows that
    // the import goes on past the missing ones.
    for (int i = 0; i < 3000; ++i)
        project += "Module=Gone" + QByteArray::number(i) + "; Gone" + QByteArray::number(i) + ".bas\r\n";
    project += "Class=Account; Account.cls\r\n";
    Write(folder + QStringLiteral("Big.vbp"), project);
    Write(folder + QStringLiteral("Present.bas"),
        "Attribute VB_Name = \"Present\"\r\nPublic Sub P()\r\nEnd Sub\r\n");
    Write(folder + QStringLiteral("Account.cls"),
        "Attribute VB_Name = \"Account\"\r\nPublic Sub A()\r\nEnd Sub\r\n");
    exchange::WriteImportOptions(context->AppSettings, { false, true, true });
    QDir().mkpath(context->ProgramFolder() + QStringLiteral("Logs")); // as set-up makes it
    MemoryTarget target;
    exchange::ProjectImport import(*context, *boxes, target);
    boxes->Expect({ { QStringLiteral("Files not found.") } });
    ASSERT_TRUE(import.ImportProjects({ folder + QStringLiteral("Big.vbp") }, MemoryTarget::Root, nullptr));
    ASSERT_EQ(boxes->Shown().size(), 1);
    const services::MessageRequest& box = boxes->Shown().first();
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("3000 files could not be found")))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("Gone0.bas")));
    // 3000 missing less 2985 leaves 15 named in the box.
    EXPECT_TRUE(box.text.contains(QStringLiteral("... and 2985 more")));
    // Naming all 3000 would take at least 27,000 characters, at nine or more for each name.
    EXPECT_LT(box.text.size(), 5000) << "the box stays readable";
    // Class Modules comes before Modules here, though the project names the class last.
    EXPECT_EQ(target.Outline(),
        (QStringList { QStringLiteral("Big/"), QStringLiteral("Big/Class Modules/"),
            QStringLiteral("Big/Class Modules/Account"), QStringLiteral("Big/Modules/"),
            QStringLiteral("Big/Modules/Present") }));
    // Every missing file is in the log.
    QFile log(context->ErrorReport.LogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Gone2999.bas is the last name the loop makes, so a log cut short as the box is would fail
    // here.
    EXPECT_TRUE(log.readAll().contains("Gone2999.bas"));
}

} // namespace
} // namespace vx::test
