// The import of an older product's code database (a Jet ".mdb" with the
// tables Categories, CodeChunks, CPBuffers and MacroDefs) into a new code
// database: each old folder a top-level folder, each old piece a module
// with its coloured text and routines. The import wizard checks the paths
// here and runs the import; the old file is read through the Jet reader.
#pragma once

#include <QString>
#include <functional>

namespace vx::store {
class StoreContext;
}

namespace vx::exchange::ui {

// The file opens as Jet and has the four tables; any failure gives False.
bool IsBrevistoDatabase(const QString& path);

// The new database's path with ".vxb" appended unless it ends so (any case).
QString WithVxbExtension(const QString& path);

class OlderDatabaseImport {
public:
    explicit OlderDatabaseImport(store::StoreContext& store);

    // Before the import: the source must exist and be such a database, and
    // the destination (its ".vxb" appended first) must not be in use; an
    // existing destination is replaced only when the user agrees. Each
    // refusal has been shown. True when the import may run.
    bool CheckPaths(const QString& oldPath, const QString& newPath);
    // What the last CheckPaths refused, for the box the wizard focuses.
    enum class Refusal { None, MissingSource, InvalidSource, Destination };
    Refusal LastRefusal() const { return m_refusal; }

    // ImportBrevistoDb: makes the new database and fills it, moving
    // progress(done, total) per item, then shows the result box. False (the
    // failure box shown) when either database did not open or any row was
    // not written.
    bool ImportBrevistoDb(const QString& oldPath, const QString& newPath,
        const std::function<void(int done, int total)>& progress = {});

    // "&Open" was chosen in the success box.
    bool bOpen = false;
    // The rows that could not be written in the last import.
    int FailedRows() const { return m_failed; }

private:
    void ShowFailure();

    store::StoreContext& m_store;
    int m_failed = 0;
    Refusal m_refusal = Refusal::None;
};

} // namespace vx::exchange::ui
