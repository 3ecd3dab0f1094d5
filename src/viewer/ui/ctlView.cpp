/*
 * Shows the selected tree node in one of several panes stacked in Frame1, chosen by the tab strip.
 * A selection enters through OnShowStyle, which settles unsaved edits, notes the node and its
 * type, and sets the tabs through SetNavSelStyle. LoadActivePane then picks a loader by
 * m_iNavStyle, and the loader picks the pane by the active tab's caption. Loaders set m_iPaneState
 * and call SetViewStyle, which makes the visible controls follow it; Fill tells them whether a
 * pane's content must be read again. Host and store are outside objects held by reference, and
 * m_settingStrip mutes the strip's clicks while the code itself changes the tabs.
 */
#include "viewer/ui/ctlView.h"

#include "components/UITabStrip.h"
#include "platform/controls/TreeModel.h"
#include "platform/dao/Recordset.h"
#include "platform/richtext/ui/CodePane.h"
#include "platform/richtext/ui/RichTextBox.h"
#include "platform/timer/Timer.h"
#include "services/ui/ctlTitle.h"
#include "store/mDatabaseSupport.h"
#include "viewer/ui/CNotesToolbar.h"
#include "viewer/ui/CodeMarker.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <utility>

namespace vx::viewer::ui {
namespace {

const QString kReadOnly = QStringLiteral("Read-only");
const QString kEditable = QStringLiteral("Editable");

QString Location(const char* procedure)
{
    return QStringLiteral("ctlView.") + QLatin1String(procedure);
}

// The example is plain code shown coloured: a paste or a drop brings only its
// text, whatever formatting the clipboard offers with it.
class ExampleBox final : public richtext::ui::RichTextBox {
public:
    using RichTextBox::RichTextBox;

protected:
    // Content without text, such as a lone picture, is refused here, so a paste or drop of it is
    // not offered.
    bool canInsertFromMimeData(const QMimeData* source) const override { return source && source->hasText(); }
    void insertFromMimeData(const QMimeData* source) override
    {
        if (!source || !source->hasText())
            return;
        // A fresh object with nothing but the text: given both HTML and text, the base class would
        // otherwise see the HTML and take its formatting over. It lives only for the length of the
        // call.
        QMimeData plain;
        plain.setText(source->text());
        RichTextBox::insertFromMimeData(&plain);
    }
};

} // namespace

ctlView::ctlView(store::StoreContext& store, ViewerHost& host, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_host(host)
{
    setObjectName(QStringLiteral("ctlView1"));
    setFocusPolicy(Qt::StrongFocus);
    // The callback keeps this pointer, not a copy, so the store's App must outlive the strip.
    auto* report = &m_store.App.ErrorReport;
    UITabStrip1 = new components::UITabStrip(
        this, [report](const QString& description, const QString& location, long line, long number) {
            report->ProcessError(description, location, line, number);
        });
    UITabStrip1->setObjectName(QStringLiteral("UITabStrip1"));
    UITabStrip1->setProperty("Tag", QStringLiteral("Skip"));
    connect(UITabStrip1, &components::UITabStrip::Click, this, &ctlView::UITabStrip1_Click);

    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setProperty("Tag", QStringLiteral("Pane0"));
    Frame1->setAutoFillBackground(true);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    Frame1->setFont(tahoma);

    ctlTitle1 = new services::ui::ctlTitle(m_store.App, Frame1);
    ctlTitle1->setObjectName(QStringLiteral("ctlTitle1"));

    rtbCode = new richtext::ui::CodePane(Frame1);
    rtbCode->setObjectName(QStringLiteral("rtbCode"));
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    rtbCode->setFont(courier);
    rtbNotes = new richtext::ui::RichTextBox(Frame1);
    rtbNotes->setObjectName(QStringLiteral("rtbNotes"));
    rtbNotes->setFont(QFont(QStringLiteral("Arial")));
    rtbExample = new ExampleBox(Frame1);
    rtbExample->setObjectName(QStringLiteral("rtbExample"));
    rtbExample->setFont(courier);
    rtbExample->setLineWrapMode(QTextEdit::NoWrap);

    lnCode = new QFrame(Frame1);
    lnCode->setObjectName(QStringLiteral("lnCode"));
    lnCode->setFrameShape(QFrame::VLine);
    lnCode->setFrameShadow(QFrame::Sunken);
    m_marker = std::make_unique<CodeMarker>(*Frame1);
    // Points into the marker, which m_marker owns; the pointer is good only as long as that marker
    // lives.
    imgArrow = &m_marker->Arrow();

    CreatePages();
    ConnectPanes();
    // The viewer's own focus: entering it notes whether a text pane is up,
    // and leaving it for another control of the window forgets the text
    // pane's focus, so the edit commands stop offering themselves.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto inside
            = [this](QWidget* widget) { return widget && (widget == this || isAncestorOf(widget)); };
        // When the application loses the focus, now is null, and when a dialog takes it, the
        // window differs. Neither case clears the flag, so the edit commands keep their text pane
        // across both.
        if (inside(now) && !inside(old))
            m_bRichFocused = IsRtfVisible();
        else if (inside(old) && now && !inside(now) && now->window() == window())
            m_bRichFocused = false;
    });

