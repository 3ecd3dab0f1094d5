// Whole diagnosis runs on a private installation: the build's programs
// installed into a scratch prefix and set up with VxSetup, as a new user has
// them, then broken in the ways users break them.
#include "TestEnvironment.h"
#include "VxDiag/CDrive.h"
#include "VxDiag/Diagnosis.h"
#include "VxDiag/ui/FMain.h"
#include "platform/basic/Profile.h"
#include "platform/basic/Text.h"
#include "platform/registry/Registry.h"
#include "platform/shell/FileDialogHook.h"
#include "services/CStringBag.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <deque>
#include <gtest/gtest.h>

namespace vx::diag {
namespace {

using registry::Registry;
using registry::Root;
using test::BuildBinFolder;
using test::NewFolder;
using test::ReadFile;
using test::WriteFile;

const QString kParserKey
    = TypeLibraryKey(QStringLiteral("{CB09079D-DC26-40B7-92D2-352E240A792B}"), QStringLiteral("1.0"));
const QString kTimerKey
    = TypeLibraryKey(QStringLiteral("{F4305126-DDEF-436F-87A2-428F37C7060B}"), QStringLiteral("1.0"));
const QString kVbaKey = QStringLiteral("Software\\Microsoft\\VBA\\VBE\\6.0\\Addins\\VxVbaLink.Connect");

// Answers every question with the next scripted choice (Yes when none is left) and keeps the error boxes.
class ScriptedHost : public DiagnosisHost {
public:
    void ReportChanged() override { }
    void SetState(int row, int state) override
    {
        if (state != RowStates::Working)
            states[static_cast<size_t>(row)] = state;
    }
    void Pump() override { }
    void StopBlinking() override { }
    void ResumeBlinking() override { }
    int Ask(const services::MessageRequest& request) override
    {
        questions.append(request.title);
        if (answers.empty())
            return 0;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowError(const QString& description, const QString& procedure, long) override
    {
        errors.append(procedure + QStringLiteral(": ") + description);
    }

    std::deque<int> answers;
    QStringList questions;
    QStringList errors;
    std::array<int, kRowCount> states {};
};

class DiagnosisRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = NewFolder(QStringLiteral("drive"));
        m_prefix = m_root + QStringLiteral("Vorlex/");
        QProcess install;
        install.start(qEnvironmentVariable("VORLEX_CMAKE"),
            { QStringLiteral("--install"), qEnvironmentVariable("VORLEX_BUILD_DIR"),
                QStringLiteral("--prefix"), m_prefix });
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
        QProcess setup;
        setup.start(m_prefix + QStringLiteral("VxSetup"), { QStringLiteral("install"), m_prefix });
        ASSERT_TRUE(setup.waitForFinished(60000));
        ASSERT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().toStdString();
        // The private drive: a walk of the real root would take seconds and find the build's copies.
        SetDriveTableForTests(std::vector<Drive> { { u'C', m_root, DriveTypes::Fixed } });
    }
    void TearDown() override { SetDriveTableForTests(std::nullopt); }

    struct Outcome {
        QString report;
        QStringList problems;
        std::array<bool, kRowCount> failed {};
    };

    Outcome RunOnce(ScriptedHost& host)
    {
        DiagnosisSetup setup;
        setup.programFolder = m_prefix;
        setup.displayPlatform = QStringLiteral("offscreen");
        setup.registrationHelper = m_prefix + QStringLiteral("VxDiag");
        Diagnosis run(host, setup);
        EXPECT_TRUE(run.Start());
        Outcome outcome { run.GetReport().Text(), run.Problems(), {} };
        for (int row = 0; row < kRowCount; ++row) {
            outcome.failed[static_cast<size_t>(row)] = run.RowFailed(row);
            EXPECT_EQ(host.states[static_cast<size_t>(row)],
                run.RowFailed(row) ? RowStates::Failed : RowStates::Passed);
        }
        return outcome;
    }

    static QStringList Statuses(const Outcome& outcome, const QString& description)
    {
        QStringList statuses;
        for (const QString& problem : outcome.problems) {
            services::CStringBag bag;
            bag.SetContents(problem);
            if (bag.ReadItem(QStringLiteral("Description")).contains(description))
                statuses.append(bag.ReadItem(QStringLiteral("Status")));
        }
        return statuses;
    }

    bool Built(const char* name) const { return QFile::exists(m_prefix + QLatin1String(name)); }

