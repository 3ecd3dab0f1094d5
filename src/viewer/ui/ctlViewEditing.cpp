// Editing in the viewer's text panes: a change becomes a pending edit of the
// node it was typed in, the store reads and restores the texts, the main
// window's edit commands act on the visible pane, and typing into locked
// code explains why it is locked.
#include "viewer/ui/ctlView.h"

#include "platform/richtext/ui/CodePane.h"
#include "platform/richtext/ui/PaneSupport.h"
#include "platform/richtext/ui/RichTextBox.h"
#include "platform/timer/Timer.h"
#include "services/ui/RichTextLoad.h"
#include "store/mDatabaseSupport.h"
#include "viewer/ui/CAttachmentsPane.h"
#include "viewer/ui/CEditCommands.h"
#include "viewer/ui/CodeMarker.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace vx::viewer::ui {
namespace {

// A tag that isn't empty means the program is filling the pane. LoadCodePane and PaneFill set it
// to "Busy" and empty it afterwards, so the change handlers can tell loaded text from typed text.
bool IsBusy(const QObject& pane)
{
    return !services::mGlobals::BoxTag(pane).isEmpty();
}

// Holds a pane's updates and marks it as being filled by the program.
class PaneFill {
public:
    // The earlier updates state is read in the initialiser list, before the body switches updates
    // off, so the destructor gives back what was there. The tag is not saved: fills of one pane
    // must not nest, as the inner one would empty the tag while the outer is still loading.
    explicit PaneFill(QWidget& pane)
        : m_pane(pane)
        , m_updates(pane.updatesEnabled())
    {
        m_pane.setUpdatesEnabled(false);
        m_pane.setProperty("Tag", QStringLiteral("Busy"));
    }
    // Running in a destructor, this also ends the fill when the load throws. A tag left at "Busy"
    // would make the change handlers ignore all later typing in the pane.
    ~PaneFill()
    {
        m_pane.setProperty("Tag", QString());
        m_pane.setUpdatesEnabled(m_updates);
    }
    // A copy would run the destructor a second time and end the fill early.
    PaneFill(const PaneFill&) = delete;
    PaneFill& operator=(const PaneFill&) = delete;

private:
    QWidget& m_pane;
    bool m_updates;
};

// isHidden() asks for the pane's own hidden flag, not whether it is on screen, so the answer does
// not change while the window around it is hidden.
template <class Pane> bool HasSelection(const Pane& pane)
{
    return !pane.isHidden() && pane.SelectionLength() > 0;
}

} // namespace

// To be called once, after the three panes exist: a second call would connect the signals again,
// and each change would then be recorded twice.
void ctlView::ConnectPanes()
{
    connect(rtbCode, &richtext::ui::CodePane::Edited, this, &ctlView::CodeChanged);
    connect(rtbNotes, &richtext::ui::RichTextBox::Edited, this, &ctlView::NotesChanged);
    connect(rtbExample, &richtext::ui::RichTextBox::Edited, this, &ctlView::ExampleChanged);
    // The arrow marks the caret's line, so a caret moved by the user makes it stale. Highlighting
    // and filling move the caret too and are left out. SetCodeCursor is not, which is why
    // LoadRoutineCode places the caret first and calls ShowIndicator afterwards.
    connect(rtbCode, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!m_bHighlighting && !IsBusy(*rtbCode))
            m_marker->Hide();
    });
    for (QWidget* pane : { static_cast<QWidget*>(rtbCode), static_cast<QWidget*>(rtbNotes),
             static_cast<QWidget*>(rtbExample) }) {
        // The filter goes on the pane and on its viewport, because a scroll area gets keys and
        // focus itself but mouse events through the viewport. eventFilter maps both back to the
        // pane.
        pane->installEventFilter(this);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(pane))
            area->viewport()->installEventFilter(this);
    }
    try {
        // The arrow stands at a fixed height beside the pane, so after a scroll it would point at
        // another line.
        m_scrollHook = std::make_unique<timer::MessageHook>(rtbCode, timer::Message::VScroll,
            timer::Response::ClientFirst, [this](const timer::MessageHook::Routed&) {
                m_marker->Hide();
                return 0;
            });
    } catch (const Error&) {
        // Without the hook library the arrow stays until the caret moves.
    }
}