    // Set before the guarded read, so the program folder serves both as the default for a missing
    // setting and as the value that stays when reading fails.
    m_sDocFolder = m_store.App.ProgramFolder();
    m_store.Guarded(Location("Initialize"), [&] {
        m_sDocFolder
            = m_store.App.AppSettings
                  .GetSetting(QStringLiteral("Settings"), QStringLiteral("AppPath"), Variant(m_sDocFolder))
                  .SafeString();
    });

    // The state comes first because SetViewStyle reads it. The strip then gets one caption, "no
    // selection", and five empty ones.
    m_iPaneState = PaneState::None;
    SetViewStyle();
    SetStrip({ Captions::NoSelection }, {});
}

ctlView::~ctlView()
{
    // An exception that left a destructor would end the program, so the clean-up runs guarded as
    // well.
    m_store.Guarded(Location("Terminate"), [&] { EndPages(); });
}

void ctlView::UserControl_Resize()
{
    LayoutPanes();
}

void ctlView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutPanes();
}

QString ctlView::TabCaption(int TabIndex) const
{
    // Tabs count from 1; any other number gives an empty caption and does not reach the strip.
    if (TabIndex < 1 || TabIndex > TabPlaces)
        return {};
    return UITabStrip1->TabCaption(TabIndex);
}

int ctlView::ActiveTab() const
{
    return UITabStrip1->ActiveTab();
}

// Asking for the tab that is already active only repeats the signal and loads nothing. For another
// tab the strip is changed silently and LoadActivePane loads the pane, sending the signal itself
// when it gets to its end.
void ctlView::SetActiveTab(int TabIndex)
{
    m_store.Guarded(Location("ActiveTab"), [&] {
        if (TabIndex == ActiveTab()) {
            emit ActiveTabChanged(TabIndex);
            return;
        }
        {
            // The strip's own Click would load the pane a second time.
            const QScopedValueRollback<bool> setting(m_settingStrip, true);
            UITabStrip1->SetActiveTab(static_cast<std::int16_t>(TabIndex));
        }
        // Stands outside the block above, so the mute flag is back to its former value before
        // loading, which may stop at a message box.
        LoadActivePane();
    });
}

QString ctlView::ActiveTabCaption() const
{
    return UITabStrip1->ActiveTabCaption();
}

// Takes exactly six captions, with empty ones for unused places, and the caption that should stay
// active if the new set has it. Clicks are muted because a change of captions must not load a
// pane: the callers do that once their own state is complete. The rollback restores the former
// value, so nested use works.
void ctlView::SetStrip(const std::array<QString, TabPlaces>& captions, const QString& keep)
{
    const QScopedValueRollback<bool> setting(m_settingStrip, true);
    UITabStrip1->SetTabCaptions(
        captions[0], captions[1], captions[2], captions[3], captions[4], captions[5], keep);
}

void ctlView::UITabStrip1_Click()
{
    if (m_settingStrip)
        return;
    m_store.Guarded(Location("UITabStrip1_Click"), [&] { LoadActivePane(); });
}

