// The main window's commands: the click dispatch, each command, and the
// states of the tools for an empty tree and for the selected node.
#include "exchange/NewItemChoices.h"
#include "exchange/ui/ExplorerExchange.h"
#include "exchange/ui/FImportWizard.h"
#include "mainwindow/Commands.h"
#include "mainwindow/FOptions.h"
#include "mainwindow/MainStatusBar.h"
#include "mainwindow/fMain.h"
#include "store/ui/FCompactRepair.h"
#include "store/ui/FEmergencyRepair.h"

#include "components/CFileOpenSaveDialog.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/basic/Text.h"
#include "platform/controls/ToolSet.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/Database.h"
#include "platform/richtext/ui/CodePane.h"
#include "platform/richtext/ui/RichTextBox.h"
#include "services/CControlPanel.h"
#include "services/FileHelpers.h"
#include "services/ui/FAbout.h"
#include "services/ui/FMsgBox.h"
#include "store/mDatabaseSupport.h"
#include "viewer/TabSets.h"
#include "viewer/ui/FPrint.h"
#include "viewer/ui/ctlView.h"
#include "viewer/ui/fProperties.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextEdit>
#include <memory>

namespace vx::mainwindow {

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kDatabaseFilter = QStringLiteral("Quilmar Vorlex Databases (*.vxb)|*.vxb");
using services::mGlobals::GetIndex;
namespace support = store::mDatabaseSupport;

// A command's dialog is made under the wait cursor: loading it reads
// settings and files.
template <class Dialog, class... Args>
std::unique_ptr<Dialog> LoadWaiting(services::mGlobals::BusyPointer& pointer, Args&&... args)
{
    using namespace services::mGlobals::MousePointers;
    // The pointer is set back on both ways out, after a normal build and before a rethrow, so a
    // constructor that throws cannot leave the hourglass showing. It is already back to the
    // default when the caller runs the dialog.
    pointer.SetMousePointer(Hourglass, false);
    std::unique_ptr<Dialog> dialog;
    try {
        dialog = std::make_unique<Dialog>(std::forward<Args>(args)...);
    } catch (...) {
        pointer.SetMousePointer(Default, false);
        throw;
    }
    pointer.SetMousePointer(Default, false);
    return dialog;
}

// ModalActive is true exactly while exec() runs its nested event loop, so code reached from that
// loop can tell that a dialog is up. The dialog's result is dropped; callers that need an outcome
// must ask the dialog object afterwards.
void RunModal(services::AppContext& app, QDialog& dialog)
{
    app.ModalActive = true;
    dialog.exec();
    app.ModalActive = false;
}

} // namespace

// Ids are sorted out in two steps. Entries of the recent files, back and forward menus are
// recognised by their tag and acted on by their position in the menu; every other id goes to
// RunCommand inside Guarded under this method's name.
void fMain::atbMain_ToolClick(const QString& id)
{
    // ToolbarUpdate holds m_toolbarUpdating while code changes the tools, so a click that such a
    // change sets off is dropped here and does not run a command.
    if (m_toolbarUpdating || !m_store)
        return;
    if (m_tools->Contains(id)) {
        const QString tag = m_tools->Tag(id);
        if (tag == Tags::Mru) {
            // UpdateMRUMenu appends one entry for each file, in list order starting at 1, so the
            // entry's position serves directly as the index into MruList.
            OpenRecentFile(m_tools->EntryPosition(Ids::RecentFiles, id));
            return;
        }
        if (tag == Tags::Back || tag == Tags::Forward) {
            const bool back = tag == Tags::Back;
            NavigationMenuClick(m_tools->EntryPosition(back ? Ids::MenuBack : Ids::MenuForward, id), back);
            return;
        }
    }
    m_store->Guarded(QStringLiteral("fMain.atbMain_ToolClick"), [&] { RunCommand(id); });
}

