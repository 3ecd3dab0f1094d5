// The database browser control of the add-ins: a tree of code databases,
// folders and (when ShowCodeItems) code items with a box on every item. The
// rows and the tree's contents are BrowserDatabases'; this widget shows them,
// runs the user's clicks, folder renames and ticks, and gives its hosts (the
// wizard, the get dialog, the selection dialog) their members. The host form
// owns it. Made over the explorer's store, it is the export variant: the
// explorer's open databases with every item, filled at once, read only.
#pragma once

#include "addin/BrowserDatabases.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/TreeView.h"
#include "platform/vbe/Vbe.h"

#include <QStringList>
#include <QWidget>
#include <memory>

namespace vx::addin::ui {

class ctlVXBrowser : public QWidget {
    Q_OBJECT
public:
    // An add-in's browser; workspaces is its engine (none in a test).
    ctlVXBrowser(services::AppContext& app, const QString& libraryFolder, WorkspaceSource* workspaces,
        QWidget* parent = nullptr);
    ctlVXBrowser(services::AppContext& app, store::StoreContext& explorerStore, QWidget* parent = nullptr);
    ~ctlVXBrowser() override;

    BrowserDatabases& Databases() { return *m_databases; }
    controls::TreeView& tvwX() { return *m_tree; }
    const controls::ImageList& imlNodes() const { return m_images; }

    bool bHideVXLib = false;

    bool ShowCodeItems() const { return m_databases->ShowCodeItems; }
    // Rebuilds the whole tree from the remembered databases.
    void SetShowCodeItems(bool show);

    void Cleanup();
    QString CurrentKey() const { return m_tree->SelectedKey(); }
    void DeleteNewNode();
    void DoDelete(const QString& key) { m_databases->DoDelete(key); }
    int NodeCount() const { return m_tree->Nodes().Count(); }
    // With no parent the selected node, as the user's command: the new
    // folder is then selected and its name opened for editing.
    QString OnNewFolder(const QString& parentKey = {}, const QString& folderName = {});
    bool OpenVXDatabase(const QString& path, bool noVxLib = false);
    void SyncSelected();
    void UpdateTreeContets(const QStringList& toOpen, const QStringList& toClose);
    void ReadOpenList() { m_databases->ReadOpenList(); }
    void SetDbFriendlyName(int index, const QString& name) { m_databases->SetDbFriendlyName(index, name); }
    QString ValidateUniqueDatabaseName(const QString& wanted, int skipIndex, int start = 0)
    {
        return m_databases->ValidateUniqueDatabaseName(wanted, skipIndex, start);
    }
    QString ValidateUniqueCategoryInDB(const QString& parentKey, const QString& wanted, int start = 0)
    {
        return m_databases->ValidateUniqueCategoryInDB(parentKey, wanted, start);
    }
    bool IsNotDatabase() const;
    void SelectFolder(bool value, const QString& key = {});
    void UncheckAll() { m_databases->Marker().UncheckAll(); }
    bool IsNewFolder(const QString& key) const { return m_newFolders.contains(key); }

    // The get dialog's progress bar, when it shows one.
    services::mGlobals::ProgressBar* pbrX = nullptr;
    // Every ticked item into the host's active project, in dependency order.
    void InsertComponents(vbe::IVBE& host);

signals:
    void CheckChange(bool atLeastOne);
    void TreeChanged(bool change);
    // 0 not a folder or nothing, 1 a folder, 2 a folder made here; key "" for nothing.
    void ClickOnNode(int iNode, const QString& key);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Build(std::unique_ptr<BrowserDatabases> databases);
    void InsureIconExists(const QString& extension);
    // Boxes on the items only; every item gets its box when it is added.
    void SetStateImages();
    // After a branch was built: the boxes again, the node selected and expanded.
    void RefreshNodeState(const QString& key);
    void OnNodeClick(const QString& key);
    void OnAfterLabelEdit(const QString& key, QString& newText, bool& cancel);

    controls::ImageList m_images;
    controls::TreeView* m_tree;
    std::unique_ptr<BrowserDatabases> m_databases;
    QStringList m_newFolders;
    QString m_lastClicked;
    // The one node whose label the control itself opened for editing.
    QString m_editAllowed;
    bool m_shown = false;
};

} // namespace vx::addin::ui
