// The VBA project browser control of the store wizard's first step: the open
// VBA projects and their components as a tree with a box on every component.
// The rows are VbaProjectTree's; this widget shows them, lends it the view's
// actions and builds the tree when first shown. The wizard owns it.
#pragma once

#include "VxVbaLink/wizards/VbaProjectTree.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/TreeView.h"

#include <QWidget>
#include <memory>

namespace vx::vbalink::ui {

class ctlVBBrowser : public QWidget {
    Q_OBJECT
public:
    ctlVBBrowser(vbe::IVBE& host, services::ErrorSink* errors, const QString& folderImageKey,
        const QString& folderExpandedImageKey, QWidget* parent = nullptr);
    ~ctlVBBrowser() override;

    VbaProjectTree& Rows() { return *m_rows; }
    controls::TreeView& tvwX() { return *m_tree; }
    controls::TreeModel& m_tvwVB() { return m_tree->Nodes(); }
    const controls::ImageList& Images() const { return m_images; }

    void FillTree() { m_rows->FillTree(); }
    void BuildProjectTree() { m_rows->BuildProjectTree(); }
    void SelectAll(bool value) { m_rows->SelectAll(value); }
    bool AtLeastOneChecked() const { return m_rows->AtLeastOneChecked(); }
    int NodeCount() const { return m_rows->NodeCount(); }
    void TryToSelect(const QString& projectLabel, const QString& compName)
    {
        m_rows->TryToSelect(projectLabel, compName);
    }

signals:
    void CheckChange(bool atLeastOne);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InsureIconExists(const QString& extension);

    controls::ImageList m_images;
    controls::TreeView* m_tree;
    std::unique_ptr<VbaProjectTree> m_rows;
};

} // namespace vx::vbalink::ui
