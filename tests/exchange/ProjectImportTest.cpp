/*
 * Imports Visual Basic projects and project groups from copied fixture files into a target held in
 * memory, then checks the folders, items, messages and transactions that result. The tests follow
 * the way of an import: project lines are sorted into kinds, entries are resolved to files on
 * disk, and the items are stored under folders chosen by the options. SetOptions writes those
 * options to the settings of the context, and they must be there before an import call, which
 * reads them. Message boxes are announced through Expect before the call that shows them.
 */
#include "exchange/ProjectImport.h"
#include "ExchangeFixture.h"
#include "exchange/ItemTypes.h"
#include "exchange/ProjectFiles.h"

#include <QDir>

namespace vx::test {
namespace {

using namespace exchange;

// Stands in for the options dialog. An empty answer, the state it starts in, means cancelled; the
// other members record what the import passed in, so a test can see what the user would have been
// shown.
class ScriptedOptions : public ImportOptionsQuestion {
public:
    std::optional<ImportOptions> answer;
    int asked = 0;
    bool lastForced = false;
    ImportOptions lastShown;

    std::optional<ImportOptions> Ask(const ImportOptions& current, bool forceProjectFolder) override
    {
        ++asked;
        lastShown = current;
        lastForced = forceProjectFolder;
        return answer;
    }
};

class ProjectImportTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the scratch folders and the context used below belong
        // to it.
        ExchangeTest::SetUp();
        projects = CopyFixtures(QStringLiteral("projects"));
    }
    void SetOptions(bool alwaysAsk, bool createName, bool createFolders)
    {
        WriteImportOptions(context->AppSettings, { alwaysAsk, createName, createFolders });
    }
    QString projects;
    MemoryTarget target;
};

// The kind comes from the extension and not from the key: "Bare.frm" has no key and still counts
// as a form, while "Type=Exe" and "Form=" end in no known extension and are dropped. Case is
// ignored for the match but kept in the result, as in Tools.BAS. Blanks around a line are cut, and
// of "Tools; ..\Shared\Tools.BAS" only the trimmed part after the semicolon remains.
TEST_F(ProjectImportTest, ProjectLinesAreSortedByTheirLastFourCharacters)
{
    const QStringList lines = { QStringLiteral("Type=Exe"),
        QStringLiteral(
            "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\stdole2.tlb#OLE Automation"),
        QStringLiteral("Object={831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0; MSCOMCTL.OCX"),
        QStringLiteral("  Form=Forms\\Main Window.frm  "),
        QStringLiteral("Module=Tools; ..\\Shared\\Tools.BAS"), QStringLiteral("Class=Account;Account.cls"),
        QStringLiteral("UserControl=Gauge.ctl"), QStringLiteral("PropertyPage=Page.Pag"),
        QStringLiteral("Designer=Report.Dsr"), QStringLiteral("UserDocument=Doc.dob"),
        QStringLiteral("[MS Transaction Server]"), QStringLiteral("Form="), QStringLiteral("Bare.frm"),
        QString() };
    const ProjectComponents components = ParseProjectLines(lines);
    EXPECT_EQ(components.forms,
        (QStringList { QStringLiteral("Forms\\Main Window.frm"), QStringLiteral("Bare.frm") }));
    EXPECT_EQ(components.modules, QStringList { QStringLiteral("..\\Shared\\Tools.BAS") });
    EXPECT_EQ(components.classes, QStringList { QStringLiteral("Account.cls") });
    EXPECT_EQ(components.userControls, QStringList { QStringLiteral("Gauge.ctl") });
    EXPECT_EQ(components.propertyPages, QStringList { QStringLiteral("Page.Pag") });
    EXPECT_EQ(components.designers, QStringList { QStringLiteral("Report.Dsr") });
    EXPECT_EQ(components.userDocuments, QStringList { QStringLiteral("Doc.dob") });

    // StartupProject names a project just as Project does, and an entry without a file name is
    // left out.
    EXPECT_EQ(ParseGroupLines({ QStringLiteral("VBGROUP 5.0"), QStringLiteral("StartupProject=A\\A.vbp"),
                  QStringLiteral("Project=B.VBP"), QStringLiteral("Project=") }),
        (QStringList { QStringLiteral("A\\A.vbp"), QStringLiteral("B.VBP") }));

    // Entries are counted whether or not their files exist: Alpha has 6, though the group import
    // below finds only 5 of them and reports Missing.frm.
    EXPECT_EQ(ProjectItemsCount(projects + QStringLiteral("Alpha/Alpha.vbp")), 6);
    EXPECT_EQ(ProjectItemsCount(projects + QStringLiteral("Beta/Beta.vbp")), 4); // bare LF
    EXPECT_EQ(ProjectItemsCount(projects + QStringLiteral("Nothing.vbp")), 0);
    // 6 from Alpha and 4 from Beta; Gamma.vbp, which is missing, adds 0.
    EXPECT_EQ(GroupItemsCount(projects + QStringLiteral("Suite.vbg")), 10);
}