// The id is compared without regard to how the caller came by it, and the first match wins.
// Commands that would disturb unsaved edits ask first and stop on a refusal; commands that change
// the tree or the databases end by giving the navigator the focus and synchronising the view.
void fMain::RunCommand(const QString& id)
{
    const auto is = [&](const char* other) { return EqualText(id, QString::fromLatin1(other)); };
    // Worked out ahead of the chain because the text size tools share one branch: zero or more is
    // the zoom to set, a negative value means that the id is no text size tool.
    const int zoom = ZoomOfTextSizeTool(id);
    if (is("ID_FileExportItem")) {
        m_exchange->ExportMultipleItems();
        FocusNavigator();
    } else if (is("ID_ProcessVorlexLibraryUpdate")) {
        // The update closes and reopens the library: pending edits would be lost.
        if (!AskFirst())
            return;
        m_exchange->ProcessLibraryUpdate();
        FocusNavigator();
        Synchronise();
    } else if (is("ID_FileNewItem")) {
        m_exchange->OnNewCode(exchange::NewTabOf(m_context.App.AppSettings.GetSetting(
            QStringLiteral("Settings"), QStringLiteral("NewTab"), Variant(1))));
    } else if (is("ID_ExportThisItem")) {
        // With nothing selected, or when AskForSave returns false, the export is skipped but the
        // navigator still gets the focus.
        const QString key = SelectedNodeKey();
        if (!key.isEmpty() && support::AskForSave(*m_store))
            m_exchange->ExportCode(key);
        FocusNavigator();
    } else if (is("ID_ToolsImport")) {
        ImportOlderDatabase();
    } else if (is("ID_FileNewFolder")) {
        m_navigator->OnNewFolder();
    } else if (is("ID_FileNewDatabase")) {
        NewDatabase();
    } else if (is("ID_FileOpen")) {
        OpenDatabase();
    } else if (is("ID_FileSaveDatabaseAs")) {
        const QString key = SelectedItemKey();
        if (!key.isEmpty() && support::AskForSave(*m_store))
            support::SaveDatabaseAs(*m_store, GetIndex(key));
        FocusNavigator();
        Synchronise();
    } else if (is("ID_FileClose")) {
        CloseDatabase();
    } else if (is("ID_FilePrint")) {
        PrintSelected();
    } else if (is("ID_FileExit")) {
        close();
    } else if (is("ID_EditCut")) {
        m_view->EditAction(viewer::ui::EditActions::Cut);
    } else if (is("ID_EditCopy")) {
        m_view->EditAction(viewer::ui::EditActions::Copy);
    } else if (is("ID_EditPaste") || is("ID_FakeShiftInsert")) {
        m_view->EditAction(viewer::ui::EditActions::Paste);
    } else if (is("ID_EditUndo")) {
        m_view->EditAction(viewer::ui::EditActions::Undo);
    } else if (is("ID_EditSelectAll")) {
        m_view->EditAction(viewer::ui::EditActions::SelectAll);
    } else if (is("ID_EditClear")) {
        m_view->EditAction(viewer::ui::EditActions::Clear);
    } else if (is("ID_EditDelete")) {
        DoEditAction(viewer::ui::EditActions::Delete);
    } else if (is("ID_EditFind")) {
        m_view->Find();
    } else if (is("ID_FindNext")) {
        m_view->FindNext();
    } else if (is("ID_Record")) {
        // Only marks the entry that matches the stored setting; the setting itself is written by
        // the branch for the three entries below.
        CheckAutoSaveTool();
    } else if (is("ID_AutoSave") || is("ID_AutoCancel") || is("ID_AskWhatToDo")) {
        // The stored numbers are 0 for ID_AutoSave, 1 for ID_AutoCancel and 2 for ID_AskWhatToDo.
        // CheckAutoSaveTool reads the same numbers back, so the two mappings must change together.
        const int choice = is("ID_AutoSave") ? 0 : is("ID_AutoCancel") ? 1 : 2;
        m_context.App.AppSettings.SaveSetting(kSettings, QStringLiteral("AutoSave"), Variant(qint32(choice)));
    } else if (is("ID_REditSave")) {
        SaveRecord();
    } else if (is("ID_REditCancel")) {
        support::CancelIfDirty(*m_store);
    } else if (is("ID_REditDelete")) {
        m_navigator->OnDelete();
    } else if (is("ID_Tree") || is("ID_ViewIndex") || is("ID_Search") || is("ID_Favorites")) {
        // The navigator numbers its tabs from 1. The database commands also pass 1 to
        // SelectTabItem, which is the tab of ID_Tree.
        const int tab = is("ID_Tree") ? 1 : is("ID_ViewIndex") ? 2 : is("ID_Search") ? 3 : 4;
        m_navigator->SelectTabItem(tab);
    } else if (is("ID_ItemContents") || is("ID_Preview") || is("ID_Documentation") || is("ID_UserNotes")
        || is("ID_Example") || is("ID_Attachment")) {
        ShowContentTab(id);
    } else if (is("ID_Highlightsearchmatches")) {
        // The tool's own check mark is the source of the new value. It is saved before
        // RefreshSearch, so the refreshed search can already find the new setting.
        const bool on = m_tools->IsChecked(id);
        m_context.App.AppSettings.SaveSetting(kSettings, QStringLiteral("SearchHighlight"), Variant(on));
        m_navigator->RefreshSearch();
    } else if (is("ID_ViewAttachmentsListViewList")) {
        m_view->ChangeAttachmentsStyle(false);
    } else if (is("ID_ViewAttachmentsListViewDetails")) {
        m_view->ChangeAttachmentsStyle(true);
    } else if (zoom >= 0) {
        // CheckTextSizeTool keeps a tag on the menu while it marks the current size. A click
        // raised by that marking finds the tag and leaves the zoom alone; only a click with the
        // tag empty changes it.
        if (m_tools->Tag(Ids::TextSizeMenu).isEmpty())
            m_view->SetWebZoom(zoom);
    } else if (EqualText(id, Ids::TextSizeMenu)) {
        CheckTextSizeTool();
    } else if (EqualText(id, Ids::Back) || EqualText(id, Ids::Forward)) {
        // The buttons take the first entry, position 1, of the same history that their menus list,
        // so button and menu share one path.
        NavigationMenuClick(1, EqualText(id, Ids::Back));
    } else if (is("ID_NavigationUp")) {
        NavigateUp();
    } else if (is("ID_NavigationStop")) {
        m_view->StopNavigation();
    } else if (is("ID_ToolsRefresh")) {
        RefreshDB();
    } else if (is("ID_ToolsCompactRepair")) {
        CompactDatabases();
    } else if (is("ID_EmergencyRepair")) {
        EmergencyRepair();
    } else if (is("ID_InternetOptions")) {
        OpenInternetOptions();
        FocusNavigator();
    } else if (is("ID_ToolsOptions")) {
        ShowOptions();
    } else if (is("ID_Contents")) {
        m_context.HtmlHelp.ShowContents();
    } else if (is("ID_Index")) {
        m_context.HtmlHelp.ShowIndex();
    } else if (is("ID_HelpSearch")) {
        m_context.HtmlHelp.ShowSearch();
    } else if (is("ID_About")) {
        ShowAbout();
    }
    // Menus, separators, ID_TS and ID_Viewstyle run nothing here.
}

