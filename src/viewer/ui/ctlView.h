// The item viewer, the right pane of the main window: a tab strip over the
// panes that show the node selected in the explorer tree (information, code,
// preview, notes, example, attachments, documentation, web page preview).
// The front of the viewer: it chooses the tab set, loads the active pane by
// the reload rule and raises its events to the main window, which relays
// them. Each pane's own work is a class of its own. Owned by the main window.
#pragma once

#include "viewer/ReloadRule.h"
#include "viewer/TabSets.h"
#include "viewer/TextFind.h"
#include "viewer/ViewerHost.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QPrinter;

namespace vx::store {
class StoreContext;
enum class EditedPane;
} // namespace vx::store
namespace vx::timer {
class MessageHook;
}
namespace vx::components {
class UITabStrip;
}
namespace vx::services::ui {
class ctlTitle;
}
namespace vx::richtext::ui {
class CodePane;
class RichTextBox;
} // namespace vx::richtext::ui

namespace vx::viewer::designer {
class ctlFormPreview;
}

namespace vx::viewer::ui {

class CodeMarker;
class CAttachmentsPane;
class CNotesToolbar;
class CWebPane;
class ctlProperties;

// EditAction's commands.
namespace EditActions {
inline constexpr int Cut = 1;
inline constexpr int Copy = 2;
inline constexpr int Paste = 3;
inline constexpr int Undo = 4;
inline constexpr int Delete = 5;
inline constexpr int SelectAll = 6;
inline constexpr int Clear = 7;
} // namespace EditActions

class ctlView : public QWidget {
    Q_OBJECT

public:
    ctlView(store::StoreContext& store, ViewerHost& host, QWidget* parent = nullptr);
    ~ctlView() override;

    // Lays the controls out again.
    void UserControl_Resize();
    bool HasDesigner() const { return m_bHasDesigner; }
    // Caption of tab 1 to 6; "" for any other number.
    QString TabCaption(int TabIndex) const;
    // The strip's active tab, 1-based.
    int ActiveTab() const;
    // Makes TabIndex active and loads its pane (which takes the focus); when
    // it is active already, only raises ActiveTabChanged.
    void SetActiveTab(int TabIndex);
    QString ActiveTabCaption() const;

    // The panes' texts as the store saves them, and the texts a discard puts
    // back. None of the setters records an edit.
    QString GetChangedCodeText() const;
    void SetChangedCodeText(const QString& sText);
    QString GetChangedNotesText() const;
    QString GetChangedExampleText() const;
    void SetChangedNotesText(const QString& sText);
    void SetChangedExampleText(const QString& sText);
    // The store's loads of the code pane (coloured code or plain text).
    void LoadCodePane(const QString& text, bool isRtf);

    // Shows a node (key "" for none): Style 1 database, 2 folder, 3 code
    // item. Pending edits of the shown item are settled first; when their
    // save fails, the edited node stays shown and this gives False (the main
    // window then keeps it selected, see KeepSelection).
    bool OnShowStyle(int Style, const QString& Node, bool ManualLoad, bool SearchHighlight);
    void OnNoValidSelection();
    // Loads the active pane again for the same node, keeping the tab set.
    void OnShowCodeWithoutSettingStyle();

    // The routine's own code (Exportable view) or documentation page.
    void OnShowCodeMember(const QString& sCode, bool Force = false);
    // The code pane's caret, in text positions (CR LF counts two).
    void SetCodeCursor(qsizetype iStart);
    void SetFocusToCode();
    // The position arrow beside the caret's line: Y is where the caller saw
    // the caret (twips from the pane's top), before the arrow's own scroll.
    void ShowIndicator(int Y);
    void HideIndicator();
    void ScrollToCode();
    void Scroll(int iLine, int iCol);
    // The code pane's read-only state. Without an argument it locks for the
    // time of a question, and the False that follows restores the earlier state.
    void LockRTF(std::optional<bool> fLock = std::nullopt);
    bool CodeLocked() const;
    // Set while the code pane may take the focus without hiding the arrow.
    bool bDontHideIndicator = false;
    // The routine code last given to OnShowCodeMember.
    QString sLastMemberCode;

