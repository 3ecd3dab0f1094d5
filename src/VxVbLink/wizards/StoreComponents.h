// Storing the ticked components of the project browser as code items in a
// folder of the database browser's databases: modules and classes by their
// code lines, the file-based kinds by their saved files (saved first when
// they have unsaved changes), each with its dependency list, optionally one
// subfolder per kind. One transaction of the browser's workspace spans the
// run; the kind folders it makes commit inside it as nested levels. A
// component that fails is reported and stores nothing; the others go on.
// The store wizard runs it on Finish.
#pragma once

#include "services/Progress.h"

#include <QString>

namespace vx::addin {
class BrowserDatabases;
}

namespace vx::vblink {

class ProjectTree;

struct StoreOptions {
    QString folderKey; // a folder node of the database browser
    bool createFolders = false;
    services::mGlobals::ProgressBar* progress = nullptr;
};

// Nothing happens without a folder. Returns the number of items stored.
int StoreToVX(ProjectTree& components, addin::BrowserDatabases& databases, const StoreOptions& options);

} // namespace vx::vblink