// False means the caller must give up its command before it touches a database.
bool fMain::AskFirst()
{
    return support::AskForSave(*m_store);
}

void fMain::FocusNavigator()
{
    m_navigator->Focus();
}

void fMain::Synchronise()
{
    m_navigator->SyncSelected(true);
}

// Callers treat an empty key as nothing selected and do nothing, so they need no separate check
// for an empty tree.
QString fMain::SelectedItemKey() const
{
    return services::mGlobals::ItemKeyOf(SelectedNodeKey());
}

// The chosen file passes three gates in turn: it must not be in use, it must be created, and it
// must open. Only after the last do the tree, the view and the tools follow. Every outcome, a
// cancelled dialog included, ends with the focus in the navigator.
void fMain::NewDatabase()
{
    auto& settings = m_context.App.AppSettings;
    m_navigator->SelectTabItem(1);
    components::CFileOpenSaveDialog dialog;
    dialog.SetDialogTitle(QStringLiteral("Create new Vorlex Database..."));
    dialog.SetDefaultExt(QStringLiteral("vxb"));
    dialog.SetFilter(kDatabaseFilter);
    dialog.SetHWndParent(this);
    dialog.SetCenterDialog(true);
    QString folder = services::mGlobals::GetLastUsedPath(
        &settings, services::mGlobals::LastPathKeys::NewDatabase, &m_context.App.ErrorReport);
    // A stored path that is empty or only blanks counts as no path, and the dialog then starts in
    // the program's folder.
    dialog.SetInitialDir(folder.trimmed().isEmpty() ? m_context.ProgramPath : folder);
    dialog.SetFlags(0x80826);
    if (dialog.Show(components::CFileOpenSaveDialog::SaveDialog) && !dialog.FileName().isEmpty()) {
        const QString path = dialog.FileName();
        // Linux lets a file be replaced while it is open: a database open
        // here, or locked by another program, is refused before anything is
        // deleted.
        const bool inUse = support::DatabaseAlreadyOpened(*m_store, path)
            || (QFileInfo::exists(path) && !support::CanOpenDbExclusively(*m_store, path));
        // The order matters: the short circuit keeps MakeNewDatabaseVorlex from running at all on
        // a file in use. Both failures share one message.
        if (inUse || !support::MakeNewDatabaseVorlex(*m_store, path)) {
            m_store->ShowMessage({ QStringLiteral("Error creating database"),
                QStringLiteral("Could not create database"),
                QStringLiteral("The '") + path
                    + QStringLiteral("' database was not created because the file could not be opened for "
                                     "write access.\r\n\r\nThe destination file may be in use."),
                services::ImageTypes::Warning, QString(), QStringLiteral("&OK") });
        } else {
            // The folder is remembered as soon as the file exists, even if opening the new
            // database then fails.
            QString chosen = QFileInfo(path).absolutePath();
            services::mGlobals::SaveLastUsedPath(
                &settings, services::mGlobals::LastPathKeys::NewDatabase, chosen, &m_context.App.ErrorReport);
            if (support::CodeDatabaseOpen(*m_store, path, true, false)) {
                m_navigator->SelectTabItem(1);
                Synchronise();
                SetMenuState();
            }
        }
    }
    FocusNavigator();
}