    // Edit commands and their states, on the visible text pane.
    void EditAction(int Action);
    bool CanUndo() const;
    bool ATextIsSelected() const;
    bool ARichIsFocused() const;
    bool RichIsLocked() const;
    bool IsRtfVisible() const;

    // Find in the visible text pane, and the search highlighting of a hit.
    void Find();
    void FindNext();
    bool FindEnabled() const;
    bool FindNextEnabled() const;
    void HighlightSearchedWords();

    // The attachments, documentation, layout and printing members.
    void LoadAttachmentsInList(qint32 CodeID, int iDbIndex);
    void ImportAttachments(const QString& ParentNode);
    void AddFileToAttachments(const QString& FileName, const QString& ParentNode, bool fAddInList);
    void DeleteFileFromAttachments();
    void GetFilesFromAttachments();
    void OpenAttachment();
    void ChangeAttachmentsStyle(bool Details);
    void SetListView(int iView);
    void Navigate(const QString& sPage, bool OpenInVorlex);
    void StopNavigation();
    bool WBBusy() const;
    void SetWebZoom(int ZoomFactor);
    int GetWebZoom() const;
    int GetUITabStripWidth() const;
    // Prints the panes the print dialog chose (its PrintParts) for the
    // selected node, each filled first by the reload rule, as one document.
    void PrintItem(int Index, QPrinter* printer, int Copies);

    // What the tests and the main window read.
    viewer::PaneState CurrentPaneState() const { return m_iPaneState; }
    viewer::NavStyle CurrentNavStyle() const { return m_iNavStyle; }
    QString ShownNodeKey() const { return m_nodShown; }
    QString LoadedKey(PaneSlot pane) const { return m_loaded.LoadedKey(pane); }
    richtext::ui::CodePane& CodePane() const { return *rtbCode; }
    richtext::ui::RichTextBox& NotesPane() const { return *rtbNotes; }
    richtext::ui::RichTextBox& ExamplePane() const { return *rtbExample; }
    components::UITabStrip& TabStrip() const { return *UITabStrip1; }
    bool IndicatorVisible() const;
    const CodeMarker& Marker() const { return *m_marker; }
    // The panes of their own classes.
    CAttachmentsPane& Attachments() const;
    CNotesToolbar& NotesToolbar() const;
    CWebPane& Browser() const;
    ctlProperties& Information() const;
    designer::ctlFormPreview& FormPreview() const;

signals:
    void ActiveTabChanged(int Index);
    void GiveFocus();
    void OnSimulateNodeClickEx(const QString& FolderName, const QString& LeafName, const QString& MemberName);
    void NewImport();
    void NewEmptyItem();
    // The information pane's "Export multiple items", after pending edits were settled.
    void ExportMultipleItems();
    void CompactDatabase();
    void BackupDatabase();
    void FullCodeBrowseRequested();
    // The attachments list's own menu chose the list or details view.
    void AttachmentsViewChanged(bool Details);
    // The edited node stays selected: its save failed when another was chosen.
    void KeepSelection(const QString& NodeKey);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // The tab set for a mode (SetNavSelStyle), and the pane state (SetViewStyle).
    void SetNavSelStyle(viewer::NavStyle Mode, const QString& Node);
    void SetViewStyle();
    void SetStrip(const std::array<QString, TabPlaces>& captions, const QString& keep);
    void UITabStrip1_Click();
    // Loads the active pane for the tree's selected node.
    void LoadActivePane();
    // Each gives False when the load stopped at the moved-or-deleted message.
    void LoadDatabasePane(const QString& sel, const QString& caption);
    bool LoadFolderPane(const QString& sel, const QString& caption);
    // The tabs a database and a folder both have: information, documentation
    // and the user notes, whose stored text notes() gives (none: left empty).
    void LoadContainerPane(const QString& sel, const QString& caption, bool database,
        const std::function<std::optional<QString>()>& notes);
    bool LoadItemPane(QString sel, const QString& caption);
    void LoadRoutineCode(const QString& routineKey);
    void ShowMemberCode(const QString& code);
    // The reload rule for one pane, with the shared ForceViewReload.
    bool Fill(PaneSlot pane, const QString& key);
    QString NodeText(const QString& key) const;
    // Seeks the item's CodeChunks row; a missing row shows "No Selection".
    bool SeekItemRow(const QString& itemKey);
    // The box for a node another user moved or deleted, over an empty pane,
    // or over the pane with this node's unsaved edits, kept read-only.
    void ShowMovedOrDeleted(const QString& sel);
    // The pane that holds unsaved edits of the node, the one shown so far
    // first; None when nothing of it is pending.
    viewer::PaneState PaneWithPendingEdits(const QString& nodeKey) const;
    void FocusPane(QWidget* pane);
    void SetPanel3(bool locked);
    bool OnlyPublicVisible() const;
    bool IsVXLib();
    bool LibraryView();
    QString DocumentationTopic(const QString& nodeKey) const;