// Returns false only when AskForSave refuses, in which case the old node stays shown and
// KeepSelection asks for its key. Errors while showing are swallowed and still give true. An empty
// node clears the view; any other is noted, given its tabs and loaded.
bool ctlView::OnShowStyle(int Style, const QString& Node, bool ManualLoad, bool SearchHighlight)
{
    auto busy = m_store.Busy();
    bool shown = true;
    try {
        StopBrowser();
        if (Node.isEmpty()) {
            m_lItemType = 0;
            m_bSearchHighlight = SearchHighlight;
            m_bManualLoad = ManualLoad;
            m_nodShown.clear();
            SetNavSelStyle(viewer::NavStyle::None, {});
        } else if (!store::mDatabaseSupport::AskForSave(m_store)) {
            // The save failed: its texts stay on screen with the node they
            // were typed in, which the main window keeps selected.
            shown = false;
            const QString edited = m_store.PendingEdits.EditedNodeKey.isEmpty()
                ? m_nodShown
                : m_store.PendingEdits.EditedNodeKey;
            emit KeepSelection(edited.isEmpty() ? m_nodShown : edited);
        } else {
            // The type must be known before SetNavSelStyle, which chooses the tabs by it. A key
            // the tree does not have gets type 0, because its tag cannot be read.
            m_lItemType = m_store.CodeTree.Exists(Node)
                ? services::mGlobals::GetCodeType(m_store.CodeTree.Tag(Node))
                : 0;
            m_bSearchHighlight = SearchHighlight;
            m_bManualLoad = ManualLoad;
            // Set before loading, since LoadActivePane compares the tree's selection with it and
            // falls back to it.
            m_nodShown = Node;
            m_iDbIndex = services::mGlobals::GetIndex(services::mGlobals::ItemKeyOf(Node));
            // A style outside 1 to 3 leaves the tabs as they are, and the active pane is loaded
            // under them.
            if (Style >= 1 && Style <= 3)
                SetNavSelStyle(static_cast<viewer::NavStyle>(Style), Node);
            // Makes FocusPane do nothing during this load, so that walking the tree with the
            // keyboard does not lose the focus to a pane. LoadActivePane clears it when it runs to
            // its end.
            m_bFromSelection = true;
            LoadActivePane();
        }
    } catch (...) {
        // Showing a node ignores its errors: the next selection starts afresh.
    }
    // A try of its own, so the tree gets the focus back after a failed load or a refused save too.
    try {
        m_host.FocusTree();
    } catch (...) {
    }
    return shown;
}

void ctlView::OnNoValidSelection()
{
    m_store.Guarded(Location("OnNoValidSelection"), [&] {
        m_lItemType = 0;
        SetNavSelStyle(viewer::NavStyle::None, {});
    });
}

// Loads the active pane again under the present tabs, with the focus left alone as for a
// selection.
void ctlView::OnShowCodeWithoutSettingStyle()
{
    m_store.Guarded(Location("OnShowCodeWithoutSettingStyle"), [&] {
        m_bFromSelection = true;
        LoadActivePane();
    });
}

// Sets the tabs for a kind of node but loads no pane. With an empty node it also brings the
// controls in line with the None state; with a node and mode None it changes only the tabs and the
// state, and the caller must call SetViewStyle, as SeekItemRow does.
void ctlView::SetNavSelStyle(viewer::NavStyle Mode, const QString& Node)
{
    auto busy = m_store.Busy();
    if (Node.isEmpty() || Mode == viewer::NavStyle::None) {
        m_iNavStyle = viewer::NavStyle::None;
        SetStrip({ Captions::NoSelection }, {});
        m_iPaneState = PaneState::None;
        if (Node.isEmpty())
            SetViewStyle();
        return;
    }
    m_iNavStyle = Mode;
    const std::optional<TabSet> set = TabSetFor(Mode, m_lItemType, LibraryView());
    if (!set)
        return;
    // The caption now active is handed on as the one to keep, so a user reading the notes of one
    // item can go on to the notes of the next.
    SetStrip(set->captions, ActiveTabCaption());
    // Only code items have a designer part; for other nodes the value of the last item stays and
    // is not read by their loaders.
    if (Mode == viewer::NavStyle::CodeItem)
        m_bHasDesigner = set->hasDesigner;
}

