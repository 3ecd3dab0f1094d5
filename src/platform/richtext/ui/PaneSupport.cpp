/*
 * Converts between the clipboard's formats and the document, and between document positions and
 * text positions, in which a CR LF counts two. It also holds the scope object that brackets a load
 * by silencing edit signals and resetting the undo stack.
 */
#include "platform/richtext/ui/PaneSupport.h"

#include "platform/basic/Text.h"
#include "platform/richtext/ExactText.h"
#include "platform/richtext/RtfWriter.h"

#include <QMimeData>
#include <QPalette>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

namespace vx::richtext::ui {
namespace {

// In order of preference: RtfOf takes the first type the source offers.
const char* const kRtfReadTypes[] = { kRtfMimeType, "application/rtf", "text/richtext" };

} // namespace

QMimeData* MimeOfRange(const QTextDocument& document, int from, int to)
{
    auto* mime = new QMimeData;
    mime->setText(ExactText(document, from, to));
    // The writer escapes everything outside ASCII, so turning its result into bytes loses nothing.
    mime->setData(QString::fromLatin1(kRtfMimeType), ToCp1252(WriteRtf(document, from, to)));
    return mime;
}

std::optional<QString> RtfOf(const QMimeData* source)
{
    if (!source)
        return std::nullopt;
    for (const char* type : kRtfReadTypes) {
        const QString name = QString::fromLatin1(type);
        if (source->hasFormat(name))
            return FromCp1252(source->data(name)); // RTF's own bytes are code page 1252
    }
    return std::nullopt;
}

std::optional<QString> PlainTextOf(const QMimeData* source)
{
    if (!source || !source->hasText())
        return std::nullopt;
    return ToCrLf(source->text());
}

// Negative arguments count as 0, so a start of -3 with length 2 selects from 0 to 2. The anchor is
// set first and the position then moved with KeepAnchor, which leaves the caret at the end of the
// range.
void SelectTextRange(QTextCursor& cursor, qsizetype start, qsizetype length)
{
    const QTextDocument& document = *cursor.document();
    const int anchor = DocumentPositionOf(document, std::max<qsizetype>(start, 0));
    const int position
        = DocumentPositionOf(document, std::max<qsizetype>(start, 0) + std::max<qsizetype>(length, 0));
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
}

qsizetype TextSelectionStart(const QTextCursor& cursor)
{
    return TextPositionOf(*cursor.document(), cursor.selectionStart());
}

qsizetype TextSelectionLength(const QTextCursor& cursor)
{
    const QTextDocument& document = *cursor.document();
    // Both ends are converted before subtracting, because a selection across a CR LF is longer in
    // text positions than in document positions.
    return TextPositionOf(document, cursor.selectionEnd())
        - TextPositionOf(document, cursor.selectionStart());
}

void PasteExactText(QTextCursor& cursor, const QString& text)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // The format is read after the selection is gone, so the text takes the format in force at the
    // insertion point.
    InsertExactText(cursor, text, cursor.charFormat());
    cursor.endEditBlock();
}

void UseLightPage(QWidget& pane)
{
    QPalette palette = pane.palette();
    // All three groups are set, or the pane would fall back to the theme's colours when its window
    // is inactive or it is disabled.
    for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    pane.setPalette(palette);
}

// Remembers the flag's earlier value, so an inner scope does not end the loading state of an outer
// one. Switching undo off discards the steps recorded so far.
LoadScope::LoadScope(QTextDocument& document, bool& loading)
    : m_document(document)
    , m_loading(loading)
    , m_wasLoading(loading)
{
    m_loading = true;
    m_document.setUndoRedoEnabled(false);
}

LoadScope::~LoadScope()
{
    m_document.setUndoRedoEnabled(true); // starts an empty undo stack
    m_document.setModified(false);
    // Restored last, so that signals sent while undo and the modified state are reset still count
    // as part of the load.
    m_loading = m_wasLoading;
}

} // namespace vx::richtext::ui