    // The text panes' change handlers, keys, mouse and focus.
    void ConnectPanes();
    void CodeChanged();
    void NotesChanged();
    void ExampleChanged();
    // Records an edit of the viewed node; edits of another node that this
    // drops are reported.
    void RecordEdit(store::EditedPane pane, const QString& selectedNodeKey);
    // A key typed into locked code: explains why, and may switch the view.
    void ExplainLockedCode();
    // The first visible of the code, notes and example panes; none when no
    // text pane is visible.
    QWidget* VisibleTextPane() const;
    // The pane Find searches: by the active tab's caption.
    QWidget* FindPane() const;
    QString PaneText(QWidget* pane) const;
    void SelectInPane(QWidget* pane, qsizetype start, qsizetype length);
    void HighlightWord(const QString& term, FindOptions options);

    // The panes the information, preview, attachments and documentation
    // classes fill (their own files).
    void CreatePages();
    void LayoutPanes();
    void FillInformation(const QString& nodeKey, bool isDatabase, bool compute);
    void RefreshInformationLinks(bool isDbNode);
    void UpdateLibraryNotice();
    void FillPreview(const QString& designerText);
    void ShowWebPreview(const QString& code);
    void NavigateDocumentation(const QString& topic);
    void StopBrowser();
    void FocusBrowser();
    void EndPages();
    // The documentation browser's link rule, and whether a page name's split
    // names an item of the shown database.
    bool DocumentationLinkClicked(const QString& url);
    bool DocumentationItemExists(const QString& folderName, const QString& leafName);
    void FillForPrinting(int Index);
    struct Pages;
    struct PagesDeleter {
        void operator()(Pages* pages) const;
    };
    std::unique_ptr<Pages, PagesDeleter> m_pages;

    store::StoreContext& m_store;
    ViewerHost& m_host;

    components::UITabStrip* UITabStrip1 = nullptr;
    QWidget* Frame1 = nullptr;
    services::ui::ctlTitle* ctlTitle1 = nullptr;
    QWidget* ctlProperties1 = nullptr;
    richtext::ui::CodePane* rtbCode = nullptr;
    richtext::ui::RichTextBox* rtbNotes = nullptr;
    richtext::ui::RichTextBox* rtbExample = nullptr;
    QWidget* lvwAttachments = nullptr;
    QWidget* ctlFormPreview1 = nullptr;
    QWidget* wbNotes = nullptr;
    QWidget* frameTbr = nullptr;
    QFrame* lnCode = nullptr;
    QLabel* imgArrow = nullptr;

    std::unique_ptr<CodeMarker> m_marker;
    FindState m_find;
    bool m_bRichFocused = false;
    bool m_bHighlighting = false;

    viewer::PaneState m_iPaneState = viewer::PaneState::None;
    viewer::NavStyle m_iNavStyle = viewer::NavStyle::None;
    int m_lItemType = 0;
    int m_iDbIndex = 0;
    QString m_nodShown;
    bool m_bManualLoad = false;
    bool m_bSearchHighlight = false;
    bool m_bFromSelection = false;
    bool m_bHasDesigner = false;
    bool m_settingStrip = false; // the strip's Click while the viewer sets it
    // A pane with the edits of a node gone from the file is on screen, locked.
    bool m_goneEditsKept = false;
    ReloadRule m_loaded;
    QString m_sDocFolder;
    // The library test's cache: the database key it was answered for.
    std::optional<bool> m_lockBeforeQuestion;
    std::unique_ptr<timer::MessageHook> m_scrollHook;
    QString m_libPrefix;
    bool m_libAnswer = false;
};

} // namespace vx::viewer::ui
