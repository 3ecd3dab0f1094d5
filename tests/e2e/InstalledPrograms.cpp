#include "InstalledPrograms.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace vx::test {

using namespace std::chrono_literals;

namespace {

// How long a start may take on a machine that is busy with much else. Every
// wait on it ends as soon as what it waits for has happened.
constexpr std::chrono::milliseconds kStartLimit = 120s;

} // namespace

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

QByteArray ReadLine(QProcess& process, std::chrono::milliseconds limit, const QByteArray& wanted)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            if (!line.isEmpty() && line.startsWith(wanted))
                return line;
        }
        if (std::chrono::steady_clock::now() >= end)
            return {};
        if (!process.waitForReadyRead(500) && process.state() == QProcess::NotRunning
            && !process.canReadLine())
            return {};
    }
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
    xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QString missing;
    if (xdotool.isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    if (!ManagedDisplay::Available(DesktopOptions {}, &missing))
        GTEST_SKIP() << missing.toStdString();
    prefix = qEnvironmentVariable("VORLEX_PREFIX") + u'/';
    environment = QProcessEnvironment::systemEnvironment();
    const QString build = QFileInfo(BuildBinFolder() + QStringLiteral("..")).canonicalFilePath();
    ASSERT_EQ(
        RunProgram(QStringLiteral("cmake"), { "--install", build, "--prefix", prefix }, environment), 0);
    ASSERT_EQ(RunProgram(prefix + QStringLiteral("VxSetup"), { "install", prefix }, environment), 0);
    // A desktop as users have it: the window manager frames, places and
    // activates the programs' windows.
    DesktopOptions options;
    options.screen = QSize(2560, 1600);
    desktop = std::make_unique<ManagedDisplay>(options);
    QString why;
    ASSERT_TRUE(desktop->Start(&why)) << why.toStdString();
    display = desktop->Display();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    // The explorer says when its start-up has run, also when the host starts it.
    environment.insert(QStringLiteral("VORLEX_SAY_STARTED"), QStringLiteral("1"));
}

void EndToEnd::TearDown()
{
    if (vorlex.state() != QProcess::NotRunning) {
        vorlex.kill();
        vorlex.waitForFinished();
    }
    desktop.reset();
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

QString EndToEnd::WaitForWindow(const QString& name, std::chrono::milliseconds limit, QProcess* program)
{
    QString window;
    WaitFor(
        [&] {
            window = Tool({ "search", "--onlyvisible", "--name", name }).section(u'\n', 0, 0);
            // A program that has ended shows nothing more.
            return !window.isEmpty() || (program && program->waitForFinished(0));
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
    const QString window = WaitForWindow(windowName, kStartLimit, &process);
    if (window.isEmpty())
        ADD_FAILURE() << program.toStdString() << ": no window \"" << windowName.toStdString() << "\""
                      << (process.state() == QProcess::NotRunning
                                 ? " (it ended with " + std::to_string(process.exitCode()) + ")"
                                 : std::string(" (still running)"));
    // The host connects its add-ins before it takes events: keys pressed
    // meanwhile wait in its queue, behind the focus.
    if (!window.isEmpty())
        Tool({ "windowfocus", "--sync", window });
    return window;
}

QString EndToEnd::StartVorlex(const QStringList& arguments, const QString& scale)
{
    const QString window = StartProgram(
        vorlex, QStringLiteral("Vorlex"), arguments, QStringLiteral("Quilmar Vorlex 2000"), scale);
    // Its start-up runs once the window is active and then chooses the node
    // and the focus: keys pressed before would be taken by what was there.
    if (!window.isEmpty()) {
        EXPECT_FALSE(ReadLine(vorlex, kStartLimit, "started").isEmpty()) << "the start-up did not finish";
    }
    return window;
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
