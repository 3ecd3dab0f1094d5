// Find and Find Next in the viewer's visible text pane, and the highlighting
// of the tree's search terms in the code of an opened search hit. Hits are
// found in the pane's exact text, so positions are text positions.
#include "viewer/ui/ctlView.h"

#include "platform/richtext/ui/CodePane.h"
#include "platform/richtext/ui/PaneSupport.h"
#include "platform/richtext/ui/RichTextBox.h"
#include "store/mDatabaseSupport.h"
#include "viewer/ui/CodeMarker.h"
#include "viewer/ui/FFind.h"

#include <QScopedValueRollback>
#include <QTextCharFormat>
#include <QTextCursor>

namespace vx::viewer::ui {
namespace {

// The leading line breaks set this hint apart from the sentence it is appended to; Find and
// FindNext share it.
const QString kHint = QStringLiteral("\r\n\r\nYou can try to simplify the search criteria or to perform a "
                                     "search on a different set of keywords.");

// The value carries no alpha byte. QColor::fromRgb ignores alpha and gives an opaque red, while
// fromRgba would make the marked text fully transparent.
constexpr QRgb kHighlightRed = 0xFF0000;

} // namespace

// The active tab's caption decides which pane a search works on. User notes and contents share one
// text box, so both captions lead to it. On any other tab the result is null, which disables Find
// and makes Find and FindNext return at once.
QWidget* ctlView::FindPane() const
{
    const QString caption = ActiveTabCaption();
    if (caption == Captions::Code)
        return rtbCode;
    if (caption == Captions::Example)
        return rtbExample;
    if (caption == Captions::UserNotes || caption == Captions::Contents)
        return rtbNotes;
    return nullptr;
}

// The code pane is recognised by its pointer and read through its own accessor; other panes must
// be rich text boxes. A pane that is neither, or null, gives an empty string.
QString ctlView::PaneText(QWidget* pane) const
{
    if (pane == rtbCode)
        return rtbCode->Code();
    if (auto* box = qobject_cast<richtext::ui::RichTextBox*>(pane))
        return box->Text();
    return {};
}

// Start and length count characters in the text that PaneText returns for the same pane, so a hit
// from FindText can be passed on unchanged.
void ctlView::SelectInPane(QWidget* pane, qsizetype start, qsizetype length)
{
    if (pane == rtbCode)
        rtbCode->Select(start, length);
    else if (auto* box = qobject_cast<richtext::ui::RichTextBox*>(pane))
        box->Select(start, length);
}

bool ctlView::FindEnabled() const
{
    return FindPane() != nullptr;
}

// Only the remembered search text counts here, not the tab, so this can be true where no pane is
// searchable; FindNext checks the pane again itself.
bool ctlView::FindNextEnabled() const
{
    return !m_find.sFindText.isEmpty();
}

void ctlView::Find()
{
    m_store.Guarded(QStringLiteral("ctlView.Find"), [&] {
        QWidget* pane = FindPane();
        if (!pane)
            return;
        FFind dialog(m_store.App, window());
        const QString text = PaneText(pane);
        // The dialog starts with whatever is selected in the pane. The static cast holds because
        // FindPane returns either the code pane or one of the rich text boxes.
        if (pane == rtbCode)
            dialog.sSoughtString = rtbCode->SelectedCode();
        else
            dialog.sSoughtString = static_cast<richtext::ui::RichTextBox*>(pane)->SelectedText();
        // When the dialog is not confirmed, m_find stays untouched, so Find Next goes on with the
        // previous search.
        if (!dialog.GetOption()) {
            pane->setFocus();
        } else {
            m_find.sFindText = dialog.sSoughtString;
            m_find.bFindMatchCase = dialog.bMatchCase;
            m_find.bFindWholeWord = dialog.bWholeWord;
            // A new search begins at position 0, wherever the cursor stands. The result is stored
            // even when negative, because FindNext reads that as a miss.
            m_find.lFindPos = FindText(text, m_find.sFindText, 0, m_find.Options());
            if (m_find.lFindPos < 0) {
                m_store.ShowMessage({ QStringLiteral("No results"),
                    QStringLiteral("Could not find the string you are searching for."),
                    QStringLiteral("The find operation performed on '") + m_find.sFindText
                        + QStringLiteral("' had no results.") + kHint,
                    services::ImageTypes::Information, QString(), QStringLiteral("&Close"), false });
            } else {
                SelectInPane(pane, m_find.lFindPos, m_find.sFindText.size());
                pane->setFocus();
            }
        }
        m_bRichFocused = true;
    });
}

void ctlView::FindNext()
{
    m_store.Guarded(QStringLiteral("ctlView.FindNext"), [&] {
        QWidget* pane = FindPane();
        if (!pane || m_find.sFindText.isEmpty())
            return;
        // After a search without a hit the next one starts again at the top.
        const qsizetype from = std::max<qsizetype>(m_find.lFindPos, 0) + m_find.sFindText.size();
        // The search resumes behind the last hit, not one character after it, so hits never
        // overlap: after a hit at 10 for a four-character text it goes on at 14.
        m_find.lFindPos
            = FindText(PaneText(pane), m_find.sFindText, m_find.lFindPos < 0 ? 0 : from, m_find.Options());
        if (m_find.lFindPos < 0) {
            m_store.ShowMessage({ QStringLiteral("No more results"),
                QStringLiteral("Could not find more matches for the string you are searching for."),
                QStringLiteral("The find operation performed on '") + m_find.sFindText
                    + QStringLiteral("' had no more results.") + kHint,
                services::ImageTypes::Information, QString(), QStringLiteral("&Close"), false });
        } else {
            SelectInPane(pane, m_find.lFindPos, m_find.sFindText.size());
            pane->setFocus();
        }
    });
}

void ctlView::HighlightSearchedWords()
{
    m_store.Guarded(QStringLiteral("ctlView.HighlightSearchedWords"), [&] {
        m_host.SetPanelText(2, QStringLiteral("Highlighting matches..."));
        const viewer::SearchTerms search = m_host.SearchTerms();
        if (search.terms.isEmpty())
            return;
        // Each term gets a pass of its own over the whole code, all with the same word and case
        // options.
        for (const QString& term : search.terms)
            HighlightWord(term, { search.wholeWord, search.matchCase });
        // Leaves an empty selection at the start of the code instead of whatever was selected
        // before.
        rtbCode->Select(0, 0);
        m_host.SetPanelText(2, QString());
    });
}

void ctlView::HighlightWord(const QString& term, FindOptions options)
{
    // The flag is true only while the marks are set and returns to its earlier value on every way
    // out, exceptions included.
    const QScopedValueRollback<bool> highlighting(m_bHighlighting, true);
    // The marks are formatting only: no edit, no undo step, no hidden pane.
    const bool updates = rtbCode->updatesEnabled();
    // Repainting is held back for the whole loop. The earlier state is put back at the end, so a
    // caller that had already switched updates off keeps them off.
    rtbCode->setUpdatesEnabled(false);
    rtbCode->setProperty("Tag", QStringLiteral("Busy"));
    QTextDocument& document = *rtbCode->document();
    const bool undo = document.isUndoRedoEnabled();
    // In Qt, switching undo off also empties the undo stack, so steps recorded before the
    // highlighting are gone when it is switched on again.
    document.setUndoRedoEnabled(false);
    QTextCharFormat mark;
    mark.setFontUnderline(true);
    mark.setForeground(QColor::fromRgb(kHighlightRed));
    // One copy of the text serves the whole loop: formatting changes no characters, so the
    // positions found beforehand stay valid while marks are added.
    const QString text = rtbCode->Code();
    QTextCursor cursor(&document);
    for (const qsizetype at : HighlightHits(text, term, options)) {
        richtext::ui::SelectTextRange(cursor, at, term.size());
        // Merging changes just the underline and the text colour; font, size and background of the
        // hit stay as they were.
        cursor.mergeCharFormat(mark);
    }
    document.setUndoRedoEnabled(undo);
    rtbCode->setProperty("Tag", QString());
    rtbCode->setUpdatesEnabled(updates);
}

} // namespace vx::viewer::ui