// Makes the controls follow m_iPaneState, so that has to be set first. It reads no data: the
// loaders fill the panes before or after it. It also hides the marker each time, so whatever wants
// to show the marker must do so afterwards.
void ctlView::SetViewStyle()
{
    auto busy = m_store.Busy();
    m_marker->Hide();
    using enum viewer::PaneState;
    const viewer::PaneState state = m_iPaneState;
    const bool information = state == DatabaseInfo || state == FolderInfo;
    // One row for each control, with the states that show it. Some serve several states: wbNotes
    // shows both documentation and web previews, and the title stands above information and
    // documentation. Null entries are skipped below.
    const std::pair<QWidget*, bool> shown[] = {
        { ctlTitle1, information || state == Documentation },
        { ctlProperties1, information },
        { rtbCode, state == Code },
        { lnCode, state == Code },
        { ctlFormPreview1, state == Preview },
        { rtbNotes, state == Notes },
        { frameTbr, state == Notes },
        { rtbExample, state == Example },
        { lvwAttachments, state == Attachments },
        { wbNotes, state == Documentation || state == WebPreview },
    };
    // Show first, then hide: hiding the focused pane before another is up
    // would hand the focus to the next control of the window.
    for (const auto& [control, visible] : shown)
        if (control && visible)
            control->setVisible(true);
    for (const auto& [control, visible] : shown)
        if (control && !visible)
            control->setVisible(false);
    QPalette palette = Frame1->palette();
    const bool buttonFace = state == Code || state == Preview;
    // Only the Window role is written, while Button and Base are read, so repeated calls start
    // from the same two colours.
    palette.setColor(QPalette::Window, palette.color(buttonFace ? QPalette::Button : QPalette::Base));
    Frame1->setPalette(palette);
    LayoutPanes();
    // The notes' tools show the caret's format from the start, not from the
    // caret's first move.
    if (state == Notes)
        NotesToolbar().SyncWithSelection();
    if (information)
        RefreshInformationLinks(state == DatabaseInfo || IsVXLib());
    if (state == None || information || state == Preview || state == Attachments)
        m_bRichFocused = false;
    try {
        // Asks isHidden and not isVisible, so the answer is right even while the view itself is
        // not on screen yet.
        m_host.SetBrowserToolsEnabled(wbNotes && !wbNotes->isHidden());
    } catch (...) {
    }
}

// True means the caller must load the pane's content now; false means the content already there is
// for this key. What Take leaves in force goes back to the host only with a true answer, so a
// reload request is not lost on a pane that needed no filling.
bool ctlView::Fill(PaneSlot pane, const QString& key)
{
    bool force = m_host.ForceViewReload();
    const bool fill = m_loaded.Take(pane, key, force);
    if (fill)
        m_host.SetForceViewReload(force);
    return fill;
}

// Finds the node to show, frees the notes pane if it was locked for a vanished node, and hands
// over to the loader of the present style. A loader that throws leaves no pane up. A loader that
// returns false has already finished the screen itself.
void ctlView::LoadActivePane()
{
    auto busy = m_store.Busy();
    // Stays empty if the host cannot answer. The comparison below uses item keys, not full keys,
    // so another routine of the item shown is still taken from the tree.
    QString sel;
    try {
        sel = m_host.SelectedNodeKey();
    } catch (...) {
    }
    // While a keyboard step waits for its pause the tree has moved on, but
    // the tabs and ViewedNodeKey are still the shown node's: a pane of
    // another node under them would take edits meant for the shown one.
    if (!m_nodShown.isEmpty()
        && services::mGlobals::ItemKeyOf(sel) != services::mGlobals::ItemKeyOf(m_nodShown))
        sel = m_nodShown;
    m_find.Reset();
    // The notes pane is locked only while it keeps the edits of a node gone
    // from the file; the other panes' loads set their own locks.
    if (std::exchange(m_goneEditsKept, false))
        rtbNotes->SetLocked(false);
    const QString caption = ActiveTabCaption();
    bool ended = true;
    const bool loaded = m_store.Guarded(Location("LoadActivePane"), [&] {
        switch (m_iNavStyle) {
        case viewer::NavStyle::None:
            m_iPaneState = PaneState::None;
            SetViewStyle();
            m_host.SetPanelText(3, kReadOnly);
            break;
        case viewer::NavStyle::Database:
            LoadDatabasePane(sel, caption);
            break;
        case viewer::NavStyle::Folder:
            ended = LoadFolderPane(sel, caption);
            break;
        case viewer::NavStyle::CodeItem:
            ended = LoadItemPane(sel, caption);
            break;
        }
    });
    if (!loaded) {
        // A load that failed half way (a file another process held) shows
        // no pane: one still holding the node before would take edits meant
        // for neither. It is made again whole at the next click, on this
        // node too.
        m_iPaneState = PaneState::None;
        SetViewStyle();
        m_host.SetPanelText(3, kReadOnly);
        m_loaded.ForgetAll();
        m_host.SetForceViewReload(true);
    }
    // ShowMovedOrDeleted has then set the pane and the panel and may have refreshed the whole
    // database, so neither the library notice nor the signal follows.
    if (!ended)
        return;
    m_bFromSelection = false;
    m_store.Guarded(Location("LoadActivePane"), [&] { UpdateLibraryNotice(); });
    emit ActiveTabChanged(ActiveTab());
}

