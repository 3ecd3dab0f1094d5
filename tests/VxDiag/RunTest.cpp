// Whole diagnosis runs on a private installation: the build's programs
// installed into a scratch prefix and set up with VxSetup, as a new user has
// them, then broken in the ways users break them.
#include "ScriptedHost.h"
#include "TestEnvironment.h"
#include "VxDiag/CDrive.h"
#include "VxDiag/CRegisterServer.h"
#include "VxDiag/Diagnosis.h"
#include "VxDiag/ElfFile.h"
#include "VxDiag/ui/FMain.h"
#include "platform/basic/Profile.h"
#include "platform/basic/Text.h"
#include "platform/registry/Registry.h"
#include "platform/shell/FileDialogHook.h"
#include "services/CStringBag.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vx::diag {
namespace {

using registry::Registry;
using registry::Root;
using test::BuildBinFolder;
using test::NewFolder;
using test::ReadFile;
using test::WriteFile;

// The unnamed default value of this key under LocalMachine holds the full path of the registered
// library; the moved parser test compares it with the file's new place.
const QString kParserKey
    = TypeLibraryKey(QStringLiteral("{CB09079D-DC26-40B7-92D2-352E240A792B}"), QStringLiteral("1.0"));
// Same GUID as the type library key that the failing and hanging server test deletes. The
// uninstall test asks for its default value to see that the registration is gone.
const QString kTimerKey
    = TypeLibraryKey(QStringLiteral("{F4305126-DDEF-436F-87A2-428F37C7060B}"), QStringLiteral("1.0"));
// Lives under CurrentUser, unlike the type library and uninstall keys, which the tests look up
// under LocalMachine.
const QString kVbaKey = QStringLiteral("Software\\Microsoft\\VBA\\VBE\\6.0\\Addins\\VxVbaLink.Connect");

// BuildBinFolder() ends in a slash and so does the result, so a file name can be appended
// directly. cleanPath resolves the ".." but drops the trailing slash, which is why one is added
// back: "/b/bin/" and "hang" give "/b/diag-fixtures/hang/".
QString FixtureFolderOf(const char* name)
{
    return QDir::cleanPath(BuildBinFolder() + QStringLiteral("../diag-fixtures/") + QLatin1String(name))
        + u'/';
}

// Gives each test a freshly installed and set up copy of the programs on a private drive C. The
// tests break something in m_prefix, m_root or the registry, call RunOnce and compare the report,
// the problem records and the rows. VxSetup is a process of its own, yet its entries are read here
// through Registry::Default(), so both work on the same store. TearDown puts back the drive table
// only.
class DiagnosisRunTest : public ::testing::Test {
protected:
    // An ASSERT that fails here ends SetUp, and gtest then skips the test's body but still calls
    // TearDown.
    void SetUp() override
    {
        // Ends in a slash, as do m_prefix and the other folders built from NewFolder, because
        // paths are made by plain concatenation.
        m_root = NewFolder(QStringLiteral("drive"));
        m_prefix = m_root + QStringLiteral("Vorlex/");
        QProcess install;
        // The environment must name the cmake program and the build folder. The prefix lies inside
        // m_root, so the installed files are also found by a search of the private drive.
        install.start(qEnvironmentVariable("VORLEX_CMAKE"),
            { QStringLiteral("--install"), qEnvironmentVariable("VORLEX_BUILD_DIR"),
                QStringLiteral("--prefix"), m_prefix });
        // False both when the program could not be started and when the time ran out, so it is
        // checked before the exit code, which means something only after a finished process.
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
        QProcess setup;
        // Can only run after the install step, since VxSetup is itself one of the files just
        // installed.
        setup.start(m_prefix + QStringLiteral("VxSetup"), { QStringLiteral("install"), m_prefix });
        ASSERT_TRUE(setup.waitForFinished(60000));
        ASSERT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().toStdString();
        // The private drive: a walk of the real root would take seconds and find the build's copies.
        SetDriveTableForTests(std::vector<Drive> { { u'C', m_root, DriveTypes::Fixed } });
    }
    // The table holds for the whole process; left in place, it would point later tests at this
    // test's folder.
    void TearDown() override { SetDriveTableForTests(std::nullopt); }

    // Copies of what a run leaves behind, because the Diagnosis itself is gone when RunOnce
    // returns.
    struct Outcome {
        QString report;
        QStringList problems;
        // Indexed by the row counted from 0. In these tests row 0 fails for the program's own
        // layers, 1 for the database libraries, 2 for the installation entry, 3 for the files in
        // the install folder, 4 for the COM servers and 5 for the add-ins.
        std::array<bool, kRowCount> failed {};
    };

    // Runs every step once against m_prefix. The caller owns the host, so it can set the answers
    // beforehand and read the errors afterwards; the registry and the files keep what the run
    // changed, which lets a second call check whether a repair lasted.
    Outcome RunOnce(ScriptedHost& host)
    {
        DiagnosisSetup setup;
        setup.programFolder = m_prefix;
        setup.displayPlatform = QStringLiteral("offscreen");
        // The installed VxDiag doubles as the registration helper: started with kRegisterArgument
        // and a library's path, it tells the result by its exit code.
        setup.registrationHelper = m_prefix + QStringLiteral("VxDiag");
        Diagnosis run(host, setup);
        // Start returns when the run is over, so the report and the problems can be read straight
        // after it.
        EXPECT_TRUE(run.Start());
        Outcome outcome { run.GetReport().Text(), run.Problems(), {} };
        for (int row = 0; row < kRowCount; ++row) {
            outcome.failed[static_cast<size_t>(row)] = run.RowFailed(row);
            // What the host was last shown for a row must agree with what the run itself recorded,
            // and no row may be left in a state other than passed or failed.
            EXPECT_EQ(host.states[static_cast<size_t>(row)],
                run.RowFailed(row) ? RowStates::Failed : RowStates::Passed);
        }
        return outcome;
    }