// Project files name their entries the Windows way, while the disk may tell upper from lower case.
// The result therefore carries the spelling found on disk: "..\Shared\Tools.bas" comes back as
// Shared/tools.BAS.
TEST_F(ProjectImportTest, EntriesAreFoundThroughBackslashesDotsAndLetterCaseButNotAbsolutely)
{
    const QString alpha = projects + QStringLiteral("Alpha/");
    EXPECT_EQ(ResolveEntry(alpha, QStringLiteral("..\\Shared\\Tools.bas")),
        projects + QStringLiteral("Shared/tools.BAS"));
    EXPECT_EQ(ResolveEntry(alpha, QStringLiteral("forms\\MAIN WINDOW.FRM")),
        projects + QStringLiteral("Alpha/Forms/Main Window.frm"));
    // Absolute paths are refused in both notations, even when the file is there as it is here. A
    // folder such as Forms is no entry either.
    EXPECT_FALSE(ResolveEntry(alpha, projects + QStringLiteral("Alpha/Gauge.ctl")));
    EXPECT_FALSE(ResolveEntry(alpha, QStringLiteral("C:\\Alpha\\Gauge.ctl")));
    EXPECT_FALSE(ResolveEntry(alpha, QStringLiteral("Forms")));
}

TEST_F(ProjectImportTest, GroupGivesFoldersPerProjectAndKindWithOneMessageForTheMissingFiles)
{
    SetOptions(false, true, true);
    ProjectImport import(*context, *boxes, target);
    boxes->Expect({ { QStringLiteral("Files not found.") } });
    // No question object is needed, because SetOptions turned alwaysAsk off.
    ASSERT_TRUE(import.ImportGroups({ projects + QStringLiteral("Suite.vbg") }, MemoryTarget::Root, nullptr));
    EXPECT_EQ(boxes->Pending(), 0);
    // The missing form and the missing project share one box, shown once for the whole group and
    // not once per file.
    ASSERT_EQ(boxes->Shown().size(), 1);
    EXPECT_EQ(boxes->Shown()[0].caption, QStringLiteral("Error importing file"));
    EXPECT_TRUE(
        boxes->Shown()[0].text.contains(QStringLiteral("Missing.frm' referenced by the project file '")));
    EXPECT_TRUE(boxes->Shown()[0].text.contains(QStringLiteral("Alpha/Alpha.vbp'.")));
    EXPECT_TRUE(
        boxes->Shown()[0].text.contains(QStringLiteral("Gamma.vbp' referenced in the project group file '")));

    // Gamma gets no folder, as its project file was not found. This differs from a missing file
    // given to ImportProjects directly, which leaves an empty folder behind.
    EXPECT_EQ(target.Outline(),
        (QStringList { QStringLiteral("Suite/"), QStringLiteral("Suite/Alpha/"),
            QStringLiteral("Suite/Alpha/ActiveX Designers/"),
            QStringLiteral("Suite/Alpha/ActiveX Designers/Report"),
            QStringLiteral("Suite/Alpha/Class Modules/"), QStringLiteral("Suite/Alpha/Class Modules/Account"),
            QStringLiteral("Suite/Alpha/Forms/"), QStringLiteral("Suite/Alpha/Forms/Main Window"),
            QStringLiteral("Suite/Alpha/Modules/"), QStringLiteral("Suite/Alpha/Modules/Tools"),
            QStringLiteral("Suite/Alpha/User Controls/"), QStringLiteral("Suite/Alpha/User Controls/Gauge"),
            QStringLiteral("Suite/Beta/"), QStringLiteral("Suite/Beta/Forms/"),
            QStringLiteral("Suite/Beta/Forms/About"), QStringLiteral("Suite/Beta/Modules/"),
            QStringLiteral("Suite/Beta/Modules/Util"), QStringLiteral("Suite/Beta/Property Pages/"),
            QStringLiteral("Suite/Beta/Property Pages/Page"), QStringLiteral("Suite/Beta/User Documents/"),
            QStringLiteral("Suite/Beta/User Documents/Doc") }));
    // Kinds in the import's order.
    EXPECT_EQ(target.ChildNames(QStringLiteral("Suite/Alpha")),
        (QStringList { QStringLiteral("ActiveX Designers"), QStringLiteral("Class Modules"),
            QStringLiteral("Forms"), QStringLiteral("Modules"), QStringLiteral("User Controls") }));

    const ImportedItem* form
        = target.Item(QStringLiteral("Suite/Alpha/Forms"), QStringLiteral("Main Window"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->type, CodeType::Form);
    EXPECT_EQ(form->designerFileName, QStringLiteral("Main Window.frx"));
    EXPECT_EQ(form->designer.size(), 4000);
    // A bare LF module of a bare LF project: its code stands apart for the routines.
    const ImportedItem* util = target.Item(QStringLiteral("Suite/Beta/Modules"), QStringLiteral("Util"));
    ASSERT_TRUE(util);
    // The attribute line goes to designerString and the rest to code; both come out with CRLF
    // although the file has bare LF.
    EXPECT_EQ(util->designerString, QStringLiteral("Attribute VB_Name = \"Util\"\r\n"));
    EXPECT_EQ(util->code, QStringLiteral("Public Sub Nothing1()\r\nEnd Sub\r\n"));
    // One transaction per project, each committed.
    EXPECT_EQ(target.begun, 2);
    EXPECT_EQ(target.committed, 2);
}

TEST_F(ProjectImportTest, WithoutProjectFoldersTwoProjectsShareTheKindFolders)
{
    SetOptions(false, false, true);
    ProjectImport import(*context, *boxes, target);
    // The box is for the form that Alpha names but does not have.
    boxes->Expect({ QStringLiteral("Error importing file") });
    ASSERT_TRUE(import.ImportProjects(
        { projects + QStringLiteral("Alpha/Alpha.vbp"), projects + QStringLiteral("Beta/Beta.vbp") },
        MemoryTarget::Root, nullptr));
    // Folders appear in the order they were made: five for Alpha, then the two kinds only Beta
    // has. Beta's form and module go into the Forms and Modules folders that Alpha made, not into
    // new ones with a number.
    EXPECT_EQ(target.ChildNames({}),
        (QStringList { QStringLiteral("ActiveX Designers"), QStringLiteral("Class Modules"),
            QStringLiteral("Forms"), QStringLiteral("Modules"), QStringLiteral("User Controls"),
            QStringLiteral("Property Pages"), QStringLiteral("User Documents") }));
    EXPECT_EQ(target.ItemNames(QStringLiteral("Forms")),
        (QStringList { QStringLiteral("Main Window"), QStringLiteral("About") }));
    EXPECT_EQ(target.ItemNames(QStringLiteral("Modules")),
        (QStringList { QStringLiteral("Tools"), QStringLiteral("Util") }));
}

TEST_F(ProjectImportTest, WithNeitherOptionItemsGoStraightIntoTheTarget)
{
    SetOptions(false, false, false);
    ProjectImport import(*context, *boxes, target);
    ASSERT_TRUE(
        import.ImportProjects({ projects + QStringLiteral("Beta/Beta.vbp") }, MemoryTarget::Root, nullptr));
    EXPECT_TRUE(target.ChildNames({}).isEmpty());
    // Without folders the order of the kinds still shows: form, module, property page, user
    // document.
    EXPECT_EQ(target.ItemNames({}),
        (QStringList { QStringLiteral("About"), QStringLiteral("Util"), QStringLiteral("Page"),
            QStringLiteral("Doc") }));

    // A second import with project folders gets a unique name beside it.
    SetOptions(false, true, false);
    // The import object made above picks up the new options, since they are read at each run and
    // not when it is built. No folder named Beta exists yet, so this run gets the plain name and
    // the next one "Beta 1".
    ASSERT_TRUE(
        import.ImportProjects({ projects + QStringLiteral("Beta/Beta.vbp") }, MemoryTarget::Root, nullptr));
    ASSERT_TRUE(
        import.ImportProjects({ projects + QStringLiteral("Beta/Beta.vbp") }, MemoryTarget::Root, nullptr));
    EXPECT_EQ(target.ChildNames({}), (QStringList { QStringLiteral("Beta"), QStringLiteral("Beta 1") }));
}

TEST_F(ProjectImportTest, AProjectWhoseFlushFailsIsRolledBackAndNotReportedDone)
{
    SetOptions(false, false, false);
    StatusRecorder status;
    context->Progress.SetDisplay(&status);
    target.commitFails = true;
    ProjectImport import(*context, *boxes, target);
    boxes->Expect({ QStringLiteral("Disk I/O error") });
    // The result is true in spite of the failure: false is for a cancelled options dialog, and
    // failures are told through message boxes.
    ASSERT_TRUE(
        import.ImportProjects({ projects + QStringLiteral("Beta/Beta.vbp") }, MemoryTarget::Root, nullptr));
    // The recorder is a local while the context belongs to the fixture, so Progress must let go of
    // it before the test ends; otherwise it would keep a pointer to a destroyed object.
    context->Progress.SetDisplay(nullptr);
    EXPECT_EQ(target.rolledBack, 1);
    EXPECT_FALSE(status.texts.contains(QStringLiteral("Importing - done.")));

    target.commitFails = false;
    // The same import object works again after a rollback; nothing of the failed run blocks it.
    ASSERT_TRUE(
        import.ImportProjects({ projects + QStringLiteral("Beta/Beta.vbp") }, MemoryTarget::Root, nullptr));
    EXPECT_EQ(target.committed, 1);
}

TEST_F(ProjectImportTest, MissingProjectFileIsReportedAndLeavesOnlyItsFolder)
{
    SetOptions(false, true, true);
    ProjectImport import(*context, *boxes, target);
    boxes->Expect({ QStringLiteral("Project file not found.") });
    ASSERT_TRUE(
        import.ImportProjects({ projects + QStringLiteral("Gone.vbp") }, MemoryTarget::Root, nullptr));
    EXPECT_EQ(boxes->Pending(), 0);
    // The project folder is made before the project file is looked for, so it stays behind empty.
    // No transaction was begun, so there is nothing to roll back.
    EXPECT_EQ(target.Outline(), QStringList { QStringLiteral("Gone/") });
    EXPECT_EQ(target.begun, 0);
}

TEST_F(ProjectImportTest, FailedCommitIsReportedRolledBackAndTheNextProjectGoesOn)
{
    class FailingOnce : public MemoryTarget {
    public:
        void CommitTrans() override
        {
            // The count goes up before the throw, so here committed holds attempts and not
            // successes. The first call sees 0 and fails, the second sees 1 and passes.
            if (committed++ == 0)
                throw Error(3186, QStringLiteral("Could not save; currently locked by another user."));
        }
    } failing;
    SetOptions(false, true, true);
    ProjectImport import(*context, *boxes, failing);
    boxes->Expect({ { QStringLiteral("currently locked") } });
    ASSERT_TRUE(import.ImportProjects(
        { projects + QStringLiteral("Beta/Beta.vbp"), projects + QStringLiteral("Beta/Beta.vbp") },
        MemoryTarget::Root, nullptr));
    EXPECT_EQ(boxes->Pending(), 0);
    // Two begun, one rolled back and two commits tried: the second project gets its own
    // transaction after the first one failed.
    EXPECT_EQ(failing.begun, 2);
    EXPECT_EQ(failing.rolledBack, 1);
    EXPECT_EQ(failing.committed, 2);
}

TEST_F(ProjectImportTest, OptionsDialogSettlesAndStoresTheOptions)
{
    SetOptions(true, false, true);
    ScriptedOptions question;
    ProjectImport import(*context, *boxes, target);
    // The same project twice is enough to count as two, and it also makes the folder names clash.
    const QStringList two
        = { projects + QStringLiteral("Beta/Beta.vbp"), projects + QStringLiteral("Beta/Beta.vbp") };

    // Cancelled: nothing is imported and the stored options stay.
    EXPECT_FALSE(import.ImportProjects(two, MemoryTarget::Root, &question));
    // More than one project forces a folder per project, so the dialog is shown createName as true
    // although false is stored.
    EXPECT_TRUE(question.lastForced);
    EXPECT_TRUE(question.lastShown.createName);
    EXPECT_TRUE(target.Outline().isEmpty());
    EXPECT_FALSE(ReadImportOptions(context->AppSettings).createName);

    // Confirmed for two projects: the forced project folder is stored.
    question.answer = ImportOptions { true, false, false };
    EXPECT_TRUE(import.ImportProjects(two, MemoryTarget::Root, &question));
    // The answer above has createName false; with two projects the forced value wins over it and
    // is what gets stored.
    EXPECT_TRUE(ReadImportOptions(context->AppSettings).createName);
    EXPECT_EQ(target.ChildNames({}), (QStringList { QStringLiteral("Beta"), QStringLiteral("Beta 1") }));

    // "Don't ask again": later imports, groups too, use the stored options.
    question.answer = ImportOptions { false, false, true };
    // A single project forces nothing, so createName is stored as false this time, just as
    // answered.
    EXPECT_TRUE(import.ImportProjects({ two.first() }, MemoryTarget::Root, &question));
    // One question each for the cancelled, the confirmed and this last run.
    EXPECT_EQ(question.asked, 3);
    EXPECT_FALSE(ReadImportOptions(context->AppSettings).alwaysAsk);
    boxes->Expect({ { QStringLiteral("Files not found.") } });
    EXPECT_TRUE(
        import.ImportGroups({ projects + QStringLiteral("Suite.vbg") }, MemoryTarget::Root, &question));
    // Still 3: with alwaysAsk off, the question object is passed in but not used.
    EXPECT_EQ(question.asked, 3);
    EXPECT_FALSE(import.Options().createName);
}

} // namespace
} // namespace vx::test
