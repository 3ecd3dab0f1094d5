// Where an add-in's browser control opens its databases: the workspaces of
// the add-in's engine, in which its wizards run their transactions too. The
// IDE add-in's engine hands out its default workspace from the first open on,
// the VBA add-in's its named one throughout. The engine implements it and
// outlives every browser it lends a workspace to.
#pragma once

namespace vx::dao {
class Workspace;
}

namespace vx::addin {

class WorkspaceSource {
public:
    virtual ~WorkspaceSource() = default;
    // The workspace databases are opened in now.
    virtual dao::Workspace* CurrentWorkspace() const = 0;
    // Asked before each database the browser opens.
    virtual dao::Workspace* WorkspaceForOpen() = 0;
};

} // namespace vx::addin
