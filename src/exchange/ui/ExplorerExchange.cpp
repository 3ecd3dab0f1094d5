/*
 * Carries the explorer's import, export and drop commands from the tree to the classes that do the
 * work. A command finds its folder or item from a node key, asks through a dialog or a plugged-in
 * replacement, and passes the answer to an importer writing through NavigatorImportTarget, or to
 * ItemExport. Imports call Finish on that target before they select what came in. Desktop drops
 * arrive through an event filter on the tree's viewport, where the highlighted folder is kept from
 * the drag to the drop. The destination project name is kept from one export to the next.
 */
#include "exchange/ui/ExplorerExchange.h"

#include "components/CFileOpenSaveDialog.h"
#include "exchange/FileImport.h"
#include "exchange/ProjectImport.h"
#include "exchange/ShellDrop.h"
#include "exchange/ui/FDependenciesFull.h"
#include "exchange/ui/FExportMulti.h"
#include "exchange/ui/FImportOptions.h"
#include "exchange/ui/FNewItem.h"
#include "exchange/ui/FProcessLibUpdate.h"
#include "exchange/ui/NavigatorImportTarget.h"
#include "exchange/ui/StoreExport.h"
#include "explorer/ui/TreeDragDrop.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/basic/Path.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"
#include "services/AppContext.h"
#include "services/FileHelpers.h"
#include "services/NodeKeys.h"
#include "store/mDatabaseSupport.h"

#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace vx::exchange::ui {

namespace keys = services::mGlobals;

namespace {

constexpr int kDragExpandMs = 1000;

// The program's message box as the imports take it.
class ContextBoxes : public services::MessagePresenter {
public:
    explicit ContextBoxes(services::AppContext& app)
        : m_app(app)
    {
    }
    services::MessageAnswer ShowMessage(const services::MessageRequest& request) override
    {
        return m_app.ShowMessage(request);
    }

private:
    services::AppContext& m_app;
};

} // namespace

// With the navigator as its parent, this object is deleted along with it at the latest.
ExplorerExchange::ExplorerExchange(explorer::ui::ctlNavigator& navigator, QWidget* mainWindow)
    : QObject(&navigator)
    , m_navigator(navigator)
    , m_mainWindow(mainWindow)
    , m_boxes(std::make_unique<ContextBoxes>(navigator.App()))
{
    // A scroll area receives its drag events at the viewport, not at the view itself. Positions in
    // these events are thus viewport coordinates, as DropTargetAt expects.
    QWidget* viewport = m_navigator.tvwCode().viewport();
    viewport->setAcceptDrops(true);
    viewport->installEventFilter(this);
}

ExplorerExchange::~ExplorerExchange() = default;

void ExplorerExchange::OnNewCode(int initialTab)
{
    m_navigator.Guarded(QStringLiteral("OnNewCode"), [&] {
        if (!store::mDatabaseSupport::AskForSave(m_navigator.Store()))
            return;
        if (m_navigator.UITabStrip1ActiveTab() != explorer::ui::Tabs::Contents)
            m_navigator.SelectTabItem(explorer::ui::Tabs::Contents);
        NewItemChooser* chooser = m_chooser;
        std::unique_ptr<FNewItem> dialog;
        // A plugged-in chooser takes precedence; the real dialog is built only when there is none.
        if (!chooser) {
            dialog = std::make_unique<FNewItem>(m_navigator.App(), m_mainWindow);
            chooser = dialog.get();
        }
        const QString keyword = chooser->GetOption(initialTab);
        // The keyword is a copy, so the dialog can go before an open dialog or the label editor
        // comes up. From here on chooser may point to a destroyed object and must not be used.
        dialog.reset();
        switch (ActionOf(keyword)) {
        case NewItemAction::None:
            m_navigator.tvwCode().setFocus();
            return;
        case NewItemAction::NewEmptyItem:
            // The dereference relies on ActionOf giving this action only for keywords
            // NewEmptyItemFor has an entry for, so the two must be kept in step. The same holds
            // for FileImportFor below. This case returns because NewEmptyItemInSelection syncs the
            // selection itself and leaves the label in editing.
            NewEmptyItemInSelection(*NewEmptyItemFor(keyword));
            return;
        case NewItemAction::ImportGroup:
            ImportGetVBGroups();
            break;
        case NewItemAction::ImportProject:
            ImportGetVBProjects();
            break;
        case NewItemAction::ImportFiles:
            ImportGetFileNames(*FileImportFor(keyword));
            break;
        }
        m_navigator.SyncSelected(true);
    });
}

