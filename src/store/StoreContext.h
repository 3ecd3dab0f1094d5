// The program-wide objects of the code database store, owned by one context
// that the program's main (or a test) creates: the workspace JetWorkspace (its
// own, or one it is lent, as an add-in's browser is the engine's), the open
// set OpenDatabases, the record PendingEdits, the code-text service
// CodeGetter and the flags the store writes. It is handed the application
// services, the tree's node model and the host that stands for the windows;
// two contexts in one process do not meet.
#pragma once

#include "platform/dao/Workspace.h"
#include "services/AppContext.h"
#include "store/OpenDatabaseSet.h"
#include "store/PendingEditsRecord.h"
#include "store/StoreHost.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <source_location>

namespace vx::controls {
class TreeModel;
}

namespace vx::store {

class CGetCode;

class StoreContext {
public:
    // Without a workspace the context makes its own; one it is lent must
    // outlive it.
    StoreContext(services::AppContext& app, controls::TreeModel& codeTree, StoreHost& host,
        dao::Workspace* workspace = nullptr);
    ~StoreContext(); // closes every database still open
    StoreContext(const StoreContext&) = delete;
    StoreContext& operator=(const StoreContext&) = delete;

    services::AppContext& App;
    controls::TreeModel& CodeTree;
    StoreHost& Host;

private:
    // The report's handler of refusals before this context put its own in.
    int m_refusalHandler = 0;
    // Made before JetWorkspace refers to it.
    std::unique_ptr<dao::Workspace> m_ownWorkspace;

public:
    dao::Workspace& JetWorkspace;
    OpenDatabaseSet OpenDatabases;
    PendingEditsRecord PendingEdits;
    std::unique_ptr<CGetCode> CodeGetter;

    // The paths of the shared "OpenList" as this program last read or wrote
    // it: a path an add-in put there since is the add-in's, and SaveOpenList
    // keeps it.
    QStringList SharedOpenList;

    // The Index tab is rebuilt the next time it is shown.
    bool IndexListDirty = false;
    // The next code load leaves the status text of a save in place.
    bool QuietNextLoad = false;
    // The node whose texts the viewer shows (an item key for a routine);
    // written by node selection.
    QString ViewedNodeKey;

    // True from the box of a read kept out by another process's lock until
    // the event loop turns again: the other reads of that click say nothing.
    std::shared_ptr<bool> ReadKeptOutTold = std::make_shared<bool>(false);

    // The clock of IDs, dates of compacting and backup names; tests fix it.
    std::function<QDateTime()> Clock;
    QDateTime Now() const;

    // A question or message through the program's message box (the script in
    // tests); the first button when nothing can show it.
    services::MessageAnswer ShowMessage(const services::MessageRequest& request);

    // A failed step, to the error report under location ("mDatabaseSupport.X").
    void Report(const QString& location, std::source_location where = std::source_location::current());
    void Report(const Error& error, const QString& location,
        std::source_location where = std::source_location::current());

    // Runs one step; a failure is reported under location. True when it ran through.
    template <class Step>
    bool Guarded(
        const QString& location, Step&& step, std::source_location where = std::source_location::current())
    {
        return services::Guarded(&App.ErrorReport, location, std::forward<Step>(step), where);
    }

    // Lets the windows repaint and timers run, keeping the user's input out:
    // this is called inside transactions.
    void DoEvents();

    // The busy pointer for a scope.
    services::mGlobals::BusyScope Busy() { return services::mGlobals::BusyScope(App.MousePointer); }

    // Settings\... values as the store reads them.
    QString SettingText(const QString& section, const QString& key, const QString& defaultValue);
};

} // namespace vx::store
