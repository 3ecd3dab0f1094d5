/*
 * Sends shell requests to small scripts that stand in for the desktop's programs and checks what
 * those were given. The fixture puts a folder of its own first on the PATH; a fake program there
 * writes its arguments to a record file, and the test waits for that file because the program runs
 * detached. Other tests install handlers for failed opens, for properties or for the whole shell,
 * and take them away again. The last test starts a process directly and waits for its end.
 */
#include "platform/shell/ShellRequest.h"
#include "TestEnvironment.h"
#include "platform/shell/Process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace vx::test {
namespace {

using namespace shell;

// Fake desktop programs on the PATH that record their arguments, one per line.
class DesktopShellTest : public testing::Test {
protected:
    // File names are appended straight to m_bin, so it must end in a slash. The old PATH stays
    // behind it, which keeps the system's tools reachable unless a test narrows the PATH itself.
    void SetUp() override
    {
        m_bin = NewFolder(QStringLiteral("bin"));
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_bin) + ":" + m_oldPath);
    }
    // The environment belongs to the whole process, so a narrowed PATH would otherwise reach the
    // tests that follow.
    void TearDown() override { qputenv("PATH", m_oldPath); }

    QString FakeProgram(const QString& name)
    {
        // The script writes to a .part file and renames it, so the record appears complete or not
        // at all. It names /bin/mv in full because some tests leave just m_bin on the PATH.
        // Without arguments the record is still made, but empty.
        const QString record = m_bin + name + QStringLiteral(".args");
        WriteFile(m_bin + name,
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + QFile::encodeName(record)
                + ".part\"\n/bin/mv \"" + QFile::encodeName(record) + ".part\" \"" + QFile::encodeName(record)
                + "\"\n");
        QFile::setPermissions(
            m_bin + name, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return record;
    }

    // The recorded arguments once the detached program has written them.
    QByteArray Recorded(const QString& record)
    {
        // A detached program gives nothing to wait on, so the file's existence is the signal.
        // After ten seconds the read goes ahead anyway and the caller's comparison fails.
        QDeadlineTimer deadline(10000);
        while (!QFile::exists(record) && !deadline.hasExpired())
            QThread::msleep(10);
        return ReadFile(record);
    }

    QString m_bin;
    QByteArray m_oldPath;
};

TEST_F(DesktopShellTest, DocumentsAndAddressesGoToTheOpenerAsOneArgument)
{
    const QString record = FakeProgram(QStringLiteral("xdg-open"));
    const QString folder = NewFolder(QStringLiteral("attachments"));
    // A blank, a semicolon and $(x) would be split or expanded if the path ever went through a
    // command line.
    const QString attachment = folder + QStringLiteral("a b;$(x).txt");
    WriteFile(attachment, "text");

    // The verb, the parameters and the folder do not reach the opener: its single argument is the
    // document.
    EXPECT_EQ(
        DesktopShellExecute({ QStringLiteral("print"), attachment, QStringLiteral("--ignored"), folder }),
        ShellResults::Success);
    EXPECT_EQ(Recorded(record), QFile::encodeName(attachment) + "\n");

    // Recorded returns as soon as the file exists, so a leftover record would be read as the
    // answer to the next request.
    QFile::remove(record);
    EXPECT_EQ(DesktopShellExecute(
                  { QStringLiteral("open"), QStringLiteral("https://www.quilmar.example/?a=1&b=2"), {}, {} }),
        ShellResults::Success);
    EXPECT_EQ(Recorded(record), "https://www.quilmar.example/?a=1&b=2\n");
}

