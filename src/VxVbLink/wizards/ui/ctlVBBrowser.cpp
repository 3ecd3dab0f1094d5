/*
 * Joins a tree widget to a ProjectTree, which fills the widget's nodes and knows nothing of the
 * widget itself. ProjectTree's signals are either passed on to the wizard or carried out on the
 * tree, as with selecting and expanding. FillTree should run before the control is first shown,
 * because the first show expands the projects and picks the starting row, once only.
 */
#include "VxVbLink/wizards/ui/ctlVBBrowser.h"

#include "addin/ui/WizardParts.h"
#include "pictures/Pictures.h"

namespace vx::vblink::ui {

ctlVBBrowser::ctlVBBrowser(
    services::AppContext& app, vbe::IVBE& host, DependencyRecords& records, QWidget* parent)
    : QWidget(parent)
    , m_tree(new controls::TreeView(this))
{
    addin::ui::FillWithTree(*this, "ctlVBBrowser", *m_tree);

    addin::ui::AddFolderPictures(m_images);
    m_tree->SetImageList(&m_images);

    m_projects = std::make_unique<ProjectTree>(app, host, m_tree->Nodes(), records);
    // ProjectTree asks for a kind's picture by file extension through this callback, since the
    // image list belongs to the control.
    m_projects->InsureIconExists = [this](const QString& extension) { InsureIconExists(extension); };

    connect(m_projects.get(), &ProjectTree::CheckChange, this, &ctlVBBrowser::CheckChange);
    connect(m_projects.get(), &ProjectTree::ChangeEnable, this, &ctlVBBrowser::ChangeEnable);
    connect(m_projects.get(), &ProjectTree::MousePointerRequest, this, &ctlVBBrowser::MousePointerRequest);
    connect(m_projects.get(), &ProjectTree::SelectRequested, this,
        [this](const QString& key) { m_tree->Select(key); });
    connect(m_projects.get(), &ProjectTree::ExpandRequested, this,
        [this](const QString& key) { m_tree->SetExpanded(key, true); });
    connect(m_tree, &controls::TreeView::Expand, this, [this](const QString& key) {
        // The tag's prefix tells the kind folders from the other rows, so projects and components
        // keep their pictures when they open or close.
        if (m_tree->Nodes().Tag(key).startsWith(NodeTag::KindFolder))
            m_tree->Nodes().SetImage(key, m_projects->FolderExpandedImageKey);
    });
    connect(m_tree, &controls::TreeView::Collapse, this, [this](const QString& key) {
        if (m_tree->Nodes().Tag(key).startsWith(NodeTag::KindFolder))
            m_tree->Nodes().SetImage(key, m_projects->FolderImageKey);
    });
}

ctlVBBrowser::~ctlVBBrowser()
{
    // The tree is a child widget, deleted by QWidget's destructor after m_projects and m_images
    // are gone. The rows are cleared here while both still exist.
    m_tree->Nodes().Clear();
}

void ctlVBBrowser::SetFolderImageKeys(const QString& closed, const QString& open)
{
    // Only the keys change here, not the rows; the expand and collapse handlers read them each
    // time they run.
    m_projects->FolderImageKey = closed;
    m_projects->FolderExpandedImageKey = open;
}

void ctlVBBrowser::InsureIconExists(const QString& extension)
{
    addin::ui::InsureKindPicture(m_images, extension);
}

void ctlVBBrowser::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    BuildProjectTree();
}

void ctlVBBrowser::BuildProjectTree()
{
    emit MousePointerRequest(Pointer::Hourglass);
    // Returning to the step shows the control again; the flag then keeps the user's selection and
    // open folders as they were.
    if (m_treeBuilt) {
        emit MousePointerRequest(Pointer::Default);
        return;
    }
    controls::TreeModel& nodes = m_tree->Nodes();
    for (const QString& key : nodes.Keys())
        if (nodes.Tag(key).startsWith(NodeTag::Project))
            m_tree->SetExpanded(key, true);
    // The preselected row wins; without one the first root is selected, and an empty tree gets no
    // selection but still counts as built.
    const QString preselected = m_projects->Preselect();
    if (!preselected.isEmpty()) {
        m_tree->EnsureVisible(preselected);
        m_tree->Select(preselected);
    } else if (nodes.Count() > 0) {
        m_tree->Select(nodes.FirstRoot());
    }
    m_treeBuilt = true;
    emit MousePointerRequest(Pointer::Default);
}

} // namespace vx::vblink::ui