    // Gives the status of each problem whose description contains the text, in the order they were
    // recorded. Comparing the result with a list of one entry therefore also proves that the
    // problem was noted exactly once. Statuses carry the full stop that AddProblem appends, as in
    // "NOT FIXED.".
    static QStringList Statuses(const Outcome& outcome, const QString& description)
    {
        QStringList statuses;
        for (const QString& problem : outcome.problems) {
            services::CStringBag bag;
            bag.SetContents(problem);
            // The records spell the names in capitals, as in "DESCRIPTION="; the bag finds them
            // whatever the case.
            if (bag.ReadItem(QStringLiteral("Description")).contains(description))
                statuses.append(bag.ReadItem(QStringLiteral("Status")));
        }
        return statuses;
    }

    QString m_root;
    QString m_prefix;
};

TEST_F(DiagnosisRunTest, AFreshInstallationPassesWhereItsPartsExist)
{
    // A host without scripted answers consents to what it is asked; the repair tests depend on
    // that too.
    ScriptedHost host;
    const Outcome outcome = RunOnce(host);
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'\n').toStdString();
    for (int step = 1; step <= 10; ++step)
        EXPECT_TRUE(outcome.report.contains(QStringLiteral(": STEP %1: ").arg(step))) << step;
    // The wording stays in the plural for a single copy.
    EXPECT_TRUE(outcome.report.contains(QStringLiteral(": 1 copies installed\r\n")));
    for (int row = 0; row < kRowCount; ++row)
        EXPECT_FALSE(outcome.failed[static_cast<size_t>(row)]) << row << outcome.report.toStdString();
    EXPECT_TRUE(outcome.report.contains(QStringLiteral(": SUMMARY: No problems found.\r\n")));
    EXPECT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join(u'\n').toStdString();
    // Every path the report names exists.
    const QRegularExpression quoted(QStringLiteral("'(/[^']+)'"));
    // Takes each absolute path in single quotes: "'/tmp/a/VxDiag'" gives "/tmp/a/VxDiag". A quoted
    // name without a leading slash, such as 'libQmRoutineParser.so', does not match.
    for (auto match = quoted.globalMatch(outcome.report); match.hasNext();) {
        const QString path = match.next().captured(1);
        // A path that the report itself declares absent is exempt, since naming it is then
        // correct.
        if (!outcome.report.contains(
                QStringLiteral("The file '") + path + QStringLiteral("' does not exist"))) {
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        }
    }
    // Lines: a blank, the time, ": ", the text; separators of 80 "-".
    EXPECT_TRUE(outcome.report.startsWith(u' ' + QString(80, u'-') + QStringLiteral("\r\n ")));
    // No line end follows the last separator; the window adds one when it saves the report.
    EXPECT_TRUE(outcome.report.endsWith(QStringLiteral(": FINISHED\r\n ") + QString(80, u'-')));
}

TEST_F(DiagnosisRunTest, AMovedParserIsRegisteredAgainOnlyWithConsent)
{
    const QString moved = m_root + QStringLiteral("elsewhere/libQmRoutineParser.so");
    // QFile::rename does not create folders, so the target folder has to exist first.
    QDir().mkpath(m_root + QStringLiteral("elsewhere"));
    // The registry still names the old place in the prefix, so the entry now points at nothing
    // while the file can be found elsewhere on the drive.
    ASSERT_TRUE(QFile::rename(m_prefix + QStringLiteral("libQmRoutineParser.so"), moved));

    ScriptedHost refusing;
    // An answer of 1 is the second button, No. There are several so that further questions in the
    // same run are refused as well.
    refusing.answers = { 1, 1, 1, 1, 1, 1, 1, 1 };
    const Outcome no = RunOnce(refusing);
    EXPECT_TRUE(no.failed[4]);
    EXPECT_TRUE(no.report.contains(
        QStringLiteral("PROBLEM: The user did not permit to register the COM server at '") + moved));
    // Looks for one entry in the list rather than comparing all of it, so other problems with the
    // same description do not disturb the check.
    EXPECT_TRUE(Statuses(no, QStringLiteral("referenced by the system registry does not exist"))
                    .contains(QStringLiteral("NOT FIXED.")));

    ScriptedHost agreeing;
    const Outcome yes = RunOnce(agreeing);
    EXPECT_FALSE(yes.failed[4]) << yes.report.toStdString();
    // The spelling "Succesfully" is the report's own and has to match letter for letter.
    EXPECT_TRUE(
        yes.report.contains(QStringLiteral("SOLVED: Succesfully registered the COM server at '") + moved));
    EXPECT_EQ(Registry::Default().GetValue(Root::LocalMachine, kParserKey, QString())->text, moved);

    // A further run with nothing left to repair shows that the new registration is accepted as
    // sound and was not merely reported as solved.
    ScriptedHost third;
    const Outcome clean = RunOnce(third);
    EXPECT_FALSE(clean.failed[4]);
    EXPECT_TRUE(
        clean.report.contains(QStringLiteral("The COM server 'libQmRoutineParser.so' seems to be OK")));
}

