#include "platform/controls/TreeView.h"

#include "platform/controls/ImageList.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace vx::controls {

// Draws a node's own picture for its state, the overlay over it and the drop
// highlight, and keeps key releases inside the label editor, where the Delete
// that removes a character must not become the tree's Delete.
class TreeView::Delegate : public QStyledItemDelegate {
public:
    static constexpr qsizetype kLongestLabel = 500;

    explicit Delegate(TreeView* view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setObjectName(QStringLiteral("LabelEditor"));
            m_view->m_editor = line;
        }
        return editor;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const int overlay = index.data(TreeModel::OverlayRole).toInt();
        const ImageList* images = m_view->m_nodes->Images();
        if (overlay <= 0 || !images)
            return;
        const QIcon mark = images->Overlay(overlay);
        if (mark.isNull())
            return;
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const QRect place = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &item, widget);
        mark.paint(painter, place);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // A label is laid out again for every paint and size; one of a hundred
        // thousand characters (a name another program wrote) would make each
        // repaint take seconds. No row shows more than this anyway.
        if (option->text.size() > kLongestLabel) {
            option->text.truncate(kLongestLabel);
            option->text += QChar(0x2026);
        }
        const QString& drop = m_view->m_dropHighlight;
        if (!drop.isEmpty()) {
            if (index.data(TreeModel::KeyRole).toString() == drop)
                option->state |= QStyle::State_Selected;
            else
                option->state &= ~QStyle::State_Selected;
        }
        const ImageList* images = m_view->m_nodes->Images();
        if (!images)
            return;
        QString key;
        if (option->state & QStyle::State_Selected)
            key = index.data(TreeModel::SelectedImageKeyRole).toString();
        if (key.isEmpty())
            key = index.data(TreeModel::ExpandedImageKeyRole).toString();
        if (key.isEmpty())
            key = index.data(TreeModel::ImageKeyRole).toString();
        const QIcon icon = images->Icon(key);
        if (!icon.isNull()) {
            option->icon = icon;
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->decorationSize = images->Size();
        }
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease)
            return true;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TreeView* m_view;
};

TreeView::TreeView(QWidget* parent)
    : QTreeView(parent)
    , m_nodes(new TreeModel(this))
    , m_delegate(new Delegate(this))
{
    setModel(m_nodes);
    setItemDelegate(m_delegate);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setExpandsOnDoubleClick(true);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(true);
    connect(this, &QTreeView::expanded, this, &TreeView::OnExpanded);
    connect(this, &QTreeView::collapsed, this, &TreeView::OnCollapsed);
    connect(m_nodes, &TreeModel::UserChecked, this, &TreeView::NodeCheck);
    connect(m_nodes, &QAbstractItemModel::rowsAboutToBeRemoved, this, &TreeView::OnRowsAboutToBeRemoved);
}

void TreeView::OnRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    // The removed row that holds the current node, when it is below one.
    QModelIndex top = current.parent();
    QModelIndex below = current;
    while (top.isValid() && top != parent) {
        below = top;
        top = top.parent();
    }
    if (top != parent || below == current || below.row() < first || below.row() > last)
        return;
    // As Qt does for a removed current row: the row above the removed ones,
    // else the row below them, else their parent.
    QModelIndex next;
    if (first > 0)
        next = m_nodes->index(first - 1, 0, parent);
    else if (last + 1 < m_nodes->rowCount(parent))
        next = m_nodes->index(last + 1, 0, parent);
    else
        next = parent;
    ++m_programDepth;
    selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
    --m_programDepth;
}

TreeView::~TreeView() = default;

void TreeView::SetImageList(const ImageList* images)
{
    m_nodes->SetImageList(images);
    if (images)
        setIconSize(images->Size());
    viewport()->update();
}

void TreeView::Select(const QString& key)
{
    const QModelIndex index = key.isEmpty() ? QModelIndex() : m_nodes->IndexOf(m_nodes->Require(key));
    ++m_programDepth;
    if (index.isValid()) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    --m_programDepth;
}

QString TreeView::SelectedKey() const
{
    return m_nodes->KeyOf(currentIndex());
}

void TreeView::SetExpanded(const QString& key, bool expanded)
{
    const QModelIndex index = m_nodes->IndexOf(m_nodes->Require(key));
    if (expanded) {
        m_nodes->AddDeferredChildren(key);
        if (m_nodes->rowCount(index) > 0)
            expand(index);
    } else {
        collapse(index);
    }
}

