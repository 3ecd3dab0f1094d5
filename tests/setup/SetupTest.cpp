// VxSetup run as the installer runs it, on a program folder of its own.
#include "TestEnvironment.h"
#include "platform/registry/Registry.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace vx::test {
namespace {

using registry::Registry;
using registry::Root;

// What one run left behind. The tests use three exit codes: 0 for success, 1 for a run that failed
// and 2 for wrong arguments.
struct SetupRun {
    int exitCode;
    QString output;
    QString errors;
};

// Runs the real program as a child process and blocks until it ends, for at most 60 seconds. The
// output is read afterwards, so it is complete.
SetupRun RunSetup(const QStringList& arguments)
{
    QProcess process;
    process.start(BuildBinFolder() + QStringLiteral("VxSetup"), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return { process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
        QString::fromLocal8Bit(process.readAllStandardError()) };
}

// Follows the registry in two steps: the name gives the class id, and the class id gives the path
// of its library. If either entry is missing the result is empty, which is how the tests see that
// a server is no longer registered.
QString ServerOf(const QString& progId)
{
    const auto clsid
        = Registry::Default().GetValue(Root::ClassesRoot, progId + QStringLiteral("\\CLSID"), QString());
    if (!clsid)
        return {};
    const auto path = Registry::Default().GetValue(
        Root::ClassesRoot, QStringLiteral("CLSID\\%1\\InprocServer32").arg(clsid->text), QString());
    return path ? path->text : QString();
}

TEST(SetupTest, InstallRegistersEveryServerOfTheFolderAndUninstallRemovesThem)
{
    const QString folder = NewFolder(QStringLiteral("prefix"));
    // Copies are used so that the paths in the registry can be told from those of the build
    // folder.
    for (const char* name : { "libVxTestServer.so", "libQmSubTmr.so" })
        ASSERT_TRUE(QFile::copy(BuildBinFolder() + QLatin1String(name), folder + QLatin1String(name)));

    const SetupRun install = RunSetup({ QStringLiteral("install"), folder });
    EXPECT_EQ(install.exitCode, 0) << install.errors.toStdString();
    EXPECT_TRUE(install.output.contains(QStringLiteral("Registered libQmSubTmr.so")));
    EXPECT_EQ(ServerOf(QStringLiteral("VxTest.Counter")), folder + QStringLiteral("libVxTestServer.so"));
    EXPECT_EQ(ServerOf(QStringLiteral("QmSubTimer.CTimer")), folder + QStringLiteral("libQmSubTmr.so"));
    // One library serves both QmSubTimer names, so each has to lead to the same file.
    EXPECT_EQ(ServerOf(QStringLiteral("QmSubTimer.GSubclass")), folder + QStringLiteral("libQmSubTmr.so"));
    // The desktop opens .vxb files with the explorer of this folder.
    const QString entry
        = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications/quilmar-vorlex.desktop");
    const QByteArray desktop = ReadFile(entry);
    // The quotes keep a folder with spaces in its name together as one program path; %F is where
    // the desktop puts the chosen files.
    EXPECT_TRUE(desktop.contains("Exec=\"" + QFile::encodeName(folder) + "Vorlex\" %F"))
        << desktop.toStdString();
    EXPECT_TRUE(desktop.contains("MimeType=application/x-vorlex-database;"));
    EXPECT_TRUE(
        ReadFile(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/mime/packages/quilmar-vorlex.xml"))
            .contains("*.vxb"));

    const SetupRun uninstall = RunSetup({ QStringLiteral("uninstall"), folder });
    EXPECT_EQ(uninstall.exitCode, 0) << uninstall.errors.toStdString();
    EXPECT_EQ(ServerOf(QStringLiteral("VxTest.Counter")), QString());
    EXPECT_EQ(ServerOf(QStringLiteral("QmSubTimer.CTimer")), QString());
    EXPECT_FALSE(QFile::exists(entry));
}

TEST(SetupTest, ABrokenLibraryFailsTheRunButNotTheOtherServers)
{
    const QString folder = NewFolder(QStringLiteral("prefix"));
    ASSERT_TRUE(QFile::copy(BuildBinFolder() + QStringLiteral("libVxTestServer.so"),
        folder + QStringLiteral("libVxTestServer.so")));
    // Has the name of a library but not the content, so it is tried and cannot be loaded.
    WriteFile(folder + QStringLiteral("libBroken.so"), "cut short");

    const SetupRun install = RunSetup({ QStringLiteral("install"), folder });
    EXPECT_EQ(install.exitCode, 1);
    EXPECT_TRUE(install.errors.contains(QStringLiteral("libBroken.so"))) << install.errors.toStdString();
    // The run as a whole ended with 1, yet the intact library next to the broken one is
    // registered.
    EXPECT_EQ(ServerOf(QStringLiteral("VxTest.Counter")), folder + QStringLiteral("libVxTestServer.so"));
    // Takes the entry out again, so that later tests do not find a server in this test's folder.
    RunSetup({ QStringLiteral("uninstall"), folder });
}

TEST(SetupTest, WrongArgumentsAreRefused)
{
    // Missing arguments and an unknown command give 2. A proper command on a folder that does not
    // exist gives 1, as a run that was started and failed.
    EXPECT_EQ(RunSetup({}).exitCode, 2);
    EXPECT_EQ(RunSetup({ QStringLiteral("remove"), QStringLiteral("/") }).exitCode, 2);
    EXPECT_EQ(RunSetup({ QStringLiteral("install"), QStringLiteral("/no/such/folder") }).exitCode, 1);
}

} // namespace
} // namespace vx::test
