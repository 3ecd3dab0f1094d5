/*
 * Loads code into the pane, either coloured with its own font or as plain text, and hands it back
 * as exact text. Both loads run inside a LoadScope, whose flag the document's change handler
 * checks before it emits Edited. Pastes take the plain text alone and go through the same handler
 * as typing, so they count as edits.
 */
#include "platform/richtext/ui/CodePane.h"

#include "platform/richtext/ColouredCode.h"
#include "platform/richtext/ExactText.h"
#include "platform/richtext/ui/PaneSupport.h"

#include <QFontMetricsF>
#include <QMimeData>
#include <QTextBlock>

namespace vx::richtext::ui {
namespace {

constexpr int kTabWidthInCharacters = 4;

} // namespace

CodePane::CodePane(QWidget* parent)
    : TextPane(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap); // code lines never wrap
    UseLightPage(*this);
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (!m_loading && (removed > 0 || added > 0))
            emit Edited();
    });
}

void CodePane::SetRtf(QStringView rtf)
{
    const ColouredCode code = ReadColouredCode(rtf);
    // Opened before the font is touched, so that changes made by setting the document's default
    // font also count as part of the load.
    LoadScope scope(*document(), m_loading);
    if (!code.fontName.isEmpty() || code.pointSize > 0) {
        // Starts from the current font, so a name or size the code does not give stays as it is.
        QFont font = this->font();
        if (!code.fontName.isEmpty())
            font.setFamilies({ code.fontName });
        if (code.pointSize > 0)
            font.setPointSizeF(code.pointSize);
        UseFont(font);
    }
    ShowColouredCode(*document(), code);
    moveCursor(QTextCursor::Start);
}

void CodePane::SetCode(QStringView code)
{
    LoadScope scope(*document(), m_loading);
    SetExactText(*document(), code);
    moveCursor(QTextCursor::Start);
}

QString CodePane::Code() const
{
    return ExactText(*document());
}

QString CodePane::SelectedCode() const
{
    const QTextCursor cursor = textCursor();
    return ExactText(*document(), cursor.selectionStart(), cursor.selectionEnd());
}

bool CodePane::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

void CodePane::insertFromMimeData(const QMimeData* source)
{
    // Code takes text only; its colours are made again when it is saved.
    if (isReadOnly())
        return;
    if (const auto text = PlainTextOf(source)) {
        // textCursor() returns a copy, so the pane's own cursor moves only when the copy is set
        // back.
        QTextCursor cursor = textCursor();
        PasteExactText(cursor, *text);
        setTextCursor(cursor);
        ensureCursorVisible();
    }
}

void CodePane::UseFont(const QFont& font)
{
    setFont(font);
    document()->setDefaultFont(font);
    // The tab stop is a distance in pixels and must be worked out again for each font: a space 7
    // pixels wide gives 28.
    setTabStopDistance(QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')) * kTabWidthInCharacters);
}

} // namespace vx::richtext::ui
