/*
 * Reads component files from scratch folders and checks how they are divided into header text,
 * code and companion bytes, and what is reported when something cannot be read. The first tests
 * call ReadComponentFile directly, which gives no item if the source itself fails but still gives
 * one if its companion does. The last two run FileImport, which reads a list of chosen files and
 * stores the items in a MemoryTarget inside one transaction. Boxes for expected errors are queued
 * before the call that raises them.
 */
#include "ExchangeFixture.h"
#include "exchange/ComponentFile.h"
#include "exchange/FileImport.h"
#include "exchange/ItemTypes.h"
#include "platform/basic/Text.h"

#include <QDir>
#include <QFile>

namespace vx::test {
namespace {

using namespace exchange;

class ImportTest : public ExchangeTest { };

TEST_F(ImportTest, FormComesWithItsCompanionBytes)
{
    const QString corpus = CopyFixtures(QStringLiteral("corpus"));
    const auto form
        = ReadComponentFile(corpus + QStringLiteral("Main.frm"), CodeType::Form, &context->ErrorReport);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->name, QStringLiteral("Main"));
    EXPECT_TRUE(form->designerString.startsWith(QStringLiteral("VERSION 5.00\r\n")));
    // The cut falls after the last leading Attribute line: up to there the text belongs to the
    // header, and the code starts with the next line.
    EXPECT_TRUE(form->designerString.endsWith(QStringLiteral("Attribute VB_Exposed = False\r\n")));
    EXPECT_TRUE(form->code.startsWith(QStringLiteral("Option Explicit\r\n")));
    EXPECT_EQ(form->designerFileName, QStringLiteral("Main.frx"));
    EXPECT_EQ(form->designer, ReadFile(corpus + QStringLiteral("Main.frx")));
    // A fixed size, so that two reads that both came back empty would not pass as equal.
    EXPECT_EQ(form->designer.size(), 32768);

    // Named in another letter case in the designer text: the file on disk.
    const auto control = ReadComponentFile(
        corpus + QStringLiteral("Gauge.ctl"), CodeType::UserControl, &context->ErrorReport);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->designerFileName, QStringLiteral("Gauge.ctx"));
    EXPECT_EQ(control->designer, ReadFile(corpus + QStringLiteral("Gauge.ctx")));

    // Read as a module, a form's companion is not looked for.
    const auto asModule = ReadComponentFile(corpus + QStringLiteral("Main.frm"), CodeType::Module, nullptr);
    // Checked before the item is used, since the read returns nothing on failure.
    ASSERT_TRUE(asModule);
    EXPECT_TRUE(asModule->designerFileName.isEmpty());
}

TEST_F(ImportTest, MissingCompanionIsNoError)
{
    // The form written here names Lone.frx, but that file is never created.
    const QString folder = NewFolder(QStringLiteral("nocompanion"));
    WriteFile(folder + QStringLiteral("Lone.frm"),
        "VERSION 5.00\r\nBegin VB.Form Lone \r\n   Icon = \"Lone.frx\":0000\r\nEnd\r\nAttribute VB_Name = "
        "\"Lone\"\r\n");
    const auto item
        = ReadComponentFile(folder + QStringLiteral("Lone.frm"), CodeType::Form, &context->ErrorReport);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->designerFileName.isEmpty());
    EXPECT_TRUE(item->designer.isEmpty());
    // The file ends with its Attribute line, so the header takes all of it and the code stays
    // empty. Comparing bytes also shows that the reference to the absent companion is kept in the
    // text.
    EXPECT_EQ(ToCp1252(item->designerString), ReadFile(folder + QStringLiteral("Lone.frm")));
    EXPECT_TRUE(item->code.isEmpty());
}

