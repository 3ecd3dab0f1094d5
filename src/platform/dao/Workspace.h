// The program's one database workspace (owned by the program's context, never
// a global): it opens and creates databases and runs the transactions that
// span all of them. A transaction begins on each file at its first write
// there; nested levels are savepoints. On commit the files are committed in
// the order in which they were first written, so that a move between two files
// (written to the target first) can leave a duplicate after a crash, never a
// loss.
#pragma once

#include "platform/dao/DaoExport.h"

#include <QString>
#include <memory>

namespace vx::dao {

class Database;
namespace detail {
struct WorkspaceState;
}

class VX_DAO_EXPORT Workspace {
public:
    Workspace();
    ~Workspace(); // closes the databases that are still open
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Opens an existing database; never creates a file. A missing file, an
    // empty one and one that is not a database each give a clear error, and the
    // file is left as it was.
    std::unique_ptr<Database> OpenDatabase(const QString& path, bool readOnly = false);

    // Makes a new, empty database; fails when anything exists at path.
    std::unique_ptr<Database> CreateDatabase(const QString& path);

    void BeginTrans();
    // A commit that another process keeps waiting for longer than the lock
    // wait fails with error 3186; the files not yet committed stay in the
    // transaction, so the caller may try again or roll back.
    void CommitTrans();
    void Rollback();
    int TransactionLevel() const;
    // Whether the engine undid the open transaction on some file after a
    // failed statement, as a full disk makes it do: nothing more can be
    // written in it, and a commit would save nothing.
    bool TransactionUndone() const;

    // How long a write waits for a lock held elsewhere before error 3186.
    void SetLockWait(int milliseconds);
    int LockWait() const;

private:
    std::unique_ptr<detail::WorkspaceState> m_state;
};

// A workspace transaction as a scope: rolled back unless committed.
class VX_DAO_EXPORT Transaction {
public:
    explicit Transaction(Workspace& workspace);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();
    void Rollback();

private:
    Workspace& m_workspace;
    bool m_open = true;
};

} // namespace vx::dao