bool ExplorerExchange::NewEmptyItemInSelection(const NewEmptyItem& choice)
{
    // Declared outside the guarded block so that it stays false when the block ends before the
    // item is added.
    bool made = false;
    NavigatorImportTarget target(m_navigator);
    const QString folder = target.FolderOf(m_navigator.tvwCode().SelectedKey());
    if (folder.isEmpty())
        return false;
    m_navigator.Guarded(QStringLiteral("AddCodeItemToDb"), [&] {
        // The commit is the block's last step, so an exception while adding the item leaves the
        // transaction uncommitted.
        ImportTransaction transaction(target);
        ImportedItem item;
        item.name = choice.defaultName;
        item.type = choice.type;
        made = target.AddCodeItem(folder, item);
        transaction.Commit();
    });
    target.Finish();
    if (!made || target.LastItemKey().isEmpty())
        return false;
    controls::TreeView& tree = m_navigator.tvwCode();
    tree.SetExpanded(folder, true);
    tree.setFocus();
    tree.Select(target.LastItemKey());
    tree.EnsureVisible(target.LastItemKey());
    m_navigator.SyncSelected(true);
    // Editing starts last, once the folder is open, the item selected and the selection synced, so
    // that none of these steps runs while the label editor is open.
    tree.StartLabelEdit(target.LastItemKey());
    return true;
}

// Returns the chosen paths, or an empty list when the dialog was cancelled. The folder stored
// under lastPathKey is where the dialog starts, with the program folder as the fallback, and is
// updated after a choice.
QStringList ExplorerExchange::OpenFiles(
    const QString& title, const QString& filter, const QString& lastPathKey, bool multi)
{
    services::AppContext& app = m_navigator.App();
    components::CFileOpenSaveDialog dialog;
    dialog.SetCenterDialog(true);
    dialog.SetDialogTitle(title);
    dialog.SetFilter(filter);
    using namespace components::OpenFileFlag;
    dialog.SetFlags(Explorer | (multi ? AllowMultiSelect : 0) | FileMustExist | PathMustExist | HideReadOnly);
    dialog.SetHWndParent(m_mainWindow);
    QString initial = keys::GetLastUsedPath(&app.AppSettings, lastPathKey, &app.ErrorReport).trimmed();
    dialog.SetInitialDir(initial.isEmpty() ? app.ProgramFolder() : initial);
    dialog.SetMaxFileSize(32000);
    if (!dialog.Show(components::CFileOpenSaveDialog::OpenDialog))
        return {};
    QStringList files;
    const int count = dialog.FileCount();
    // One file is read from FileName, several by number from 1: a count of 3 asks for names 1, 2
    // and 3. A count of 0 with an empty name adds nothing.
    if (count <= 1) {
        if (!dialog.FileName().isEmpty())
            files.append(dialog.FileName());
    } else {
        for (int i = 1; i <= count; ++i)
            files.append(dialog.GetNextFileName(static_cast<std::int16_t>(i)));
    }
    // A cancelled dialog leaves the remembered folder as it was.
    if (!files.isEmpty()) {
        QString folder = dialog.SelectedPath();
        keys::SaveLastUsedPath(&app.AppSettings, lastPathKey, folder, &app.ErrorReport);
    }
    return files;
}

void ExplorerExchange::ImportGetFileNames(const FileImportRow& row)
{
    const QStringList files
        = OpenFiles(row.dialogTitle, row.Filter(), keys::LastPathKeys::ImportSimple, true);
    if (files.isEmpty())
        return;
    // Lets the windows repaint where the dialog stood before the import occupies this thread. The
    // selection is read only after these events have been handled.
    QCoreApplication::processEvents();
    controls::TreeView& tree = m_navigator.tvwCode();
    NavigatorImportTarget target(m_navigator);
    const QString selected = tree.SelectedKey();
    const QString folder = target.FolderOf(selected);
    // Only a selected folder is opened; when an item is selected, its folder is left as it is.
    if (keys::IsFolderNode(selected))
        tree.SetExpanded(selected, true);
    if (folder.isEmpty())
        return;
    FileImport(m_navigator.App(), target).ImportFiles(files, row.extension, row.type, folder);
    target.Finish();
    // A single imported file ends up selected. After several files no one item is singled out.
    if (files.size() == 1 && !target.LastItemKey().isEmpty()) {
        tree.Select(target.LastItemKey());
        tree.EnsureVisible(target.LastItemKey());
    }
    tree.setFocus();
}