// Follows the same steps as NewDatabase without the creation. Here the folder is remembered only
// after the database has opened, so a failed choice does not change where the next dialog starts.
void fMain::OpenDatabase()
{
    auto& settings = m_context.App.AppSettings;
    components::CFileOpenSaveDialog dialog;
    dialog.SetDialogTitle(QStringLiteral("Open Vorlex Database"));
    dialog.SetFilter(kDatabaseFilter);
    dialog.SetHWndParent(this);
    dialog.SetCenterDialog(true);
    const QString folder = services::mGlobals::GetLastUsedPath(
        &settings, services::mGlobals::LastPathKeys::OpenDatabase, &m_context.App.ErrorReport);
    dialog.SetInitialDir(folder.trimmed().isEmpty() ? m_context.ProgramPath : folder);
    dialog.SetFlags(0x81824);
    if (dialog.Show(components::CFileOpenSaveDialog::OpenDialog) && !dialog.FileName().isEmpty()) {
        const QString path = dialog.FileName();
        if (support::CodeDatabaseOpen(*m_store, path, false, false)) {
            QString chosen = QFileInfo(path).absolutePath();
            services::mGlobals::SaveLastUsedPath(&settings, services::mGlobals::LastPathKeys::OpenDatabase,
                chosen, &m_context.App.ErrorReport);
            m_navigator->SelectTabItem(1);
            Synchronise();
            SetMenuState();
        }
    }
    FocusNavigator();
}

// An empty tree, no selection or a refused save each leave everything as it was.
void fMain::CloseDatabase()
{
    if (m_navigator->CodeTree().IsEmpty())
        return;
    const QString key = SelectedItemKey();
    if (key.isEmpty() || !support::AskForSave(*m_store))
        return;
    support::CodeDatabaseClose(*m_store, GetIndex(key));
    // The list of open databases is saved after the close, so that it is taken from the state
    // without the closed database.
    support::SaveOpenList(*m_store, true);
    m_navigator->ClearCodeSearchLists();
    Synchronise();
    // Runs last because closing the only database empties the tree, and SetMenuState picks its set
    // of tools by that.
    SetMenuState();
}

// The position counts from 1, as the menu entries do. An empty path from the list means there is
// nothing to open. View and tools are brought up to date whether or not the open succeeds.
void fMain::OpenRecentFile(int position)
{
    const QString path = m_context.MruList.File(position);
    if (path.isEmpty())
        return;
    support::CodeDatabaseOpen(*m_store, path, false, false);
    Synchronise();
    SetMenuState();
}

// Saving forces the view to reload, which would lose the user's place in the text. The method
// therefore notes focus, caret and selection first, saves, reloads, and then puts them back. When
// SaveIfDirty returns false there is no reload and only the focus is restored.
void fMain::SaveRecord()
{
    QWidget* active = FocusedControl();
    QWidget* pane = nullptr;
    // The first visible pane in the order code, notes, example is the one whose caret is kept.
    // With none visible, pane stays null and the caret steps are skipped.
    for (QWidget* candidate : { static_cast<QWidget*>(&m_view->CodePane()),
             static_cast<QWidget*>(&m_view->NotesPane()), static_cast<QWidget*>(&m_view->ExamplePane()) }) {
        if (candidate->isVisible()) {
            pane = candidate;
            break;
        }
    }
    int position = -1;
    int anchor = -1;
    // The panes may come from either of Qt's two text editor families, which share no base class
    // offering textCursor(). For another widget the result is a null cursor, whose position is -1,
    // so the restore below does not take place.
    auto cursorOf = [](QWidget* widget) {
        if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            return plain->textCursor();
        if (auto* rich = qobject_cast<QTextEdit*>(widget))
            return rich->textCursor();
        return QTextCursor();
    };
    if (pane) {
        const QTextCursor cursor = cursorOf(pane);
        position = cursor.position();
        anchor = cursor.anchor();
    }
    if (support::SaveIfDirty(*m_store)) {
        // Must be set before Synchronise, which is the call that brings the view up to date; set
        // afterwards, it would act only on a later one.
        m_context.Flags.ForceViewReload = true;
        Synchronise();
        if (pane && position >= 0) {
            // The cursor is fetched again because the one read before the save belongs to the text
            // as it was before the reload.
            QTextCursor cursor = cursorOf(pane);
            // characterCount() includes the closing paragraph separator, so the last valid
            // position is one less. A text of 10 characters counts 11 and gives end 10; a caret
            // saved at 25 is then put at 10.
            const int end = int(cursor.document() ? cursor.document()->characterCount() - 1 : 0);
            // Anchor first, then position with KeepAnchor, rebuilds the selection in its old
            // direction: anchor 12 and position 5 select backwards from 12 to 5. When both are
            // equal, just the caret is placed.
            cursor.setPosition(std::min(anchor, end));
            cursor.setPosition(std::min(position, end), QTextCursor::KeepAnchor);
            if (auto* plain = qobject_cast<QPlainTextEdit*>(pane))
                plain->setTextCursor(cursor);
            else if (auto* rich = qobject_cast<QTextEdit*>(pane))
                rich->setTextCursor(cursor);
        }
    }
    if (active)
        active->setFocus();
}

