// The viewer's Attachments pane: the list of an item's attachments with its
// commands (attach through a dialog or by dropping files, open with the
// desktop's program, export, delete, list or details view, properties) and
// its pop-up menu. The rows live in the item's database, read and written
// through viewer/AttachmentRows.h; the pane holds only what it lists and the
// temporary copies it made for opening, which it deletes when it ends. Owned
// by the viewer.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QMenu>
#include <QString>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <functional>
#include <memory>

class QAction;

namespace vx::store {
class StoreContext;
}

namespace vx::viewer::ui {

class CAttachmentsPane : public QTreeWidget {
    Q_OBJECT

public:
    // selectedNode gives the explorer tree's selected node key.
    CAttachmentsPane(
        store::StoreContext& store, std::function<QString()> selectedNode, QWidget* parent = nullptr);
    ~CAttachmentsPane() override;

    // Lists the item's attachments; no file bytes are read.
    void LoadAttachmentsInList(qint32 CodeID, int iDbIndex);
    // Lets the user choose files and attaches them to ParentNode's item.
    void ImportAttachments(const QString& ParentNode);
    // Attaches one file; False when nothing was stored.
    bool AddFileToAttachments(const QString& FileName, const QString& ParentNode, bool fAddInList);
    // Deletes the selected attachments after a question.
    void DeleteFileFromAttachments();
    // The same inside one transaction of the workspace, as the menu, the
    // Delete key and the main window's Delete command run it.
    void DeleteInTransaction(const char* location);
    // Saves the selected attachments to disk.
    void GetFilesFromAttachments();
    // Opens the selected attachment with the desktop's program for its type.
    void OpenAttachment();
    // Details (3) or list (2) view; the setting follows.
    void ChangeAttachmentsStyle(bool Details);
    void SetListView(int iView);
    int ListView() const { return m_view; }
    void RemoveItemFromList(int Index);

    // Runs one of the pop-up menu's commands, as its click does.
    void RunCommand(const QString& id);
    QMenu& PopupMenu() { return m_menu; }
    QAction* MenuAction(const QString& id) const;
    // Enables the menu's entries for a right click, on an entry or not.
    void PrepareMenu(bool onEntry);

    // The attachments that the dropped files become; folders are left out.
    void DropFiles(const QStringList& paths);

    // The temporary copies made for opening.
    const QStringList& OpenedAttachmentFiles() const { return m_opened; }
    int OpenedAttachmentCount() const { return static_cast<int>(m_opened.size()); }
    // The key "C" & AttachmentID of an entry.
    static qint32 AttachmentIdOf(const QTreeWidgetItem& entry);

    bool bIgnoreToolClicks = false;

signals:
    // The main window checks its own view tool to match.
    void AttachmentsViewChanged(bool details);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Target {
        QString itemKey;
        int index = 0;
    };
    // The item of the tree's selected node (a routine stands for its item).
    Target SelectedItem() const;
    static Target ItemOf(const QString& nodeKey);
    void AddEntry(qint32 attachmentId, const QString& fileName, qint32 fileSize, const QDateTime& added);
    int AttachmentsNo() const;
    // A command inside one transaction of the workspace, committed with
    // whatever it did.
    void InTransaction(const char* location, const std::function<void()>& command);
    QString CopyFolder(int index, qint32 attachmentId);
    void BuildMenu();
    void Report(const char* procedure);

    store::StoreContext& m_store;
    std::function<QString()> m_selectedNode;
    int m_iDbIndex = 0;
    int m_view = 3;
    QMenu m_menu;
    QHash<QString, QAction*> m_actions;
    QStringList m_opened;
    std::unique_ptr<QTemporaryDir> m_copies;
};

} // namespace vx::viewer::ui
