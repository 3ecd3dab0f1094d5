// The project component browser of the store wizard's first step: the
// environment's projects, their kind folders and components in a tree with
// boxes on the components. The rows and the dependency scan are
// ProjectTree's; this control shows them, expands what the scan reaches and
// prepares the tree when it is first shown. The wizard owns it.
#pragma once

#include "VxVbLink/wizards/ProjectTree.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/TreeView.h"

#include <QWidget>
#include <memory>

namespace vx::vblink::ui {

class ctlVBBrowser : public QWidget {
    Q_OBJECT
public:
    ctlVBBrowser(
        services::AppContext& app, vbe::IVBE& host, DependencyRecords& records, QWidget* parent = nullptr);
    ~ctlVBBrowser() override;

    ProjectTree& Projects() { return *m_projects; }
    controls::TreeView& m_tvwVB() { return *m_tree; }
    const controls::ImageList& imlNodes() const { return m_images; }
    void SetFolderImageKeys(const QString& closed, const QString& open);

    void FillTree() { m_projects->FillTree(); }
    void TryToSelect(const QString& projName, const QString& compName)
    {
        m_projects->TryToSelect(projName, compName);
    }
    void SelectAll(bool value) { m_projects->SelectAll(value); }
    void UncheckAll() { m_projects->UncheckAll(); }
    bool AtLeastOneChecked() const { return m_projects->AtLeastOneChecked(); }
    int NodeCount() const { return m_projects->NodeCount(); }
    bool TreeBuilt() const { return m_treeBuilt; }

signals:
    void CheckChange(bool atLeastOne);
    void ChangeEnable(bool value);
    void MousePointerRequest(int pointer);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildProjectTree();
    void InsureIconExists(const QString& extension);

    controls::ImageList m_images;
    controls::TreeView* m_tree;
    std::unique_ptr<ProjectTree> m_projects;
    bool m_treeBuilt = false;
};

} // namespace vx::vblink::ui