TEST_F(DiagnosisRunTest, AServerThatFailsOrHangsIsNotFixedAndTheRunEnds)
{
    for (const char* kind : { "fail", "hang" }) {
        // Without the whole type library key there is no registered path to check, so the step has
        // to search the drive for a copy and register that one.
        Registry::Default().DeleteKey(Root::LocalMachine,
            QStringLiteral("SOFTWARE\\Classes\\TypeLib\\{F4305126-DDEF-436F-87A2-428F37C7060B}"));
        const QString folder = m_root + QLatin1String(kind) + u'/';
        QDir().mkpath(folder);
        // The folder lies on the private drive, where the search comes across it beside the sound
        // copy in the prefix.
        ASSERT_TRUE(QFile::copy(BuildBinFolder() + QStringLiteral("../diag-fixtures/") + QLatin1String(kind)
                + QStringLiteral("/libQmSubTmr.so"),
            folder + QStringLiteral("libQmSubTmr.so")));
        ScriptedHost host;
        const Outcome outcome = RunOnce(host);
        EXPECT_TRUE(outcome.failed[4]) << kind;
        // The folder in the text proves that the fixture was chosen and tried, not the installed
        // library.
        EXPECT_TRUE(outcome.report.contains(
            QStringLiteral("PROBLEM: Could not register the COM server at '") + folder))
            << kind;
        // For "hang" this is the real point: the server does not return from its registration, so
        // reaching the end means the run stopped waiting for it.
        EXPECT_TRUE(outcome.report.contains(QStringLiteral(": FINISHED"))) << kind;
        // Otherwise the failing copy would still be a candidate when the hanging one has its turn.
        QFile::remove(folder + QStringLiteral("libQmSubTmr.so"));
    }
}

TEST_F(DiagnosisRunTest, BrokenLibrariesAreFoundOutAndAnOldLayerIsReplaced)
{
    // A text file first on the library path under SQLite's name.
    const QString path = m_root + QStringLiteral("libpath/");
    WriteFile(path + QStringLiteral("libsqlite3.so.0"), "not a library\n");
    const QByteArray before = qgetenv("LD_LIBRARY_PATH");
    // The loader read this variable when the process started, so the change does not affect how
    // this process finds its own libraries; it is the run that has to follow the new path.
    qputenv("LD_LIBRARY_PATH", QFile::encodeName(path));
    ScriptedHost host;
    const Outcome text = RunOnce(host);
    // Put back before the checks, so that the later runs in this test do not meet the text file
    // again.
    qputenv("LD_LIBRARY_PATH", before);
    EXPECT_TRUE(text.failed[1]);
    EXPECT_TRUE(text.report.contains(QStringLiteral("PROBLEM: Could not extract version information for '")
        + path + QStringLiteral("libsqlite3.so.0'")));

    // The database layer cut short: the tool still starts, since it does not
    // link it, and the row of the database engine fails.
    const QString dao = m_prefix + QStringLiteral("libvorlex_dao.so");
    // Kept in memory so that the whole library can be restored after the run below.
    const QByteArray daoBytes = ReadFile(dao);
    WriteFile(dao, daoBytes.left(daoBytes.size() / 2));
    QProcess tool;
    // The library named here does not exist. The expected LoadFailed can only come from VxDiag's
    // own code, so it shows that the program got past its start despite the cut library.
    tool.start(m_prefix + QStringLiteral("VxDiag"),
        { QLatin1String(kRegisterArgument), m_root + QStringLiteral("none.so") });
    ASSERT_TRUE(tool.waitForFinished(20000));
    EXPECT_EQ(tool.exitCode(), RegisterResults::LoadFailed) << "the loader refused VxDiag itself";
    ScriptedHost noDao;
    // Refuses the offers, so no repair is made with this host's consent.
    noDao.answers = { 1, 1, 1, 1 };
    const Outcome cutDao = RunOnce(noDao);
    WriteFile(dao, daoBytes);
    EXPECT_TRUE(cutDao.failed[1]);
    // Damage to the database layer must stay in its own row and leave the row of the other layers
    // passed.
    EXPECT_FALSE(cutDao.failed[0]);
    EXPECT_TRUE(cutDao.report.contains(
        QStringLiteral("PROBLEM: Could not extract version information for '") + dao + u'\''));

    // An older build of one of our layers, with a current copy elsewhere on the drive.
    const QString layer = m_prefix + QStringLiteral("libvorlex_wait_cursor.so");
    QDir().mkpath(m_root + QStringLiteral("current"));
    // Has to happen before the layer is replaced, because the installed file is the source of the
    // current copy.
    ASSERT_TRUE(QFile::copy(layer, m_root + QStringLiteral("current/libvorlex_wait_cursor.so")));
    // QFile::copy does not overwrite an existing file.
    QFile::remove(layer);
    ASSERT_TRUE(QFile::copy(
        BuildBinFolder() + QStringLiteral("../diag-fixtures/old/libvorlex_wait_cursor.so"), layer));
    ScriptedHost agreeing;
    const Outcome old = RunOnce(agreeing);
    EXPECT_TRUE(
        old.report.contains(QStringLiteral("Too old version of 'libvorlex_wait_cursor.so' (0.5.0.0)")));
    EXPECT_TRUE(old.report.contains(QStringLiteral("SOLVED: Succesfully copied the component '")));
    EXPECT_FALSE(old.failed[0]) << old.report.toStdString();
    EXPECT_EQ(ReadFile(layer), ReadFile(m_root + QStringLiteral("current/libvorlex_wait_cursor.so")));

    // Cut short: no version, and the row fails.
    const QByteArray bytes = ReadFile(layer);
    WriteFile(layer, bytes.left(bytes.size() / 2));
    // This host agrees to everything and a whole copy still lies in "current", yet the row is
    // expected to fail: a file whose version cannot be read is treated differently from one that
    // is too old.
    ScriptedHost third;
    const Outcome cut = RunOnce(third);
    EXPECT_TRUE(cut.failed[0]);
    EXPECT_TRUE(
        cut.report.contains(QStringLiteral("PROBLEM: Could not extract version information for '") + layer));
}

