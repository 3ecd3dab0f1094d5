/*
 * Passes requests from the store, the viewer and the navigator on to the main window and the parts
 * it holds. The adapters keep nothing but a reference to the window, so each call sees its present
 * state, and the shared flags are read and written in place. Most methods are a single forward;
 * the ones with logic of their own are the save dialog, the one-shot navigation flag, the focus
 * test and the guarded command switch.
 */
#include "mainwindow/MainHosts.h"
#include "exchange/ui/ExplorerExchange.h"

#include "components/CFileOpenSaveDialog.h"
#include "explorer/ui/ctlNavigator.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MainStatusBar.h"
#include "mainwindow/fMain.h"
#include "platform/controls/ToolSet.h"
#include "platform/controls/TreeView.h"
#include "services/ui/FSaveAsk.h"
#include "viewer/ui/ctlView.h"

#include <QApplication>

namespace vx::mainwindow {

// Only binds the references and calls nothing on the window, so the window may still be under
// construction here.
MainHosts::MainHosts(fMain& window)
    : StoreSide(window)
    , ViewerSide(window)
    , NavigatorSide(window)
{
}

void MainHosts::Store::SetStatusText(const QString& text)
{
    m_window.StatusPanels().SetPanelText(Panels::Status, text);
}

void MainHosts::Store::Repaint()
{
    // repaint() draws at once, without waiting for the event loop, so a change shows even while
    // long work is running.
    m_window.repaint();
}

void MainHosts::Store::LockExplorerDrawing(bool locked)
{
    // The lock is not counted: after two locks a single unlock turns drawing on again.
    m_window.ctlNavigator1().setUpdatesEnabled(!locked);
}

void MainHosts::Store::AddRecentFile(const QString& path)
{
    // Changes the list only; the request to bring the menu up to date is the separate
    // UpdateMRUMenu.
    m_window.Context().MruList.AddFile(path);
}

void MainHosts::Store::RemoveRecentFile(const QString& path)
{
    m_window.Context().MruList.RemoveFile(path);
}

void MainHosts::Store::UpdateMRUMenu()
{
    m_window.UpdateMRUMenu();
}

void MainHosts::Store::SelectNode(const QString& key)
{
    m_window.ctlNavigator1().tvwCode().Select(key);
}

void MainHosts::Store::ExpandNode(const QString& key)
{
    m_window.ctlNavigator1().tvwCode().SetExpanded(key, true);
}

QString MainHosts::Store::GetChangedCodeText()
{
    return m_window.GetChangedCodeText();
}

QString MainHosts::Store::GetChangedNotesText()
{
    return m_window.GetChangedNotesText();
}

QString MainHosts::Store::GetChangedExampleText()
{
    return m_window.GetChangedExampleText();
}

void MainHosts::Store::SetChangedNotesText(const QString& text)
{
    m_window.SetChangedNotesText(text);
}

void MainHosts::Store::SetChangedExampleText(const QString& text)
{
    m_window.SetChangedExampleText(text);
}

void MainHosts::Store::LoadCodePane(const QString& text, bool isRtf)
{
    m_window.ctlView1().LoadCodePane(text, isRtf);
}

int MainHosts::Store::AskSaveChanges()
{
    // The prompt lives on the stack with the main window as its parent, so it is gone when the
    // answer is returned. The number is passed on as GetChoice gives it.
    services::ui::FSaveAsk prompt(m_window.Context().App, &m_window);
    return prompt.GetChoice();
}

// Returns the chosen path, or an empty string when the dialog reports no choice, so the caller
// must test for empty before writing. Nothing is written to the file here.
QString MainHosts::Store::AskSavePath(const store::SaveDialogRequest& request)
{
    components::CFileOpenSaveDialog dialog;
    dialog.SetDialogTitle(request.title);
    dialog.SetDefaultExt(request.defaultExtension);
    dialog.SetFilter(request.filter);
    dialog.SetFileName(request.fileName);
    dialog.SetInitialDir(request.initialFolder);
    dialog.SetHWndParent(&m_window);
    dialog.SetCenterDialog(true);
    using namespace components::OpenFileFlag;
    // OverwritePrompt leaves the question about replacing an existing file to the dialog; this
    // method does not ask again.
    dialog.SetFlags(Explorer | OverwritePrompt | PathMustExist | HideReadOnly | EnableHook);
    if (!dialog.Show(components::CFileOpenSaveDialog::SaveDialog))
        return {};
    return dialog.FileName();
}

QString MainHosts::Viewer::SelectedNodeKey()
{
    return m_window.SelectedNodeKey();
}

void MainHosts::Viewer::FocusTree()
{
    m_window.ctlNavigator1().Focus();
}

void MainHosts::Viewer::SetPanelText(int panel, const QString& text)
{
    m_window.StatusPanels().SetPanelText(panel, text);
}

bool MainHosts::Viewer::ForceViewReload()
{
    return m_window.Context().Flags.ForceViewReload;
}

void MainHosts::Viewer::SetForceViewReload(bool force)
{
    m_window.Context().Flags.ForceViewReload = force;
}

bool MainHosts::Viewer::LibraryEditable()
{
    return m_window.Context().Flags.LibraryEditable;
}

viewer::SearchTerms MainHosts::Viewer::SearchTerms()
{
    const explorer::ExplorerFlags& flags = m_window.Context().Flags;
    // Filled by position: the terms, then whole word, then match case. The order must stay that of
    // the fields in viewer::SearchTerms.
    return { flags.SearchTerms, flags.SearchWholeWord, flags.SearchMatchCase };
}

bool MainHosts::Viewer::TakeNavigatingFromTree()
{
    // A reference, so that the reset below reaches the shared flag and not a copy. Reading uses
    // the flag up: after it was set, the first call returns true and the next one false, until it
    // is set again.
    bool& flag = m_window.Context().Flags.NavigatingFromTree;
    const bool was = flag;
    flag = false;
    return was;
}

void MainHosts::Viewer::RefreshDB()
{
    m_window.RefreshDB();
}

bool MainHosts::Viewer::ViewerIsActive()
{
    // With no focused control the answer is false. A control in a separate window does not count
    // either, even if that window has the view as its parent.
    const QWidget* focus = m_window.FocusedControl();
    return focus && m_window.ctlView1().isAncestorOf(focus);
}

void MainHosts::Viewer::ShowEditPopup(const QPoint& globalPosition)
{
    m_window.Tools().Popup(Ids::Edit, globalPosition);
}

void MainHosts::Viewer::SetBrowserToolsEnabled(bool enabled)
{
    // The menu and the button are separate tools for the same feature and have to change together.
    m_window.Tools().SetEnabled(Ids::TextSizeMenu, enabled);
    m_window.Tools().SetEnabled(Ids::TextSizeButton, enabled);
}

// The index is part of the interface but has no effect: the same refresh runs for any value.
void MainHosts::Navigator::RefreshDB(int /*index*/)
{
    m_window.RefreshDB();
}

void MainHosts::Navigator::UpdateMenu()
{
    m_window.UpdateMenu();
}

void MainHosts::Navigator::SetCommandEnabled(const QString& id, bool enabled)
{
    // An id that the tool set does not hold is passed over, so the navigator may switch commands
    // without knowing which ones exist.
    if (m_window.Tools().Contains(id))
        m_window.Tools().SetEnabled(id, enabled);
}

int MainHosts::Navigator::ViewStyleSelectorIndex()
{
    return m_window.Tools().ComboIndex(Ids::ViewStyle);
}

void MainHosts::Navigator::OnNewCode(int initialTab)
{
    m_window.Exchange().OnNewCode(initialTab);
}

void MainHosts::Navigator::ExportCode(const QString& nodeKey)
{
    m_window.Exchange().ExportCode(nodeKey);
}

void MainHosts::Navigator::ShowProperties(const QString& nodeKey)
{
    m_window.ShowProperties(nodeKey);
}

} // namespace vx::mainwindow