// The tool is matched to a tab by caption, since the place of a tab depends on the selected node.
// Tabs count from 1 to TabPlaces; if no tab bears one of the tool's captions, the active tab
// stays.
void fMain::ShowContentTab(const QString& id)
{
    const QString key = SelectedItemKey();
    if (key.isEmpty())
        return;
    const bool isItem = services::mGlobals::IsCodeNode(key);
    // Examples and attachments belong to code items, so for a database or folder node these two
    // tools do nothing.
    if ((EqualText(id, QStringLiteral("ID_Example")) || EqualText(id, QStringLiteral("ID_Attachment")))
        && !isItem)
        return;
    for (int tab = 1; tab <= viewer::TabPlaces; ++tab) {
        const QString caption = m_view->TabCaption(tab);
        for (const ContentTool& tool : ContentTools())
            if (EqualText(id, QString::fromLatin1(tool.Id)) && tool.Captions.contains(caption)) {
                m_view->SetActiveTab(tab);
                return;
            }
    }
}

// A top node has no parent, so the command stops there and the selection stays.
void fMain::NavigateUp()
{
    const QString key = SelectedNodeKey();
    if (key.isEmpty())
        return;
    const QString parent = m_navigator->CodeTree().Parent(key);
    if (parent.isEmpty())
        return;
    SelectNode(parent);
    Synchronise();
}

void fMain::OpenInternetOptions()
{
    try {
        services::CControlPanel().OpenInternetOptions();
    } catch (const Error& error) {
        // Only the error for an applet that could not be opened is handled here; any other goes on
        // to the caller.
        if (error.Number() != services::ObjectError(services::CControlPanelErrors::CouldNotOpenApplet))
            throw;
        // Nothing on this desktop opens the applet: that is no program fault,
        // so the user reads it in plain words and the log keeps the number.
        m_context.App.ErrorReport.DbgWriteToLog(
            QStringLiteral("Internet Options: error %1, %2").arg(error.Number()).arg(error.Description()));
        m_store->ShowMessage({ QStringLiteral("Internet Options"), QStringLiteral("No settings program"),
            QStringLiteral(
                "The internet options could not be opened because no settings program is installed "
                "on this desktop.\r\n\r\nInstall your desktop's settings program to change them."),
            services::ImageTypes::Information, QString(), QStringLiteral("&OK") });
    }
}

void fMain::CompactDatabases()
{
    // Compacting closes and reopens the databases: pending edits would be lost.
    if (!AskFirst())
        return;
    // Counted before the dialog so that the check after it can tell whether more databases are
    // open than before.
    const int before = m_store->OpenDatabases.OpenDbCount();
    // The unique_ptr is a temporary that lives to the end of the full statement, so the dialog
    // outlasts RunModal and is destroyed before the next line runs.
    RunModal(
        m_context.App, *LoadWaiting<store::ui::FCompactRepair>(m_context.App.MousePointer, *m_store, this));
    // The history is emptied whatever was done in the dialog, and the buttons are refreshed at
    // once so that they do not offer entries that are gone.
    m_context.HistoryList.Clear();
    RefreshHistoryButtons();
    if (m_store->OpenDatabases.OpenDbCount() > before)
        m_navigator->ClearCodeSearchLists();
    FocusNavigator();
    Synchronise();
    SetMenuState();
}

