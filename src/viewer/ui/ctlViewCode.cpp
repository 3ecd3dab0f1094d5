// The viewer's routine display: a routine's own code in the "Exportable" view,
// the item's whole code with the caret and the position arrow on the routine
// in the "Full Code Browse" view, and the members the main window's LocateCode
// handling uses.
#include "viewer/ui/ctlView.h"

#include "components/UITabStrip.h"
#include "platform/controls/TreeModel.h"
#include "platform/richtext/ui/CodePane.h"
#include "platform/richtext/ui/RichTextBox.h"
#include "services/ui/ctlTitle.h"
#include "store/mDatabaseSupport.h"
#include "viewer/ui/CodeMarker.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>

namespace vx::viewer::ui {
namespace {

constexpr int kTwipsPerPixel = 15;

// The character position in a routine key ("000120_DB001B342"), counted from 1.
qsizetype RoutinePosition(const QString& routineKey)
{
    return routineKey.left(6).toLongLong();
}

} // namespace

void ctlView::LoadCodePane(const QString& text, bool isRtf)
{
    // Updates are held back instead of hiding the pane, which would move the focus.
    const bool updates = rtbCode->updatesEnabled();
    rtbCode->setUpdatesEnabled(false);
    rtbCode->setProperty("Tag", QStringLiteral("Busy"));
    m_store.Guarded(QStringLiteral("ctlView.LoadCodePane"), [&] {
        if (isRtf)
            rtbCode->SetRtf(text);
        else
            rtbCode->SetCode(text);
    });
    rtbCode->setProperty("Tag", QString());
    rtbCode->setUpdatesEnabled(updates);
}

void ctlView::ShowMemberCode(const QString& code)
{
    m_host.SetPanelText(2, QStringLiteral("Getting member code..."));
    const std::optional<QString> body = m_store.CodeGetter->TryMakeRTFFromTxt(code, false);
    // Without the colouriser the code is still shown, uncoloured.
    if (body)
        LoadCodePane(m_store.CodeGetter->sColRTF + *body + u'}', true);
    else
        LoadCodePane(code, false);
    m_host.SetPanelText(2, QStringLiteral("Getting member code - done."));
}

void ctlView::LoadRoutineCode(const QString& routineKey)
{
    m_iPaneState = PaneState::Code;
    SetViewStyle();
    if (OnlyPublicVisible()) {
        if (Fill(PaneSlot::Code, routineKey))
            ShowMemberCode(sLastMemberCode);
        rtbCode->SetLocked(true);
        SetPanel3(true);
        return;
    }
    const QString item = m_nodShown.isEmpty() ? services::mGlobals::ItemKeyOf(routineKey) : m_nodShown;
    m_iDbIndex = services::mGlobals::GetIndex(item);
    if (!SeekItemRow(item))
        return;
    // The reload rule with the item's key: an edit of the shown item stays.
    const bool manual = m_bManualLoad && !m_host.ForceViewReload();
    if (!manual && Fill(PaneSlot::Code, item))
        m_store.CodeGetter->LoadCodeInRTF(m_iDbIndex, services::mGlobals::GetRecordId(item), m_bHasDesigner,
            !store::IsWebItem(m_lItemType), false);
    bDontHideIndicator = true;
    SetCodeCursor(RoutinePosition(routineKey) - 1);
    SetFocusToCode();
    ShowIndicator(rtbCode->cursorRect().top() * kTwipsPerPixel);
    QApplication::processEvents();
    const bool locked = IsVXLib();
    rtbCode->SetLocked(locked);
    SetPanel3(locked);
    bDontHideIndicator = false;
}

void ctlView::OnShowCodeMember(const QString& sCode, bool)
{
    m_store.Guarded(QStringLiteral("ctlView.OnShowCodeMember"), [&] {
        sLastMemberCode = sCode;
        const QString sel = m_host.SelectedNodeKey();
        const QString caption = ActiveTabCaption();
        if (caption == Captions::Code) {
            if (m_loaded.LoadedKey(PaneSlot::Code) != sel || services::mGlobals::IsRoutineNode(sel)) {
                m_loaded.SetLoadedKey(PaneSlot::Code, sel);
                ShowMemberCode(sCode);
                rtbCode->SetLocked(true);
                SetPanel3(true);
            }
        } else if (caption == Captions::Documentation) {
            if (m_loaded.LoadedKey(PaneSlot::Documentation) != sel) {
                m_loaded.SetLoadedKey(PaneSlot::Documentation, sel);
                ctlTitle1->SetTitle(NodeText(services::mGlobals::ItemKeyOf(sel)) + u'.' + NodeText(sel));
                NavigateDocumentation(DocumentationTopic(sel));
                QApplication::processEvents();
                m_host.FocusTree();
            }
        }
    });
}

void ctlView::SetCodeCursor(qsizetype iStart)
{
    m_store.Guarded(QStringLiteral("ctlView.SetCodeCursor"),
        [&] { rtbCode->Select(std::clamp<qsizetype>(iStart, 0, rtbCode->Code().size()), 0); });
}

void ctlView::SetFocusToCode()
{
    m_store.Guarded(QStringLiteral("ctlView.SetFocusToCode"), [&] { SetActiveTab(1); });
    try {
        rtbCode->setFocus();
    } catch (...) {
    }
}

void ctlView::ShowIndicator(int)
{
    m_store.Guarded(QStringLiteral("ctlView.ShowIndicator"), [&] {
        m_store.App.MousePointer.SetMousePointer(services::mGlobals::MousePointers::Default, true);
        ScrollToCode();
        Scroll(1, 0);
        // The caller saw the caret before these scrolls; the arrow goes beside
        // its line as it stands now.
        const QRect caret = rtbCode->cursorRect();
        const int lineTop = rtbCode->geometry().top() + rtbCode->viewport()->geometry().top() + caret.top();
        const int arrowTop = lineTop + (caret.height() - m_marker->Arrow().height()) / 2;
        m_marker->Show(arrowTop);
    });
}

void ctlView::HideIndicator()
{
    m_marker->Hide();
}

void ctlView::ScrollToCode()
{
    rtbCode->ensureCursorVisible();
}

void ctlView::Scroll(int iLine, int iCol)
{
    m_store.Guarded(QStringLiteral("ctlView.Scroll"), [&] {
        // The caret's line becomes visible line iLine (1 the first), as far as
        // the code reaches; iCol characters are scrolled off to the left.
        QScrollBar* vertical = rtbCode->verticalScrollBar();
        const int caretLine = rtbCode->textCursor().block().blockNumber();
        vertical->setValue(
            std::clamp(caretLine - std::max(iLine, 1) + 1, vertical->minimum(), vertical->maximum()));
        const int column = rtbCode->fontMetrics().horizontalAdvance(QLatin1Char(' '));
        rtbCode->horizontalScrollBar()->setValue(std::max(iCol, 0) * column);
    });
}

void ctlView::LockRTF(std::optional<bool> fLock)
{
    m_store.Guarded(QStringLiteral("ctlView.LockRTF"), [&] {
        if (!fLock) {
            // Locked for the time of a question; the unlock that follows
            // gives back what was there, so read-only code stays read-only.
            m_lockBeforeQuestion = rtbCode->IsLocked();
            rtbCode->SetLocked(true);
        } else if (!*fLock && m_lockBeforeQuestion) {
            rtbCode->SetLocked(*m_lockBeforeQuestion);
            m_lockBeforeQuestion.reset();
        } else {
            rtbCode->SetLocked(*fLock);
            m_lockBeforeQuestion.reset();
        }
    });
}

bool ctlView::CodeLocked() const
{
    return rtbCode->IsLocked();
}

} // namespace vx::viewer::ui
