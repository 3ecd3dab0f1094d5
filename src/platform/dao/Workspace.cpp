/*
 * Keeps one transaction depth for the whole workspace and lets each connection catch up with it
 * when it writes. BeginTrans only raises the depth; EnsureTransaction runs the statements that
 * bring a connection level with it and enters the connection in the written list. CommitTrans and
 * Rollback then walk that list to end the innermost level. A connection's levels, its file's
 * transactions count and the list have to change together wherever a transaction starts or ends.
 */
#include "platform/dao/Workspace.h"

#include "platform/dao/Connection.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/WorkspaceState.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace vx::dao {

namespace detail {

// With depth 3 and a connection at level 0 this runs BEGIN IMMEDIATE, then SAVEPOINT vx2 and vx3.
// A connection already at the depth, or a depth of 0, needs nothing.
void WorkspaceState::EnsureTransaction(Connection& connection)
{
    if (connection.levels >= depth)
        return;
    if (connection.levels == 0) {
        // Immediate, so that a lock held elsewhere is met before anything changes.
        connection.Run(QStringLiteral("BEGIN IMMEDIATE"));
        // Counted only once BEGIN has gone through: if it throws, the connection is still at level
        // 0 and not in the written list.
        connection.levels = 1;
        ++connection.File()->transactions;
        written.push_back(&connection);
    }
    while (connection.levels < depth) {
        connection.Run(QStringLiteral("SAVEPOINT vx%1").arg(connection.levels + 1));
        ++connection.levels;
    }
}

// Both lists hold plain pointers, so a connection must be taken out before it is destroyed.
void WorkspaceState::Forget(Connection& connection)
{
    std::erase(open, &connection);
    std::erase(written, &connection);
}

} // namespace detail

Workspace::Workspace()
    : m_state(std::make_unique<detail::WorkspaceState>())
{
}

Workspace::~Workspace()
{
    // A copy is walked, so the loop stays valid if closing a connection changes the open list.
    const std::vector<detail::Connection*> open = m_state->open;
    for (detail::Connection* connection : open)
        connection->Close();
}

std::unique_ptr<Database> Workspace::OpenDatabase(const QString& path, bool readOnly)
{
    const QFileInfo info(path);
    if (info.isDir())
        Fail(DaoError::CannotOpen, QStringLiteral("'%1' is a folder, not a database.").arg(path));
    // Probe before the engine sees the file: it takes a text file as a database
    // until its first read, and an empty one as a sound new database.
    detail::FileRef file = detail::AcquireShared(path);
    const QString problem = detail::ProblemWithHeader(*file, path);
    if (!problem.isEmpty())
        Fail(DaoError::UnrecognizedFormat, problem);
    auto connection = std::make_shared<detail::Connection>(
        path, file, readOnly, detail::Trust::Untrusted, m_state->busyMilliseconds);
    // The connection and the state point at each other without owning; the open list does not keep
    // a connection alive.
    connection->workspace = m_state.get();
    m_state->open.push_back(connection.get());
    return std::unique_ptr<Database>(new Database(connection));
}