TEST_F(ImportTest, CompanionNamedAsAPathIsTakenOnlyFromBesideTheSource)
{
    const QString root = NewFolder(QStringLiteral("escape"));
    // Sits one level above the source, exactly where the "..\" in the form's header points.
    WriteFile(root + QStringLiteral("secret.frx"), "outside");
    WriteFile(root + QStringLiteral("src/Form1.frm"),
        "VERSION 5.00\r\nBegin VB.Form F \r\n   Icon = \"..\\secret.frx\":0000\r\nEnd\r\nAttribute VB_Name = "
        "\"F\"\r\n");
    auto item = ReadComponentFile(root + QStringLiteral("src/Form1.frm"), CodeType::Form, nullptr);
    ASSERT_TRUE(item);
    // The path in the header is not followed: without a file of that name beside the form there is
    // no companion.
    EXPECT_TRUE(item->designerFileName.isEmpty());
    EXPECT_TRUE(item->designer.isEmpty());

    // Now a file with the same last part lies beside the source, in other letter case. The
    // contents "outside" and "beside" tell which of the two was read, and the name kept is the one
    // on disk.
    WriteFile(root + QStringLiteral("src/SECRET.FRX"), "beside");
    item = ReadComponentFile(root + QStringLiteral("src/Form1.frm"), CodeType::Form, nullptr);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->designerFileName, QStringLiteral("SECRET.FRX"));
    EXPECT_EQ(item->designer, QByteArray("beside"));
}

TEST_F(ImportTest, CompanionThatCannotBeReadIsReportedAndLeftOut)
{
    const QString folder = NewFolder(QStringLiteral("badcompanion"));
    WriteFile(folder + QStringLiteral("Lone.frm"),
        "VERSION 5.00\r\nBegin VB.Form Lone \r\n   Icon = \"Lone.frx\":0000\r\nEnd\r\nAttribute VB_Name = "
        "\"Lone\"\r\n");
    // Opens as a file, and every read of it fails.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), folder + QStringLiteral("Lone.frx")));
    boxes->Expect({ QStringLiteral("could not be read") });
    const auto item
        = ReadComponentFile(folder + QStringLiteral("Lone.frm"), CodeType::Form, &context->ErrorReport);
    EXPECT_EQ(boxes->Pending(), 0);
    ASSERT_TRUE(item);
    // Name and bytes are dropped together, so the item does not claim a companion whose content it
    // lacks.
    EXPECT_TRUE(item->designerFileName.isEmpty());
    EXPECT_TRUE(item->designer.isEmpty());
}

TEST_F(ImportTest, UnreadableFileIsReportedAndGivesNoItem)
{
    const QString folder = NewFolder(QStringLiteral("unreadable"));
    // A folder with a source file's name exists but cannot be read as a file. Unlike a file
    // without read permission, this fails for a privileged user as well.
    QDir().mkpath(folder + QStringLiteral("Folder.bas"));
    // Two boxes, one for the folder and one for the file that does not exist.
    boxes->Expect({ { QStringLiteral("could not be read") }, { QStringLiteral("could not be read") } });
    EXPECT_FALSE(
        ReadComponentFile(folder + QStringLiteral("Folder.bas"), CodeType::Module, &context->ErrorReport));
    EXPECT_FALSE(
        ReadComponentFile(folder + QStringLiteral("Missing.bas"), CodeType::Module, &context->ErrorReport));
    EXPECT_EQ(boxes->Pending(), 0);
}

TEST_F(ImportTest, BareLfClassIsStoredWithCrLfAndItsCodeApart)
{
    const QString lf = CopyFixtures(QStringLiteral("lf"));
    const auto item = ReadComponentFile(lf + QStringLiteral("Customer.cls"), CodeType::ClassModule, nullptr);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->designerString.endsWith(QStringLiteral("Attribute VB_Exposed = True\r\n")));
    EXPECT_TRUE(item->code.startsWith(QStringLiteral("Option Explicit\r\n")));
    EXPECT_TRUE(item->code.contains(QStringLiteral("Public Property Get Balance() As Currency\r\n")));
    // Joined again, the two parts must give the whole file, so nothing is lost or doubled at the
    // cut. The fixture has bare LFs and is converted before comparing.
    EXPECT_EQ(
        item->designerString + item->code, ToCrLf(FromCp1252(ReadFile(lf + QStringLiteral("Customer.cls")))));
}