TEST_F(DiagnosisRunTest, AddinRegistrationsAreWrittenAgainAndAFailedWriteIsNotFixed)
{
    // Const, so it serves only for reading; the changes go through temporary objects on the same
    // path. Its later reads see what the run wrote to the file.
    const ProfileFile ini(WindowsFolder() + QStringLiteral("/VBAddin.ini"));
    ProfileFile(ini.Path()).DeleteKey(QStringLiteral("Add-Ins32"), QStringLiteral("VxVbLink.Connect"));
    // An entry of another add-in, which must come through the repair with its value unchanged.
    ProfileFile(ini.Path())
        .WriteString(QStringLiteral("Add-Ins32"), QStringLiteral("Other.Connect"), QStringLiteral("0"));
    Registry::Default().DeleteKey(Root::CurrentUser, kVbaKey);
    ScriptedHost host;
    const Outcome mended = RunOnce(host);
    EXPECT_EQ(Statuses(mended, QStringLiteral("not registered correctly as a VB add-in")),
        QStringList { QStringLiteral("FIXED.") });
    EXPECT_EQ(Statuses(mended, QStringLiteral("not registered correctly as a VBA VBE add-in")),
        QStringList { QStringLiteral("FIXED.") });
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("Add-Ins32"), QStringLiteral("VxVbLink.Connect")).value_or(QString()),
        QStringLiteral("3"));
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("Add-Ins32"), QStringLiteral("Other.Connect")).value_or(QString()),
        QStringLiteral("0"));
    // The rewritten file must still have Windows line ends.
    EXPECT_TRUE(ReadFile(ini.Path()).contains("\r\n"));
    EXPECT_EQ(
        Registry::Default().GetValue(Root::CurrentUser, kVbaKey, QStringLiteral("LoadBehavior"))->number, 3u);
    EXPECT_FALSE(mended.failed[5]);

    // An INI that cannot be written, even by root: a link into /proc.
    const QString saved = ini.Path() + QStringLiteral(".saved");
    // QFile::rename fails when the new name is taken, so a file left under it is cleared first.
    QFile::remove(saved);
    ASSERT_TRUE(QFile::rename(ini.Path(), saved));
    // The link can be read but has no Add-Ins32 section, so the step finds the registration absent
    // and tries to write it, and only that write fails.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/version"), ini.Path()));
    ScriptedHost locked;
    const Outcome refused = RunOnce(locked);
    // Removes the link, not what it points to, and frees the name so that the saved file can
    // return before the checks.
    QFile::remove(ini.Path());
    QFile::rename(saved, ini.Path());
    EXPECT_EQ(Statuses(refused, QStringLiteral("not registered correctly as a VB add-in")),
        QStringList { QStringLiteral("NOT FIXED.") });
    EXPECT_TRUE(refused.failed[5]);
    EXPECT_FALSE(refused.report.contains(QStringLiteral(": SUMMARY: No problems found.")));
}

