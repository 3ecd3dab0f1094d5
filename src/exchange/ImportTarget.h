// What the imports need of the code database and the explorer tree, as a
// small interface that this library owns and the navigator implements:
// folders are named by their tree node keys, items are written whole. The
// imports never reach a row or a node themselves.
#pragma once

#include "exchange/ComponentFile.h"

#include <QCoreApplication>
#include <QString>
#include <optional>

namespace vx::exchange {

class ImportTarget {
public:
    virtual ~ImportTarget() = default;

    // OnNewFolderEx2: a new folder of that name below parent, made unique
    // among its siblings and written in a transaction of its own. With
    // reuseSameNamed an existing child folder of that name (case-blind) is
    // returned instead. Nothing when it could not be made.
    virtual std::optional<QString> NewFolder(
        const QString& parentKey, const QString& name, bool reuseSameNamed)
        = 0;

    // AddCodeItemToDb: the item as a new row of the folder (its name made
    // unique there, its cache coloured and its routines listed for types 1 to
    // 7) and its node. False when it was not written.
    virtual bool AddCodeItem(const QString& folderKey, const ImportedItem& item) = 0;

    // A folder of a library database takes no drop.
    virtual bool IsLibraryFolder(const QString& folderKey) = 0;

    // The workspace transaction around a project or a dropped file; commits
    // force the flush to disk.
    virtual void BeginTrans() = 0;
    virtual void CommitTrans() = 0;
    virtual void Rollback() = 0;
    // Whether a failed write took the open transaction with it (a full disk):
    // the run stops there, with the one message of that failure, and
    // commits nothing.
    virtual bool TransactionLost() const { return false; }
    // Whether the last NewFolder gave nothing because the file refused the
    // write (a lock, a read-only file, a full disk), its box shown: the run
    // stops there.
    virtual bool FolderRefused() const { return false; }
};

// Lets the status text and the progress bar repaint between files. Input
// waits: a click must not start a second import inside this one.
inline void LetMessagesRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The transaction as a scope: rolled back unless committed.
class ImportTransaction {
public:
    explicit ImportTransaction(ImportTarget& target)
        : m_target(target)
    {
        m_target.BeginTrans();
    }
    ~ImportTransaction()
    {
        if (!m_committed) {
            try {
                m_target.Rollback();
            } catch (...) {
                // The failure that brought us here is the one to report.
            }
        }
    }
    ImportTransaction(const ImportTransaction&) = delete;
    ImportTransaction& operator=(const ImportTransaction&) = delete;

    void Commit()
    {
        m_target.CommitTrans();
        m_committed = true;
    }

private:
    ImportTarget& m_target;
    bool m_committed = false;
};

} // namespace vx::exchange