    QString m_root;
    QString m_prefix;
};

TEST_F(DiagnosisRunTest, AFreshInstallationPassesWhereItsPartsExist)
{
    ScriptedHost host;
    const Outcome outcome = RunOnce(host);
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'\n').toStdString();
    for (int step = 1; step <= 10; ++step)
        EXPECT_TRUE(outcome.report.contains(QStringLiteral(": STEP %1: ").arg(step))) << step;
    EXPECT_TRUE(outcome.report.contains(QStringLiteral("2 copies installed"))
        || outcome.report.contains(QStringLiteral("copies installed")));
    EXPECT_FALSE(outcome.failed[0]) << outcome.report.toStdString();
    EXPECT_FALSE(outcome.failed[2]);
    EXPECT_FALSE(outcome.failed[4]) << outcome.report.toStdString();
    EXPECT_FALSE(outcome.failed[5]);
    // Parts not yet built are reported missing, never passed.
    EXPECT_EQ(outcome.failed[1], !Built("libvorlex_dao.so"));
    EXPECT_EQ(outcome.failed[3], !Built("Vorlex"));
    if (Built("libvorlex_dao.so") && Built("Vorlex") && Built("libVxVbaLink.so")) {
        EXPECT_TRUE(outcome.report.contains(QStringLiteral(": SUMMARY: No problems found.")));
    }
    // Every path the report names exists.
    const QRegularExpression quoted(QStringLiteral("'(/[^']+)'"));
    for (auto match = quoted.globalMatch(outcome.report); match.hasNext();) {
        const QString path = match.next().captured(1);
        if (!outcome.report.contains(
                QStringLiteral("The file '") + path + QStringLiteral("' does not exist"))) {
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        }
    }
    // Lines: a blank, the time, ": ", the text; separators of 80 "-".
    EXPECT_TRUE(outcome.report.startsWith(u' ' + QString(80, u'-') + QStringLiteral("\r\n ")));
    EXPECT_TRUE(outcome.report.endsWith(QStringLiteral(": FINISHED\r\n ") + QString(80, u'-')));
}

TEST_F(DiagnosisRunTest, AMovedParserIsRegisteredAgainOnlyWithConsent)
{
    const QString moved = m_root + QStringLiteral("elsewhere/libQmRoutineParser.so");
    QDir().mkpath(m_root + QStringLiteral("elsewhere"));
    ASSERT_TRUE(QFile::rename(m_prefix + QStringLiteral("libQmRoutineParser.so"), moved));

    ScriptedHost refusing;
    refusing.answers = { 1, 1, 1, 1, 1, 1, 1, 1 };
    const Outcome no = RunOnce(refusing);
    EXPECT_TRUE(no.failed[4]);
    EXPECT_TRUE(no.report.contains(
        QStringLiteral("PROBLEM: The user did not permit to register the COM server at '") + moved));
    EXPECT_TRUE(Statuses(no, QStringLiteral("referenced by the system registry does not exist"))
                    .contains(QStringLiteral("NOT FIXED.")));

    ScriptedHost agreeing;
    const Outcome yes = RunOnce(agreeing);
    EXPECT_FALSE(yes.failed[4]) << yes.report.toStdString();
    EXPECT_TRUE(
        yes.report.contains(QStringLiteral("SOLVED: Succesfully registered the COM server at '") + moved));
    EXPECT_EQ(Registry::Default().GetValue(Root::LocalMachine, kParserKey, QString())->text, moved);

    ScriptedHost third;
    const Outcome clean = RunOnce(third);
    EXPECT_FALSE(clean.failed[4]);
    EXPECT_TRUE(
        clean.report.contains(QStringLiteral("The COM server 'libQmRoutineParser.so' seems to be OK")));
}

TEST_F(DiagnosisRunTest, AServerThatFailsOrHangsIsNotFixedAndTheRunEnds)
{
    for (const char* kind : { "fail", "hang" }) {
        Registry::Default().DeleteKey(Root::LocalMachine,
            QStringLiteral("SOFTWARE\\Classes\\TypeLib\\{F4305126-DDEF-436F-87A2-428F37C7060B}"));
        const QString folder = m_root + QLatin1String(kind) + u'/';
        QDir().mkpath(folder);
        ASSERT_TRUE(QFile::copy(BuildBinFolder() + QStringLiteral("../diag-fixtures/") + QLatin1String(kind)
                + QStringLiteral("/libQmSubTmr.so"),
            folder + QStringLiteral("libQmSubTmr.so")));
        ScriptedHost host;
        const Outcome outcome = RunOnce(host);
        EXPECT_TRUE(outcome.failed[4]) << kind;
        EXPECT_TRUE(outcome.report.contains(
            QStringLiteral("PROBLEM: Could not register the COM server at '") + folder))
            << kind;
        EXPECT_TRUE(outcome.report.contains(QStringLiteral(": FINISHED"))) << kind;
        QFile::remove(folder + QStringLiteral("libQmSubTmr.so"));
    }
}

TEST_F(DiagnosisRunTest, BrokenLibrariesAreFoundOutAndAnOldLayerIsReplaced)
{
    // A text file first on the library path under SQLite's name.
    const QString path = m_root + QStringLiteral("libpath/");
    WriteFile(path + QStringLiteral("libsqlite3.so.0"), "not a library\n");
    const QByteArray before = qgetenv("LD_LIBRARY_PATH");
    qputenv("LD_LIBRARY_PATH", QFile::encodeName(path));
    ScriptedHost host;
    const Outcome text = RunOnce(host);
    qputenv("LD_LIBRARY_PATH", before);
    EXPECT_TRUE(text.failed[1]);
    EXPECT_TRUE(text.report.contains(QStringLiteral("PROBLEM: Could not extract version information for '")
        + path + QStringLiteral("libsqlite3.so.0'")));

    // An older build of one of our layers, with a current copy elsewhere on the drive.
    const QString layer = m_prefix + QStringLiteral("libvorlex_wait_cursor.so");
    QDir().mkpath(m_root + QStringLiteral("current"));
    ASSERT_TRUE(QFile::copy(layer, m_root + QStringLiteral("current/libvorlex_wait_cursor.so")));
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
    ScriptedHost third;
    const Outcome cut = RunOnce(third);
    EXPECT_TRUE(cut.failed[0]);
    EXPECT_TRUE(
        cut.report.contains(QStringLiteral("PROBLEM: Could not extract version information for '") + layer));
}