TEST_F(DiagnosisRunTest, WithoutTheUninstallKeyOrTheExplorerTheirRowsFail)
{
    // The installed files stay; only the entry that leads to them goes. Step 4 gets its folders
    // from such entries, so without one it has nothing to fault.
    Registry::Default().DeleteKey(Root::LocalMachine,
        QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quilmar Vorlex 2000"));
    ScriptedHost host;
    const Outcome outcome = RunOnce(host);
    EXPECT_TRUE(outcome.failed[2]);
    EXPECT_FALSE(outcome.failed[3]) << "no folder: step 4 lists nothing";
    EXPECT_EQ(Statuses(outcome, QStringLiteral("does not seem to be properly installed")),
        QStringList { QStringLiteral("NOT FIXED.") });

    // Setting up again writes the uninstall key anew, so the second run finds the folder and gets
    // as far as looking for the explorer.
    QProcess setup;
    setup.start(m_prefix + QStringLiteral("VxSetup"), { QStringLiteral("install"), m_prefix });
    ASSERT_TRUE(setup.waitForFinished(60000));
    // The file on disk is called "Vorlex", while the report speaks of "Vorlex.exe".
    QFile::remove(m_prefix + QStringLiteral("Vorlex"));
    ScriptedHost second;
    const Outcome noExplorer = RunOnce(second);
    EXPECT_FALSE(noExplorer.failed[2]);
    EXPECT_TRUE(noExplorer.failed[3]);
    EXPECT_TRUE(noExplorer.report.contains(
        QStringLiteral("Vorlex.exe not found into the directory where Vorlex 2000 was installed.")));
}

TEST_F(DiagnosisRunTest, TheUninstallScriptRemovesWhatWasInstalled)
{
    // A file that the installation did not bring; the script must leave it and its folder alone.
    WriteFile(m_prefix + QStringLiteral("Data/My.vxb"), "user data");
    QProcess uninstall;
    uninstall.start(m_prefix + QStringLiteral("uninstall"), {});
    ASSERT_TRUE(uninstall.waitForFinished(60000));
    EXPECT_EQ(uninstall.exitCode(), 0) << uninstall.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(m_prefix + QStringLiteral("VxDiag")));
    EXPECT_FALSE(QFile::exists(m_prefix + QStringLiteral("libQmSubTmr.so")));
    EXPECT_TRUE(QFile::exists(m_prefix + QStringLiteral("Data/My.vxb")));
    // The script runs in another process, so this also relies on Registry::Default() seeing
    // changes made outside this one.
    EXPECT_FALSE(Registry::Default().KeyExists(Root::LocalMachine,
        QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quilmar Vorlex 2000")));
    EXPECT_FALSE(Registry::Default().GetValue(Root::LocalMachine, kTimerKey, QString()).has_value());
}

TEST(NewestComponentTest, TheHighestVersionWinsTheFirstDriveKeepsATieAndStrangersAreNotOffered)
{
    const QString c = NewFolder(QStringLiteral("c"));
    const QString d = NewFolder(QStringLiteral("d"));
    const QString library = BuildBinFolder() + QStringLiteral("libQmSubTmr.so"); // 1.0.0.0
    // The same file on both drives makes a true tie in the version.
    for (const QString& drive : { d, c })
        ASSERT_TRUE(QFile::copy(library, drive + QStringLiteral("libQmSubTmr.so")));
    // A file with the right name but no readable version must not win, nor stop the search.
    WriteFile(d + QStringLiteral("sub/libQmSubTmr.so"), "no version");
    // D stands first in the table, but the copy on C is expected, so a tie is not settled by the
    // order of this list.
    SetDriveTableForTests(
        std::vector<Drive> { { u'D', d, DriveTypes::Fixed }, { u'C', c, DriveTypes::Fixed } });
    ScriptedHost host;
    Diagnosis run(host);
    EXPECT_EQ(
        run.SearchForNewestComponent(QStringLiteral("libQmSubTmr.so")), c + QStringLiteral("libQmSubTmr.so"));

    // A newer copy that another user owns could be anything: it is passed over.
    const QString planted = d + QStringLiteral("planted/libQmSubTmr.so");
    QDir().mkpath(d + QStringLiteral("planted"));
    ASSERT_TRUE(QFile::copy(FixtureFolderOf("hang") + QStringLiteral("libQmSubTmr.so"), planted));
    // Giving a file to another owner takes root's rights, so this part is left out for other
    // users.
    if (::getuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
        EXPECT_EQ(run.SearchForNewestComponent(QStringLiteral("libQmSubTmr.so")),
            c + QStringLiteral("libQmSubTmr.so"));
        ASSERT_EQ(::chown(QFile::encodeName(planted).constData(), 0, 0), 0);
    }
    // The same file now belongs to the user running the test and wins by its version, so the
    // earlier refusal was due to the owner alone.
    EXPECT_EQ(run.SearchForNewestComponent(QStringLiteral("libQmSubTmr.so")), planted);
    // This test has no fixture to reset the table for it.
    SetDriveTableForTests(std::nullopt);
}

TEST(ProblemRecordTest, TextsEndInAFullStopAndATabCannotBreakTheRecord)
{
    ScriptedHost host;
    Diagnosis run(host);
    // An empty description becomes a lone full stop, while the details are taken as given: "at
    // least 1.2.0" gets none.
    run.AddProblem(QStringLiteral("FIXED"), QString(), QStringLiteral("at least 1.2.0"));
    // A tab separates the items of a record, so one inside a text is turned into a blank;
    // otherwise the bag would cut the description at "/a".
    run.AddProblem(QStringLiteral("NOT FIXED"), QStringLiteral("The file '/a\tb/x.so' does not exist"),
        QStringLiteral("Done."));
    ASSERT_EQ(run.Problems().size(), 2);
    EXPECT_EQ(run.Problems()[0], QStringLiteral("STATUS=FIXED.\tDESCRIPTION=.\tDETAILS=at least 1.2.0\t"));
    services::CStringBag bag;
    bag.SetContents(run.Problems()[1]);
    EXPECT_EQ(
        bag.ReadItem(QStringLiteral("Description")), QStringLiteral("The file '/a b/x.so' does not exist."));
    EXPECT_EQ(bag.ReadItem(QStringLiteral("Details")), QStringLiteral("Done."));
}

TEST(VbaAddinRepairTest, ARegistryThatRefusesTheWriteIsNotFixed)
{
    // A registry file in a folder of the kernel's: it reads as empty and takes no write, even from root.
    registry::Registry refusing(QStringLiteral("/proc/sys/vorlex-registry"));
    DiagnosisSetup setup;
    // The run keeps a pointer, so the registry has to be declared first and outlive it.
    setup.registry = &refusing;
    ScriptedHost host;
    Diagnosis run(host, setup);
    // Calls the one step directly, without Start, so the single problem checked below can only
    // come from it.
    run.AnalyzeRegistryAddins();
    EXPECT_TRUE(run.GetReport().Text().contains(
        QStringLiteral(": PROBLEM: Vorlex 2000 not registered correctly as a VBA VBE add-in\r\n")));
    EXPECT_FALSE(run.GetReport().Text().contains(QStringLiteral("PROBLEM FIXED")));
    ASSERT_EQ(run.Problems().size(), 1);
    EXPECT_TRUE(run.Problems().first().startsWith(QStringLiteral("STATUS=NOT FIXED.\t")));
    // A repair that was tried but refused must still mark the add-in row as failed.
    EXPECT_TRUE(run.RowFailed(5));
}

TEST_F(DiagnosisRunTest, VxDiagNeedsNothingButTheToolkitAndTheRunTime)
{
    const auto elf = ElfFile::Open(m_prefix + QStringLiteral("VxDiag"));
    ASSERT_TRUE(elf);
#ifdef __SANITIZE_ADDRESS__
    // The sanitizers' libraries belong to the run time of a sanitized build.
    const QString sanitizers = QStringLiteral("|lib(a|ub)san\\.so");
#else
    // Empty here, so the %1 in the pattern adds nothing; in a sanitized build it adds further
    // alternatives, which is why that text begins with "|".
    const QString sanitizers;
#endif
    // Anchored at the start only, so the version suffix may follow: "libc.so.6" matches by
    // "libc.so", while "libvorlex_dao.so" matches no alternative.
    const QRegularExpression allowed(QStringLiteral("^(libQt6(Core|Gui|Widgets|Svg|DBus)\\.so|libc\\.so|"
                                                    "libm\\.so|libstdc\\+\\+\\.so|libgcc_s\\.so|ld-linux%1)")
                                         .arg(sanitizers));
    for (const QString& needed : elf->Needed())
        EXPECT_TRUE(allowed.match(needed).hasMatch()) << needed.toStdString();
}

TEST_F(DiagnosisRunTest, InstalledCopiesAreFoundByTheirKeyAndEveryFolderCounts)
{
    const QString uninstall = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
    const QString own = uninstall + QStringLiteral("Quilmar Vorlex 2000");
    // Reads through the optional without a check, so the key and the value have to exist; SetUp's
    // installation has written them.
    const auto text = [&](const QString& key, const char* name) {
        return Registry::Default().GetValue(Root::LocalMachine, key, QLatin1String(name))->text;
    };
    const QString ownUninstall = text(own, "UninstallString");
    const QString ownName = text(own, "DisplayName");
    // Deleted and written again after the two others, so that this copy comes last in the list and
    // the broken one is analysed before it.
    Registry::Default().DeleteKey(Root::LocalMachine, own);
    // Listed first: an old copy whose folder has lost the explorer, under the
    // prefix in lower case with further words; then a key without the maker's word.
    const QString old = m_root + QStringLiteral("Old Copy");
    WriteFile(old + QStringLiteral("/uninstall"), "#!/bin/sh\n");
    // Writes the path in double quotes, as a command line. An empty name leaves DisplayName out
    // altogether, which the report shows as "Name not available".
    const auto put = [&](const QString& key, const QString& path, const QString& name) {
        Registry::Default().SetValue(Root::LocalMachine, key, QStringLiteral("UninstallString"),
            registry::Value::String(u'"' + path + u'"'));
        if (!name.isEmpty())
            Registry::Default().SetValue(
                Root::LocalMachine, key, QStringLiteral("DisplayName"), registry::Value::String(name));
    };
    // Differs from the real key in case and has words added, yet it must count as an installation;
    // "Vorlex 2000" on the next call lacks the leading word and must not.
    put(uninstall + QStringLiteral("quilmar vorlex 2000 old copy"), old + QStringLiteral("/uninstall"), {});
    put(uninstall + QStringLiteral("Vorlex 2000"), m_root + QStringLiteral("Elsewhere/uninstall"),
        QStringLiteral("Not ours"));
    Registry::Default().SetValue(
        Root::LocalMachine, own, QStringLiteral("UninstallString"), registry::Value::String(ownUninstall));
    Registry::Default().SetValue(
        Root::LocalMachine, own, QStringLiteral("DisplayName"), registry::Value::String(ownName));

    ScriptedHost host;
    const Outcome outcome = RunOnce(host);
    EXPECT_TRUE(outcome.report.contains(
        QStringLiteral(":     ") + old + QStringLiteral(", Uninstall exists: True, Name not available\r\n")));
    EXPECT_TRUE(outcome.report.contains(QStringLiteral(": 2 copies installed\r\n")));
    EXPECT_FALSE(outcome.report.contains(QStringLiteral("Not ours")));
    // Both folders are listed, not just the first or the last one found.
    EXPECT_EQ(outcome.report.count(QStringLiteral("Listing files in install directory: ")), 2);
    EXPECT_FALSE(outcome.failed[2]);
    // The sound folder analysed last does not hide the broken one.
    EXPECT_TRUE(outcome.failed[3]);
    // One entry only: the sound installation adds no problem of its own.
    EXPECT_EQ(Statuses(outcome, QStringLiteral("Vorlex.exe not found")),
        QStringList { QStringLiteral("NOT FIXED.") });
}

TEST_F(DiagnosisRunTest, AMissingLayerIsCopiedInAndAnUnwritableFolderIsNotFixed)
{
    const QString layer = m_prefix + QStringLiteral("libvorlex_wait_cursor.so");
    const QString copy = m_root + QStringLiteral("spare/libvorlex_wait_cursor.so");
    QDir().mkpath(m_root + QStringLiteral("spare"));
    // Moved out of the prefix but still on the private drive, so the search can find it there.
    ASSERT_TRUE(QFile::rename(layer, copy));
    ScriptedHost host;
    const Outcome outcome = RunOnce(host);
    EXPECT_TRUE(
        outcome.report.contains(QStringLiteral("The file '") + layer + QStringLiteral("' does not exist")));
    EXPECT_TRUE(outcome.report.contains(QStringLiteral("SOLVED: Succesfully copied the component '") + copy
        + QStringLiteral("' to '") + layer));
    // The absent file counts as one problem, and its status is that of the finished repair.
    EXPECT_EQ(Statuses(outcome, QStringLiteral("does not exist")), QStringList { QStringLiteral("FIXED.") });
    EXPECT_FALSE(outcome.failed[0]) << outcome.report.toStdString();
    EXPECT_EQ(ReadFile(layer), ReadFile(copy));

    // No write right, even for root: the kernel's folders take no new files.
    DiagnosisSetup setup;
    setup.programFolder = m_prefix;
    // This host consents and usable copies exist on the drive, so neither a refusal nor an empty
    // search can be the cause of the failure below.
    ScriptedHost agreeing;
    Diagnosis run(agreeing, setup);
    // Calls the repair alone: the name to look for, the lowest version accepted and the folder to
    // copy into. The low "0.1" lets the installed version qualify, so the attempt gets as far as
    // the copy.
    EXPECT_FALSE(run.SearchAndCopyProperVersion(
        QStringLiteral("libvorlex_wait_cursor.so"), QStringLiteral("0.1"), QStringLiteral("/proc/sys/")));
    EXPECT_TRUE(run.GetReport().Text().contains(QStringLiteral("PROBLEM: Could not copy the component '")));
    EXPECT_TRUE(run.GetReport().Text().contains(QStringLiteral("' to '/proc/sys/libvorlex_wait_cursor.so'")));
    ASSERT_EQ(run.Problems().size(), 1);
    EXPECT_TRUE(run.Problems().first().startsWith(QStringLiteral("STATUS=NOT FIXED.\t")));
}

TEST_F(DiagnosisRunTest, AnyAddinEntryBecomesThreeQuietlyAndACheckThatFailsIsAProblem)
{
    const QString iniPath = WindowsFolder() + QStringLiteral("/VBAddin.ini");
    ProfileFile ini(iniPath);
    // An entry that exists with another value is set to 3 without a word in the report, whereas an
    // absent entry is a problem that the report names.
    ini.WriteString(QStringLiteral("Add-Ins32"), QStringLiteral("VxVbLink.Connect"), QStringLiteral("0"));
    // A VBA key that has its Description is left as it is.
    Registry::Default().DeleteKey(Root::CurrentUser, kVbaKey);
    // The Description alone is enough for the step to leave the key alone, so the LoadBehavior it
    // lacks must still be absent after the run.
    Registry::Default().SetValue(Root::CurrentUser, kVbaKey, QStringLiteral("Description"),
        registry::Value::String(QStringLiteral("Mine")));
    ScriptedHost host;
    const Outcome quiet = RunOnce(host);
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("Add-Ins32"), QStringLiteral("VxVbLink.Connect")).value_or(QString()),
        QStringLiteral("3"));
    EXPECT_FALSE(quiet.report.contains(QStringLiteral("not registered correctly")));
    EXPECT_FALSE(Registry::Default().GetValue(Root::CurrentUser, kVbaKey, QStringLiteral("LoadBehavior")));
    EXPECT_TRUE(Statuses(quiet, QStringLiteral("add-in")).isEmpty());

    // A file the step cannot read: the error box, a problem of its own, and no clean summary.
    const QString saved = iniPath + QStringLiteral(".saved");
    QFile::remove(saved);
    ASSERT_TRUE(QFile::rename(iniPath, saved));
    // A folder under the file's name makes the reading itself fail, unlike the link into /proc,
    // which can be read and refuses only the write.
    QDir().mkpath(iniPath);
    ScriptedHost failing;
    const Outcome broken = RunOnce(failing);
    // Clears the folder so that the real file can take its name again before the checks.
    QDir(iniPath).removeRecursively();
    QFile::rename(saved, iniPath);
    EXPECT_EQ(
        failing.errors, QStringList { QStringLiteral("FMain.AnalyzeVbAddinIni: CFile component failure") });
    EXPECT_EQ(Statuses(broken, QStringLiteral("The check in 'FMain.AnalyzeVbAddinIni' ended in an error")),
        QStringList { QStringLiteral("NOT FIXED.") });
    EXPECT_TRUE(broken.failed[5]);
    EXPECT_FALSE(broken.report.contains(QStringLiteral("No problems found.")));
    // An error inside one step is caught there; the run goes on to its end.
    EXPECT_TRUE(broken.report.contains(QStringLiteral(": FINISHED")));
}