void ctlView::LoadDatabasePane(const QString& sel, const QString& caption)
{
    // The notes are passed as a function, so the database is read only when the notes tab is
    // active and Fill asks for its content.
    LoadContainerPane(sel, caption, true, [&]() -> std::optional<QString> {
        return store::mDatabaseSupport::GetDbNotes(m_store, services::mGlobals::GetIndex(sel));
    });
}

// False means the folder is gone and the user has been told; LoadActivePane then stops early.
bool ctlView::LoadFolderPane(const QString& sel, const QString& caption)
{
    if (store::mDatabaseSupport::IsFolderMovedOrDeleted(m_store, sel)) {
        ShowMovedOrDeleted(sel);
        return false;
    }
    LoadContainerPane(sel, caption, false, [&]() -> std::optional<QString> {
        dao::Recordset* folders = m_store.OpenDatabases.OpenDbCategories(services::mGlobals::GetIndex(sel));
        if (!folders)
            return std::nullopt;
        // Seek searches the current index, so this has to come first; Value then reads the row
        // that Seek stopped on.
        folders->SetIndex(QStringLiteral("Categ"));
        if (!folders->Seek(QStringLiteral("="), { Variant(services::mGlobals::GetRecordId(sel)) }))
            return std::nullopt;
        return folders->Value(QStringLiteral("Notes")).SafeString();
    });
    return true;
}

// Shared by databases and folders, which differ in the caption of their first tab, the information
// state and the source of their notes. The caption decides the branch, and one that matches none
// changes nothing. Each branch sets m_iPaneState before SetViewStyle and ends with the text of the
// third panel.
void ctlView::LoadContainerPane(const QString& sel, const QString& caption, bool database,
    const std::function<std::optional<QString>()>& notes)
{
    if (caption == (database ? Captions::Database : Captions::Folder)) {
        m_iPaneState = database ? PaneState::DatabaseInfo : PaneState::FolderInfo;
        ctlTitle1->SetTitle(NodeText(sel));
        if (Fill(PaneSlot::Information, sel))
            FillInformation(sel, database, false);
        SetViewStyle();
        m_host.SetPanelText(3, kReadOnly);
    } else if (caption == Captions::Documentation) {
        m_iPaneState = PaneState::Documentation;
        SetViewStyle();
        ctlTitle1->SetTitle(NodeText(sel));
        if (Fill(PaneSlot::Documentation, sel))
            NavigateDocumentation(DocumentationTopic(sel));
        FocusPane(wbNotes);
        m_host.SetPanelText(3, kReadOnly);
    } else if (caption == Captions::UserNotes) {
        m_iPaneState = PaneState::Notes;
        // One notes box serves both the User Notes and the Contents tab. It has to be assigned to
        // the slot before Fill decides whether its text is still the right one.
        m_loaded.UseNotesFor(PaneSlot::UserNotes);
        if (Fill(PaneSlot::UserNotes, sel)) {
            if (const std::optional<QString> text = notes())
                SetChangedNotesText(*text);
        }
        SetViewStyle();
        FocusPane(rtbNotes);
        m_host.SetPanelText(3, kEditable);
    }
}

