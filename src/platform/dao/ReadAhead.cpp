#include "platform/dao/ReadAhead.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/FaultInjection.h"

#include <QFile>

#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace vx::dao {

struct ReadAhead::State {
    QString path;
    std::thread thread;
    bool named = false; // the path named a file when the read began
    dev_t device = 0;
    ino_t inode = 0;
    // Set by the thread; read only after it has been joined.
    bool read = false;
    QByteArray counter;
};

ReadAhead::ReadAhead(const QString& path, std::function<void(Database&)> work)
    : m_state(std::make_unique<State>())
{
    State& state = *m_state;
    state.path = path;
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        state.named = true;
        state.device = info.st_dev;
        state.inode = info.st_ino;
    }
    // A thread that cannot start (no memory for its stack, the user's limit
    // on threads) leaves the read undone: Finish says it failed, and the
    // caller reads for itself.
    try {
        StartThread(state, std::move(work));
    } catch (const std::system_error&) {
    }
}

void ReadAhead::StartThread(State& state, std::function<void(Database&)> work)
{
    if (detail::ThreadsRefused())
        throw std::system_error(
            std::make_error_code(std::errc::resource_unavailable_try_again), "thread refused");
    state.thread = std::thread([&state, work = std::move(work)] {
        try {
            // The hold is shared with the connections that the opening
            // thread makes on the same file: the file keeps one descriptor.
            detail::FileRef file = detail::AcquireShared(state.path);
            if (file->Device() != state.device || file->Inode() != state.inode
                || !detail::ProblemWithHeader(*file, state.path).isEmpty())
                return;
            // No wait for another process's lock: the read is only a head
            // start, and the opening thread reads again after a failure.
            auto connection
                = std::make_shared<detail::Connection>(state.path, file, true, detail::Trust::Untrusted, 0);
            Database database(connection);
            connection->Run(QStringLiteral("BEGIN"));
            work(database);
            // Still inside the read transaction: the file's shared lock has
            // been held since the work's first read, so no commit came between.
            QByteArray counter = detail::ChangeCounterOf(file->Descriptor());
            connection->Run(QStringLiteral("COMMIT"));
            database.Close();
            if (!counter.isEmpty()) {
                state.counter = std::move(counter);
                state.read = true;
            }
        } catch (...) {
            // Failed: Finish says so, and the caller reads for itself.
        }
    });
}

ReadAhead::~ReadAhead()
{
    if (m_state->thread.joinable())
        m_state->thread.join();
}

const QString& ReadAhead::Path() const
{
    return m_state->path;
}

bool ReadAhead::IsFor(const Database& current) const
{
    const detail::FileRef& file = current.m_connection->File();
    return m_state->named && current.IsOpen() && file && file->Device() == m_state->device
        && file->Inode() == m_state->inode;
}

bool ReadAhead::Finish(const Database& current)
{
    State& state = *m_state;
    if (state.thread.joinable())
        state.thread.join();
    if (!state.read || !IsFor(current))
        return false;
    const detail::FileEntry& file = *current.m_connection->File();
    // Rows written but not yet committed are seen by current alone.
    if (file.transactions > 0 || current.m_connection->levels > 0)
        return false;
    // Read without the engine's lock: a commit under way either has already
    // changed the counter, or leaves current to read after it as well.
    return detail::ChangeCounterOf(file.Descriptor()) == state.counter;
}

} // namespace vx::dao