// Answers the window's boxes: Yes to every question.
class YesBoxes : public services::BoxScript {
public:
    // The default answer stands for the first button, Yes.
    services::MessageAnswer Answer(const services::MessageRequest& request) override
    {
        seen.append(request.caption);
        return {};
    }
    QStringList seen;
};

TEST_F(DiagnosisRunTest, TheWindowRunsReportsAndSavesTheReport)
{
    DiagnosisSetup setup;
    setup.programFolder = m_prefix;
    setup.registrationHelper = m_prefix + QStringLiteral("VxDiag");
    ui::FMain window(Registry::Default(), setup);
    YesBoxes boxes;
    // Set before the run starts, so questions go to the script instead of opening boxes that would
    // wait for a click.
    window.Context().Boxes = &boxes;
    window.show();
    auto* start = window.findChild<QPushButton*>(QStringLiteral("cmdStart"));
    auto* cancel = window.findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    ASSERT_TRUE(start && cancel);
    // Enter anywhere but on a button is the default button, Start.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent returns only after the window has dealt with the key, and the whole run takes
    // place in that time, so the captions can be checked next.
    QApplication::sendEvent(&window, &enter);
    // One button leads through the stages: it starts the run, then shows the report, then saves
    // it.
    EXPECT_EQ(start->text(), QStringLiteral("&Report"));
    EXPECT_EQ(cancel->text(), QStringLiteral("&Close"));
    start->click();
    EXPECT_EQ(start->text(), QStringLiteral("&Save"));
    const QString target = NewFolder() + QStringLiteral("Vorlex Diagnosis Report.txt");
    // Stands in for the save dialog while this object lives, and reports the target as accepted.
    shell::ScopedFileDialogHandler dialog([&](const shell::FileDialogRequest& request) {
        EXPECT_EQ(request.title, QStringLiteral("Save detailed report to..."));
        return shell::FileDialogResult { true, { target }, 1 };
    });
    start->click();
    // The file is the report in code page 1252 plus one closing line end, which the report's text
    // does not have itself.
    EXPECT_EQ(ReadFile(target), ToCp1252(window.Run().GetReport().Text()) + "\r\n");
    EXPECT_TRUE(ReadFile(target).contains(": SUMMARY: "));
}

