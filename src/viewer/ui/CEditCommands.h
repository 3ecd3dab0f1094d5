// The clipboard and undo commands sent to a text window: the explorer tree's
// label box and the viewer's panes. The program holds one, EditCommands.
// A window is a text edit of either kind (QLineEdit, QTextEdit,
// QPlainTextEdit); none, or any other widget, does nothing. Posting queues
// the command behind the events already waiting; sending runs it at once.
#pragma once

class QWidget;

namespace vx::viewer::ui {

class CEditCommands {
public:
    bool CanUndo(QWidget* hWnd) const;
    bool IsTextModified(QWidget* hWnd) const;
    void Cut(QWidget* hWnd, bool PostMsg) const;
    void Copy(QWidget* hWnd, bool PostMsg) const;
    // Only when the clipboard holds text.
    void Paste(QWidget* hWnd, bool PostMsg) const;
    void Clear(QWidget* hWnd, bool PostMsg) const;
    // Only when the window can undo.
    void Undo(QWidget* hWnd, bool PostMsg) const;
};

} // namespace vx::viewer::ui
