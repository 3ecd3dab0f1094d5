#include "explorer/ui/TreePane.h"

#include "explorer/TreeBuilder.h"
#include "explorer/ui/NodeSelection.h"
#include "explorer/ui/TreeDragDrop.h"
#include "explorer/ui/TreeEditing.h"
#include "explorer/ui/ctlNavigator.h"
#include "pictures/Pictures.h"
#include "platform/basic/Text.h"
#include "platform/controls/TreeView.h"
#include "services/AppContext.h"
#include "services/CFileInfos.h"
#include "services/NodeKeys.h"

#include <QFrame>
#include <QLineEdit>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace vx::explorer::ui {

namespace {

QString Name(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TreePane::TreePane(ctlNavigator& navigator)
    : NavigatorPane(&navigator)
    , m_navigator(navigator)
    , m_frame(new QFrame(this))
    , m_tree(new controls::TreeView(m_frame))
{
    setObjectName(QStringLiteral("TreePane"));
    m_frame->setObjectName(QStringLiteral("shpTreeDark"));
    m_frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_tree->setObjectName(QStringLiteral("tvwCode"));
    m_tree->setFrameStyle(QFrame::NoFrame);
    auto* inner = new QVBoxLayout(m_frame);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->addWidget(m_tree);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
    LoadPictures();
    m_tree->SetImageList(&m_images);
    m_tree->Nodes().SetComparator([](const controls::NodeData& a, const controls::NodeData& b) {
        const controls::SortKey left = NodeOrderKey(a);
        const controls::SortKey right = NodeOrderKey(b);
        return left.Rank != right.Rank ? left.Rank < right.Rank : left.Text < right.Text;
    });

    connect(m_tree, &controls::TreeView::Expand, this, [this](const QString& key) { tvwCode_Expand(key); });
    connect(
        m_tree, &controls::TreeView::Collapse, this, [this](const QString& key) { tvwCode_Collapse(key); });
    connect(m_tree, &controls::TreeView::NodeClick, this,
        [this](const QString& key) { m_navigator.Selection().tvwCode_NodeClick(key); });
    connect(m_tree, &controls::TreeView::KeyDown, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        m_navigator.Selection().tvwCode_KeyDown(key, modifiers);
    });
    connect(m_tree, &controls::TreeView::KeyUp, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        m_navigator.Selection().tvwCode_KeyUp(key, modifiers);
    });
    connect(m_tree, &controls::TreeView::MouseDown, this,
        [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint& position) {
            m_navigator.Selection().tvwCode_MouseDown(button, position);
        });
    connect(m_tree, &controls::TreeView::MouseUp, this,
        [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint&) {
            m_navigator.Selection().tvwCode_MouseUp(button);
            m_tree->SetDropHighlight(QString());
        });
    connect(m_tree, &controls::TreeView::BeforeLabelEdit, this, [this](const QString& key, bool& cancel) {
        m_navigator.Editing().tvwCode_BeforeLabelEdit(key, cancel);
    });
    connect(m_tree, &controls::TreeView::AfterLabelEdit, this,
        [this](const QString& key, QString& text, bool& cancel) {
            m_navigator.Editing().tvwCode_AfterLabelEdit(key, text, cancel);
        });
}

TreePane::~TreePane() = default;

void TreePane::LoadPictures()
{
    // Pictures without a key in the list get their picture's name, so that
    // the database node and the overlays can be named.
    for (const pictures::TreeImage& image : pictures::TreeImageList) {
        const QString key = image.key.empty() ? Name(image.picture) : Name(image.key);
        m_images.AddSvgFile(key, pictures::ResourcePath(image.picture));
    }
    for (int number = 1; number <= static_cast<int>(pictures::TreeOverlays.size()); ++number)
        m_images.SetOverlay(number, Name(pictures::TreeOverlays[static_cast<std::size_t>(number - 1)]));
}

TreeBuilder& TreePane::Builder()
{
    if (!m_builder)
        throw Error(
            ErrorNumber::ObjectVariableNotSet, QStringLiteral("The navigator has no code database store."));
    return *m_builder;
}

void TreePane::AttachStore()
{
    m_builder = std::make_unique<TreeBuilder>(
        m_navigator.Store(), [this](const QString& key) { InsureIconExists(key); });
}

void TreePane::SetVisibility(bool visible)
{
    try {
        setVisible(visible);
    } catch (...) {
    }
}

void TreePane::SizeMove(const QRect& pane)
{
    try {
        setGeometry(pane);
    } catch (...) {
    }
}