// Answers the question that ends a run from the script, Yes to the rest, and
// notes how the status sentence looked when it was asked.
class CancelBoxes : public services::BoxScript {
public:
    // The window is needed because the labels have to be looked at while the question is open, not
    // after the run.
    explicit CancelBoxes(ui::FMain& window)
        : m_window(window)
    {
    }
    services::MessageAnswer Answer(const services::MessageRequest& request) override
    {
        // Any other question gets Yes and is not counted, so "asked" tells how often the closing
        // of the window was questioned.
        if (!request.text.startsWith(QStringLiteral("This will cause the diagnose program to be closed.")))
            return {};
        const auto bold = [&](const char* name) {
            const auto* label = m_window.findChild<QLabel*>(QLatin1String(name));
            // An absent label counts as not bold.
            return label && label->font().bold();
        };
        sentence = { bold("lblStatus1"), bold("lblStatus2") };
        ++asked;
        return { choice };
    }
    // 1 is No and lets the run go on; 0 is Yes and ends it.
    int choice = 1;
    int asked = 0;
    std::pair<bool, bool> sentence;

private:
    ui::FMain& m_window;
};

const QString kPlacementKey
    = QStringLiteral("Software\\Quilmar\\Vorlex 2000 Diagnostics\\Windows settings\\FMain");