void fMain::EmergencyRepair()
{
    support::AskForSave(*m_store);
    RunModal(
        m_context.App, *LoadWaiting<store::ui::FEmergencyRepair>(m_context.App.MousePointer, *m_store, this));
    FocusNavigator();
}

// The dialog's result is not looked at, so the header and the view are renewed after a cancel too.
void fMain::ShowOptions()
{
    RunModal(m_context.App, *LoadWaiting<FOptions>(m_context.App.MousePointer, *this));
    // The header is rebuilt before the forced reload below, so that the reloaded text can use the
    // new one. CodeGetter may be unset, and then there is no header to build.
    if (m_store->CodeGetter)
        m_store->CodeGetter->BuildRTFHeader();
    FocusNavigator();
    m_context.Flags.ForceViewReload = true;
    Synchronise();
}

void fMain::ShowAbout()
{
    LoadWaiting<services::ui::FAbout>(m_context.App.MousePointer, m_context.App, this)->ShowModal();
}

// The widget with the focus decides who gets the action: the navigator if it contains that widget,
// otherwise the view. With the focus elsewhere, or nowhere, nothing happens.
void fMain::DoEditAction(int action)
{
    const QWidget* focus = FocusedControl();
    if (focus && m_navigator->isAncestorOf(focus)) {
        // The read-only library keeps its nodes, whatever key reached here.
        const QString key = SelectedNodeKey();
        if (action == viewer::ui::EditActions::Delete && !key.isEmpty() && m_navigator->IsReadOnlyNode(key))
            return;
        m_navigator->EditAction(action);
    } else if (focus && m_view->isAncestorOf(focus)) {
        m_view->EditAction(action);
    }
}

// Brings the check mark into line with the present zoom when the text size button drops its menu;
// other drop-downs need no preparation.
void fMain::ToolDropDown(const QString& id)
{
    if (!EqualText(id, Ids::TextSizeButton))
        return;
    ToolbarUpdate updating(m_toolbarUpdating);
    CheckTextSizeTool();
}

void fMain::CheckAutoSaveTool()
{
    ToolbarUpdate updating(m_toolbarUpdating);
    const long choice
        = m_context.App.AppSettings.GetSetting(kSettings, QStringLiteral("AutoSave"), Variant(qint32(2)))
              .ToLong();
    // Without a stored setting the default 2 applies, and any number other than 0 or 1 also marks
    // ID_AskWhatToDo.
    const char* tool = choice == 0 ? "ID_AutoSave" : choice == 1 ? "ID_AutoCancel" : "ID_AskWhatToDo";
    m_tools->SetChecked(QString::fromLatin1(tool), true);
}

void fMain::CheckTextSizeTool()
{
    // The tag brackets the marking and is what RunCommand tests before it sets a zoom. It must be
    // cleared at the end, or later clicks on a size would be ignored.
    m_tools->SetTag(Ids::TextSizeMenu, Tags::InWork);
    // A zoom that matches no tool gives an empty id, and then no tool is newly checked.
    const QString tool = TextSizeTool(m_view->GetWebZoom());
    if (!tool.isEmpty())
        m_tools->SetChecked(tool, true);
    m_tools->SetTag(Ids::TextSizeMenu, QString());
}

void fMain::ChooseViewStyle(int entry)
{
    if (m_toolbarUpdating || !m_store)
        return;
    {
        // The inner block limits the guard to the change of the combo box. It is released before
        // the settings are saved and the view is rebuilt, so those steps run with clicks accepted
        // again.
        ToolbarUpdate updating(m_toolbarUpdating);
        m_tools->SetComboIndex(Ids::ViewStyle, entry);
    }
    const bool exportable = entry == ViewStyles::Exportable;
    auto& settings = m_context.App.AppSettings;
    // Both settings follow the one choice and must be saved before ViewModeChange and Synchronise,
    // which come after them to apply the new style.
    settings.SaveSetting(kSettings, QStringLiteral("OnlyPublicVisible"), Variant(exportable));
    settings.SaveSetting(kSettings, QStringLiteral("NotesPaneVisible"), Variant(exportable));
    ViewModeChange();
    Synchronise();
    // Pending events are handled before the focus moves. They may run other handlers, so the
    // navigator's visibility is tested only afterwards.
    QApplication::processEvents();
    if (m_navigator->isVisible())
        m_navigator->Focus();
}

void fMain::UpdateMenu()
{
    SetMenuState();
}

