/*
 * Starts programs through QProcess, either detached or as a child whose end is waited for. A
 * detached start only tells whether it worked; both waiting paths go through Prepare and read the
 * exit code once the process has ended. RunProgram adds a time limit and a process group of its
 * own, which it kills whether or not the limit was reached.
 */
#include "platform/shell/Process.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <csignal>
#include <unistd.h>

namespace vx::shell {
namespace {

// Sets up a program to run by path in directory; it shares our terminal, as a
// program started by the shell would.
void Prepare(
    QProcess& process, const QString& program, const QStringList& arguments, const QString& directory)
{
    process.setProgram(program);
    process.setArguments(arguments);
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
}

} // namespace

QStringList SplitParameters(const QString& parameters)
{
    return QProcess::splitCommand(parameters);
}

ProcessOutcome StartProgram(
    const QString& program, const QStringList& arguments, const QString& directory, bool wait)
{
    ProcessOutcome outcome;
    if (!wait) {
        outcome.started = QProcess::startDetached(program, arguments, directory);
        return outcome;
    }
    QProcess process;
    Prepare(process, program, arguments, directory);
    process.start();
    if (!process.waitForStarted(-1))
        return outcome;
    outcome.started = true;
    process.waitForFinished(-1);
    // A crash has no exit code of its own: exit(3) gives 3, an end by a signal gives -1 with
    // started still true.
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return outcome;
}

ProcessOutcome RunProgram(const QString& program, const QStringList& arguments, const QString& directory,
    std::chrono::milliseconds limit)
{
    ProcessOutcome outcome;
    QProcess process;
    Prepare(process, program, arguments, directory);
    // Its own session and process group: what it starts can be stopped with it.
    process.setChildProcessModifier([] { ::setsid(); });
    process.start();
    if (!process.waitForStarted(-1))
        return outcome;
    outcome.started = true;
    // Read now because processId() is 0 once the process has ended. After setsid the child's id is
    // also its group's id, so its negative addresses the whole group.
    const qint64 group = process.processId();
    if (QCoreApplication::instance()) {
        QEventLoop loop;
        QTimer limitTimer;
        limitTimer.setSingleShot(true);
        QObject::connect(&limitTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        limitTimer.start(limit);
        // If the process ended before the connect above, finished has already been sent, and the
        // loop would run on until the limit.
        if (process.state() != QProcess::NotRunning)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    } else {
        // Without an application object there is no event loop to turn, so this branch blocks the
        // thread.
        process.waitForFinished(static_cast<int>(limit.count()));
    }
    if (process.state() != QProcess::NotRunning) {
        outcome.stopped = true;
        ::kill(-static_cast<pid_t>(group), SIGKILL);
        // Collects the killed child, so that the QProcess is not destroyed while it still runs;
        // exitCode stays -1.
        process.waitForFinished(-1);
        return outcome;
    }
    // What it left running in its group would go on changing its folder.
    ::kill(-static_cast<pid_t>(group), SIGKILL);
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return outcome;
}

} // namespace vx::shell
