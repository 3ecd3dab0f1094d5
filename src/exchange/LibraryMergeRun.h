// DoVxLipUpdate around the store's merge: the library is closed, copied to
// its ".bak" backup, reopened in a transaction and given the package's rows.
// Any failure rolls the whole merge back, restores the backup and keeps it;
// only a merge without a single failure is committed and its backup deleted.
// The rows are the store's: it implements LibraryStore.
#pragma once

#include "exchange/UpdatePackage.h"
#include "services/AppContext.h"
#include "services/MessageRequest.h"

#include <QString>

namespace vx::exchange {

class LibraryStore {
public:
    virtual ~LibraryStore() = default;

    // The file of the library chosen in the wizard; "" when none is open.
    virtual QString LibraryPath() = 0;
    // CodeDatabaseClose and CodeDatabaseOpen of that library; a reopened
    // library gets the next database number, which the merge then uses.
    virtual void CloseLibrary() = 0;
    virtual bool OpenLibrary(bool expand) = 0;

    // The program's workspace transaction.
    virtual void BeginTrans() = 0;
    virtual void CommitTrans() = 0;
    virtual void Rollback() = 0;

    // Opens the package's database exclusively with its QmSysDb, Categories
    // and CodeChunks tables; false when one of them cannot be opened.
    virtual bool OpenPackage(const QString& packageDatabasePath) = 0;
    // The help file number, folders (parents first), items, attachments and
    // routines of the open package; the number of steps that failed, each
    // reported already.
    virtual int MergePackage() = 0;
    virtual void ClosePackage() = 0;
};

class LibraryMergeRun : public LibraryMerge {
public:
    LibraryMergeRun(services::AppContext& context, services::MessagePresenter& boxes, LibraryStore& store);

    bool DoVxLipUpdate(const QString& packageDatabasePath) override;

    // How the last run ended.
    enum class Outcome { NotRun, Declined, Merged, Reverted, NotReverted };
    Outcome LastOutcome() const { return m_outcome; }

    static QString BackupPathOf(const QString& libraryPath) { return libraryPath + QStringLiteral(".bak"); }

private:
    bool MakeBackup(const QString& library);
    bool RestoreBackup(const QString& library);
    void Failed(bool reverted);

    services::AppContext& m_context;
    services::MessagePresenter& m_boxes;
    LibraryStore& m_store;
    Outcome m_outcome = Outcome::NotRun;
};

} // namespace vx::exchange