// Takes the key by value because some tabs belong to the whole item: for those a routine's key is
// replaced by its item's. Returns false only when the item is gone from its place; a row missing
// from the table shows "no selection" and still counts as finished.
bool ctlView::LoadItemPane(QString sel, const QString& caption)
{
    using services::mGlobals::IsRoutineNode;
    if (services::mGlobals::IsCodeNode(sel)
        && store::mDatabaseSupport::IsCodeNodeMovedOrDeleted(m_store, sel)) {
        ShowMovedOrDeleted(sel);
        return false;
    }
    const QString item = services::mGlobals::ItemKeyOf(sel);
    // Changes sel as well as seeking. Fill then gets the item's key whichever routine is selected,
    // so going from one routine to another does not reload the item's notes, example or
    // attachments.
    const auto seekItem = [&] {
        sel = item;
        m_iDbIndex = services::mGlobals::GetIndex(item);
        return SeekItemRow(item);
    };
    const auto row = [&] { return m_store.OpenDatabases.OpenDbCodeChunks(m_iDbIndex); };
    // Reads from the row that SeekItemRow left current, so it may be used only after a successful
    // seek, with m_iDbIndex naming the same database.
    const auto field = [&](const char* name) { return row()->Value(QLatin1String(name)).SafeString(); };
    // A row gone from the table shows "No Selection", with the tab's own status.
    const auto missingRow = [&](const QString& status) {
        m_host.SetPanelText(3, status);
        return true;
    };

    if (caption == Captions::Code) {
        if (IsRoutineNode(sel)) {
            LoadRoutineCode(sel);
            return true;
        }
        if (SeekItemRow(sel)) {
            m_iPaneState = PaneState::Code;
            SetViewStyle();
            // The manual-load test comes first, so that with it set Fill is not even asked and the
            // pane is not entered as loaded for this node.
            if (!m_bManualLoad && Fill(PaneSlot::Code, sel)) {
                m_store.CodeGetter->LoadCodeInRTF(m_iDbIndex, services::mGlobals::GetRecordId(sel),
                    m_bHasDesigner, !store::IsWebItem(m_lItemType), false);
            }
            FocusPane(rtbCode);
            if (m_bSearchHighlight)
                HighlightSearchedWords();
        }
        // Code can be edited only outside the library and with OnlyPublicVisible off. As that
        // setting counts as on when missing, code is read-only until it is switched off. The
        // example pane further down follows another rule.
        const bool locked = IsVXLib() || OnlyPublicVisible();
        rtbCode->SetLocked(locked);
        // Has to come before the plain Preview branch, which has the same caption but shows a form
        // and would catch web pages too.
        SetPanel3(locked);
    } else if (caption == Captions::Preview && m_lItemType == store::CodeType::WebPage) {
        if (!seekItem())
            return true;
        m_iPaneState = PaneState::WebPreview;
        ctlTitle1->SetTitle(NodeText(sel));
        SetViewStyle();
        // The web preview uses the documentation's browser. Without forgetting the slot, a return
        // to the same node's documentation would find it marked as loaded and leave the preview
        // up.
        m_loaded.Forget(PaneSlot::Documentation);
        ShowWebPreview(field("Code"));
        FocusPane(wbNotes);
        m_host.SetPanelText(3, kReadOnly);
    } else if (caption == Captions::Preview) {
        if (!seekItem())
            return missingRow(kReadOnly);
        m_iPaneState = PaneState::Preview;
        if (Fill(PaneSlot::Preview, sel))
            FillPreview(field("DesignerString"));
        SetViewStyle();
        FocusPane(ctlFormPreview1);
        m_host.SetPanelText(3, kReadOnly);
    } else if (caption == Captions::Documentation) {
        if (IsRoutineNode(sel)) {
            m_iPaneState = PaneState::Documentation;
            SetViewStyle();
            // For a routine Save of the item Module1 the title reads "Module1.Save". No row is
            // sought here, because the topic is built from the tree's texts alone.
            ctlTitle1->SetTitle(NodeText(item) + u'.' + NodeText(sel));
            if (Fill(PaneSlot::Documentation, sel))
                NavigateDocumentation(DocumentationTopic(sel));
        } else {
            if (!SeekItemRow(sel))
                return missingRow(kReadOnly);
            m_iPaneState = PaneState::Documentation;
            SetViewStyle();
            ctlTitle1->SetTitle(NodeText(sel));
            if (Fill(PaneSlot::Documentation, sel))
                NavigateDocumentation(DocumentationTopic(sel));
        }
        FocusPane(wbNotes);
        m_host.SetPanelText(3, kReadOnly);
    } else if (caption == Captions::UserNotes || caption == Captions::Contents) {
        // Both tabs show the Notes field in the same box but keep separate slots. Contents seeks
        // the selected key itself, while User Notes goes through seekItem and so works from a
        // routine too.
        const bool contents = caption == Captions::Contents;
        const PaneSlot slot = contents ? PaneSlot::Contents : PaneSlot::UserNotes;
        if (!(contents ? SeekItemRow(sel) : seekItem()))
            return missingRow(kEditable);
        m_iPaneState = PaneState::Notes;
        m_loaded.UseNotesFor(slot);
        if (Fill(slot, sel))
            SetChangedNotesText(field("Notes"));
        SetViewStyle();
        FocusPane(rtbNotes);
        m_host.SetPanelText(3, kEditable);
    } else if (caption == Captions::Example) {
        if (seekItem()) {
            m_iPaneState = PaneState::Example;
            if (Fill(PaneSlot::Example, sel))
                SetChangedExampleText(field("Example"));
            SetViewStyle();
            FocusPane(rtbExample);
        }
        // Unlike code, the example is locked only in the library, and there the host can open it
        // for editing. The lock is set whether or not the row was found.
        const bool locked = IsVXLib() && !m_host.LibraryEditable();
        rtbExample->SetLocked(locked);
        SetPanel3(locked);
    } else if (caption == Captions::Attachments) {
        if (!seekItem())
            return missingRow(kEditable);
        m_iPaneState = PaneState::Attachments;
        if (Fill(PaneSlot::Attachments, sel))
            LoadAttachmentsInList(services::mGlobals::GetRecordId(sel), m_iDbIndex);
        SetViewStyle();
        FocusPane(lvwAttachments);
        m_host.SetPanelText(3, kEditable);
    }
    return true;
}