// Chooses by the tree alone, not by the selected node. The branch for a filled tree only enables
// tools; those hidden for an empty tree are shown again by SetNodeStates, through its ShownEnabled
// rows and the content tools.
void fMain::SetMenuState()
{
    ToolbarUpdate updating(m_toolbarUpdating);
    if (m_navigator->CodeTree().IsEmpty()) {
        for (const QString& id : EmptyTreeDisabled())
            m_tools->SetEnabled(id, false);
        for (const QString& id : EmptyTreeHidden())
            m_tools->SetVisible(id, false);
        m_status->SetPanelText(Panels::Status, QString());
        m_status->SetPanelText(Panels::ReadOnly, QString());
    } else {
        for (const QString& id : NonEmptyTreeEnabled())
            m_tools->SetEnabled(id, true);
    }
}

void fMain::ImportOlderDatabase()
{
    if (!support::AskForSave(*m_store))
        return;
    // Held in a variable, not a temporary, because the wizard is asked for its outcome and the new
    // file's name after it has closed.
    const auto wizard = LoadWaiting<exchange::ui::FImportWizard>(m_context.App.MousePointer, *m_store, this);
    RunModal(m_context.App, *wizard);
    // Opened as File > Open opens: the viewer follows the new database's node.
    if (wizard->bOpen() && support::CodeDatabaseOpen(*m_store, wizard->NewDBName(), false, false)) {
        m_navigator->SelectTabItem(1);
        Synchronise();
        SetMenuState();
    }
    FocusNavigator();
    Synchronise();
}

// Applies one column of the rule table to the tools: style 1 is a database, 2 a folder, and any
// other value an item. After that come the content tools, which depend on the node's tab set, then
// the favourites text, and last the shortcuts.
void fMain::SetNodeStates(int style, const QString& node)
{
    ToolbarUpdate updating(m_toolbarUpdating);
    const QString itemKey = services::mGlobals::ItemKeyOf(node);
    // Starts as false, so a node counts as an ordinary one unless the check inside Guarded says
    // otherwise.
    bool library = false;
    m_store->Guarded(
        QStringLiteral("fMain.OnShowStyle"), [&] { library = support::IsVXDatabase(*m_store, itemKey); });
    // The library is protected only while LibraryEditable is off. For such a node an
    // EnabledUnlessProtected tool is disabled; for any other node it is enabled.
    const bool isProtected = library && !m_context.Flags.LibraryEditable;
    for (const NodeRuleRow& row : NodeRules()) {
        const NodeRule rule = style == 1 ? row.Database : style == 2 ? row.Folder : row.Item;
        const QString id = QString::fromUtf8(row.Id);
        switch (rule) {
        case NodeRule::Enabled:
            m_tools->SetEnabled(id, true);
            break;
        case NodeRule::Disabled:
            m_tools->SetEnabled(id, false);
            break;
        case NodeRule::EnabledUnlessProtected:
            m_tools->SetEnabled(id, !isProtected);
            break;
        case NodeRule::ShownEnabled:
            m_tools->SetVisible(id, true);
            m_tools->SetEnabled(id, true);
            break;
        }
    }
    // Only items have a code type, read from the tag of their tree node; databases and folders
    // pass 0 to TabSetFor.
    int itemType = 0;
    if (style == 3)
        itemType = services::mGlobals::GetCodeType(m_navigator->CodeTree().Tag(itemKey));
    const bool libraryView = library && m_tools->ComboIndex(Ids::ViewStyle) == ViewStyles::Exportable;
    const auto set = viewer::TabSetFor(viewer::NavStyle(style), itemType, libraryView);
    // Without a tab set for this combination the content tools keep the state they had.
    if (set) {
        for (const ContentTool& tool : ContentTools()) {
            bool has = false;
            // A tool is shown if at least one tab of the set bears one of its captions. Empty
            // captions are skipped so that an unused place cannot match.
            for (const QString& caption : set->captions)
                has = has || (!caption.isEmpty() && tool.Captions.contains(caption));
            m_tools->SetVisible(QString::fromUtf8(tool.Id), has);
            m_tools->SetEnabled(QString::fromUtf8(tool.Id), has);
        }
        if (style == 3) {
            // The active tab may lie outside 1 to TabPlaces, and then no content tool is checked.
            const int active = m_view->ActiveTab();
            if (active >= 1 && active <= viewer::TabPlaces)
                CheckContentToolOfTab(active);
        }
    }
    if (style == 3)
        m_navigator->SetViewFavoritesText(itemKey, m_navigator->CodeTree().Text(itemKey));
    else
        m_navigator->SetViewFavoritesText(QString(), QString());
    // Comes last because the shortcuts are dealt out by which content tools are visible, and that
    // was settled just above.
    SetContentShortcuts();
}

