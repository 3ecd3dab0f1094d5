#include "InstalledPrograms.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace vx::test {

using namespace std::chrono_literals;

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        QThread::msleep(50);
    }
    return condition();
}

int RunProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
    QString* output)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return process.exitCode();
}

void EndToEnd::SetUp()
{
    xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfb.isEmpty() || xdotool.isEmpty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    prefix = qEnvironmentVariable("VORLEX_PREFIX") + u'/';
    environment = QProcessEnvironment::systemEnvironment();
    const QString build = QFileInfo(BuildBinFolder() + QStringLiteral("..")).canonicalFilePath();
    ASSERT_EQ(
        RunProgram(QStringLiteral("cmake"), { "--install", build, "--prefix", prefix }, environment), 0);
    ASSERT_EQ(RunProgram(prefix + QStringLiteral("VxSetup"), { "install", prefix }, environment), 0);
    display = QStringLiteral(":%1").arg(70 + QCoreApplication::applicationPid() % 200);
    server.start(xvfb, { display, "-screen", "0", "2560x1600x24", "-nolisten", "tcp" });
    ASSERT_TRUE(server.waitForStarted());
    const QString socket = QStringLiteral("/tmp/.X11-unix/X") + display.mid(1);
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(socket); }, 10s))
        << "no X server on " << socket.toStdString();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
}

void EndToEnd::TearDown()
{
    if (vorlex.state() != QProcess::NotRunning) {
        vorlex.kill();
        vorlex.waitForFinished();
    }
    if (server.state() != QProcess::NotRunning) {
        server.terminate();
        server.waitForFinished();
    }
}

QString EndToEnd::Tool(const QStringList& arguments)
{
    QString output;
    RunProgram(xdotool, arguments, environment, &output);
    return output.trimmed();
}

void EndToEnd::Keys(const QStringList& keys)
{
    for (const QString& key : keys) {
        Tool({ "key", "--clearmodifiers", key });
        QThread::msleep(250);
    }
}

QString EndToEnd::WaitForWindow(const QString& name, std::chrono::milliseconds limit)
{
    QString window;
    WaitFor(
        [&] {
            window = Tool({ "search", "--onlyvisible", "--name", name }).section(u'\n', 0, 0);
            return !window.isEmpty();
        },
        limit);
    return window;
}

QString EndToEnd::StartProgram(QProcess& process, const QString& program, const QStringList& arguments,
    const QString& windowName, const QString& scale)
{
    QProcessEnvironment env = environment;
    if (!scale.isEmpty())
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    process.setProcessEnvironment(env);
    process.start(prefix + program, arguments);
    EXPECT_TRUE(process.waitForStarted());
    const QString window = WaitForWindow(windowName, 30s);
    // The start-up finishes from a timer after the window shows.
    QThread::msleep(2500);
    if (!window.isEmpty())
        Tool({ "windowfocus", "--sync", window });
    return window;
}

QString EndToEnd::StartVorlex(const QStringList& arguments, const QString& scale)
{
    return StartProgram(
        vorlex, QStringLiteral("Vorlex"), arguments, QStringLiteral("Quilmar Vorlex 2000"), scale);
}

void EndToEnd::Screenshot(const QString& name)
{
    const QString folder = qEnvironmentVariable("VORLEX_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    RunProgram(QStringLiteral("import"), { "-display", display, "-window", "root", folder + u'/' + name },
        environment);
}

} // namespace vx::test