// On success the table stays on the found row, and the callers read their fields from there. A
// table that cannot be had counts as not found; in both cases the view is switched to "no
// selection" before false is returned, so callers need only stop.
bool ctlView::SeekItemRow(const QString& itemKey)
{
    dao::Recordset* rows = m_store.OpenDatabases.OpenDbCodeChunks(services::mGlobals::GetIndex(itemKey));
    bool found = false;
    if (rows) {
        rows->SetIndex(QStringLiteral("PrimaryKey"));
        found = rows->Seek(QStringLiteral("="), { Variant(services::mGlobals::GetRecordId(itemKey)) });
    }
    if (!found) {
        m_iPaneState = PaneState::None;
        // Because a key is passed, this call changes only the tabs and the state, hence the
        // separate SetViewStyle after it.
        SetNavSelStyle(viewer::NavStyle::None, itemKey);
        SetViewStyle();
    }
    return found;
}

// Tells which pane holds unsaved edits of the item nodeKey belongs to, or None. The pane on screen
// wins; otherwise the order is code, notes, example. With code and notes both changed, the answer
// is Notes while the notes are up, but Code while a preview is up. Without a recorded edited node,
// the viewed node counts as the edited one.
viewer::PaneState ctlView::PaneWithPendingEdits(const QString& nodeKey) const
{
    const store::PendingEditsRecord& edits = m_store.PendingEdits;
    const QString edited = edits.EditedNodeKey.isEmpty() ? m_store.ViewedNodeKey : edits.EditedNodeKey;
    if (!edits.Modified || edited.isEmpty()
        || services::mGlobals::ItemKeyOf(edited) != services::mGlobals::ItemKeyOf(nodeKey))
        return PaneState::None;
    const std::pair<PaneState, bool> panes[] = {
        { PaneState::Code, edits.CodeModified },
        { PaneState::Notes, edits.NotesModified || edits.FolderNotesModified || edits.DatabaseNotesModified },
        { PaneState::Example, edits.ExampleModified },
    };
    for (const auto& [pane, modified] : panes)
        if (modified && pane == m_iPaneState)
            return pane;
    for (const auto& [pane, modified] : panes)
        if (modified)
            return pane;
    return PaneState::None;
}

void ctlView::ShowMovedOrDeleted(const QString& sel)
{
    // The panes still hold the node shown before, under the tabs of this one:
    // what would be typed there belongs to neither. Unless they hold the
    // unsaved edits of this very node: that pane stays, read-only, so that
    // the edits can be copied before they are cancelled.
    m_iPaneState = PaneWithPendingEdits(sel);
    switch (m_iPaneState) {
    case PaneState::Code:
        rtbCode->SetLocked(true);
        break;
    case PaneState::Notes:
        rtbNotes->SetLocked(true);
        break;
    case PaneState::Example:
        rtbExample->SetLocked(true);
        break;
    default:
        break;
    }
    // Read by the next LoadActivePane, which must unlock the notes box again because the notes
    // branches set no lock of their own.
    m_goneEditsKept = m_iPaneState != PaneState::None;
    // The strip names the pane that stays.
    for (int tab = 1; m_goneEditsKept && tab <= TabPlaces; ++tab) {
        if (PaneStateOfCaption(TabCaption(tab), m_lItemType) != m_iPaneState)
            continue;
        if (tab != ActiveTab()) {
            // Muted, because a click from the strip would load the pane anew and overwrite the
            // very edits being kept.
            const QScopedValueRollback<bool> setting(m_settingStrip, true);
            UITabStrip1->SetActiveTab(static_cast<std::int16_t>(tab));
        }
        break;
    }
    SetViewStyle();
    m_host.SetPanelText(3, kReadOnly);
    // Asked only after pane, lock and tabs are settled, so what stands behind the message is
    // already read-only.
    const services::MessageAnswer answer = m_store.ShowMessage(
        { QStringLiteral("Error opening item"), QStringLiteral("The item could not be found."),
            QStringLiteral(
                "The selected item does not exist any more at this location. "
                "It has been probably moved or deleted by another user after you started the application."
                "\r\n\r\nYou should request a refresh. Do you want to refresh the code database now?"),
            services::ImageTypes::Question, QStringLiteral("&Yes"), QStringLiteral("&No"), false });
    // Choice 0 is the first button, Yes. A refresh starts from here, which is why the loaders
    // return at once after this method.
    if (answer.choice == 0)
        m_host.RefreshDB();
}