// A tab without a caption checks no tool. Matching goes by caption, as in ShowContentTab, so both
// agree on which tool stands for a tab.
void fMain::CheckContentToolOfTab(int tabIndex)
{
    const QString caption = m_view->TabCaption(tabIndex);
    for (const ContentTool& tool : ContentTools())
        if (!caption.isEmpty() && tool.Captions.contains(caption))
            m_tools->SetChecked(QString::fromUtf8(tool.Id), true);
}

// The shortcuts go to the visible tools in table order, without gaps. If the first and third tools
// are visible and the second is hidden, the first gets keys[0] and the third keys[1]. Hidden
// tools, and visible ones beyond the end of the list, have theirs cleared, so no key stays with a
// tool that held it before.
void fMain::SetContentShortcuts()
{
    const QStringList keys = ContentShortcuts();
    int next = 0;
    for (const ContentTool& tool : ContentTools()) {
        const QString id = QString::fromUtf8(tool.Id);
        if (m_tools->IsVisible(id) && next < keys.size())
            m_tools->SetShortcut(id, QKeySequence(keys[next++], QKeySequence::PortableText));
        else
            m_tools->SetShortcut(id, QKeySequence());
    }
}

void fMain::UpdateMRUMenu()
{
    m_store->Guarded(QStringLiteral("fMain.UpdateMRUMenu"), [&] {
        ToolbarUpdate updating(m_toolbarUpdating);
        // The old entries go first, since the same ids, ID_MRU1 and up, are added again below.
        m_tools->ClearEntries(Ids::RecentFiles, true);
        auto& list = m_context.MruList;
        if (list.FileCount() == 0) {
            m_tools->SetVisible(Ids::RecentFiles, false);
            // Leaves only the lambda; the updating guard is released on this way out too.
            return;
        }
        for (int i = 1; i <= list.FileCount(); ++i) {
            // By position: two entries may show the same shortened text.
            const QString id = QStringLiteral("ID_MRU%1").arg(i);
            const QString caption = list.Caption(i);
            // The caption is split after its first blank: the part up to and including it is kept
            // as it is, and only the rest goes through EntryText. For '&1 notes', '&1 ' stays and
            // 'notes' is converted. A caption without a blank is converted whole.
            const qsizetype blank = caption.indexOf(u' ');
            const QString shown = blank < 0
                ? controls::ToolSet::EntryText(caption)
                : caption.left(blank + 1) + controls::ToolSet::EntryText(caption.mid(blank + 1));
            m_tools->Add(id, shown);
            m_tools->SetTag(id, Tags::Mru);
            m_tools->SetToolTip(id, list.File(i));
            m_tools->AppendEntry(Ids::RecentFiles, id);
        }
        m_tools->SetVisible(Ids::RecentFiles, true);
    });
}

void fMain::PrintSelected()
{
    // The dialog only chooses; it is gone before the viewer prints, so its
    // settings are saved even when printing fails.
    int parts = 0;
    int copies = 1;
    std::shared_ptr<QPrinter> printer;
    {
        // Made at the first print and kept by the window, so later prints start from the same
        // printer object.
        if (!m_printer)
            m_printer = std::make_unique<QPrinter>();
        viewer::ui::FPrint dialog(*m_store, *m_printer, this);
        dialog.InitPrintForm(SelectedNodeKey());
        dialog.exec();
        // The choices are copied out before the block ends and the dialog is destroyed. The shared
        // pointer keeps the chosen printer alive for the printing below.
        parts = dialog.m_PIndex;
        printer = dialog.m_hdc;
        copies = dialog.Copies();
    }
    FocusNavigator();
    // Redraws the window at once, not through the event loop, so the area the dialog covered is
    // painted before printing begins.
    repaint();
    m_view->PrintItem(parts, printer.get(), copies);
    FocusNavigator();
}

// The kind of node key picks the page to show, and a key of none of the three kinds shows nothing.
void fMain::ShowProperties(const QString& nodeKey)
{
    viewer::ui::fProperties properties(*m_store, this);
    namespace keys = services::mGlobals;
    if (keys::IsDatabaseNode(nodeKey)) {
        // A null pointer means that no open database stands behind the key's index, and no
        // properties are shown for it.
        if (dao::Database* database = m_store->OpenDatabases.OpenDbDatabase(GetIndex(nodeKey)))
            properties.ShowDatabaseDetails(database->Name(), nodeKey);
    } else if (keys::IsFolderNode(nodeKey)) {
        properties.ShowFolderDetails(nodeKey);
    } else if (keys::IsCodeNode(nodeKey)) {
        properties.ShowCodeDetails(nodeKey);
    }
}

} // namespace vx::mainwindow