// Unlike notes and example edits, a code edit also passes on the key selected in the tree.
void ctlView::CodeChanged()
{
    if (IsBusy(*rtbCode))
        return;
    QString selected;
    // If the host can't tell the selection, the key stays empty and the edit is still recorded.
    try {
        selected = m_host.SelectedNodeKey();
    } catch (...) {
    }
    RecordEdit(store::EditedPane::Code, selected);
}

void ctlView::NotesChanged()
{
    if (!IsBusy(*rtbNotes))
        RecordEdit(store::EditedPane::Notes, {});
}

void ctlView::ExampleChanged()
{
    if (!IsBusy(*rtbExample))
        RecordEdit(store::EditedPane::Example, {});
}

// Books a keystroke under the viewed node and reports when pending edits belong to another one.
// Say A has pending edits and ViewedNodeKey is B. If m_nodShown is still A, the edit is recorded
// for A and ViewedNodeKey goes back to A. If the panes show B, the edit is recorded for B and the
// message says that A's changes could not be saved.
void ctlView::RecordEdit(store::EditedPane pane, const QString& selectedNodeKey)
{
    store::PendingEditsRecord& edits = m_store.PendingEdits;
    // Copies, not references: ViewedNodeKey may be overwritten below and Record works on the same
    // edits object, while the message still needs both old keys.
    const QString pending = edits.EditedNodeKey;
    const QString astrayKey = m_store.ViewedNodeKey;
    QString viewed = astrayKey;
    // Every change of the shown node settles the pending edits first; a road
    // that did not is reported, never passed over in silence.
    const bool astray = edits.Modified && !pending.isEmpty() && pending != viewed;
    // While the panes still show the pending edits' node, the key went
    // astray and not the texts: the edits stay with their node, and the key
    // is put back to it, so that the next keystroke needs no second report.
    const bool kept = astray && pending == m_nodShown;
    if (kept) {
        viewed = pending;
        m_store.ViewedNodeKey = pending;
    }
    // Recorded before anything is reported, so the keystroke is already booked when the message is
    // raised.
    edits.Record(pane, viewed, selectedNodeKey);
    if (!astray)
        return;
    // A node without a text is named by its key, so the message never shows empty quotes.
    const auto name = [&](const QString& key) {
        const QString text = NodeText(key);
        return text.isEmpty() ? key : text;
    };
    const QString description = kept
        ? QStringLiteral("An edit of '%1' was taken for one of '%2', which is not shown. It is kept "
                         "with the other unsaved changes of '%1'.")
              .arg(name(pending), name(astrayKey))
        : QStringLiteral("The unsaved changes of '%1' were no longer shown when '%2' was edited, and "
                         "could not be saved. The changes to '%2' are kept.")
              .arg(name(pending), name(viewed));
    // Thrown inside Guarded so that the report takes the same road as the viewer's other failures.
    m_store.Guarded(QStringLiteral("ctlView.RecordEdit"),
        [&] { throw Error(ErrorNumber::InvalidProcedureCall, description); });
}

QString ctlView::GetChangedCodeText() const
{
    return rtbCode->Code();
}

// The text must be RTF, as it goes to SetRtf. LoadCodePane sets the busy tag itself, so no
// PaneFill is needed here.
void ctlView::SetChangedCodeText(const QString& sText)
{
    LoadCodePane(sText, true);
}

QString ctlView::GetChangedNotesText() const
{
    return rtbNotes->Rtf();
}

// Read as plain text, although the pane may show it coloured; SetChangedExampleText builds the
// colouring again from plain text.
QString ctlView::GetChangedExampleText() const
{
    return rtbExample->Text();
}

void ctlView::SetChangedNotesText(const QString& sText)
{
    // Declared outside the guarded call so that the pane stays marked as busy until the load has
    // ended, whether it worked or failed. Otherwise the restored text would count as a new edit.
    PaneFill fill(*rtbNotes);
    m_store.Guarded(QStringLiteral("ctlView.SetChangedNotesText"), [&] { rtbNotes->SetRtf(sText); });
}

void ctlView::SetChangedExampleText(const QString& sText)
{
    PaneFill fill(*rtbExample);
    m_store.Guarded(QStringLiteral("ctlView.SetChangedExampleText"), [&] {
        const std::optional<QString> body = m_store.CodeGetter->TryMakeRTFFromTxt(sText, true);
        // Without the colouriser the example is shown as it is, not emptied.
        if (body)
            rtbExample->SetRtf(m_store.CodeGetter->sColRTF + *body + u'}');
        else
            rtbExample->SetText(sText);
    });
}

