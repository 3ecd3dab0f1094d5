/*
 * Runs the reader program as a child and offers its standard output as a stream of bytes with a
 * limit on silence. Read serves bytes from m_buffer and calls Fill when they are used up; Fill
 * waits on both pipes and gathers error output for later messages. Failures after the start go
 * through Stopped, which ends the child and throws CannotRead. Finish belongs after the last
 * expected byte; without it the destructor kills the child.
 */
#include "JetReaderProcess.h"

#include "JetFile.h"
#include "platform/basic/Error.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vx::dao::jet {
namespace {

constexpr qsizetype ChunkSize = qsizetype { 64 } * 1024;
constexpr qsizetype MaxErrorText = 4096;

const QString Source = QStringLiteral("JetFile");

} // namespace

JetReaderProcess::JetReaderProcess(const QString& program, const QStringList& arguments,
    std::chrono::milliseconds idleTimeout, QString subject)
    : m_subject(std::move(subject))
    , m_idleTimeout(idleTimeout)
{
    if (!QFileInfo(program).isExecutable())
        throw Error(ErrorNumber::FileNotFound,
            QStringLiteral("The program that reads Jet files is missing: %1").arg(program), Source);

    // With -1 as the start value, the cleanup below closes only what was opened, as when the first
    // pipe succeeds and the second fails.
    int output[2] = { -1, -1 };
    int errors[2] = { -1, -1 };
    if (::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(errors, O_CLOEXEC) != 0) {
        for (int fd : { output[0], output[1], errors[0], errors[1] })
            if (fd >= 0)
                ::close(fd);
        throw Error(ErrorNumber::OutOfMemory,
            QStringLiteral("No pipe to the Jet reader: %1").arg(QString::fromLocal8Bit(std::strerror(errno))),
            Source);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The copies made by dup2 do not carry the close-on-exec flag, so the child keeps these two
    // while the pipes' original ends close.
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    // Nothing else of ours reaches the child: an inherited descriptor of an
    // open database would carry its in-use lock along with it.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    // argv points into these arrays, so they are all filled in before the first pointer is taken
    // and must live until posix_spawn returns.
    std::vector<QByteArray> encoded;
    encoded.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    argv.reserve(encoded.size() + 1);
    for (QByteArray& argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const int result = ::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    // The parent's write ends are closed next: while it held one, reading would never meet the end
    // of the child's output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    ::close(errors[1]);
    m_output = output[0];
    m_errors = errors[0];
    // posix_spawn returns the error number itself. The descriptors are closed here because a
    // constructor that throws gets no destructor call.
    if (result != 0) {
        m_pid = -1;
        ::close(m_output);
        ::close(m_errors);
        m_output = m_errors = -1;
        throw Error(ErrorNumber::FileNotFound,
            QStringLiteral("The Jet reader %1 could not be started: %2")
                .arg(program, QString::fromLocal8Bit(std::strerror(result))),
            Source);
    }
}

JetReaderProcess::~JetReaderProcess()
{
    // After Finish the child is already reaped and this does nothing.
    Kill();
    if (m_output >= 0)
        ::close(m_output);
    if (m_errors >= 0)
        ::close(m_errors);
}

void JetReaderProcess::Read(char* destination, qsizetype size)
{
    // A request may span chunks: with 10 bytes wanted and 4 left, 4 are copied, Fill runs, and 6
    // follow. A size of 0 returns without waiting.
    while (size > 0) {
        if (m_position == m_buffer.size() && !Fill())
            Stopped(QStringLiteral("its reader ended before it had sent everything"));
        const qsizetype take = std::min(size, m_buffer.size() - m_position);
        std::memcpy(destination, m_buffer.constData() + m_position, static_cast<std::size_t>(take));
        m_position += take;
        destination += take;
        size -= take;
    }
}

// Waits for output, reading error output on the way so the child never
// blocks on a full pipe. False at the end of output.
bool JetReaderProcess::Fill()
{
    m_buffer.resize(ChunkSize);
    m_position = 0;
    // Only output counts as a sign of life: a child stuck in a loop may
    // well keep writing warnings.
    const auto deadline = std::chrono::steady_clock::now() + m_idleTimeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fds[2] = { { m_output, POLLIN, 0 }, { m_errors, POLLIN, 0 } };
        // Once the error pipe is closed only the first entry is polled. A deadline already past
        // counts as a timeout without polling.
        const int ready
            = left.count() <= 0 ? 0 : ::poll(fds, m_errors >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            Kill();
            m_buffer.clear();
            Stopped(QStringLiteral("its reader gave no sign of life for %1 seconds and was stopped")
                        .arg(static_cast<double>(m_idleTimeout.count()) / 1000.0));
        }
        if (m_errors >= 0 && fds[1].revents != 0)
            DrainErrors();
        // A hang-up sets revents too; read then yields what is left in the pipe, and 0 once it is
        // empty.
        if (fds[0].revents != 0) {
            const ssize_t got = ::read(m_output, m_buffer.data(), static_cast<std::size_t>(ChunkSize));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                m_buffer.clear();
                return false;
            }
            m_buffer.resize(got);
            return true;
        }
    }
}