void TreeView::EnsureVisible(const QString& key)
{
    QStringList above;
    for (QString parent = m_nodes->Parent(key); !parent.isEmpty(); parent = m_nodes->Parent(parent))
        above.prepend(parent);
    for (const QString& parent : above) {
        // An Expand handler may rebuild the branch; go on only while it exists.
        if (!m_nodes->Exists(parent))
            return;
        SetExpanded(parent, true);
    }
    if (m_nodes->Exists(key))
        scrollTo(m_nodes->IndexOf(key));
}

void TreeView::OnExpanded(const QModelIndex& index)
{
    const QString key = m_nodes->KeyOf(index);
    m_nodes->SetExpandedFlag(index, true);
    // Children not added yet come in before the owner hears of the expansion.
    m_nodes->AddDeferredChildren(key);
    emit Expand(key);
    // The handler may have replaced a placeholder by the real children; keep
    // the node open when it has any.
    const QModelIndex again = m_nodes->IndexOf(key);
    if (again.isValid() && m_nodes->rowCount(again) > 0 && !isExpanded(again)) {
        const QSignalBlocker quiet(this);
        expand(again);
        m_nodes->SetExpandedFlag(again, true);
    }
}

void TreeView::OnCollapsed(const QModelIndex& index)
{
    const QString key = m_nodes->KeyOf(index);
    m_nodes->SetExpandedFlag(index, false);
    const QString selected = SelectedKey();
    if (!selected.isEmpty() && selected != key && m_nodes->IsWithin(selected, key))
        Select(key);
    emit Collapse(key);
}

void TreeView::StartLabelEdit(const QString& key)
{
    if (m_endingEdit) {
        m_reopenKey = key;
        return;
    }
    if (IsEditingLabel() && m_editor) {
        // Another edit is open: end it as a change of focus would.
        QWidget* open = m_editor;
        commitData(open);
        closeEditor(open, QAbstractItemDelegate::NoHint);
    }
    const QModelIndex index = m_nodes->IndexOf(key);
    if (!index.isValid() || state() == QAbstractItemView::EditingState)
        return;
    bool cancel = false;
    emit BeforeLabelEdit(key, cancel);
    if (cancel || !m_nodes->Exists(key))
        return;
    scrollTo(index);
    m_editKey = key;
    if (!edit(index, QAbstractItemView::AllEditTriggers, nullptr))
        m_editKey.clear();
}

QLineEdit* TreeView::LabelEditor() const
{
    return IsEditingLabel() ? m_editor.data() : nullptr;
}

void TreeView::commitData(QWidget* editor)
{
    if (m_editKey.isEmpty() || IsStaleEditor(editor))
        return;
    auto* line = qobject_cast<QLineEdit*>(editor);
    QString text = line ? line->text() : QString();
    if (text.isNull())
        text = QLatin1String("");
    FinishLabelEdit(std::move(text));
}

bool TreeView::IsStaleEditor(QWidget* editor) const
{
    // Enter in the editor queues its commit and close; when the owner's answer opened a
    // message box, the editor was closed and deleted meanwhile and the queued call names
    // a dead widget.
    return editor != static_cast<QWidget*>(m_editor.data());
}

void TreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (IsStaleEditor(editor))
        return;
    // Escape, or the editor going away without a commit.
    if (!m_editKey.isEmpty())
        FinishLabelEdit(QString());
    // Tab in the editor must not open the next node's editor behind the owner's back.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::NoHint;
    QTreeView::closeEditor(editor, hint);
    ReopenAskedEdit();
}

void TreeView::ReopenAskedEdit()
{
    if (m_reopenKey.isEmpty())
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_reopenKey.isEmpty())
                StartLabelEdit(std::exchange(m_reopenKey, QString()));
        },
        Qt::QueuedConnection);
}

void TreeView::FinishLabelEdit(QString newText)
{
    const QString key = std::exchange(m_editKey, QString());
    const bool escaped = newText.isNull();
    bool cancel = false;
    m_endingEdit = true;
    emit AfterLabelEdit(key, newText, cancel);
    m_endingEdit = false;
    // A box of the owner's answer runs an event loop of its own, which may have closed the
    // editor already: the edit asked for again then opens from here.
    if (state() != QAbstractItemView::EditingState)
        ReopenAskedEdit();
    if (!cancel && !escaped && !newText.isNull() && m_nodes->Exists(key))
        m_nodes->SetText(key, newText);
}

