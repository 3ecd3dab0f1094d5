// What the navigator pane asks of the main window beyond its nine events:
// the refresh of a database, the menu update, the main window's own commands,
// and the work that lives above the explorer (new items and export, the
// properties window). The main window implements it; every member has a
// harmless default so that a test overrides only what it watches.
#pragma once

#include <QString>

namespace vx::explorer::ui {

class NavigatorHost {
public:
    virtual ~NavigatorHost() = default;

    // fMain.RefreshDB: closes and reopens the database, rebuilding its branch.
    virtual void RefreshDB(int /*index*/) { }
    // fMain.UpdateMenu, after a database was closed.
    virtual void UpdateMenu() { }
    // Enables or disables one of the main window's commands ("ID_REditDelete").
    virtual void SetCommandEnabled(const QString& /*id*/, bool /*enabled*/) { }
    // The entry of the main window's view-style selector: 0 "Exportable", any
    // other "Full Code Browse"; -1 when it has none, and the setting decides.
    virtual int ViewStyleSelectorIndex() { return -1; }
    // The import's new item and the export of an item or folder.
    virtual void OnNewCode(int /*initialTab*/) { }
    virtual void ExportCode(const QString& /*nodeKey*/) { }
    // The properties window of a database, folder or item node, shown modally.
    virtual void ShowProperties(const QString& /*nodeKey*/) { }
    // The viewer's code pane read-only while a delete is asked about, and
    // afterwards back to the lock that the shown node's rules give it.
    virtual void LockCodePane() { }
    virtual void RestoreCodePaneLock() { }
};

} // namespace vx::explorer::ui
