// The tree control of the explorer and the add-ins' browser: a QTreeView over
// its own keyed TreeModel, with the events its owners are written against.
// The window that shows it owns it, like any widget.
//
// The events tell the user's actions from the program's. NodeClick comes for a
// mouse press on a node (either button; also when the node is already selected)
// and for a selection change made with the keyboard, never for Select.
// NodeCheck comes only for the user's tick. Expand and Collapse come for every
// expansion, whether by the user or by SetExpanded and EnsureVisible. Qt's own
// edit triggers, item drag and context-menu event are off: owners start label
// edits, track drags and open menus themselves from the mouse events.
#pragma once

#include "platform/controls/TreeModel.h"

#include <QPointer>
#include <QTreeView>

class QLineEdit;

namespace vx::controls {

class ImageList;

class TreeView : public QTreeView {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);
    ~TreeView() override;

    TreeModel& Nodes() { return *m_nodes; }
    const TreeModel& Nodes() const { return *m_nodes; }

    // The pictures for nodes and overlays; not owned, must outlive the view.
    void SetImageList(const ImageList* images);

    // Selects a node as the program: no NodeClick. An empty key clears the
    // selection. The node is not made visible; see EnsureVisible.
    void Select(const QString& key);
    // The selected node's key, or empty.
    QString SelectedKey() const;

    // Opens or closes a node and raises Expand or Collapse, as a user's click
    // would. A node without children is not opened. Closing a node that holds
    // the selection selects the node itself first.
    void SetExpanded(const QString& key, bool expanded);
    bool IsExpanded(const QString& key) const { return m_nodes->IsExpanded(key); }
    // Opens every node above it (raising Expand for each) and scrolls to it.
    void EnsureVisible(const QString& key);

    // Starts editing a node's text in place, after BeforeLabelEdit allows it.
    // Called while an edit is ending (from AfterLabelEdit), it waits until that
    // edit is closed and then opens the new one: that is how a refused name is
    // offered again.
    void StartLabelEdit(const QString& key);
    bool IsEditingLabel() const { return !m_editKey.isEmpty(); }
    // The open label editor, for cut, copy, paste and undo; null when none.
    QLineEdit* LabelEditor() const;

    // The node on the row at a point of the viewport, anywhere across its
    // width; empty when there is none.
    QString HitTest(const QPoint& point) const;
    // The rectangle of a node's text in viewport coordinates.
    QRect NodeRect(const QString& key) const;

    // The drop target's highlight, drawn in place of the selection's.
    void SetDropHighlight(const QString& key);
    const QString& DropHighlight() const { return m_dropHighlight; }

    // Scrolls by whole lines: negative up or left, positive down or right.
    void ScrollLines(int vertical, int horizontal);

signals:
    void NodeClick(const QString& key);
    void NodeCheck(const QString& key);
    void Expand(const QString& key);
    void Collapse(const QString& key);
    // Set cancel to keep the edit from starting.
    void BeforeLabelEdit(const QString& key, bool& cancel);
    // The edit has ended. newText is null when the user pressed Escape; the
    // handler may change it. Unless cancel is set (or Escape was pressed) the
    // node's text becomes newText.
    void AfterLabelEdit(const QString& key, QString& newText, bool& cancel);
    // Key codes are Qt's. KeyDown repeats while a key is held; KeyUp comes once.
    // Neither comes for keys typed into the label editor.
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void KeyUp(int key, Qt::KeyboardModifiers modifiers);
    // Positions are in viewport coordinates, as HitTest takes them. A menu or
    // box opened by a handler of the press takes the release: then no MouseUp
    // follows, and the owner clears its own press flags.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& position);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint& position);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    class Delegate;

    void Pressed(QMouseEvent* event, bool doubleClick);
    void OnExpanded(const QModelIndex& index);
    void OnCollapsed(const QModelIndex& index);
    // Qt moves the current node only when it is itself among the removed
    // rows; one inside a removed branch would leave no node selected.
    void OnRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void FinishLabelEdit(QString newText);
    bool IsKeyOfLabelEditor() const;
    // Opens, from the event loop, the edit the owner asked for while one was ending.
    void ReopenAskedEdit();
    bool IsStaleEditor(QWidget* editor) const;

    TreeModel* m_nodes;
    Delegate* m_delegate;
    QString m_dropHighlight;
    QString m_editKey; // the node being edited, until the edit ends
    QString m_reopenKey; // an edit asked for while the last one was ending
    QPointer<QLineEdit> m_editor;
    bool m_endingEdit = false;
    int m_keyboardDepth = 0; // inside the tree's own key handling
    int m_programDepth = 0; // inside a selection made by the program
};

} // namespace vx::controls
