/*
 * Shows and edits formatted text, taking it in and giving it out either as RTF or as exact plain
 * text. Loads run inside a LoadScope so that the change handler stays silent, while typing and
 * pastes emit Edited. A paste prefers RTF over plain text and does nothing in a read-only box.
 */
#include "platform/richtext/ui/RichTextBox.h"

#include "platform/richtext/ExactText.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/ui/PaneSupport.h"

#include <QMimeData>

namespace vx::richtext::ui {

RichTextBox::RichTextBox(QWidget* parent)
    : TextPane(parent)
{
    UseLightPage(*this);
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (!m_loading && (removed > 0 || added > 0))
            emit Edited();
    });
}

void RichTextBox::SetRtf(QStringView rtf)
{
    LoadScope scope(*document(), m_loading);
    ReadRtf(*document(), rtf);
    moveCursor(QTextCursor::Start);
}

void RichTextBox::SetText(QStringView text)
{
    LoadScope scope(*document(), m_loading);
    SetExactText(*document(), text);
    moveCursor(QTextCursor::Start);
}

QString RichTextBox::Rtf() const
{
    return WriteRtf(*document());
}

QString RichTextBox::Text() const
{
    return ExactText(*document());
}

QString RichTextBox::SelectedRtf() const
{
    const QTextCursor cursor = textCursor();
    return WriteRtf(*document(), cursor.selectionStart(), cursor.selectionEnd());
}

QString RichTextBox::SelectedText() const
{
    const QTextCursor cursor = textCursor();
    return ExactText(*document(), cursor.selectionStart(), cursor.selectionEnd());
}

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    // RtfOf accepts a null source, but hasText() must not be called on one, hence the separate
    // check.
    return RtfOf(source).has_value() || (source && source->hasText());
}

void RichTextBox::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly())
        return;
    QTextCursor cursor = textCursor();
    if (const auto rtf = RtfOf(source)) {
        // Joins the insertion into one undo step. InsertRtf replaces the selection itself; for
        // plain text, PasteExactText does both.
        cursor.beginEditBlock();
        InsertRtf(cursor, *rtf);
        cursor.endEditBlock();
    } else if (const auto text = PlainTextOf(source)) {
        PasteExactText(cursor, *text);
    } else {
        // With nothing usable on the clipboard, the selection and the scroll position stay as they
        // are.
        return;
    }
    // The insertion moved a copy of the cursor, so it is handed back to put the caret after the
    // pasted text.
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace vx::richtext::ui