QString TreeView::HitTest(const QPoint& point) const
{
    if (!viewport()->rect().contains(point))
        return {};
    QModelIndex index = indexAt(point);
    if (!index.isValid()) {
        // Past the end of a short row's text the row still counts.
        index = indexAt(QPoint(viewport()->rect().left() + 1, point.y()));
    }
    return m_nodes->KeyOf(index);
}

QRect TreeView::NodeRect(const QString& key) const
{
    return visualRect(m_nodes->IndexOf(key));
}

void TreeView::SetDropHighlight(const QString& key)
{
    if (key == m_dropHighlight)
        return;
    const QString before = std::exchange(m_dropHighlight, key);
    for (const QString& changed : { before, key }) {
        if (!changed.isEmpty() && m_nodes->Exists(changed))
            update(m_nodes->IndexOf(changed));
    }
    // The selected row loses or regains its highlight too.
    if (!SelectedKey().isEmpty())
        update(currentIndex());
}

void TreeView::ScrollLines(int vertical, int horizontal)
{
    for (int i = 0; i < std::abs(vertical); ++i)
        verticalScrollBar()->triggerAction(
            vertical < 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
    for (int i = 0; i < std::abs(horizontal); ++i)
        horizontalScrollBar()->triggerAction(
            horizontal < 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
}

void TreeView::Pressed(QMouseEvent* event, bool doubleClick)
{
    const QPoint position = event->position().toPoint();
    const QPointer<TreeView> alive(this);
    emit MouseDown(event->button(), event->modifiers(), position);
    if (!alive)
        return;
    const QModelIndex hit = indexAt(position);
    const QModelIndex before = currentIndex();
    if (event->button() == Qt::RightButton) {
        // Selects as a left press does; no context-menu event follows.
        if (hit.isValid())
            selectionModel()->setCurrentIndex(hit, QItemSelectionModel::ClearAndSelect);
        event->accept();
    } else if (event->button() != Qt::LeftButton) {
        // Other buttons neither select nor click.
        event->accept();
        return;
    } else if (doubleClick) {
        QTreeView::mouseDoubleClickEvent(event);
    } else {
        QTreeView::mousePressEvent(event);
    }
    if (!alive || !hit.isValid() || currentIndex() != hit)
        return;
    // On the node itself, or a press elsewhere on its row that selected it;
    // a press on the expand button only opens or closes.
    const QRect text = visualRect(hit);
    if (position.x() >= text.left() || before != hit)
        emit NodeClick(m_nodes->KeyOf(hit));
}

void TreeView::mousePressEvent(QMouseEvent* event)
{
    Pressed(event, false);
}

void TreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    Pressed(event, true);
}

void TreeView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointer<TreeView> alive(this);
    emit MouseMove(event->buttons(), event->modifiers(), event->position().toPoint());
    if (!alive)
        return;
    // With a button held the owner tracks its own drag; Qt would move the
    // selection along under the pointer.
    if (event->buttons() == Qt::NoButton)
        QTreeView::mouseMoveEvent(event);
    else
        event->accept();
}

void TreeView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointer<TreeView> alive(this);
    QTreeView::mouseReleaseEvent(event);
    if (alive)
        emit MouseUp(event->button(), event->modifiers(), event->position().toPoint());
}

bool TreeView::IsKeyOfLabelEditor() const
{
    // The edit box lets the keys it does not take (Enter among them) go on to the
    // tree; they belong to the edit, not to the tree's own key handling, where
    // Enter folds the edited folder and the new name is lost.
    return IsEditingLabel() && m_editor && m_editor->hasFocus();
}

void TreeView::keyPressEvent(QKeyEvent* event)
{
    if (IsKeyOfLabelEditor()) {
        event->accept();
        return;
    }
    const QPointer<TreeView> alive(this);
    emit KeyDown(event->key(), event->modifiers());
    if (!alive)
        return;
    if (event->key() == Qt::Key_F2) {
        // Renaming is the owner's decision (StartLabelEdit).
        event->accept();
        return;
    }
    ++m_keyboardDepth;
    QTreeView::keyPressEvent(event);
    if (alive)
        --m_keyboardDepth;
}

void TreeView::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat())
        emit KeyUp(event->key(), event->modifiers());
    event->accept();
}

void TreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    // The selection follows the current node, also when Qt moves it because
    // the selected node was removed.
    if (current.isValid() && !selectionModel()->isSelected(current))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    if (m_keyboardDepth > 0 && m_programDepth == 0 && current.isValid())
        emit NodeClick(m_nodes->KeyOf(current));
}

} // namespace vx::controls
