// A read of one database file on a thread of its own, through a connection of
// its own, while the thread that started it goes on with other work (the
// explorer reads the branch of its tree while its window is made). Owned by
// whoever will open the file. What the read made holds only for the file as
// it was read: Finish says whether that is still the file that is open now.
#pragma once

#include "platform/dao/DaoExport.h"

#include <QString>
#include <functional>
#include <memory>

namespace vx::dao {

class Database;

class VX_DAO_EXPORT ReadAhead {
public:
    // Starts the thread at once. The work runs there with the file open
    // read-only, all of it inside one read transaction, so that it sees one
    // state of the file; it must touch nothing that another thread uses. An
    // error it throws ends the read, which then counts as failed, as does a
    // thread that cannot be started.
    ReadAhead(const QString& path, std::function<void(Database&)> work);
    ~ReadAhead(); // waits for the thread
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    const QString& Path() const;

    // Whether current is open on the file that this read is for (the same
    // file, not the same name). Does not wait.
    bool IsFor(const Database& current) const;

    // Waits for the work to end. True when it ran to its end, current is open
    // on the same file, nothing is being written through current and nothing
    // was committed to the file by anyone since the work read it: then what
    // the work made is what current would read now.
    bool Finish(const Database& current);

private:
    struct State;
    static void StartThread(State& state, std::function<void(Database&)> work);
    std::unique_ptr<State> m_state;
};

} // namespace vx::dao