void ExplorerExchange::ImportGetVBProjects()
{
    ImportProjectFiles(false);
}

void ExplorerExchange::ImportGetVBGroups()
{
    ImportProjectFiles(true);
}

// The common path of the project and group imports; groups picks the dialog texts, the import
// method and the rule for opening the new folder at the end.
void ExplorerExchange::ImportProjectFiles(bool groups)
{
    const ProjectDialogText text = groups ? GroupsDialog() : ProjectsDialog();
    controls::TreeView& tree = m_navigator.tvwCode();
    // A folder, or the folder of an item; nothing else takes a project.
    const QString selected = tree.SelectedKey();
    const QString target = keys::IsFolderNode(selected) ? selected
        : keys::IsCodeNode(selected)                    ? m_navigator.CodeTree().Parent(selected)
                                                        : QString();
    // Tested before the open dialog, so a selection that can't take a project asks the user
    // nothing.
    if (target.isEmpty())
        return;
    const QStringList files = OpenFiles(text.title, text.filter, text.lastPathKey, true);
    if (files.isEmpty())
        return;
    QCoreApplication::processEvents();
    tree.SetExpanded(target, true);
    ImportOptionsQuestion* question = m_question;
    // Unlike the chooser in OnNewCode, this dialog has to live until the import is over, because
    // question points to it and the import is given that pointer.
    std::unique_ptr<FImportOptions> dialog;
    if (!question) {
        dialog = std::make_unique<FImportOptions>(m_navigator.App(), m_mainWindow);
        question = dialog.get();
    }
    NavigatorImportTarget importTarget(m_navigator);
    ProjectImport import(m_navigator.App(), *m_boxes, importTarget);
    import.SetOptions(ReadImportOptions(m_navigator.App().AppSettings));
    const bool ran = groups ? import.ImportGroups(files, target, question)
                            : import.ImportProjects(files, target, question);
    // The options are taken from the import after its run, not from the settings read before it.
    // An import that did not run leaves the navigator's values alone.
    if (ran) {
        m_navigator.ImportCreateName = import.Options().createName;
        m_navigator.ImportCreateFolders = import.Options().createFolders;
    }
    // Ordered and rescanned once, then the new folder is selected with the
    // expand handler held off, so that it is not listed half sorted.
    importTarget.Finish();
    const QString made = import.LastFolder();
    if (ran && !made.isEmpty() && m_navigator.CodeTree().Exists(made)) {
        explorer::ExplorerFlags& flags = m_navigator.Flags();
        flags.ExpandSuspended = true;
        // Clears the flag on every way out of this block, an exception included. The block has to
        // end before the folder is expanded below, so that the expand handler is active again by
        // then.
        struct Resume {
            explorer::ExplorerFlags& flags;
            ~Resume() { flags.ExpandSuspended = false; }
        } resume { flags };
        const QString parent = m_navigator.CodeTree().Parent(made);
        // An empty parent key means there is no level above to put in order.
        if (!parent.isEmpty())
            m_navigator.InsureNodeIsOrdered(parent, false);
        m_navigator.InsureNodeIsOrdered(made, false);
        tree.Select(made);
        tree.EnsureVisible(made);
    }
    // A project folder opens once every counted component came in; a group's
    // folder shows the projects it was filled with.
    if (ran && !made.isEmpty() && m_navigator.CodeTree().Exists(made)
        && (groups || import.ProgressComplete()))
        tree.SetExpanded(made, true);
    tree.setFocus();
}