std::unique_ptr<Database> Workspace::CreateDatabase(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes the check and the creation one step, so an existing file is never opened or
    // changed here.
    const int fd = ::open(name.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            Fail(DaoError::DatabaseExists, QStringLiteral("Database '%1' already exists.").arg(path));
        Fail(DaoError::CannotOpen,
            QStringLiteral("Couldn't create '%1': %2.")
                .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    ::close(fd); // a new file: no connection of ours has it open
    // The file is now known to be one this call made, so a failure below may delete it.
    try {
        detail::FileRef file = detail::AcquireShared(path);
        auto connection = std::make_shared<detail::Connection>(
            path, file, false, detail::Trust::Untrusted, m_state->busyMilliseconds);
        // Pointer maps let a long binary be read from its middle without
        // walking its pages from the start; space is given back by compacting.
        connection->Run(QStringLiteral("PRAGMA auto_vacuum = INCREMENTAL"));
        // Written at once, so that the file is never an empty one.
        connection->Run(QStringLiteral("PRAGMA application_id = 1450078840"));
        connection->Run(QStringLiteral("PRAGMA user_version = 1"));
        connection->workspace = m_state.get();
        m_state->open.push_back(connection.get());
        return std::unique_ptr<Database>(new Database(connection));
    } catch (...) {
        ::unlink(name.constData());
        throw;
    }
}

void Workspace::BeginTrans()
{
    // No file is touched or locked until something is written.
    ++m_state->depth;
}

void Workspace::CommitTrans()
{
    detail::WorkspaceState& state = *m_state;
    if (state.depth == 0)
        Fail(DaoError::NoTransaction, QStringLiteral("Commit or rollback without a transaction begun."),
            QStringLiteral("DAO.Workspace"));
    if (state.depth > 1) {
        for (detail::Connection* connection : state.written) {
            // A connection below this depth has no savepoint to release. At depth 2, one at level
            // 2 releases vx2 and one at level 1 is passed over. If a release throws, those already
            // done are a level lower and are skipped on the next try.
            if (connection->levels == state.depth) {
                connection->Run(QStringLiteral("RELEASE vx%1").arg(state.depth));
                --connection->levels;
            }
        }
        --state.depth;
        return;
    }
    // In the order of the first writes: the target of a move before its source.
    while (!state.written.empty()) {
        detail::Connection* connection = state.written.front();
        const detail::FileStamp before = connection->StampBeforeCommit();
        const int rc = sqlite3_exec(connection->Handle(), "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            connection->Committed(before);
        if (rc != SQLITE_OK) {
            // Kept for another try, unless the engine has undone it already.
            if (sqlite3_get_autocommit(connection->Handle())) {
                // The engine has ended this transaction itself, so the connection leaves the list;
                // the depth drops to 0 only when no other file is waiting.
                connection->levels = 0;
                --connection->File()->transactions;
                connection->Touch();
                state.written.erase(state.written.begin());
                if (state.written.empty())
                    state.depth = 0;
            }
            // With A, B and C written and B busy, A is already committed and off the list. A
            // second call starts at B, while a Rollback undoes B and C but not A.
            connection->Throw(rc, QStringLiteral("COMMIT"));
        }
        connection->levels = 0;
        --connection->File()->transactions;
        state.written.erase(state.written.begin());
    }
    state.depth = 0;
}

void Workspace::Rollback()
{
    detail::WorkspaceState& state = *m_state;
    if (state.depth == 0)
        Fail(DaoError::NoTransaction, QStringLiteral("Commit or rollback without a transaction begun."),
            QStringLiteral("DAO.Workspace"));
    for (detail::Connection* connection : state.written) {
        // A connection at a lower level wrote nothing at this depth, and its earlier work must
        // stay.
        if (connection->levels != state.depth)
            continue;
        sqlite3* db = connection->Handle();
        if (state.depth > 1) {
            const QByteArray level = QByteArray::number(state.depth);
            // ROLLBACK TO undoes the work but leaves the savepoint standing; the RELEASE after it
            // takes it away, so that vx2 can be set afresh.
            sqlite3_exec(db, ("ROLLBACK TO vx" + level).constData(), nullptr, nullptr, nullptr);
            sqlite3_exec(db, ("RELEASE vx" + level).constData(), nullptr, nullptr, nullptr);
            --connection->levels;
        } else {
            // The result is not looked at: if the engine has already undone the transaction this
            // fails with nothing left to undo, and the counts must fall all the same.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            connection->levels = 0;
            --connection->File()->transactions;
        }
        connection->Touch();
    }
    // Done after the loop, since erasing inside it would invalidate its iterators. After an inner
    // rollback the connections are still at level 1 or above and keep their place in the order.
    std::erase_if(state.written, [](detail::Connection* connection) { return connection->levels == 0; });
    --state.depth;
}

int Workspace::TransactionLevel() const
{
    return m_state->depth;
}

bool Workspace::TransactionUndone() const
{
    // Autocommit is on only outside a transaction, so a connection that still counts levels has
    // lost its own.
    return std::any_of(m_state->written.begin(), m_state->written.end(), [](detail::Connection* connection) {
        return connection->levels > 0 && sqlite3_get_autocommit(connection->Handle()) != 0;
    });
}

void Workspace::SetLockWait(int milliseconds)
{
    m_state->busyMilliseconds = milliseconds;
    // Connections opened later get the new value when they are constructed.
    for (detail::Connection* connection : m_state->open)
        sqlite3_busy_timeout(connection->Handle(), milliseconds);
}

int Workspace::LockWait() const
{
    return m_state->busyMilliseconds;
}

// Remembers no level of its own: Commit and Rollback end the workspace's innermost one, so scopes
// must end in reverse order.
Transaction::Transaction(Workspace& workspace)
    : m_workspace(workspace)
{
    m_workspace.BeginTrans();
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    // An exception leaving a destructor would end the program.
    try {
        m_workspace.Rollback();
    } catch (const Error&) {
        // Nothing was begun on any file: there is nothing to undo.
    }
}

void Transaction::Commit()
{
    m_workspace.CommitTrans();
    // Reached only when the commit succeeded; after a failed one the destructor still rolls back
    // what is left.
    m_open = false;
}

void Transaction::Rollback()
{
    // Cleared first, so that the destructor cannot roll back a second time and undo an enclosing
    // transaction.
    m_open = false;
    m_workspace.Rollback();
}

} // namespace vx::dao