TEST_F(ImportTest, EveryByteSurvivesAsText)
{
    const QString corpus = CopyFixtures(QStringLiteral("corpus"));
    const auto item = ReadComponentFile(corpus + QStringLiteral("Tools.bas"), CodeType::Module, nullptr);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->name, QStringLiteral("Tools")); // not the VB_Name "Helpers"
    // Goes from bytes to text and back, so the decoding has to keep apart all byte values in the
    // file, unassigned ones included.
    EXPECT_EQ(ToCp1252(item->designerString + item->code), ReadFile(corpus + QStringLiteral("Tools.bas")));
}

TEST_F(ImportTest, DialogImportTypesByTheFileAndSkipsWhatCannotBeRead)
{
    const QString corpus = CopyFixtures(QStringLiteral("corpus"));
    WriteFile(corpus + QStringLiteral("notes.txt"), "plain\n");
    // Another folder posing as a source, to make one file of the list fail in the middle.
    QDir().mkpath(corpus + QStringLiteral("Broken.frm"));
    MemoryTarget target;
    FileImport import(*context, target);
    boxes->Expect({ QStringLiteral("could not be read") });
    // The extension and type passed along are those picked in the dialog; a file with another
    // known extension, such as Account.cls, still gets its own type.
    const int written = import.ImportFiles(
        { corpus + QStringLiteral("Main.frm"), corpus + QStringLiteral("Broken.frm"),
            corpus + QStringLiteral("Account.cls"), corpus + QStringLiteral("notes.txt") },
        QStringLiteral("frm"), CodeType::Form, MemoryTarget::Root);
    EXPECT_EQ(boxes->Pending(), 0);
    // Three of four: Broken.frm is reported and skipped, and the files after it are still
    // imported.
    EXPECT_EQ(written, 3);
    EXPECT_EQ(target.ItemNames({}),
        (QStringList { QStringLiteral("Main"), QStringLiteral("Account"), QStringLiteral("notes") }));
    EXPECT_EQ(target.Item({}, QStringLiteral("Account"))->type, CodeType::ClassModule);
    EXPECT_EQ(target.Item({}, QStringLiteral("notes"))->type, CodeType::Generic);
    // Generic text keeps its bare LF, unlike the class and form sources, which are stored with CR
    // LF.
    EXPECT_EQ(target.Item({}, QStringLiteral("notes"))->code, QStringLiteral("plain\n"));
    // The whole list shares one transaction, and the unreadable file does not prevent its commit.
    EXPECT_EQ(target.begun, 1);
    EXPECT_EQ(target.committed, 1);

    // The extension is matched without regard to letter case.
    EXPECT_EQ(
        TypeOfChosenFile(QStringLiteral("/a/x.FRM"), QStringLiteral("frm"), CodeType::Form), CodeType::Form);
    EXPECT_EQ(TypeOfChosenFile(QStringLiteral("/a/x.bas"), QStringLiteral("frm"), CodeType::Form),
        CodeType::Module);
}

TEST_F(ImportTest, AFlushThatFailsWritesNothingAndIsNotReportedDone)
{
    const QString corpus = CopyFixtures(QStringLiteral("corpus"));
    StatusRecorder status;
    context->Progress.SetDisplay(&status);
    MemoryTarget target;
    // Both files can be read; the failure comes when the target is asked to commit.
    target.commitFails = true;
    boxes->Expect({ QStringLiteral("Disk I/O error") });
    const int written
        = FileImport(*context, target)
              .ImportFiles({ corpus + QStringLiteral("Tools.bas"), corpus + QStringLiteral("Central.bas") },
                  QStringLiteral("bas"), CodeType::Module, MemoryTarget::Root);
    // The recorder is a local of this test, so the context must let go of it before it is
    // destroyed.
    context->Progress.SetDisplay(nullptr);
    EXPECT_EQ(boxes->Pending(), 0);
    // The result counts what stayed in the target, not what was read, so a failed commit gives 0
    // and not 2.
    EXPECT_EQ(written, 0) << "the rollback took both items away";
    EXPECT_EQ(target.rolledBack, 1);
    EXPECT_FALSE(status.texts.contains(QStringLiteral("Importing - done.")));
}

} // namespace
} // namespace vx::test
