/*
 * Shows databases, folders and code items in a tree and ties it to BrowserDatabases, which does
 * the work on the stored data. Signals of the tree and the dependency marker arrive here, and the
 * host hears of selection changes through ClickOnNode. Build connects everything before the tree
 * is first filled. After each rebuild SetStateImages has to run, so that only code items keep a
 * tick box. Folders created by the user are remembered in m_newFolders, which lets the host tell
 * them from older ones.
 */
#include "addin/ui/ctlVXBrowser.h"

#include "addin/BrowserGet.h"

#include "addin/TreeKeys.h"
#include "addin/ui/WizardParts.h"
#include "pictures/Pictures.h"
#include "store/OpenDatabases.h"

#include <QCoreApplication>

namespace vx::addin::ui {

namespace {

QString Text(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// Leaves the tree empty: nothing is loaded until the host calls SetShowCodeItems or opens a
// database.
ctlVXBrowser::ctlVXBrowser(
    services::AppContext& app, const QString& libraryFolder, WorkspaceSource* workspaces, QWidget* parent)
    : QWidget(parent)
    , m_tree(new controls::TreeView(this))
{
    Build(std::make_unique<BrowserDatabases>(app, m_tree->Nodes(), libraryFolder, workspaces));
}

// Works on the store passed in and fills the tree at once, under a busy pointer for the length of
// the constructor.
ctlVXBrowser::ctlVXBrowser(services::AppContext& app, store::StoreContext& explorerStore, QWidget* parent)
    : QWidget(parent)
    , m_tree(new controls::TreeView(this))
{
    Build(std::make_unique<BrowserDatabases>(app, m_tree->Nodes(), explorerStore));
    services::mGlobals::BusyScope busy(app.MousePointer);
    m_databases->InitTree();
    SetStateImages();
}

// Runs once from either constructor, before any InitTree, so that the hooks are in place when the
// first nodes and their pictures are added.
void ctlVXBrowser::Build(std::unique_ptr<BrowserDatabases> databases)
{
    FillWithTree(*this, "ctlVXBrowser", *m_tree);

    for (const pictures::TreeImage& image : pictures::BrowserImageList)
        m_images.AddSvgFile(Text(image.key), pictures::ResourcePath(image.picture));
    // The database picture is reached by the store's key as well as by position.
    m_images.AddSvgFile(store::kDatabaseImageKey, pictures::ResourcePath(pictures::tree::Database));
    m_tree->SetImageList(&m_images);

    m_databases = std::move(databases);
    m_databases->InsureIconExists = [this](const QString& extension) { InsureIconExists(extension); };
    m_databases->TreeChanged = [this] { emit TreeChanged(true); };
    m_databases->Host().Select = [this](const QString& key) { m_tree->Select(key); };

    // The marker hears the user's clicks on the boxes itself.
    connect(&m_databases->Marker(), &DependencyMarker::CheckChange, this, &ctlVXBrowser::CheckChange);
    // A box ticked on a node that is not the selected one: the node becomes
    // the selection and is announced as a click, so the host's buttons follow.
    connect(&m_databases->Marker(), &DependencyMarker::SelectRequested, this, [this](const QString& key) {
        // A tick on the node already selected needs no second announcement.
        if (key == CurrentKey())
            return;
        m_tree->Select(key);
        OnNodeClick(key);
    });
    connect(&m_databases->Marker(), &DependencyMarker::ExpandRequested, this,
        [this](const QString& key) { m_tree->SetExpanded(key, true); });
    connect(m_tree, &controls::TreeView::NodeClick, this, &ctlVXBrowser::OnNodeClick);
    connect(m_tree, &controls::TreeView::BeforeLabelEdit, this, [this](const QString& key, bool& cancel) {
        // Only the control starts edits: library and database names stay as they are.
        cancel = key != m_editAllowed;
    });
    connect(m_tree, &controls::TreeView::AfterLabelEdit, this, &ctlVXBrowser::OnAfterLabelEdit);
    connect(m_tree, &controls::TreeView::Expand, this, [this](const QString& key) {
        if (IsFolderNode(key))
            m_tree->Nodes().SetImage(key, m_databases->FolderExpandedImageKey);
    });
    connect(m_tree, &controls::TreeView::Collapse, this, [this](const QString& key) {
        if (IsFolderNode(key))
            m_tree->Nodes().SetImage(key, m_databases->FolderImageKey);
        // The host is told the current node again, so its buttons match the tree after the
        // collapse.
        SyncSelected();
    });
}

// The nodes go while the databases object is still there, and that object goes while the tree it
// refers to still exists; the tree is a child widget, deleted later by the QWidget destructor.
ctlVXBrowser::~ctlVXBrowser()
{
    m_tree->Nodes().Clear();
    m_databases.reset();
}

void ctlVXBrowser::InsureIconExists(const QString& extension)
{
    if (m_images.Contains(extension))
        return;
    const QString path = pictures::ResourcePath(extension.toStdString());
    // An extension without a picture of its own gets a copy of the general code picture under its
    // own key, so nodes that name the extension as their image still find one.
    try {
        m_images.AddSvgFile(extension, path);
    } catch (const Error&) {
        m_images.AddCopy(extension, QStringLiteral("SimpleCode"));
    }
}

// Takes the box off libraries, databases and folders alike; code items keep the check state they
// have.
void ctlVXBrowser::SetStateImages()
{
    controls::TreeModel& nodes = m_tree->Nodes();
    for (const QString& key : nodes.Keys())
        if (!IsCodeNode(key))
            nodes.SetCheck(key, controls::CheckMark::None);
}

void ctlVXBrowser::RefreshNodeState(const QString& key)
{
    SetStateImages();
    m_tree->Select(key);
    m_tree->SetExpanded(key, true);
}

// Reloads the whole tree, so ticks and selection are lost. The marker's count is reset together
// with the nodes, as it would otherwise go on counting ticks that no longer exist.
void ctlVXBrowser::SetShowCodeItems(bool show)
{
    m_databases->ShowCodeItems = show;
    m_tree->Nodes().Clear();
    m_databases->Marker().ResetCount();
    Cleanup();
    // Copied just before the load: a host that wants the library hidden sets bHideVXLib on the
    // control before this call.
    m_databases->bHideVXLib = bHideVXLib;
    m_databases->InitTree();
    SetStateImages();
    for (const QString& key : m_tree->Nodes().Children({}))
        m_tree->SetExpanded(key, true);
}

void ctlVXBrowser::Cleanup()
{
    m_databases->Cleanup();
}

// When the open fails, the tree and the saved list stay as they were.
bool ctlVXBrowser::OpenVXDatabase(const QString& path, bool noVxLib)
{
    if (!m_databases->CodeDatabaseOpen(path, noVxLib, true))
        return false;
    // The database just opened holds the last slot, so the count is also its number: if SlotCount
    // now gives 3, tree 3 is built and DatabaseKey(3) is selected.
    const int slot = m_databases->SlotCount();
    m_databases->BuildTreeDatabase(slot);
    RefreshNodeState(DatabaseKey(slot));
    m_databases->SaveOpenList();
    return true;
}

void ctlVXBrowser::UpdateTreeContets(const QStringList& toOpen, const QStringList& toClose)
{
    // Databases opened here bring new nodes, whose boxes have to be cleared afterwards.
    m_databases->UpdateTreeContets(toOpen, toClose);
    SetStateImages();
}

// False with no selection too, so a true answer also promises a current node.
bool ctlVXBrowser::IsNotDatabase() const
{
    const QString key = CurrentKey();
    return !key.isEmpty() && !IsDatabaseNode(key);
}

// An empty key means the user's command on the current node; a given key marks that folder and
// leaves selection and focus alone. A database node is refused in both cases.
void ctlVXBrowser::SelectFolder(bool value, const QString& key)
{
    const bool topLevel = key.isEmpty();
    const QString node = topLevel ? CurrentKey() : key;
    if (node.isEmpty() || IsDatabaseNode(node))
        return;
    m_databases->Marker().SelectFolder(value, node);
    if (!topLevel)
        return;
    // Each tick selected its item; the folder it came from is the selection again.
    const QString folder = IsCodeNode(node) ? m_tree->Nodes().Parent(node) : node;
    m_tree->Select(folder);
    m_tree->EnsureVisible(folder);
    m_tree->setFocus();
}

// An empty parent key means that the user asked for the folder: it is created under the current
// node, remembered as new and opened for renaming. With a parent given, the folder is created and
// its key returned, with no selection, editing or signal. An empty result means that no folder was
// made.
QString ctlVXBrowser::OnNewFolder(const QString& parentKey, const QString& folderName)
{
    const bool byUser = parentKey.isEmpty();
    const QString parent = byUser ? CurrentKey() : parentKey;
    QString key = m_databases->OnNewFolder(parent, folderName);
    if (key.isEmpty() || !byUser)
        return key;
    m_newFolders.append(key);
    // The sorting comes before the selection and the label edit, so the row does not move while
    // its name is being typed.
    m_databases->InsureNodeIsOrdered(parent);
    m_tree->SetExpanded(parent, true);
    m_tree->Select(key);
    m_tree->setFocus();
    // Must be set before StartLabelEdit, since the BeforeLabelEdit handler cancels an edit of any
    // other key.
    m_editAllowed = key;
    m_tree->StartLabelEdit(key);
    emit ClickOnNode(2, key);
    return key;
}

void ctlVXBrowser::OnAfterLabelEdit(const QString& key, QString& newText, bool& cancel)
{
    // A null text means the edit was abandoned: the folder keeps its name, and the permission to
    // edit is withdrawn.
    if (newText.isNull()) {
        m_editAllowed.clear();
        return;
    }
    if (!m_databases->RenameFolder(key, newText)) {
        // The tree must not show a name that the store did not take. On a duplicate m_editAllowed
        // is left set, because the edit started again below needs it.
        cancel = true;
        // A refused duplicate is offered again; a lost row ends the edit.
        if (ValidateUniqueNodeName(m_tree->Nodes(), key, newText, 0) != newText) {
            m_tree->setFocus();
            m_tree->StartLabelEdit(key);
            return;
        }
    }
    m_editAllowed.clear();
    m_tree->setFocus();
    SyncSelected();
}

void ctlVXBrowser::DeleteNewNode()
{
    const QString key = CurrentKey();
    // This also keeps an empty key from matching a blanked entry in m_newFolders.
    if (key.isEmpty())
        return;
    controls::TreeModel& nodes = m_tree->Nodes();
    // Read before the removal, after which the node can no longer be asked for its parent.
    const QString parent = nodes.Parent(key);
    const qsizetype at = m_newFolders.indexOf(key);
    // With new folders a, b and c, deleting b leaves a, blank, c; deleting c after that leaves a,
    // blank.
    if (at >= 0) {
        // A removed entry is blanked; only the last one shortens the list.
        if (at == m_newFolders.size() - 1)
            m_newFolders.removeLast();
        else
            m_newFolders[at].clear();
    }
    m_databases->DoDelete(key);
    nodes.Remove(key);
    // A folder that has lost its last child goes back to the closed picture.
    if (IsFolderNode(parent))
        nodes.SetImage(parent,
            nodes.ChildCount(parent) > 0 ? m_databases->FolderExpandedImageKey : m_databases->FolderImageKey);
    m_tree->setFocus();
    SyncSelected();
}

// The number sent to the host is 0 for a node that is no folder, 1 for a folder that was there
// before, and 2 for one the user created in this control. The key is kept for showEvent, which
// selects it again.
void ctlVXBrowser::OnNodeClick(const QString& key)
{
    m_lastClicked = key;
    if (!IsFolderNode(key))
        emit ClickOnNode(0, key);
    else
        emit ClickOnNode(m_newFolders.contains(key) ? 2 : 1, key);
}

void ctlVXBrowser::SyncSelected()
{
    const QString key = CurrentKey();
    // An empty tree or a missing selection is reported as 0 with a null key, and the last clicked
    // key stays as it was.
    if (key.isEmpty())
        emit ClickOnNode(0, QString());
    else
        OnNodeClick(key);
}

void ctlVXBrowser::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show expands and selects; later ones must not undo what the user has opened
    // or closed.
    if (m_shown)
        return;
    m_shown = true;
    SetStateImages();
    controls::TreeModel& nodes = m_tree->Nodes();
    for (const QString& key : nodes.Children({}))
        m_tree->SetExpanded(key, true);
    if (nodes.Count() > 0) {
        // The node clicked last may have gone with a reload, so its key is checked first and the
        // first root stands in for it.
        const QString select = nodes.Exists(m_lastClicked) ? m_lastClicked : nodes.FirstRoot();
        m_tree->Select(select);
        SyncSelected();
        m_tree->EnsureVisible(select);
    }
}

// The get object lives only for this call and moves the bar the host put into pbrX, which
// therefore has to be set beforehand.
void ctlVXBrowser::InsertComponents(vbe::IVBE& host)
{
    BrowserGet get(*m_databases, host);
    get.pbrX = pbrX;
    get.InsertComponents();
}

} // namespace vx::addin::ui
