// What a workspace shares with the connections it opened: the depth of its
// transaction and the order in which files were first written in it.
// Inside the layer only.
#pragma once

#include <vector>

namespace vx::dao::detail {

class Connection;

struct WorkspaceState {
    int depth = 0;
    int busyMilliseconds = 2000;
    std::vector<Connection*> open;
    std::vector<Connection*> written; // in the order of their first write

    // Begins the file's transaction on its first write at this depth, with
    // savepoints for the levels above the first.
    void EnsureTransaction(Connection& connection);
    void Forget(Connection& connection);
};

} // namespace vx::dao::detail