// Finds the item and its file type, asks for a file name, loads the item's row and lets ItemExport
// write it. Each step that yields nothing ends the command without a message from here.
void ExplorerExchange::ExportCode(const QString& nodeKey)
{
    m_navigator.Guarded(QStringLiteral("ExportCode"), [&] {
        // A routine is replaced by the item it belongs to before the test below, which then turns
        // away keys that are not items, such as a folder's.
        const QString item = keys::IsRoutineNode(nodeKey) ? keys::CodeKeyOfRoutine(nodeKey) : nodeKey;
        const controls::TreeModel& nodes = m_navigator.CodeTree();
        if (!keys::IsCodeNode(item) || !nodes.Exists(item))
            return;
        const int type = keys::GetCodeType(nodes.Tag(item));
        const std::optional<SaveAsChoice> choice = SaveAsChoiceFor(type);
        // A code type without a Save As choice is not exported, and no dialog opens for it.
        if (!choice)
            return;
        services::AppContext& app = m_navigator.App();
        components::CFileOpenSaveDialog dialog;
        dialog.SetCenterDialog(true);
        dialog.SetDialogTitle(QStringLiteral("Save As"));
        dialog.SetFileName(ProposedFileName(nodes.Text(item)));
        dialog.SetFilter(choice->filter);
        dialog.SetFilterIndex(1);
        dialog.SetDefaultExt(choice->defaultExtension);
        using namespace components::OpenFileFlag;
        // With OverwritePrompt the dialog itself asks before an existing file is chosen, so there
        // is no such check further down.
        dialog.SetFlags(Explorer | OverwritePrompt | PathMustExist | HideReadOnly);
        dialog.SetHWndParent(m_mainWindow);
        const QString initial
            = keys::GetLastUsedPath(&app.AppSettings, keys::LastPathKeys::ExportSimple, &app.ErrorReport)
                  .trimmed();
        dialog.SetInitialDir(initial.isEmpty() ? app.ProgramFolder() : initial);
        if (!dialog.Show(components::CFileOpenSaveDialog::SaveDialog))
            return;
        QCoreApplication::processEvents();
        const QString fileName = dialog.FileName();
        if (fileName.isEmpty())
            return;
        QString folder = dialog.SelectedPath();
        // Stored before the export starts, so the folder is remembered even if the row can't be
        // loaded.
        keys::SaveLastUsedPath(&app.AppSettings, keys::LastPathKeys::ExportSimple, folder, &app.ErrorReport);

        const std::optional<ExportRow> row
            = LoadExportRow(m_navigator.Store(), keys::GetIndex(item), keys::GetRecordId(item));
        if (!row)
            return;
        TreeExportSource source(m_navigator, item);
        DependencyChooser* chooser = m_dependencies;
        // Declared outside the if, because the dialog must still exist when ExportGetCode uses
        // chooser.
        std::unique_ptr<FDependenciesFull> own;
        if (!chooser) {
            own = std::make_unique<FDependenciesFull>(app, m_mainWindow);
            chooser = own.get();
        }
        ItemExport writer(&app.ErrorReport, m_boxes.get());
        writer.SetProgress(&app.Progress);
        writer.SetDestinationProjectName(m_destinationProject);
        writer.ExportGetCode(*row, fileName, &source, chooser);
        // The name goes into the writer and comes back after the export. If it comes back as
        // "Billing", the next single export starts with "Billing", and ExportMultipleItems passes
        // it to its dialog.
        m_destinationProject = writer.DestinationProjectName();
    });
}

void ExplorerExchange::ExportMultipleItems()
{
    m_navigator.Guarded(QStringLiteral("ExportMultipleItems"), [&] {
        if (!store::mDatabaseSupport::AskForSave(m_navigator.Store()))
            return;
        FExportMulti dialog(m_navigator.Store(), m_destinationProject, m_mainWindow);
        services::AppContext& app = m_navigator.App();
        app.ModalActive = true;
        dialog.exec();
        // A dependency dialog run through RunDependencyDialog in the meantime puts the flag back
        // to true, so the modal state ends here and not with the inner dialog.
        app.ModalActive = false;
    });
}

void ExplorerExchange::ProcessLibraryUpdate()
{
    m_navigator.Guarded(QStringLiteral("ProcessLibraryUpdate"), [&] {
        FProcessLibUpdate wizard(m_navigator.Store(), m_mainWindow);
        services::AppContext& app = m_navigator.App();
        app.ModalActive = true;
        wizard.exec();
        app.ModalActive = false;
    });
    // Outside the guarded block, so the tree gets the focus back whether the wizard was finished
    // or cancelled.
    m_navigator.tvwCode().setFocus();
}

