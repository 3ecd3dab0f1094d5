// What the code pane and the rich-text box share: the clipboard formats,
// pastes that keep CR LF, selections in text positions, and loads that are
// neither an edit nor an undo step.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

class QMimeData;
class QTextDocument;
class QTextCursor;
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

} // namespace vx::richtext::ui
