// The rows behind the database browser control: its own set of open code
// databases (kept in a store context of its own, apart from the explorer's),
// the tree of databases, folders and items built from them, the folder
// commands and the shared open list. Works on the control's node model and
// links no widgets; the control (ui/ctlVXBrowser) owns one and forwards the
// user's actions to it. The open set and its names are in
// BrowserDatabases.cpp, the tree and the open list in BrowserTree.cpp, the
// folder commands in BrowserFolders.cpp.
//
// The explorer's export of several items uses the same rows over the
// explorer's own open databases: it shows them under their own numbers,
// every item type included, and never opens, closes or changes a database.
#pragma once

#include "addin/AddinTexts.h"
#include "addin/DependencyMarking.h"
#include "addin/OpenList.h"
#include "addin/WorkspaceSource.h"
#include "platform/controls/TreeModel.h"
#include "services/AppContext.h"
#include "store/StoreContext.h"
#include "store/StoreHost.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace vx::addin {

// Whether a database is the library: its QmSysDb row Special1 is "IsLibrary".
// False for a file that cannot be read, reported to errors when given.
bool IsVXLibFromDb(dao::Database& database, services::ErrorSink* errors = nullptr);

// What the control needs of the store's host: status texts and the viewer are
// not the control's, so they go nowhere; the selection goes to the view.
class BrowserStoreHost : public store::StoreHost {
public:
    std::function<void(const QString&)> Select;
    std::function<void(const QString&)> ExpandTo;

    void SetStatusText(const QString&) override { }
    void Repaint() override { }
    void LockExplorerDrawing(bool) override { }
    void AddRecentFile(const QString&) override { }
    void RemoveRecentFile(const QString&) override { }
    void UpdateMRUMenu() override { }
    void SelectNode(const QString& key) override;
    void ExpandNode(const QString& key) override;
    QString GetChangedCodeText() override { return {}; }
    QString GetChangedNotesText() override { return {}; }
    QString GetChangedExampleText() override { return {}; }
    void SetChangedNotesText(const QString&) override { }
    void SetChangedExampleText(const QString&) override { }
    void LoadCodePane(const QString&, bool) override { }
    int AskSaveChanges() override { return 1; }
    QString AskSavePath(const store::SaveDialogRequest&) override { return {}; }
};

class BrowserDatabases : public DependencySource, public services::MessagePresenter {
public:
    // libraryFolder is the add-in's own folder: bare file names and the
    // first run's databases are looked for there. Without workspaces (a
    // test) the control keeps a workspace of its own.
    BrowserDatabases(services::AppContext& app, controls::TreeModel& tree, QString libraryFolder,
        WorkspaceSource* workspaces = nullptr);
    // The export variant over the databases the explorer has open.
    BrowserDatabases(services::AppContext& app, controls::TreeModel& tree, store::StoreContext& shown);
    ~BrowserDatabases() override;
    BrowserDatabases(const BrowserDatabases&) = delete;
    BrowserDatabases& operator=(const BrowserDatabases&) = delete;

    store::StoreContext& Store() { return *m_store; }
    // The explorer's store whose databases the export variant shows; none
    // for the add-ins.
    store::StoreContext* Shown() const { return m_shown; }
    bool IsExportVariant() const { return m_shown != nullptr; }
    services::AppContext& App() { return m_app; }
    controls::TreeModel& Tree() { return m_tree; }
    DependencyMarker& Marker() { return *m_marker; }
    BrowserStoreHost& Host() { return m_host; }
    const QString& LibraryFolder() const { return m_libraryFolder; }

    bool ShowCodeItems = true;
    bool bHideVXLib = false;
    // Which items the tree shows: the VBA add-in only those a VBA project
    // can take (VbaItems.h).
    AddinKind Kind = AddinKind::Vb;
    QString FolderImageKey = QStringLiteral("ImgCollapsed256");
    QString FolderExpandedImageKey = QStringLiteral("ImgExpanded256");
    // A picture key for an item's extension; the control adds the picture.
    std::function<void(const QString& extension)> InsureIconExists;
    // After UpdateTreeContets closed or opened a database.
    std::function<void()> TreeChanged;