// The edit commands and CanUndo take their target from here. If more than one pane is not hidden,
// code comes before notes and notes before example.
QWidget* ctlView::VisibleTextPane() const
{
    for (QWidget* pane : { static_cast<QWidget*>(rtbCode), static_cast<QWidget*>(rtbNotes),
             static_cast<QWidget*>(rtbExample) })
        if (!pane->isHidden())
            return pane;
    return nullptr;
}

void ctlView::EditAction(int Action)
{
    m_store.Guarded(QStringLiteral("ctlView.EditAction"), [&] {
        QWidget* pane = VisibleTextPane();
        if (!pane) {
            // Without a text pane only Delete has a meaning: it removes attachments when their
            // list is showing. The other commands do nothing.
            if (Action == EditActions::Delete && !lvwAttachments->isHidden())
                Attachments().DeleteInTransaction("EditAction");
            return;
        }
        // VisibleTextPane returns only these two kinds of pane, so exactly one of the casts
        // succeeds. That is why box is used without a null test wherever code is null.
        auto* code = qobject_cast<richtext::ui::CodePane*>(pane);
        auto* box = qobject_cast<richtext::ui::RichTextBox*>(pane);
        const bool locked = code ? code->IsLocked() : box->IsLocked();
        const qsizetype selected = code ? code->SelectionLength() : box->SelectionLength();
        // This empties the clipboard first, so it may run only with a selection; Cut and Copy test
        // for one, and without it the clipboard keeps its content.
        const auto copy = [&] {
            QApplication::clipboard()->clear();
            if (code)
                code->copy();
            else
                box->copy();
        };
        CEditCommands commands;
        switch (Action) {
        case EditActions::Cut:
            // In a locked pane Cut still copies and only leaves out the removal.
            if (selected > 0) {
                copy();
                if (!locked)
                    commands.Clear(pane, false);
            }
            break;
        case EditActions::Copy:
            if (selected > 0)
                copy();
            break;
        case EditActions::Paste:
            // The panes' own paste takes RTF for notes and plain text for code.
            if (!locked) {
                if (code)
                    code->paste();
                else
                    box->paste();
            }
            break;
        case EditActions::Undo:
            if (!locked)
                commands.Undo(pane, true);
            break;
        case EditActions::Delete:
            if (!locked) {
                // Queued, so the key arrives after this command has returned and the pane has been
                // given the focus below. The QPointer covers a pane destroyed in between. As a
                // real key event it also passes through eventFilter, and without a selection it
                // deletes the character after the caret.
                QMetaObject::invokeMethod(
                    pane,
                    [pane = QPointer(pane)] {
                        if (!pane)
                            return;
                        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
                        QApplication::sendEvent(pane, &press);
                    },
                    Qt::QueuedConnection);
            }
            break;
        case EditActions::SelectAll:
            if (code)
                code->Select(0, code->Code().size());
            else
                box->Select(0, box->Text().size());
            break;
        case EditActions::Clear:
            if (!locked)
                commands.Clear(pane, false);
            break;
        default:
            break;
        }
        // Reached by every command on a text pane, even one that did nothing because the pane was
        // locked or nothing was selected.
        pane->setFocus();
    });
}

bool ctlView::CanUndo() const
{
    try {
        return CEditCommands().CanUndo(VisibleTextPane());
    } catch (...) {
        return false;
    }
}

bool ctlView::ATextIsSelected() const
{
    try {
        return HasSelection(*rtbCode) || HasSelection(*rtbNotes) || HasSelection(*rtbExample);
    } catch (...) {
        return false;
    }
}

// m_bRichFocused is set by eventFilter when a text pane takes the focus. A visible text pane is
// enough too, but in either case the viewer must be the active part of the window.
bool ctlView::ARichIsFocused() const
{
    try {
        return m_host.ViewerIsActive() && (m_bRichFocused || IsRtfVisible());
    } catch (...) {
        return false;
    }
}

// The notes pane is not asked: with only the notes showing, this gives False even if they are
// locked.
bool ctlView::RichIsLocked() const
{
    try {
        return (!rtbCode->isHidden() && rtbCode->IsLocked())
            || (!rtbExample->isHidden() && rtbExample->IsLocked());
    } catch (...) {
        return false;
    }
}

bool ctlView::IsRtfVisible() const
{
    return VisibleTextPane() != nullptr;
}

