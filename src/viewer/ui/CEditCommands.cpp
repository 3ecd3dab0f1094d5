/*
 * Finds out which Qt text class a widget is and runs the command on it. The two questions ask the
 * line edit or the document directly. Cut, copy, paste and undo go by slot name through Deliver,
 * as the three classes share those names but no base that declares them. Clear works on the text
 * itself, because Qt's own clear() would empty the whole window.
 */
#include "viewer/ui/CEditCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace vx::viewer::ui {
namespace {

bool IsTextWindow(QWidget* window)
{
    return qobject_cast<QLineEdit*>(window) || qobject_cast<QTextEdit*>(window)
        || qobject_cast<QPlainTextEdit*>(window);
}

// Runs the window's slot of that name, now or once the waiting events ran.
void Deliver(QWidget* window, const char* slot, bool post)
{
    // A null window ends here too, as qobject_cast gives null for null.
    if (!IsTextWindow(window))
        return;
    QMetaObject::invokeMethod(window, slot, post ? Qt::QueuedConnection : Qt::DirectConnection);
}

bool ClipboardHasText()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

} // namespace

bool CEditCommands::CanUndo(QWidget* hWnd) const
{
    if (auto* line = qobject_cast<QLineEdit*>(hWnd))
        return line->isUndoAvailable();
    if (auto* text = qobject_cast<QTextEdit*>(hWnd))
        return text->document()->isUndoAvailable();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(hWnd))
        return plain->document()->isUndoAvailable();
    return false;
}

bool CEditCommands::IsTextModified(QWidget* hWnd) const
{
    if (auto* line = qobject_cast<QLineEdit*>(hWnd))
        return line->isModified();
    if (auto* text = qobject_cast<QTextEdit*>(hWnd))
        return text->document()->isModified();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(hWnd))
        return plain->document()->isModified();
    return false;
}

void CEditCommands::Cut(QWidget* hWnd, bool PostMsg) const
{
    Deliver(hWnd, "cut", PostMsg);
}

void CEditCommands::Copy(QWidget* hWnd, bool PostMsg) const
{
    Deliver(hWnd, "copy", PostMsg);
}

void CEditCommands::Paste(QWidget* hWnd, bool PostMsg) const
{
    if (ClipboardHasText())
        Deliver(hWnd, "paste", PostMsg);
}

void CEditCommands::Clear(QWidget* hWnd, bool PostMsg) const
{
    // del() removes the selection or, without one, the character after the cursor; the other two
    // kinds lose only a selection.
    if (auto* line = qobject_cast<QLineEdit*>(hWnd)) {
        if (PostMsg)
            QMetaObject::invokeMethod(
                line,
                [line = QPointer(line)] {
                    if (line)
                        line->del();
                },
                Qt::QueuedConnection);
        else
            line->del();
        return;
    }
    // The QPointer is for the queued case, which runs later. textCursor() returns a copy, yet
    // removing text through it edits the document.
    const auto clear = [hWnd = QPointer(hWnd)] {
        if (auto* text = qobject_cast<QTextEdit*>(hWnd))
            text->textCursor().removeSelectedText();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(hWnd))
            plain->textCursor().removeSelectedText();
    };
    // Must come before posting, so that null never becomes the receiver.
    if (!IsTextWindow(hWnd))
        return;
    if (PostMsg)
        QMetaObject::invokeMethod(hWnd, clear, Qt::QueuedConnection);
    else
        clear();
}

void CEditCommands::Undo(QWidget* hWnd, bool PostMsg) const
{
    // Asked when the command is given, not again when a posted one runs.
    if (CanUndo(hWnd))
        Deliver(hWnd, "undo", PostMsg);
}

} // namespace vx::viewer::ui
