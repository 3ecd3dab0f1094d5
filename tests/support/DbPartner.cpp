/*
 * Runs the helper as a child process and talks to it in lines over its standard input and output.
 * The constructor waits for the line "ready"; after that each command sent takes one answer line,
 * so answers stay paired with commands.
 */
#include "DbPartner.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace vx::test {
namespace {

QString ReadLine(QProcess& process)
{
    // Long enough for a lock wait of the partner's own; a hang still ends.
    while (!process.canReadLine()) {
        // Also false when the program has ended; the made-up error line then makes Expect fail.
        if (!process.waitForReadyRead(30000))
            return QStringLiteral("error -1 no answer from vx_dbpartner");
    }
    return QString::fromUtf8(process.readLine()).trimmed();
}

} // namespace

DbPartner::DbPartner()
    : DbPartner(QString())
{
}

DbPartner::DbPartner(const QString& runAs)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString program = BuildBinFolder() + QStringLiteral("vx_dbpartner");
    if (runAs.isEmpty())
        m_process.start(program, {});
    else
        m_process.start(
            QStringLiteral("runuser"), { QStringLiteral("-u"), runAs, QStringLiteral("--"), program });
    if (!m_process.waitForStarted(10000))
        ADD_FAILURE() << "vx_dbpartner did not start";
    const QString ready = ReadLine(m_process);
    if (ready != u"ready")
        ADD_FAILURE() << "vx_dbpartner said " << ready.toStdString();
}

DbPartner::~DbPartner()
{
    Kill();
}

QString DbPartner::Send(const QString& command)
{
    m_process.write(command.toUtf8() + '\n');
    m_process.waitForBytesWritten(5000);
    return ReadLine(m_process);
}

QString DbPartner::Expect(const QString& command)
{
    const QString answer = Send(command);
    EXPECT_TRUE(answer.startsWith(QStringLiteral("ok")))
        << command.toStdString() << ": " << answer.toStdString();
    // "ok 12" gives "12", and a bare "ok" gives an empty string.
    return answer.mid(3);
}

void DbPartner::Kill()
{
    // The destructor comes here again after a test's own Kill.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // Waits for the process to end, because only then are its locks gone.
    m_process.waitForFinished(10000);
}

} // namespace vx::test
