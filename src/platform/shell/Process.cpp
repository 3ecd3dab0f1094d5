#include "platform/shell/Process.h"

#include <QProcess>

namespace vx::shell {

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
    process.setProgram(program);
    process.setArguments(arguments);
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    // The program shares our terminal, as a program started by the shell would.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    if (!process.waitForStarted(-1))
        return outcome;
    outcome.started = true;
    process.waitForFinished(-1);
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return outcome;
}

} // namespace vx::shell
