/*
 * Joins a tree view to the VbaProjectTree that fills it. The rows work on the view's node model
 * and reach the widget only through the callbacks set in the constructor, while their tick signal
 * is passed on as this control's own.
 */
#include "VxVbaLink/wizards/ui/ctlVBBrowser.h"

#include "addin/ui/WizardParts.h"
#include "pictures/Pictures.h"

namespace vx::vbalink::ui {

ctlVBBrowser::ctlVBBrowser(vbe::IVBE& host, services::ErrorSink* errors, const QString& folderImageKey,
    const QString& folderExpandedImageKey, QWidget* parent)
    : QWidget(parent)
    , m_tree(new controls::TreeView(this))
{
    addin::ui::FillWithTree(*this, "ctlVBBrowser", *m_tree);
    // The engine hands the "256" folder keys on a screen of more than 8 bits.
    addin::ui::AddFolderPictures(m_images);
    m_images.AddSvgFile(QStringLiteral("frm"), pictures::ResourcePath("frm"));
    m_tree->SetImageList(&m_images);

    m_rows = std::make_unique<VbaProjectTree>(m_tree->Nodes(), host, errors);
    m_rows->FolderImageKey = folderImageKey;
    m_rows->View.Expand = [this](const QString& key) { m_tree->SetExpanded(key, true); };
    m_rows->View.Select = [this](const QString& key) { m_tree->Select(key); };
    m_rows->View.EnsureVisible = [this](const QString& key) { m_tree->EnsureVisible(key); };
    m_rows->View.InsureIconExists = [this](const QString& extension) { InsureIconExists(extension); };
    connect(m_rows.get(), &VbaProjectTree::CheckChange, this, &ctlVBBrowser::CheckChange);
    // An open kind folder shows the open picture.
    const auto folderPicture = [this](const QString& key, const QString& picture) {
        // Projects and components carry other tags and keep their pictures when opened or closed.
        if (m_tree->Nodes().Tag(key) == kFolderTag)
            m_tree->Nodes().SetImage(key, picture);
    };
    // The handlers capture by value, since the image key parameters are references that may be
    // gone once the constructor has returned.
    connect(m_tree, &controls::TreeView::Expand, this,
        [=](const QString& key) { folderPicture(key, folderExpandedImageKey); });
    connect(m_tree, &controls::TreeView::Collapse, this,
        [=](const QString& key) { folderPicture(key, folderImageKey); });
}

ctlVBBrowser::~ctlVBBrowser()
{
    // The rows use the tree's nodes, so they go first. The nodes are cleared while m_images still
    // exists, as members are destroyed before QWidget deletes the child tree.
    m_rows.reset();
    m_tree->Nodes().Clear();
}

void ctlVBBrowser::InsureIconExists(const QString& extension)
{
    addin::ui::InsureKindPicture(m_images, extension);
}

void ctlVBBrowser::showEvent(QShowEvent* event)
{
    // Qt sends this event at every show, so BuildProjectTree has to bear being called again.
    QWidget::showEvent(event);
    m_rows->BuildProjectTree();
}

} // namespace vx::vbalink::ui