QString ExplorerExchange::DropTargetAt(const QPoint& position)
{
    const QString key = m_navigator.tvwCode().HitTest(position);
    if (!keys::IsFolderNode(key))
        return {};
    // Starts as true so that a check that does not complete refuses the folder instead of
    // accepting it.
    bool library = true;
    m_navigator.Guarded(QStringLiteral("tvwCode_OLEDragOver"),
        [&] { library = store::mDatabaseSupport::IsVXDatabase(m_navigator.Store(), key); });
    return library ? QString() : key;
}

void ExplorerExchange::SetDropHighlight(const QString& key)
{
    controls::TreeView& tree = m_navigator.tvwCode();
    // Done on every move, even over the same folder, so that a node at the edge of the tree is
    // scrolled into view.
    if (!key.isEmpty())
        tree.EnsureVisible(key);
    // The timer is set only when the folder changes. With moves at 0, 300 and 600 ms over one
    // folder it still fires at 1000 ms; setting it on each move would put that off to 1600. An
    // empty key passes 0 instead of a delay.
    if (key != m_dropHighlight) {
        m_dropHighlight = key;
        tree.SetDropHighlight(key);
        // A second over the same folder opens it; the tree's own drags use
        // the same timer.
        m_navigator.Guarded(QStringLiteral("tvwCode_OLEDragOver"),
            [&] { m_navigator.Drag().SetExpandTimer(key.isEmpty() ? 0 : kDragExpandMs); });
    }
}

// Imports the dropped paths below the folder and returns what ImportDrop answered; an empty folder
// key returns false with the tree untouched.
bool ExplorerExchange::DropFiles(const QString& folderKey, const QStringList& paths)
{
    if (folderKey.isEmpty())
        return false;
    controls::TreeView& tree = m_navigator.tvwCode();
    tree.Select(folderKey);
    bool taken = false;
    {
        // The inner block ends the life of the import target and the drop before the selection is
        // synced.
        NavigatorImportTarget target(m_navigator);
        ShellDrop drop(m_navigator.App(), target);
        taken = drop.ImportDrop(folderKey, paths);
        target.Finish();
        // A dropped folder ends selected, as its walk left it.
        if (!drop.LastFolder().isEmpty() && m_navigator.CodeTree().Exists(drop.LastFolder())) {
            tree.Select(drop.LastFolder());
            tree.EnsureVisible(drop.LastFolder());
        }
    }
    m_navigator.SyncSelected(true);
    return taken;
}

// Returning true keeps an event from the tree. Drags without URLs, such as the tree's own, are
// passed on, so both kinds of drag work on the same viewport.
bool ExplorerExchange::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so this cast holds for both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!drag->mimeData() || !drag->mimeData()->hasUrls())
            return QObject::eventFilter(watched, event);
        const QString target = DropTargetAt(drag->position().toPoint());
        SetDropHighlight(target);
        // A refused drag is ignored yet still consumed by the return below, so the tree does not
        // answer it in its own way.
        if (target.isEmpty()) {
            drag->ignore();
        } else {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        }
        return true;
    }
    case QEvent::DragLeave:
        // This also runs when a drag of the tree's own leaves. The highlight is then already
        // empty, and SetDropHighlight changes nothing. Returning false lets the tree see the event
        // too.
        SetDropHighlight({});
        return false;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData() || !drop->mimeData()->hasUrls())
            return QObject::eventFilter(watched, event);
        // The highlighted folder wins over the position, so the files land where the user last saw
        // the mark. The position decides only when nothing is highlighted.
        const QString target
            = m_dropHighlight.isEmpty() ? DropTargetAt(drop->position().toPoint()) : m_dropHighlight;
        // Removes the mark and resets the expand timer before the import starts. target is a copy,
        // so clearing the member does not affect it.
        SetDropHighlight({});
        const QStringList paths = DroppedPaths(drop->mimeData()->urls());
        if (!target.isEmpty() && !paths.isEmpty()) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // The result is not used: once there is a folder and at least one path, the drop
            // counts as accepted whatever the import took.
            DropFiles(target, paths);
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace vx::exchange::ui