void TreePane::Focus()
{
    // An open label edit is the tree's own keyboard: focusing the tree itself
    // would end it unchanged, as after New Item when the viewer hands the
    // focus back once it has shown the new item.
    if (QLineEdit* editor = m_tree->LabelEditor())
        editor->setFocus();
    else
        m_tree->setFocus();
}

void TreePane::InsureIconExists(const QString& key)
{
    m_navigator.Guarded(QStringLiteral("InsureIconExists"), [&] {
        if (key.isEmpty() || m_images.Contains(key))
            return;
        // The desktop knows none of the Visual Basic file types and would
        // answer with a blank page: our own pictures of them come first.
        const auto& own = pictures::FileTypePictures;
        if (std::any_of(own.begin(), own.end(), [&](std::string_view name) { return Name(name) == key; })) {
            m_images.AddSvgFile(key, pictures::ResourcePath(key.toStdString()));
            return;
        }
        services::CFileInfos infos;
        infos.SetFileName(QStringLiteral("Fake.") + key);
        const QImage icon = infos.SmallIcon();
        if (!icon.isNull())
            m_images.AddIcon(key, QIcon(QPixmap::fromImage(icon)));
        else
            m_images.AddCopy(key, QStringLiteral("SimpleCode"));
    });
}

void TreePane::SetOverlayImage(const QString& nodeKey, bool show)
{
    m_navigator.Guarded(QStringLiteral("SetOverlayImage"), [&] {
        if (m_tree->Nodes().Exists(nodeKey))
            m_tree->Nodes().SetOverlay(nodeKey, show ? 1 : 0);
    });
}

void TreePane::tvwCode_Expand(const QString& nodeKey)
{
    if (m_navigator.Flags().ExpandSuspended || !m_navigator.HasStore())
        return;
    const bool dragging = m_navigator.Drag().DragInProgress();
    auto& pointer = m_navigator.App().MousePointer;
    if (!dragging)
        pointer.SetMousePointer(services::mGlobals::MousePointers::Hourglass);
    m_navigator.Guarded(QStringLiteral("tvwCode_Expand"), [&] {
        controls::TreeModel& nodes = m_tree->Nodes();
        const bool built = !EqualText(nodes.Tag(nodeKey), kNotScannedTag);
        if (!built) {
            Builder().BuildTreeDatabase(services::mGlobals::GetIndex(nodeKey));
            // Left unbuilt (the file was held): closed again, so that no
            // placeholder shows and the next expansion builds it.
            // After the view has opened it, which it does once this returns.
            if (EqualText(nodes.Tag(nodeKey), kNotScannedTag)) {
                QTimer::singleShot(0, m_tree, [this, nodeKey] {
                    if (!m_tree->Nodes().Exists(nodeKey))
                        return;
                    const QScopedValueRollback<bool> quiet(m_navigator.Flags().SuppressCollapseClick, true);
                    m_tree->SetExpanded(nodeKey, false);
                });
                return;
            }
        }
        if (services::mGlobals::IsDatabaseNode(nodeKey))
            // The items in no folder are scanned as a folder's are, so that
            // they get their placeholders, also back after ClearAllMemberNodes.
            Builder().ScanFolderNodeForMembers(nodeKey);
        else if (built && services::mGlobals::IsFolderNode(nodeKey))
            Builder().ScanFolderNodeForMembers(nodeKey, true, false);
        else if (built && services::mGlobals::IsCodeNode(nodeKey))
            Builder().ExpandItem(nodeKey);
    });
    if (!dragging)
        pointer.SetMousePointer(services::mGlobals::MousePointers::Default);
}

void TreePane::tvwCode_Collapse(const QString&)
{
    if (m_navigator.Flags().SuppressCollapseClick)
        return;
    // A collapse can move the selection to the collapsed node; the viewer follows.
    m_navigator.Guarded(QStringLiteral("tvwCode_Collapse"),
        [&] { m_navigator.Selection().SimulateNodeClick(m_tree->SelectedKey(), true); });
}

void TreePane::ClearAllMemberNodes()
{
    m_navigator.Guarded(QStringLiteral("ClearAllMemberNodes"), [&] {
        controls::TreeModel& nodes = m_tree->Nodes();
        // Deepest first, so that no node stays open inside a closed one; the
        // caller processes the selection once afterwards.
        const bool suppressed = std::exchange(m_navigator.Flags().SuppressCollapseClick, true);
        const QStringList keys = nodes.Keys();
        for (auto key = keys.crbegin(); key != keys.crend(); ++key) {
            if (nodes.IsExpanded(*key))
                m_tree->SetExpanded(*key, false);
        }
        m_navigator.Flags().SuppressCollapseClick = suppressed;
        Builder().ClearAllMemberNodes();
    });
}

} // namespace vx::explorer::ui
