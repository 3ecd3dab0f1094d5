// What the code pane and the rich-text box share: the clipboard formats,
// pastes that keep CR LF, selections in text positions, locking, and loads
// that are neither an edit nor an undo step.
#pragma once

#include <QString>
#include <QStringView>
#include <QTextCursor>
#include <optional>

class QMimeData;
class QTextDocument;
class QWidget;

namespace vx::richtext::ui {

// The MIME types of RTF on the clipboard; the first is the one offered.
inline constexpr char kRtfMimeType[] = "text/rtf";

// text/rtf and text/plain of the document's range [from, to).
QMimeData* MimeOfRange(const QTextDocument& document, int from, int to);

// The RTF on the clipboard, if any.
std::optional<QString> RtfOf(const QMimeData* source);

// The plain text on the clipboard with every line end made CR LF, as code
// and notes store them.
std::optional<QString> PlainTextOf(const QMimeData* source);

// Selects [start, start + length) in text positions (CR LF counts two).
void SelectTextRange(QTextCursor& cursor, qsizetype start, qsizetype length);
qsizetype TextSelectionStart(const QTextCursor& cursor);
qsizetype TextSelectionLength(const QTextCursor& cursor);

// Puts text, CR LF kept, in place of the cursor's selection, as one undo step.
void PasteExactText(QTextCursor& cursor, const QString& text);

// Text panes keep a light page, so stored colours stay readable under a dark theme.
void UseLightPage(QWidget& pane);

// Held while a pane loads: the change is no edit, and the undo stack starts
// afresh afterwards.
class LoadScope {
public:
    LoadScope(QTextDocument& document, bool& loading);
    ~LoadScope();
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

private:
    QTextDocument& m_document;
    bool& m_loading;
    bool m_wasLoading;
};

// The members both panes have alike, over the Qt editor each is built on
// (QPlainTextEdit or QTextEdit): selections in text positions, locking, and
// copying as text/rtf and text/plain.
template <typename Edit> class TextPane : public Edit {
public:
    using Edit::Edit;

    qsizetype SelectionStart() const { return TextSelectionStart(this->textCursor()); }
    qsizetype SelectionLength() const { return TextSelectionLength(this->textCursor()); }
    void Select(qsizetype start, qsizetype length = 0)
    {
        QTextCursor cursor = this->textCursor();
        SelectTextRange(cursor, start, length);
        this->setTextCursor(cursor);
    }

    // A locked pane can be read, selected and copied, not changed.
    void SetLocked(bool locked)
    {
        this->setReadOnly(locked);
        if (locked)
            this->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    bool IsLocked() const { return this->isReadOnly(); }

protected:
    QMimeData* createMimeDataFromSelection() const override
    {
        const QTextCursor cursor = this->textCursor();
        return MimeOfRange(*this->document(), cursor.selectionStart(), cursor.selectionEnd());
    }
};

} // namespace vx::richtext::ui