    // Opens a database as the next slot and adds its node; refusals show
    // their message (the library's only with showLibMessage) and give False.
    bool CodeDatabaseOpen(const QString& path, bool noVxLib, bool showLibMessage);
    void CodeDatabaseClose(int index);
    // Closes every database without touching the tree.
    void Cleanup();

    int SlotCount() const { return m_store->OpenDatabases.OpenDbCount(); }
    // The path of an open slot; "" for a closed one.
    QString SlotPath(int index) const;
    int SlotOfPath(const QString& path) const;
    bool IsVXLib(int index);

    QString GetDbFriendlyName(int index);
    void SetDbFriendlyName(int index, const QString& name);
    // The first of wanted, "wanted 1", ... (from start) that no open slot but
    // skipIndex shows, in exact case.
    QString ValidateUniqueDatabaseName(const QString& wanted, int skipIndex, int start = 0);
    // The first free folder name under a database or folder node in its
    // database (the engine ignores case); a parameter, never spliced.
    QString ValidateUniqueCategoryInDB(const QString& parentKey, const QString& wanted, int start = 0);

    // Folders, then (with ShowCodeItems) items, from key, name, type and
    // folder only.
    void BuildTreeDatabase(int index);
    void InsureNodeIsOrdered(const QString& key);
    // The order of a node's children: folders first, then each kind of
    // item, each by its text ignoring case; as a key per node and as a
    // comparison that makes no text.
    controls::NodeSortKey OrderKey() const;
    controls::NodeLess OrderLess() const;

    // The export variant keeps no open list: both do nothing there.
    void ReadOpenList();
    void SaveOpenList();
    // Closes and opens databases to match the selection dialog's answer.
    void UpdateTreeContets(const QStringList& toOpen, const QStringList& toClose);
    // Opens every remembered database and builds its branch.
    void InitTree();

    // Adds a folder row and node under a database or folder node; "" when
    // it could not (reported or shown).
    QString OnNewFolder(const QString& parentKey, const QString& folderName);
    // Stores a folder's new name. False: the edit is refused (a duplicate,
    // shown) or the row is gone.
    bool RenameFolder(const QString& key, const QString& newText);
    // Deletes the folder rows of a node and of every folder below it; the
    // items under them keep their rows.
    void DoDelete(const QString& key);

    // The slot of a node's database; nothing when it is closed.
    store::OpenDatabaseSlot* SlotOf(const QString& key);

    // DependencySource
    std::optional<QString> Dependencies(const QString& itemKey) override;
    bool IsLibrary(const QString& nodeKey) override;

    // The marker's boxes go through the store's message box.
    services::MessageAnswer ShowMessage(const services::MessageRequest& request) override;

private:
    void Show(const QString& caption, const QString& title, const QString& text, int image,
        const QString& button = QStringLiteral("&Close"));
    void Report(const QString& procedure, std::source_location where = std::source_location::current());
    // The "Categories" message with the engine's description.
    void ShowCategoriesFailure(const Error& error);
    // A table of the database with its index set.
    static std::unique_ptr<dao::Recordset> Cursor(
        dao::Database& database, const QString& table, const QString& index);
    QString CompletePath(const QString& path) const;
    // The databases shown: the explorer's for the export variant.
    store::OpenDatabaseSet& Set() const;
    void AddShownDatabase(int index);
    bool IsQmCodeDatabase(dao::Database& database);
    // A fresh store, in the engine's workspace of the moment when there is one.
    void MakeStore(dao::Workspace* workspace);
    // Moves a store that has opened nothing yet to the workspace the engine
    // wants the next database in.
    void TakeWorkspaceForOpen();

    services::AppContext& m_app;
    controls::TreeModel& m_tree;
    QString m_libraryFolder;
    BrowserStoreHost m_host;
    std::unique_ptr<store::StoreContext> m_store;
    store::StoreContext* m_shown = nullptr;
    WorkspaceSource* m_workspaces = nullptr;
    std::unique_ptr<DependencyMarker> m_marker;
};

} // namespace vx::addin
