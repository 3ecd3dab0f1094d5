// The installed add-ins in the installed VxHost on a real X server: setup
// registers both and lists the IDE add-in in VBAddin.ini; the host finds
// each only through them, in both of its modes. A fresh install shows the
// tutor once, each add-in saves its toolbar when the host ends, and the
// menu's "Run the Vorlex Explorer" starts the installed explorer.
#include "InstalledPrograms.h"
#include "TestEnvironment.h"

#include "VxDiag/Diagnosis.h"
#include "platform/basic/Profile.h"
#include "platform/basic/System.h"
#include "platform/registry/Registry.h"

#include <QThread>

namespace vx::test {
namespace {

using namespace std::chrono_literals;
using registry::Registry;
using registry::Root;

const QString kSettingsKey = QStringLiteral("Software\\Quilmar\\Vorlex 2000\\Settings");

QString Setting(const QString& name)
{
    const auto value = Registry::Default().GetValue(Root::LocalMachine, kSettingsKey, name);
    return value ? value->text : QStringLiteral("<none>");
}

// The diagnosis steps without their window: nothing to show, and No to any question.
class QuietHost : public diag::DiagnosisHost {
public:
    void ReportChanged() override { }
    void SetState(int, int) override { }
    void Pump() override { }
    void StopBlinking() override { }
    void ResumeBlinking() override { }
    int Ask(const services::MessageRequest&) override { return 1; }
    void ShowError(const QString& description, const QString& procedure, long) override
    {
        ADD_FAILURE() << procedure.toStdString() << ": " << description.toStdString();
    }
};

class AddinEndToEnd : public EndToEnd {
protected:
    // Ends the host from its File menu, as a user does.
    // A busy machine may lose a key press to a window that is still coming up: the keys are pressed
    // again, on the focused window, until the host has ended.
    void ExitHost(const QString& window)
    {
        for (int attempt = 0; attempt < 3 && host.state() != QProcess::NotRunning; ++attempt) {
            Tool({ "windowfocus", "--sync", window });
            Keys({ "alt+f", "x" });
            host.waitForFinished(10000);
        }
        ASSERT_EQ(host.state(), QProcess::NotRunning) << "the host did not end";
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    }

    void TearDown() override
    {
        if (host.state() != QProcess::NotRunning) {
            host.kill();
            host.waitForFinished();
        }
        EndToEnd::TearDown();
    }

