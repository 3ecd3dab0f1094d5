/*
 * Lists the attachments of one stored item and lets the user attach, export, open, delete and
 * inspect them by menu, key, double click or drop. The pane does not keep the selected item: it
 * asks the m_selectedNode callback when a command needs it, and ItemOf turns the answer into an
 * item key and a database index. Menu commands meet in RunCommand; imports, drops and deletions
 * then go through InTransaction, with further Guarded calls inside so that one failing file does
 * not stop the others. Rows carry the attachment's id, which links the list to the stored data.
 * Opened attachments are written as copies to a temporary folder that lives as long as the pane.
 */
#include "viewer/ui/CAttachmentsPane.h"

#include "components/CBrowseForFolder.h"
#include "components/CFileOpenSaveDialog.h"
#include "pictures/Pictures.h"
#include "platform/basic/Path.h"
#include "platform/dao/Database.h"
#include "services/CFileInfos.h"
#include "services/CShell.h"
#include "services/CTempFile.h"
#include "services/FileHelpers.h"
#include "services/ReplaceQuestion.h"
#include "services/StringHelpers.h"
#include "store/mDatabaseSupport.h"
#include "viewer/AttachmentRows.h"
#include "viewer/ui/fProperties.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

namespace vx::viewer::ui {
namespace {

const QString kAll = QStringLiteral("All Files (*.*)|*.*");
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kListView = 2;
constexpr int kDetailsView = 3;
// Item data is kept per column, so the same role number holds the row's key in column 0 and its
// date in column 2 without a clash.
constexpr int kKeyRole = Qt::UserRole;

// Gives the name errors are reported under, such as "ctlView.OpenAttachment".
QString Location(const char* procedure)
{
    return QStringLiteral("ctlView.") + QLatin1String(procedure);
}

QString WithSeparator(QString folder)
{
    // An empty folder stays empty; with a separator added it would mean the root.
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder;
}

QString WithoutSeparator(QString folder)
{
    // Stops at one character, so that "/" remains the root and does not become empty.
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

services::MessageRequest Request(const QString& caption, const QString& title, const QString& text, int image,
    const QString& button1, const QString& button2 = {})
{
    return { caption, title, text, image, button1, button2, false };
}

} // namespace

// The callback may be empty, in which case the pane behaves as if no node were selected. The menu
// is built before the view is set, and the stored view is applied through SetListView, which
// neither saves the setting again nor emits a signal.
CAttachmentsPane::CAttachmentsPane(
    store::StoreContext& store, std::function<QString()> selectedNode, QWidget* parent)
    : QTreeWidget(parent)
    , m_store(store)
    , m_selectedNode(std::move(selectedNode))
{
    setObjectName(QStringLiteral("lvwAttachments"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    setColumnCount(3);
    setHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Added") });
    header()->setHighlightSections(false);
    // The name takes what the size and the date leave: at the header's
    // default widths all three were cut.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setIconSize(QSize(16, 16));
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    // Sends right clicks to the mouse handlers and no context menu event; mouseReleaseEvent opens
    // the menu once the selection is settled.
    setContextMenuPolicy(Qt::PreventContextMenu);
    BuildMenu();
    // Any value other than "False", in whatever case, means the details view, and so does a
    // setting that was never stored.
    const bool details = m_store
                             .SettingText(QStringLiteral("Settings"), QStringLiteral("AttachmentsView"),
                                 QStringLiteral("True"))
                             .compare(QStringLiteral("False"), Qt::CaseInsensitive)
        != 0;
    SetListView(details ? kDetailsView : kListView);
}

CAttachmentsPane::~CAttachmentsPane()
{
    // The copies go with their folder; one still open elsewhere is simply gone
    // from here, and a failure to delete is ignored.
    for (const QString& path : m_opened)
        QFile::remove(path);
}

void CAttachmentsPane::Report(const char* procedure)
{
    m_store.Report(Location(procedure));
}

// Each command's id serves three times: as the action's object name, as its key in m_actions and
// as the string RunCommand compares. An id changed here must be changed there and in PrepareMenu
// too, since both look it up by its text.
void CAttachmentsPane::BuildMenu()
{
    m_menu.setObjectName(QStringLiteral("ID_Attachment"));
    const auto add = [&](const char* id, const QString& caption) {
        QAction* action = m_menu.addAction(caption);
        action->setObjectName(QLatin1String(id));
        const std::string_view picture = pictures::CommandPicture(id);
        if (!picture.empty())
            action->setIcon(QIcon(pictures::ResourcePath(picture)));
        m_actions.insert(QLatin1String(id), action);
        // The lambda keeps the bare id pointer, which stays valid because each caller passes a
        // string literal. An id built at run time would have to be copied.
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(QLatin1String(id)); });
        return action;
    };
    add("ID_Open", QStringLiteral("&Open"));
    add("ID_AttachFiles", QStringLiteral("&Attach files..."));
    add("ID_Export", QStringLiteral("&Export..."));
    m_menu.addSeparator();
    add("ID_Delete", QStringLiteral("Delete"));
    m_menu.addSeparator();
    QMenu* view = m_menu.addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("ID_View"));
    // An action group is exclusive by default, so checking one view unchecks the other.
    auto* group = new QActionGroup(view);
    for (const auto& [id, caption] : { std::pair { "ID_ViewAttachmentsListViewList", "&List" },
             std::pair { "ID_ViewAttachmentsListViewDetails", "&Details" } }) {
        QAction* action = view->addAction(QLatin1String(caption));
        action->setObjectName(QLatin1String(id));
        action->setCheckable(true);
        group->addAction(action);
        m_actions.insert(QLatin1String(id), action);
        const QString command = QLatin1String(id);
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    }
    m_menu.addSeparator();
    add("ID_Properties", QStringLiteral("Prope&rties"));
}

QAction* CAttachmentsPane::MenuAction(const QString& id) const
{
    // Null for an id that BuildMenu did not add.
    return m_actions.value(id);
}

// Reduces a node's key to the key of the item it belongs to. A node that is no code item gives an
// empty itemKey, the sign callers test before they use the index.
CAttachmentsPane::Target CAttachmentsPane::ItemOf(const QString& nodeKey)
{
    const QString item = services::mGlobals::ItemKeyOf(nodeKey);
    if (!services::mGlobals::IsCodeNode(item))
        return {};
    return { item, services::mGlobals::GetIndex(item) };
}

CAttachmentsPane::Target CAttachmentsPane::SelectedItem() const
{
    return ItemOf(m_selectedNode ? m_selectedNode() : QString());
}

qint32 CAttachmentsPane::AttachmentIdOf(const QTreeWidgetItem& entry)
{
    // Drops the leading "C" that AddEntry puts before the number: "C42" gives 42. A row without a
    // key gives 0.
    return entry.data(0, kKeyRole).toString().mid(1).toInt();
}

void CAttachmentsPane::AddEntry(
    qint32 attachmentId, const QString& fileName, qint32 fileSize, const QDateTime& added)
{
    auto* entry = new QTreeWidgetItem(this);
    entry->setData(0, kKeyRole, QStringLiteral("C") + QString::number(attachmentId));
    entry->setText(0, fileName);
    entry->setText(1, services::mSupport::FormatSizeExplorer(fileSize));
    entry->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    entry->setText(2, added.isValid() ? QLocale().toString(added, QLocale::ShortFormat) : QString());
    // The date itself is kept beside its text, because the short format is made for reading and
    // the Properties window needs the full value.
    entry->setData(2, Qt::UserRole, added);
    services::CFileInfos infos;
    infos.SetFileName(fileName.isEmpty() ? QStringLiteral(".") : fileName);
    const QImage icon = infos.SmallIcon();
    entry->setIcon(
        0, icon.isNull() ? QIcon(pictures::ResourcePath("File")) : QIcon(QPixmap::fromImage(icon)));
}

// The list is emptied before the query, so a failing one does not leave another item's attachments
// on show. The index is remembered for DeleteFileFromAttachments, which falls back on it when the
// selected node gives no item.
void CAttachmentsPane::LoadAttachmentsInList(qint32 CodeID, int iDbIndex)
{
    m_store.Guarded(Location("LoadAttachmentsInList"), [&] {
        clear();
        m_iDbIndex = iDbIndex;
        for (const AttachmentRow& row : ListAttachments(m_store, iDbIndex, CodeID))
            AddEntry(row.id, row.fileName, row.size, row.added);
    });
}

// Runs the command between BeginTrans and CommitTrans, and not at all if the transaction cannot be
// started. The command's own outcome is not looked at: when one of several files fails, those that
// succeeded are still committed. A rollback comes only after a failed commit.
void CAttachmentsPane::InTransaction(const char* location, const std::function<void()>& command)
{
    dao::Workspace& workspace = m_store.JetWorkspace;
    if (!m_store.Guarded(Location(location), [&] { workspace.BeginTrans(); }))
        return;
    m_store.Guarded(Location(location), command);
    if (!m_store.Guarded(Location(location), [&] { workspace.CommitTrans(); }))
        m_store.Guarded(Location(location), [&] { workspace.Rollback(); });
}

// Asks for files and attaches them to the item of the given node. The item is settled before the
// dialog opens, so a selection that changes meanwhile does not redirect the files.
void CAttachmentsPane::ImportAttachments(const QString& ParentNode)
{
    m_store.Guarded(Location("ImportAttachments"), [&] {
        const Target target = ItemOf(ParentNode);
        if (target.itemKey.isEmpty())
            return;
        components::CFileOpenSaveDialog dialog;
        dialog.SetCenterDialog(true);
        dialog.SetDialogTitle(QStringLiteral("Select the files to attach"));
        dialog.SetFileName(QString());
        dialog.SetFilter(kAll);
        dialog.SetFlags(530948);
        dialog.SetHWndParent(window());
        QString first = services::mGlobals::GetLastUsedPath(&m_store.App.AppSettings,
            services::mGlobals::LastPathKeys::ImportAttachment, &m_store.App.ErrorReport);
        // Nothing was remembered yet, so the dialog starts in the program's folder.
        if (first.trimmed().isEmpty())
            first = m_store.App.ProgramFolder();
        dialog.SetInitialDir(first);
        if (!dialog.Show(components::CFileOpenSaveDialog::OpenDialog))
            return;
        m_store.DoEvents();
        QString chosen = dialog.SelectedPath();
        // Remembered as soon as the dialog is confirmed, whether or not the files can be stored
        // afterwards.
        services::mGlobals::SaveLastUsedPath(&m_store.App.AppSettings,
            services::mGlobals::LastPathKeys::ImportAttachment, chosen, &m_store.App.ErrorReport);
        QStringList files;
        // Names of a multiple selection are fetched by number from 1, not 0; a single choice is
        // read from FileName instead.
        if (dialog.FileCount() > 1) {
            // Each name of a multiple selection comes back with its folder.
            for (std::int32_t i = 1; i <= dialog.FileCount(); ++i)
                files.append(dialog.GetNextFileName(static_cast<std::int16_t>(i)));
        } else {
            files.append(dialog.FileName());
        }
        // One transaction spans the whole selection, so three chosen files mean one commit, not
        // three.
        InTransaction("ImportAttachments", [&] {
            for (const QString& file : files)
                AddFileToAttachments(file, target.itemKey, true);
        });
    });
}

// Stores one file and returns true once its row exists. It opens no transaction itself;
// ImportAttachments and DropFiles wrap their loops in one. ParentNode may be a node's key or an
// item key already worked out, as both callers pass.
bool CAttachmentsPane::AddFileToAttachments(
    const QString& FileName, const QString& ParentNode, bool fAddInList)
{
    bool stored = false;
    m_store.Guarded(Location("AddFileToAttachments"), [&] {
        const Target target = ItemOf(ParentNode);
        if (target.itemKey.isEmpty())
            return;
        // True for an existing regular file alone, so a folder ends in this message as well as a
        // missing path.
        if (!QFileInfo(FileName).isFile()) {
            m_store.ShowMessage(
                Request(QStringLiteral("Error attaching file"), QStringLiteral("File not found."),
                    QStringLiteral("Could not find the file: ") + FileName + kCrLf + kCrLf
                        + QStringLiteral("Make sure the file exists. If it is located on a network drive then"
                                         " please make sure that you have enough rights to access it."),
                    services::ImageTypes::Warning, QStringLiteral("&Close")));
            return;
        }
        // A file that could not be read in full leaves no row behind.
        const std::optional<AttachmentRow> row = StoreAttachment(
            m_store, target.index, services::mGlobals::GetRecordId(target.itemKey), FileName, m_store.Now());
        if (!row)
            return;
        // Set before the row is listed: if AddEntry fails, the file is stored all the same and the
        // result says so.
        stored = true;
        if (fAddInList)
            AddEntry(row->id, row->fileName, row->size, row->added);
    });
    // A guarded block of its own, because a return above leaves just the first lambda. The refresh
    // and the clearing of the status text are thus tried after a failure too.
    m_store.Guarded(Location("AddFileToAttachments"), [&] {
        if (dao::Database* database = m_store.OpenDatabases.OpenDbDatabase(ItemOf(ParentNode).index))
            database->Refresh();
        m_store.Host.SetStatusText(QString());
        m_store.DoEvents();
    });
    return stored;
}

// Attaches dropped paths to the selected item, or does nothing when no item is selected. Blank
// paths and folders are passed over in silence, whereas a file that has vanished goes on to
// AddFileToAttachments and gets its message.
void CAttachmentsPane::DropFiles(const QStringList& paths)
{
    const Target target = SelectedItem();
    if (target.itemKey.isEmpty())
        return;
    InTransaction("lvwAttachments_OLEDragDrop", [&] {
        for (const QString& path : paths) {
            if (path.trimmed().isEmpty() || QFileInfo(path).isDir())
                continue;
            AddFileToAttachments(path, target.itemKey, true);
        }
    });
}

// Counts selected rows but stops at two, as callers ask just for none, one or several: with five
// rows selected it returns 2. For a number to show the user, count the rows as
// DeleteFileFromAttachments does.
int CAttachmentsPane::AttachmentsNo() const
{
    int count = 0;
    for (int i = 0; i < topLevelItemCount() && count < 2; ++i)
        if (topLevelItem(i)->isSelected())
            ++count;
    return count;
}

// Asks once, then deletes the selected attachments from the database and the list. A row leaves
// the list only after DeleteAttachment has reported success, so a failed one stays visible and can
// be tried again. Callers reach it through DeleteInTransaction, which supplies the transaction.
void CAttachmentsPane::DeleteFileFromAttachments()
{
    m_store.Guarded(Location("DeleteFileFromAttachments"), [&] {
        const Target target = SelectedItem();
        // Without a selected item the database the list was loaded from is used.
        const int index = target.itemKey.isEmpty() ? m_iDbIndex : target.index;
        const QList<QTreeWidgetItem*> selected = selectedItems();
        const QString irreversible = kCrLf + kCrLf
            + QStringLiteral("Please note that deleting an object is an irreversible operation.");
        if (selected.isEmpty())
            return;
        if (selected.size() == 1) {
            QTreeWidgetItem* entry = selected.first();
            const services::MessageAnswer answer = m_store.ShowMessage(Request(
                QStringLiteral("Confirmation request"), QStringLiteral("Delete the selected attachment?"),
                QStringLiteral("You have requested to delete the '") + entry->text(0)
                    + QStringLiteral("' attachment.")
                    + QStringLiteral(" You can select to delete this attachment or to cancel this operation.")
                    + irreversible,
                services::ImageTypes::Question, QStringLiteral("&Delete"), QStringLiteral("&Cancel")));
            // Choice 0 is the first button, Delete. Deleting the QTreeWidgetItem also takes it out
            // of the tree.
            if (answer.choice == 0 && DeleteAttachment(m_store, index, AttachmentIdOf(*entry)))
                delete entry;
        } else {
            int count = 0;
            for (int i = 0; i < topLevelItemCount(); ++i)
                count += topLevelItem(i)->isSelected() ? 1 : 0;
            const services::MessageAnswer answer
                = m_store.ShowMessage(Request(QStringLiteral("Confirmation request"),
                    QStringLiteral("Delete all the selected attachments?"),
                    QStringLiteral("You have requested to delete ") + QString::number(count)
                        + QStringLiteral(" attachments.")
                        + QStringLiteral(
                            " You can select to delete these attachments or to cancel this operation.")
                        + irreversible,
                    services::ImageTypes::Question, QStringLiteral("&Delete"), QStringLiteral("&Cancel")));
            if (answer.choice == 0) {
                // Goes from the last row to the first because a deletion moves the later rows up.
                // With rows 1 and 2 selected, a forward loop would delete row 1, find the old row
                // 2 in its place and step past it.
                for (int i = topLevelItemCount() - 1; i >= 0; --i) {
                    QTreeWidgetItem* entry = topLevelItem(i);
                    if (!entry->isSelected())
                        continue;
                    // One that cannot be deleted is reported and the rest go on.
                    m_store.Guarded(Location("DeleteFileFromAttachments"), [&] {
                        if (DeleteAttachment(m_store, index, AttachmentIdOf(*entry)))
                            delete entry;
                    });
                }
            }
        }
        // Leaves a row selected and the focus in the list, so the keyboard can go on from there.
        // This runs after a cancelled question too.
        if (topLevelItemCount() > 0) {
            QTreeWidgetItem* current = currentItem();
            if (!current)
                current = topLevelItem(0);
            setCurrentItem(current);
            current->setSelected(true);
            setFocus();
        }
    });
}

// The location names the event that asked, so transaction errors are reported under the menu or
// the key; errors of single deletions carry the name of the inner method. A cancelled question
// ends in a commit without changes.
void CAttachmentsPane::DeleteInTransaction(const char* location)
{
    InTransaction(location, [&] { DeleteFileFromAttachments(); });
}

// Saves the selected attachments to disk. Several go to a folder under their stored names, after
// one question about files already there; a single one goes through a Save As dialog where its
// name can be changed. Nothing happens without a selected row and a selected item.
void CAttachmentsPane::GetFilesFromAttachments()
{
    m_store.Guarded(Location("GetFilesFromAttachments"), [&] {
        const Target target = SelectedItem();
        const QList<QTreeWidgetItem*> selected = selectedItems();
        if (selected.isEmpty() || target.itemKey.isEmpty())
            return;
        QString first = services::mGlobals::GetLastUsedPath(&m_store.App.AppSettings,
            services::mGlobals::LastPathKeys::ExportAttachment, &m_store.App.ErrorReport);
        if (first.trimmed().isEmpty())
            first = m_store.App.ProgramFolder();
        if (AttachmentsNo() > 1) {
            components::CBrowseForFolder browse;
            browse.Init(WithoutSeparator(first), QStringLiteral("Select the destination folder"), 68);
            browse.SetHWndOwner(this);
            if (!browse.Browse())
                return;
            QString folder = browse.SelectedPath();
            services::mGlobals::SaveLastUsedPath(&m_store.App.AppSettings,
                services::mGlobals::LastPathKeys::ExportAttachment, folder, &m_store.App.ErrorReport);
            if (folder.trimmed().isEmpty())
                return;
            folder = WithSeparator(folder);
            QList<QTreeWidgetItem*> chosen;
            QStringList paths;
            for (int i = 0; i < topLevelItemCount(); ++i) {
                QTreeWidgetItem* entry = topLevelItem(i);
                if (!entry->isSelected())
                    continue;
                chosen.append(entry);
                // Only the stored name's last part is joined to the folder.
                const QString leaf = SafeLeafName(entry->text(0));
                // A name with no usable last part still adds an empty path, which keeps paths and
                // chosen in step; the writing loop reads both with the same index.
                paths.append(leaf.isEmpty() ? QString() : folder + leaf);
            }
            // All clashes are asked about together and before the first write, so an answer other
            // than yes to all leaves the folder untouched.
            const QStringList existing = services::ExistingEntries(paths);
            if (!existing.isEmpty()
                && !services::AnswersYesToAll(m_store.ShowMessage(
                    services::ReplaceFilesRequest(QStringLiteral("Save Attachments"), existing))))
                return;
            QString failed;
            for (qsizetype i = 0; i < chosen.size(); ++i) {
                // A failure is noted and the loop goes on, so one message can list all of them. An
                // entry with an empty path is named by its stored name, as it has no path to show.
                if (paths[i].isEmpty()
                    || !WriteAttachment(m_store, target.index, AttachmentIdOf(*chosen[i]), paths[i]))
                    failed += kCrLf + (paths[i].isEmpty() ? folder + chosen[i]->text(0) : paths[i]);
            }
            if (!failed.isEmpty())
                m_store.ShowMessage(Request(QStringLiteral("Error saving files"),
                    QStringLiteral("Could not save attachments."),
                    QStringLiteral("There was a problem saving the files '") + kCrLf + failed
                        + QStringLiteral("' to the disk.") + kCrLf + kCrLf
                        + QStringLiteral("The system reported errors while saving to the media."),
                    services::ImageTypes::Critical, QStringLiteral("&Close")));
            return;
        }
        // AttachmentsNo was not above one and the selection is not empty, so this is the sole
        // selected row.
        QTreeWidgetItem* entry = selected.first();
        components::CFileOpenSaveDialog dialog;
        dialog.SetCenterDialog(true);
        dialog.SetDialogTitle(QStringLiteral("Save As"));
        // Proposes just the last part of the stored name, so a folder within it does not steer the
        // dialog.
        dialog.SetFileName(SafeLeafName(entry->text(0)));
        dialog.SetFilter(kAll);
        dialog.SetFlags(526342);
        dialog.SetHWndParent(window());
        dialog.SetInitialDir(first);
        if (dialog.Show(components::CFileOpenSaveDialog::SaveDialog)) {
            QString chosen = dialog.SelectedPath();
            services::mGlobals::SaveLastUsedPath(&m_store.App.AppSettings,
                services::mGlobals::LastPathKeys::ExportAttachment, chosen, &m_store.App.ErrorReport);
            const QString name = dialog.FileName();
            if (!WriteAttachment(m_store, target.index, AttachmentIdOf(*entry), name))
                m_store.ShowMessage(
                    Request(QStringLiteral("Error saving file"), QStringLiteral("Could not save attachment."),
                        QStringLiteral("There was a problem saving the file '") + name
                            + QStringLiteral("' to the disk.") + kCrLf + kCrLf
                            + QStringLiteral("The system reported an error while saving to the media."),
                        services::ImageTypes::Critical, QStringLiteral("&Close")));
        }
        setFocus();
    });
}

// Returns the folder for one attachment's copy with a closing "/", or an empty string on failure.
// The path is the temporary folder, then the database's key, then the attachment's id, such as
// ".../42/", so two attachments of the same name do not overwrite each other's copies. The
// temporary folder is made at the first call and kept for later ones.
QString CAttachmentsPane::CopyFolder(int index, qint32 attachmentId)
{
    if (!m_copies) {
        const QString base = services::CTempFile::GetDefaultTempPath();
        if (base.isEmpty())
            return {};
        // A folder of our own, readable only by us, so no other program's or
        // user's file can stand in for an attachment.
        m_copies = std::make_unique<QTemporaryDir>(base + QStringLiteral("VorlexAttachments-XXXXXX"));
        if (!m_copies->isValid()) {
            // Forgotten again, so that the next call makes a new attempt and does not build on an
            // invalid folder.
            m_copies.reset();
            return {};
        }
    }
    const QString folder
        = m_copies->filePath(services::mGlobals::DatabaseKey(index) + u'/' + QString::number(attachmentId));
    // mkpath also succeeds when the folder is already there, as at a second opening.
    if (!QDir().mkpath(folder))
        return {};
    return folder + u'/';
}

// Writes the attachment to its copy folder if needed and hands the copy to the program registered
// for it. A copy already there is opened again as it stands, with whatever another program has
// saved in it; nothing here stores such changes back.
void CAttachmentsPane::OpenAttachment()
{
    m_store.Guarded(Location("OpenAttachment"), [&] {
        QTreeWidgetItem* entry = currentItem();
        // The current row can be unselected, for instance after a Ctrl+click; the first selected
        // row is then taken.
        if (!entry || !entry->isSelected()) {
            const QList<QTreeWidgetItem*> selected = selectedItems();
            entry = selected.isEmpty() ? nullptr : selected.first();
        }
        const Target target = SelectedItem();
        if (!entry || target.itemKey.isEmpty())
            return;
        const qint32 id = AttachmentIdOf(*entry);
        const QString folder = CopyFolder(target.index, id);
        if (folder.isEmpty())
            return;
        const QString leaf = SafeLeafName(entry->text(0));
        const QString path = folder + leaf;
        // Only the copy this pane wrote for this attachment is used again.
        if (leaf.isEmpty() || !(m_opened.contains(path) && QFileInfo(path).isFile())) {
            // With an empty name, path would be the folder itself, so the message is shown without
            // an attempt to write.
            if (leaf.isEmpty() || !WriteAttachment(m_store, target.index, id, path)) {
                m_store.ShowMessage(Request(QStringLiteral("Error opening file"),
                    QStringLiteral("Could not open the attachment."),
                    QStringLiteral("There was a problem opening the file '") + path + kCrLf + kCrLf
                        + QStringLiteral("The system reported an error while saving to the media."),
                    services::ImageTypes::Critical, QStringLiteral("&Close")));
                return;
            }
            // A copy deleted in the meantime is written anew under a path that is already listed;
            // the check keeps the list free of duplicates.
            if (!m_opened.contains(path))
                m_opened.append(path);
        }
        services::CShell(m_store.App.Registry).OpenDocument(path);
        m_store.Host.SetStatusText(QString());
    });
}

void CAttachmentsPane::SetListView(int iView)
{
    // Any value but the list's becomes the details view, so m_view holds one of the two constants.
    m_view = iView == kListView ? kListView : kDetailsView;
    const bool details = m_view == kDetailsView;
    setHeaderHidden(!details);
    setColumnHidden(1, !details);
    setColumnHidden(2, !details);
}

// Sets the view on behalf of other code: it also checks the menu entry and saves the setting, but
// unlike the menu command it emits no AttachmentsViewChanged.
void CAttachmentsPane::ChangeAttachmentsStyle(bool Details)
{
    m_store.Guarded(Location("ChangeAttachmentsStyle"), [&] {
        SetListView(Details ? kDetailsView : kListView);
        {
            // RunCommand returns at once while this is set. The earlier value is put back, not a
            // plain false, so a caller that had already set it keeps its protection.
            const bool ignoring = std::exchange(bIgnoreToolClicks, true);
            const char* id = Details ? "ID_ViewAttachmentsListViewDetails" : "ID_ViewAttachmentsListViewList";
            m_actions.value(QLatin1String(id))->setChecked(true);
            bIgnoreToolClicks = ignoring;
        }
        m_store.App.AppSettings.SaveSetting(
            QStringLiteral("Settings"), QStringLiteral("AttachmentsView"), Variant(Details));
    });
}

void CAttachmentsPane::RemoveItemFromList(int Index)
{
    // Index counts from 1. Outside the list takeTopLevelItem gives null, and deleting null does
    // nothing. Only the row goes; the stored attachment stays.
    delete takeTopLevelItem(Index - 1);
}

// Brings the menu up to date just before it opens. Open and Properties work on a single attachment
// and need exactly one selected; Export and Delete take several. Attaching is possible on an empty
// spot as well.
void CAttachmentsPane::PrepareMenu(bool onEntry)
{
    const int count = AttachmentsNo();
    m_actions.value(QStringLiteral("ID_Open"))->setEnabled(onEntry && count == 1);
    m_actions.value(QStringLiteral("ID_AttachFiles"))->setEnabled(true);
    m_actions.value(QStringLiteral("ID_Export"))->setEnabled(onEntry);
    m_actions.value(QStringLiteral("ID_Delete"))->setEnabled(onEntry);
    m_actions.value(QStringLiteral("ID_Properties"))->setEnabled(onEntry && count == 1);
    const bool details = m_view == kDetailsView;
    m_actions.value(QStringLiteral("ID_ViewAttachmentsListViewDetails"))->setChecked(details);
    m_actions.value(QStringLiteral("ID_ViewAttachmentsListViewList"))->setChecked(!details);
}

// Carries out a menu command by its id; an unknown id does nothing.
void CAttachmentsPane::RunCommand(const QString& id)
{
    if (bIgnoreToolClicks)
        return;
    m_store.Guarded(Location("atbNotes_ToolClick"), [&] {
        if (id == QStringLiteral("ID_Open")) {
            OpenAttachment();
        } else if (id == QStringLiteral("ID_AttachFiles")) {
            ImportAttachments(m_selectedNode ? m_selectedNode() : QString());
        } else if (id == QStringLiteral("ID_Export")) {
            GetFilesFromAttachments();
        } else if (id == QStringLiteral("ID_Delete")) {
            DeleteInTransaction("atbNotes_ToolClick");
        } else if (id == QStringLiteral("ID_ViewAttachmentsListViewList")
            || id == QStringLiteral("ID_ViewAttachmentsListViewDetails")) {
            const bool details = id == QStringLiteral("ID_ViewAttachmentsListViewDetails");
            SetListView(details ? kDetailsView : kListView);
            // The choice is stored before the signal goes out, so a receiver that reads the
            // setting finds the new value.
            m_store.App.AppSettings.SaveSetting(
                QStringLiteral("Settings"), QStringLiteral("AttachmentsView"), Variant(details));
            emit AttachmentsViewChanged(details);
        } else if (id == QStringLiteral("ID_Properties")) {
            QTreeWidgetItem* entry = currentItem();
            if (!entry)
                return;
            const QString node = services::mGlobals::ItemKeyOf(m_selectedNode ? m_selectedNode() : QString());
            fProperties properties(m_store, window());
            properties.ShowAttachmentDetails(
                node, entry->text(0), entry->text(1), entry->data(2, Qt::UserRole).toDateTime());
        }
    });
}

void CAttachmentsPane::keyPressEvent(QKeyEvent* event)
{
    // Handled here and not passed on, so the base class does not act on the key a second time.
    if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier)) {
        selectAll();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CAttachmentsPane::keyReleaseEvent(QKeyEvent* event)
{
    // Held down, the key sends repeated events; skipping them means one press leads to one
    // question.
    if (event->key() == Qt::Key_Delete && !event->isAutoRepeat() && AttachmentsNo() > 0) {
        DeleteInTransaction("lvwAttachments_KeyUp");
        return;
    }
    QTreeWidget::keyReleaseEvent(event);
}

void CAttachmentsPane::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidgetItem* entry = itemAt(event->position().toPoint());
    // The press before has normally made the row current. A double click on empty space finds no
    // row and opens nothing.
    if (entry && entry == currentItem())
        OpenAttachment();
}

void CAttachmentsPane::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class goes first so that the selection is final when PrepareMenu counts it.
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    QTreeWidgetItem* entry = itemAt(event->position().toPoint());
    // A right click on empty space drops the selection, so the menu shown there cannot act on rows
    // the user did not point at.
    if (!entry)
        clearSelection();
    PrepareMenu(entry != nullptr);
    m_menu.popup(event->globalPosition().toPoint());
}

void CAttachmentsPane::dragEnterEvent(QDragEnterEvent* event)
{
    // Replaces the base class's test, which looks for the item model's own data types. An ignored
    // enter event means no drop follows.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CAttachmentsPane::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CAttachmentsPane::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QStringList paths;
    // Web addresses and other remote URLs are left out. If nothing local remains, DropFiles gets
    // an empty list and attaches nothing.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    event->acceptProposedAction();
    DropFiles(paths);
}

} // namespace vx::viewer::ui