void JetReaderProcess::DrainErrors()
{
    char chunk[4096];
    // One read for each call, so after poll has reported the pipe this does not block.
    const ssize_t got = ::read(m_errors, chunk, sizeof chunk);
    if (got <= 0) {
        ::close(m_errors);
        m_errors = -1;
        return;
    }
    m_errorText.append(chunk, got);
    // Keeps the tail, where the last words before a failure stand: 4200 bytes lose their first
    // 104.
    if (m_errorText.size() > MaxErrorText)
        m_errorText.remove(0, m_errorText.size() - MaxErrorText);
}

void JetReaderProcess::Garbage(const QString& what)
{
    Stopped(QStringLiteral("its reader sent what cannot be understood (%1)").arg(what));
}

void JetReaderProcess::Finish()
{
    // Fill also waits here for the child to close its output, so the exit status is asked for only
    // after that.
    if (m_position != m_buffer.size() || Fill())
        Garbage(QStringLiteral("more after its end"));
    const QString state = ChildState(true);
    if (!state.isEmpty())
        Stopped(state);
}

void JetReaderProcess::Stopped(const QString& why)
{
    QString description = QStringLiteral("The file '%1' could not be read: %2").arg(m_subject, why);
    // Must come before the draining below: only with the child gone does its error pipe reach an
    // end and the loop stop.
    const QString state = ChildState(false);
    // Finish passes the state itself as why, and it should not be said twice.
    if (!state.isEmpty() && state != why)
        description += QStringLiteral("; ") + state;
    while (m_errors >= 0)
        DrainErrors();
    // The last three lines at most; their closing full stops go because one is added below.
    QString said = QString::fromLocal8Bit(m_errorText).trimmed().section(u'\n', -3);
    while (said.endsWith(u'.'))
        said.chop(1);
    if (!said.isEmpty())
        description += QStringLiteral(". The reader said: ") + said;
    description += u'.';
    throw Error(JetError::CannotRead, description, Source);
}

// How the child ended, or "" when it ended well. Without wait, a child that
// still runs is stopped first: the caller has given up on it.
QString JetReaderProcess::ChildState(bool wait)
{
    // The child can be reaped only once, so later calls repeat the stored result.
    if (m_pid < 0)
        return m_lastState;
    if (!wait)
        ::kill(m_pid, SIGKILL);
    int status = 0;
    pid_t done = -1;
    do
        done = ::waitpid(m_pid, &status, 0);
    while (done < 0 && errno == EINTR);
    m_pid = -1;
    // A SIGKILL without wait is the one sent above and is no crash. With wait it came from
    // elsewhere and is reported, as is any other signal.
    if (done < 0)
        m_lastState = QStringLiteral("its reader was lost");
    else if (WIFSIGNALED(status) && (wait || WTERMSIG(status) != SIGKILL))
        m_lastState = QStringLiteral("its reader crashed (%1)")
                          .arg(QString::fromLocal8Bit(::strsignal(WTERMSIG(status))));
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        m_lastState = QStringLiteral("its reader ended with code %1").arg(WEXITSTATUS(status));
    else
        m_lastState.clear();
    return m_lastState;
}

void JetReaderProcess::Kill()
{
    if (m_pid < 0)
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
    m_pid = -1;
}

} // namespace vx::dao::jet