    QProcess host;
};

} // namespace

TEST_F(AddinEndToEnd, TheInstalledAddinsLoadInBothHostsShowTheTutorOnceAndStartTheExplorer)
{
    const QByteArray ini = ReadFile(WindowsFolder() + QStringLiteral("/VBAddin.ini"));
    EXPECT_TRUE(ini.contains("VxVbLink.Connect=3")) << ini.toStdString();
    EXPECT_TRUE(Registry::Default().KeyExists(
        Root::CurrentUser, QStringLiteral("Software\\Microsoft\\VBA\\VBE\\6.0\\Addins\\VxVbaLink.Connect")));
    EXPECT_EQ(Setting(QStringLiteral("FirstTime")), QStringLiteral("<none>"));
    // The explorer starts without its first-run questions.
    Registry::Default().SetValue(Root::LocalMachine, kSettingsKey, QStringLiteral("FirstRun"),
        registry::Value::String(QStringLiteral("False")));

    QString window
        = StartProgram(host, QStringLiteral("VxHost"), {}, QStringLiteral("VxHost - Visual Basic$"));
    ASSERT_FALSE(window.isEmpty()) << host.readAllStandardError().toStdString();
    EXPECT_FALSE(WaitForWindow(QStringLiteral("^Vorlex Tutor$"), 20s).isEmpty()) << "the tutor did not open";
    EXPECT_EQ(Setting(QStringLiteral("FirstTime")), QStringLiteral("False"));
    Screenshot(QStringLiteral("host-ide.png"));
    ExitHost(window);
    // The add-in was disconnected and saved its toolbar's placement.
    EXPECT_EQ(Setting(QStringLiteral("CBToolbarVisible")), QStringLiteral("True"));
    EXPECT_EQ(Setting(QStringLiteral("CBToolbarVisible2")), QStringLiteral("<none>"));

    window = StartProgram(host, QStringLiteral("VxHost"), { "--vba" },
        QStringLiteral("VxHost - Visual Basic for Applications"));
    ASSERT_FALSE(window.isEmpty()) << host.readAllStandardError().toStdString();
    EXPECT_TRUE(WaitForWindow(QStringLiteral("^Vorlex Tutor$"), 3s).isEmpty()) << "the tutor opened again";
    // The add-in's menu, by its keys: "&Vorlex", then "&Run the Vorlex Explorer".
    QString explorer;
    for (int attempt = 0; attempt < 2 && explorer.isEmpty(); ++attempt) {
        Tool({ "windowfocus", "--sync", window });
        Keys({ "Escape", "alt+v", "r" });
        explorer = WaitForWindow(QStringLiteral("Quilmar Vorlex 2000"), 30s);
    }
    EXPECT_FALSE(explorer.isEmpty()) << "the explorer did not start";
    if (!explorer.isEmpty()) {
        const qint64 pid = Tool({ "getwindowpid", explorer }).toLongLong();
        Tool({ "windowfocus", "--sync", explorer });
        // The explorer the host started writes to the host's output.
        EXPECT_FALSE(ReadLine(host, 120s, "started").isEmpty()) << "the explorer's start-up did not finish";
        Keys({ "alt+f", "x" });
        if (!WaitFor(
                [&] {
                    return Tool({ "search", "--onlyvisible", "--name", "Quilmar Vorlex 2000" }).isEmpty();
                },
                20s)
            && pid > 0)
            RunProgram(QStringLiteral("kill"), { QString::number(pid) }, environment);
    }
    ExitHost(window);
    EXPECT_EQ(Setting(QStringLiteral("CBToolbarVisible2")), QStringLiteral("True"));

    for (const char* log : { "Logs/VxVbLink Log.txt", "Logs/VxVbaLink Log.txt", "Logs/VxHost Log.txt" }) {
        const QByteArray text = ReadFile(prefix + QString::fromLatin1(log));
        EXPECT_TRUE(text.isEmpty()) << log << ": " << text.toStdString();
    }
}

TEST_F(AddinEndToEnd, TheRegistrationsTheDiagnosisMendsLoadTheAddinInBothHosts)
{
    const QString vbaKey = QStringLiteral("Software\\Microsoft\\VBA\\VBE\\6.0\\Addins\\VxVbaLink.Connect");
    ProfileFile(WindowsFolder() + QStringLiteral("/VBAddin.ini"))
        .DeleteKey(QStringLiteral("Add-Ins32"), QStringLiteral("VxVbLink.Connect"));
    Registry::Default().DeleteKey(Root::CurrentUser, vbaKey);
    Registry::Default().SetValue(Root::LocalMachine, kSettingsKey, QStringLiteral("FirstRun"),
        registry::Value::String(QStringLiteral("False")));

    QuietHost quiet;
    diag::DiagnosisSetup setup;
    setup.programFolder = prefix;
    diag::Diagnosis run(quiet, setup);
    run.AnalyzeVbAddinIni();
    run.AnalyzeRegistryAddins();
    ASSERT_EQ(run.Problems().size(), 2) << run.GetReport().Text().toStdString();
    for (const QString& problem : run.Problems())
        EXPECT_TRUE(problem.startsWith(QStringLiteral("STATUS=FIXED.\t"))) << problem.toStdString();

    // The add-in shows its tutor when it loads for a user who has not seen it.
    const std::pair<QStringList, QString> hosts[] = {
        { {}, QStringLiteral("VxHost - Visual Basic$") },
        { { QStringLiteral("--vba") }, QStringLiteral("VxHost - Visual Basic for Applications") },
    };
    for (const auto& [arguments, name] : hosts) {
        Registry::Default().DeleteValue(Root::LocalMachine, kSettingsKey, QStringLiteral("FirstTime"));
        const QString window = StartProgram(host, QStringLiteral("VxHost"), arguments, name);
        ASSERT_FALSE(window.isEmpty()) << host.readAllStandardError().toStdString();
        EXPECT_FALSE(WaitForWindow(QStringLiteral("^Vorlex Tutor$"), 20s).isEmpty())
            << name.toStdString() << ": the add-in did not load";
        ExitHost(window);
    }
}

} // namespace vx::test
