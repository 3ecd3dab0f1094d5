// The library update's side in the store: the library chosen in the wizard
// among the explorer's open databases, closed and reopened through the
// store's own procedures, and the merge of a package's code database into it
// (help file number, folders, items, their attachments and routines). The
// wizard makes one for its run and hands it to LibraryMergeRun.
//
// Folders and items match by name anywhere in the library, so a match moves
// an item into the package folder's place; a Null package field keeps the
// library's value; nothing absent from the package is removed. A new folder
// goes under the library folder its package parent was merged into, one
// level deeper, so parents are merged before their children.
#pragma once

#include "exchange/LibraryMergeRun.h"

#include <QString>
#include <functional>
#include <memory>

namespace vx::dao {
class Database;
}
namespace vx::store {
class StoreContext;
}

namespace vx::exchange {

class OpenLibraryStore : public LibraryStore {
public:
    // index: the open library's database number.
    OpenLibraryStore(store::StoreContext& store, int index);
    ~OpenLibraryStore() override;

    // The merge's progress, 0 to 100.
    std::function<void(int percent)> Progress;

    // The library's number now: it changes each time it is reopened; 0
    // while it is closed.
    int LibraryIndex() const { return m_index; }

    QString LibraryPath() override { return m_path; }
    void CloseLibrary() override;
    bool OpenLibrary(bool expand) override;
    void BeginTrans() override;
    void CommitTrans() override;
    void Rollback() override;
    bool OpenPackage(const QString& packageDatabasePath) override;
    int MergePackage() override;
    void ClosePackage() override;

private:
    store::StoreContext& m_store;
    int m_index;
    QString m_path;
    std::unique_ptr<dao::Database> m_package;
};

// The first open database that is a library and shows this name; 0 for none.
int FindOpenLibrary(store::StoreContext& store, const QString& friendlyName);
// The names of the open libraries in database-number order.
QStringList OpenLibraryNames(store::StoreContext& store);

} // namespace vx::exchange