TEST_F(DiagnosisRunTest, AddinRegistrationsAreWrittenAgainAndAFailedWriteIsNotFixed)
{
    const ProfileFile ini(WindowsFolder() + QStringLiteral("/VBAddin.ini"));
    ProfileFile(ini.Path()).DeleteKey(QStringLiteral("Add-Ins32"), QStringLiteral("VxVbLink.Connect"));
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
    EXPECT_TRUE(ReadFile(ini.Path()).contains("\r\n"));
    EXPECT_EQ(
        Registry::Default().GetValue(Root::CurrentUser, kVbaKey, QStringLiteral("LoadBehavior"))->number, 3u);
    EXPECT_FALSE(mended.failed[5]);

    // An INI that cannot be written, even by root: a link into /proc.
    const QString saved = ini.Path() + QStringLiteral(".saved");
    QFile::remove(saved);
    ASSERT_TRUE(QFile::rename(ini.Path(), saved));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/version"), ini.Path()));
    ScriptedHost locked;
    const Outcome refused = RunOnce(locked);
    QFile::remove(ini.Path());
    QFile::rename(saved, ini.Path());
    EXPECT_EQ(Statuses(refused, QStringLiteral("not registered correctly as a VB add-in")),
        QStringList { QStringLiteral("NOT FIXED.") });
    EXPECT_TRUE(refused.failed[5]);
    EXPECT_FALSE(refused.report.contains(QStringLiteral(": SUMMARY: No problems found.")));
}

TEST_F(DiagnosisRunTest, WithoutTheUninstallKeyOrTheExplorerTheirRowsFail)
{
    Registry::Default().DeleteKey(Root::LocalMachine,
        QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quilmar Vorlex 2000"));
    ScriptedHost host;
    const Outcome outcome = RunOnce(host);
    EXPECT_TRUE(outcome.failed[2]);
    EXPECT_FALSE(outcome.failed[3]) << "no folder: step 4 lists nothing";
    EXPECT_EQ(Statuses(outcome, QStringLiteral("does not seem to be properly installed")),
        QStringList { QStringLiteral("NOT FIXED.") });

    QProcess setup;
    setup.start(m_prefix + QStringLiteral("VxSetup"), { QStringLiteral("install"), m_prefix });
    ASSERT_TRUE(setup.waitForFinished(60000));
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
    WriteFile(m_prefix + QStringLiteral("Data/My.vxb"), "user data");
    QProcess uninstall;
    uninstall.start(m_prefix + QStringLiteral("uninstall"), {});
    ASSERT_TRUE(uninstall.waitForFinished(60000));
    EXPECT_EQ(uninstall.exitCode(), 0) << uninstall.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(m_prefix + QStringLiteral("VxDiag")));
    EXPECT_FALSE(QFile::exists(m_prefix + QStringLiteral("libQmSubTmr.so")));
    EXPECT_TRUE(QFile::exists(m_prefix + QStringLiteral("Data/My.vxb")));
    EXPECT_FALSE(Registry::Default().KeyExists(Root::LocalMachine,
        QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quilmar Vorlex 2000")));
    EXPECT_FALSE(Registry::Default().GetValue(Root::LocalMachine, kTimerKey, QString()).has_value());
}

// Answers the window's boxes: Yes to every question.
class YesBoxes : public services::BoxScript {
public:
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
    window.Context().Boxes = &boxes;
    window.show();
    auto* start = window.findChild<QPushButton*>(QStringLiteral("cmdStart"));
    auto* cancel = window.findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    ASSERT_TRUE(start && cancel);
    start->click();
    EXPECT_EQ(start->text(), QStringLiteral("&Report"));
    EXPECT_EQ(cancel->text(), QStringLiteral("&Close"));
    start->click();
    EXPECT_EQ(start->text(), QStringLiteral("&Save"));
    const QString target = NewFolder() + QStringLiteral("Vorlex Diagnosis Report.txt");
    shell::ScopedFileDialogHandler dialog([&](const shell::FileDialogRequest& request) {
        EXPECT_EQ(request.title, QStringLiteral("Save detailed report to..."));
        return shell::FileDialogResult { true, { target }, 1 };
    });
    start->click();
    EXPECT_EQ(ReadFile(target), ToCp1252(window.Run().GetReport().Text()) + "\r\n");
    EXPECT_TRUE(ReadFile(target).contains(": SUMMARY: "));
}

} // namespace
} // namespace vx::diag