TEST_F(DiagnosisRunTest, TheCloseBoxDuringARunAsksAndYesEndsWithoutSummaryOrPlacement)
{
    DiagnosisSetup setup;
    setup.programFolder = m_prefix;
    setup.registrationHelper = m_prefix + QStringLiteral("VxDiag");
    // Starts without a stored placement, so that finding the key later proves that this window
    // wrote it.
    Registry::Default().DeleteKey(Root::LocalMachine, kPlacementKey);
    for (const int choice : { 1, 0 }) {
        ui::FMain window(Registry::Default(), setup);
        CancelBoxes boxes(window);
        boxes.choice = choice;
        window.Context().Boxes = &boxes;
        window.show();
        // Waits in the event queue until the run started by the click below handles events, so the
        // close arrives in the middle of the run.
        QTimer::singleShot(0, &window, [&] { window.close(); });
        // Returns only when the run has ended, whether completed or abandoned.
        window.findChild<QPushButton*>(QStringLiteral("cmdStart"))->click();
        EXPECT_EQ(boxes.asked, 1) << choice;
        EXPECT_EQ(boxes.sentence, std::make_pair(true, false))
            << "\"Working\" bold, \"- please wait...\" not";
        const QString report = window.Run().GetReport().Text();
        if (choice == 1) {
            EXPECT_TRUE(window.isVisible());
            EXPECT_TRUE(report.contains(QStringLiteral(": SUMMARY: ")));
            // Esc is the Close button once the run is over; closing keeps the placement.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&window, &escape);
            EXPECT_FALSE(window.isVisible());
            EXPECT_TRUE(Registry::Default().KeyExists(Root::LocalMachine, kPlacementKey));
            // Cleared for the next round, which has to show that an abandoned run writes no
            // placement.
            Registry::Default().DeleteKey(Root::LocalMachine, kPlacementKey);
        } else {
            EXPECT_TRUE(window.Abandoned());
            EXPECT_FALSE(window.isVisible());
            EXPECT_FALSE(report.contains(QStringLiteral("SUMMARY")));
            EXPECT_FALSE(Registry::Default().KeyExists(Root::LocalMachine, kPlacementKey));
        }
    }
}

TEST_F(DiagnosisRunTest, TheWindowStartsCentredAndThenWhereItWasClosed)
{
    Registry::Default().DeleteKey(Root::LocalMachine, kPlacementKey);
    QPoint closedAt;
    {
        ui::FMain window(Registry::Default());
        window.show();
        const QRect desk = window.screen()->availableGeometry();
        // Centred before it was shown, when the frame it gets from the desktop was not yet known.
        const QPoint frame = window.geometry().topLeft() - window.frameGeometry().topLeft();
        // The distance is the sum of both axes. With a frame of 28 pixels above and 4 on the other
        // sides, a window placed without regard to it is off by 4 across and 16 down, 20 in all,
        // within the 4 + 28 + 2 allowed. The 2 covers rounding.
        EXPECT_LE(
            (window.frameGeometry().center() - desk.center()).manhattanLength(), frame.manhattanLength() + 2);
        // Moved off the centre, so that the second window cannot pass by merely being centred
        // again.
        window.move(window.pos() + QPoint(17, 23));
        closedAt = window.frameGeometry().topLeft();
        // Closing stores the placement, so the position is noted before it and the next window is
        // made after it.
        window.close();
    }
    ui::FMain again(Registry::Default());
    again.show();
    EXPECT_EQ(again.frameGeometry().topLeft(), closedAt);
}

} // namespace
} // namespace vx::diag