// Locked code has two explanations. Outside the library the view style is the reason and a switch
// is offered; in the library there is nothing to switch, so the box only informs.
void ctlView::ExplainLockedCode()
{
    if (!IsVXLib()) {
        const services::MessageAnswer answer = m_store.ShowMessage({ QStringLiteral("Cannot edit"),
            QStringLiteral("The code is read-only when the viewer is in the 'Exportable' view style"),
            QStringLiteral(
                "The 'Exportable' view style requires advanced filtering to be made on the code causing it "
                "to be viewed in read-only mode. However, ")
                + QStringLiteral(
                    "if you switch the viewer to 'Full Code Browse' then the code will be editable.")
                + QStringLiteral(
                    "\r\n\r\nDo you want to switch the viewer to the 'Full Code Browse' view style?"),
            services::ImageTypes::Question, QStringLiteral("&Yes"), QStringLiteral("&No"), false });
        // Choice 0 is the Yes button. Closing the box is tested separately so that it does not
        // count as a Yes. The viewer only raises the signal and does not change the view style
        // itself.
        if (answer.choice == 0 && !answer.closedByUser)
            emit FullCodeBrowseRequested();
        return;
    }
    m_store.ShowMessage({ QStringLiteral("Cannot edit"),
        QStringLiteral("The Vorlex Library components' code is read-only"),
        QStringLiteral("The Vorlex Library components' code tab is read-only. In the Vorlex Library you can "
                       "edit only the ")
            + QStringLiteral("user notes tab's contents.")
            + QStringLiteral(
                "\r\n\r\nHowever, any other code database's items are completely editable. In particular, "
                "for any database except the Vorlex Library the code tab is ")
            + QStringLiteral("editable when the viewer is in the 'Full Code Browse' view style."),
        services::ImageTypes::Information, QString(), QStringLiteral("&Close"), false });
}

// Returning true keeps an event from the pane; whatever falls out of the switch goes on to it as
// usual.
bool ctlView::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* pane = nullptr;
    for (QWidget* candidate : { static_cast<QWidget*>(rtbCode), static_cast<QWidget*>(rtbNotes),
             static_cast<QWidget*>(rtbExample) }) {
        auto* area = static_cast<QAbstractScrollArea*>(candidate);
        if (watched == candidate || watched == area->viewport())
            pane = candidate;
    }
    if (!pane)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        // Only the code pane explains its lock; keys in locked notes or a locked example go
        // through to the pane.
        if (pane == rtbCode && rtbCode->IsLocked()) {
            auto* key = static_cast<QKeyEvent*>(event);
            // What would change the text; moving, selecting and copying stay.
            const bool typed = !key->text().isEmpty() && key->key() != Qt::Key_Escape
                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                && key->text().at(0).isPrint();
            // These keys give no printable text, so the test above misses them. An "a" counts as
            // typed and Delete as erasing, while Ctrl+C and the arrow keys are neither and reach
            // the pane.
            const bool erase = key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace
                || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab;
            if (typed || erase) {
                // Code kept on screen for an item gone from the file was
                // explained by its own box; the view style is not the reason.
                if (!m_goneEditsKept)
                    m_store.Guarded(QStringLiteral("ctlView.rtbCode_KeyPress"), [&] { ExplainLockedCode(); });
                // The key is swallowed even when no box was shown.
                return true;
            }
        }
        break;
    case QEvent::FocusIn:
        m_bRichFocused = true;
        // LoadRoutineCode sets bDontHideIndicator while it moves the focus here itself, so its own
        // focus change does not hide the arrow.
        if (pane == rtbCode && !bDontHideIndicator)
            m_marker->Hide();
        break;
    case QEvent::MouseButtonPress:
        pane->setFocus(Qt::MouseFocusReason);
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The edit menu opens when the right button is released. The event counts as handled even
        // if the menu could not be shown.
        if (mouse->button() == Qt::RightButton) {
            if (pane == rtbCode)
                pane->setFocus(Qt::MouseFocusReason);
            try {
                m_host.ShowEditPopup(mouse->globalPosition().toPoint());
            } catch (...) {
            }
            return true;
        }
        break;
    }
    case QEvent::ContextMenu:
        // The main window's edit menu stands in for the pane's own.
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Here the viewer itself takes the focus, not one of its panes, so the flag is set by whether a
// text pane is visible.
void ctlView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_bRichFocused = IsRtfVisible();
}

} // namespace vx::viewer::ui