TEST_F(DesktopShellTest, AnOpenerThatFindsNoProgramIsToldOnTheEventLoop)
{
    // As xdg-open ends when the desktop has no browser: status 3, later.
    const QString opener = m_bin + QStringLiteral("xdg-open");
    const QString document = NewFolder() + QStringLiteral("notes.txt");
    WriteFile(document, "x");
    QStringList told;
    // The handler refers to the local list, so it must be removed before the test ends. It is
    // called while events are processed, which the loop below does.
    SetOpenFailedHandler([&](const QString& target) { told << target; });
    auto waitForOpener = [&](qsizetype expected, int milliseconds) {
        QDeadlineTimer deadline(milliseconds);
        while (told.size() < expected && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    const QString url = QStringLiteral("https://www.quilmar.example/");
    for (const char* status : { "3", "0" }) {
        // The same opener is rewritten to end with 3 first and then with 0, so the second pass
        // shows that success tells nobody.
        WriteFile(opener, QByteArray("#!/bin/sh\nexit ") + status + "\n");
        QFile::setPermissions(
            opener, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Success means that the opener was started; its exit status arrives later and does not
        // change this result.
        EXPECT_EQ(DesktopShellExecute({ QStringLiteral("open"), url, {}, {} }), ShellResults::Success);
        EXPECT_EQ(DesktopShellExecute({ QStringLiteral("open"), document, {}, {} }), ShellResults::Success);
        // Both failures are told; openers that succeed add nothing (the
        // third tell never comes, so the loop gives them a second).
        waitForOpener(*status == '3' ? 2 : 3, *status == '3' ? 10000 : 1000);
    }
    // The two openers end in no fixed order, so the list is sorted before it is compared.
    told.sort();
    EXPECT_EQ(told, (QStringList { document, url }));
    SetOpenFailedHandler({});
}

TEST_F(DesktopShellTest, ResultsNameWhatIsMissing)
{
    const QString folder = NewFolder();
    // The folder exists and just the file is missing; in the next request the folder itself is
    // missing, which gives the other result.
    EXPECT_EQ(DesktopShellExecute({ QStringLiteral("open"), folder + QStringLiteral("none.txt"), {}, {} }),
        ShellResults::FileNotFound);
    EXPECT_EQ(DesktopShellExecute({ QStringLiteral("open"), folder + QStringLiteral("no/none.txt"), {}, {} }),
        ShellResults::PathNotFound);
    // No opener on the PATH: no association.
    qputenv("PATH", QFile::encodeName(m_bin));
    // The document has to exist, or the request would end with FileNotFound before an opener is
    // looked for.
    WriteFile(folder + QStringLiteral("doc.txt"), "x");
    EXPECT_EQ(DesktopShellExecute({ QStringLiteral("open"), folder + QStringLiteral("doc.txt"), {}, {} }),
        ShellResults::NoAssociation);
    EXPECT_TRUE(IsAddress(QStringLiteral("mailto:a@b.example")));
    // The drive letter and its colon look like a scheme but must not count as one.
    EXPECT_FALSE(IsAddress(QStringLiteral("C:\\Temp\\x.doc")));
}

TEST_F(DesktopShellTest, ProgramsStartByPathWithTheirParametersAsArguments)
{
    const QString record = FakeProgram(QStringLiteral("unpack tool"));
    // Double quotes group "two words" into one argument and are removed. Nothing is expanded, so
    // $(HOME) and the semicolon arrive as plain text.
    EXPECT_EQ(DesktopShellExecute({ QStringLiteral("open"), m_bin + QStringLiteral("unpack tool"),
                  QStringLiteral("/x \"two words\" $(HOME) ;"), {}, true }),
        ShellResults::Success);
    EXPECT_EQ(Recorded(record), "/x\ntwo words\n$(HOME)\n;\n");

    // Opened as a document, an executable file goes to the opener, not run.
    const QString opened = FakeProgram(QStringLiteral("xdg-open"));
    // Clears the record of the first run, so that its absence at the end shows the program was not
    // started again.
    QFile::remove(record);
    EXPECT_EQ(DesktopShellExecute({ QStringLiteral("open"), m_bin + QStringLiteral("unpack tool"), {}, {} }),
        ShellResults::Success);
    EXPECT_EQ(Recorded(opened), QFile::encodeName(m_bin) + "unpack tool\n");
    EXPECT_FALSE(QFile::exists(record));
    EXPECT_EQ(SplitParameters(QStringLiteral("a  \"b c\"")),
        (QStringList { QStringLiteral("a"), QStringLiteral("b c") }));
}

TEST_F(DesktopShellTest, ThePanelAndTheInternetOptionsOpenTheDesktopsSettings)
{
    // With just the test's folder on the PATH, a settings program installed on the machine cannot
    // answer.
    qputenv("PATH", QFile::encodeName(m_bin));
    const ShellRequest internet { QStringLiteral("open"), QStringLiteral("rundll32.exe"),
        QStringLiteral("shell32.dll,Control_RunDLL INETCPL.CPL"), {} };
    // As with the Windows call, values up to 32 are failures.
    EXPECT_LE(DesktopShellExecute(internet), 32);
    const QString record = FakeProgram(QStringLiteral("gnome-control-center"));
    EXPECT_EQ(DesktopShellExecute(internet), ShellResults::Success);
    // The request for INETCPL.CPL turns into the settings program's network page.
    EXPECT_EQ(Recorded(record), "network\n");
    QFile::remove(record);
    EXPECT_EQ(DesktopShellExecute({ QStringLiteral("open"), QStringLiteral("rundll32.exe"),
                  QStringLiteral("shell32.dll,Control_RunDLL"), {} }),
        ShellResults::Success);
    // Without an applet name the program starts with no arguments, so the record exists but is
    // empty.
    EXPECT_EQ(Recorded(record), "");
    // The settings program is present by now, so this failure comes from the applet itself, which
    // has no counterpart.
    EXPECT_LE(DesktopShellExecute({ QStringLiteral("open"), QStringLiteral("rundll32.exe"),
                  QStringLiteral("shell32.dll,Control_RunDLL MAIN.CPL @0"), {} }),
        32);
}

TEST_F(DesktopShellTest, PropertiesNeedTheWindowThatShowsThem)
{
    const QString file = NewFolder() + QStringLiteral("p.txt");
    WriteFile(file, "x");
    ShellRequest request { QStringLiteral("properties"), file, {}, {} };
    request.owner = 77;
    // No handler is installed yet, so nothing can show the window, although the file exists.
    EXPECT_EQ(DesktopShellExecute(request), ShellResults::NoAssociation);
    QString shown;
    quintptr owner = 0;
    SetPropertiesHandler([&](const QString& path, quintptr window) {
        shown = path;
        owner = window;
        return true;
    });
    EXPECT_EQ(DesktopShellExecute(request), ShellResults::Success);
    EXPECT_EQ(shown, file);
    EXPECT_EQ(owner, 77u);
    // The handler holds references to the locals above, so it may not outlive them.
    SetPropertiesHandler({});
}

TEST(ShellHooks, TestsReplaceTheShell)
{
    {
        // While this object lives, the handler's value is returned as it is and the path is not
        // examined: 42 for "open", 31 for other verbs.
        ScopedShellHandler shell(
            [](const ShellRequest& request) { return request.verb == QStringLiteral("open") ? 42 : 31; });
        EXPECT_EQ(ShellExecute({ QStringLiteral("open"), QStringLiteral("/nowhere"), {}, {} }), 42);
    }
    // The scope has ended, so the real shell answers again and finds the folder missing.
    EXPECT_EQ(ShellExecute({ QStringLiteral("open"), QStringLiteral("/nowhere/at/all"), {}, {} }),
        ShellResults::PathNotFound);
}

TEST(Processes, WaitingReturnsAfterTheProgramEnded)
{
    const QString folder = NewFolder();
    // The delay makes a call that did not wait fail, as neither the exit code nor the file would
    // be there yet. "out" is a relative name, so finding it in the folder also proves the working
    // directory.
    const ProcessOutcome outcome = StartProgram(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), QStringLiteral("sleep 0.2; echo done > out; exit 3") }, folder, true);
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_EQ(ReadFile(folder + QStringLiteral("out")), "done\n");
    EXPECT_FALSE(StartProgram(folder + QStringLiteral("missing"), {}, {}, true).started);
}

} // namespace
} // namespace vx::test