// Focus moves to the pane after a click on a tab, but not after a selection in the tree. A pane
// that was not created is passed over.
void ctlView::FocusPane(QWidget* pane)
{
    if (m_bFromSelection || !pane)
        return;
    try {
        pane->setFocus();
    } catch (...) {
    }
}

void ctlView::SetPanel3(bool locked)
{
    m_host.SetPanelText(3, locked ? kReadOnly : kEditable);
}

// Gives an empty text for a key the tree does not have, so callers need not check first.
QString ctlView::NodeText(const QString& key) const
{
    return m_store.CodeTree.Exists(key) ? m_store.CodeTree.Text(key) : QString();
}

// A missing setting counts as True. Only the word itself matters, in any case: "true" gives true,
// "1" gives false.
bool ctlView::OnlyPublicVisible() const
{
    return m_store
               .SettingText(
                   QStringLiteral("Settings"), QStringLiteral("OnlyPublicVisible"), QStringLiteral("True"))
               .compare(QStringLiteral("True"), Qt::CaseInsensitive)
        == 0;
}

// Answers for the node selected in the tree and remembers one answer, for the database last asked
// about. The first five characters of the item key serve as its mark, so moving inside one
// database reads the table once. No selection clears the memory and gives false.
bool ctlView::IsVXLib()
{
    auto busy = m_store.Busy();
    QString sel;
    try {
        sel = m_host.SelectedNodeKey();
    } catch (...) {
    }
    if (sel.isEmpty()) {
        m_libPrefix.clear();
        return false;
    }
    // A routine key starts with its position: its item names the database.
    const QString item = services::mGlobals::ItemKeyOf(sel);
    const QString prefix = item.left(5);
    if (prefix == m_libPrefix)
        return m_libAnswer;
    // Stored before the lookup, with false as the answer: a missing table, a missing row or an
    // error leaves false standing until another database is asked about or the selection is empty.
    m_libPrefix = prefix;
    m_libAnswer = false;
    m_store.Guarded(Location("IsVXLib"), [&] {
        dao::Recordset* properties
            = m_store.OpenDatabases.OpenDbProperties(services::mGlobals::GetIndex(item));
        if (!properties)
            return;
        properties->SetIndex(QStringLiteral("Name"));
        if (properties->Seek(QStringLiteral("="), { Variant(QStringLiteral("Special1")) }))
            m_libAnswer
                = properties->Value(QStringLiteral("Value")).SafeString() == QStringLiteral("IsLibrary");
    });
    return m_libAnswer;
}

// Decides, through SetNavSelStyle, which set of tabs a node gets. The setting is read only when
// the node is in the library.
bool ctlView::LibraryView()
{
    return IsVXLib() && OnlyPublicVisible();
}

// Builds the help page's relative path from the tree's texts. A database gives "Index.htm" and a
// folder Tools gives "Tools/Index.htm". An item Parser in that folder gives "Tools/Parser.htm",
// and its routine Init gives "Tools/Parser_Init.htm". Only the direct parent is used, so deeper
// folders do not appear in the path.
QString ctlView::DocumentationTopic(const QString& nodeKey) const
{
    QString index = QStringLiteral("Index.htm");
    if (services::mGlobals::IsDatabaseNode(nodeKey))
        return index;
    if (services::mGlobals::IsFolderNode(nodeKey))
        return NodeText(nodeKey) + u'/' + index;
    // A routine's folder is found through its item, since the routine's own parent in the path is
    // the item and not the folder.
    const QString item = services::mGlobals::ItemKeyOf(nodeKey);
    QString parent;
    if (m_store.CodeTree.Exists(item))
        parent = m_store.CodeTree.Parent(item);
    const QString topic = NodeText(parent) + u'/' + NodeText(item);
    if (services::mGlobals::IsRoutineNode(nodeKey))
        return topic + u'_' + NodeText(nodeKey) + QStringLiteral(".htm");
    return topic + QStringLiteral(".htm");
}

bool ctlView::IndicatorVisible() const
{
    return m_marker->IsShown();
}

} // namespace vx::viewer::ui
