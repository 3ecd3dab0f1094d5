// Renaming a database, folder or item in place in the explorer tree, and the
// new folders of the New Folder command and of the import. The names are
// checked against the tree and the database and the rows written through
// TreeRows; a refused name sends the user back into the edit. Owned by
// ctlNavigator.
#pragma once

#include <QString>

namespace vx::explorer::ui {

class ctlNavigator;

class TreeEditing {
public:
    explicit TreeEditing(ctlNavigator& navigator);

    // Starts the label edit of a node when it may be renamed.
    void StartRename(const QString& nodeKey);
    // Whether the node may be renamed: no routine node, and nothing in a
    // library unless LibraryEditable.
    bool CanRename(const QString& nodeKey);

    // The tree's handlers.
    void tvwCode_BeforeLabelEdit(const QString& nodeKey, bool& cancel);
    void tvwCode_AfterLabelEdit(const QString& nodeKey, QString& newString, bool& cancel);

    void OnNewFolder();
    QString OnNewFolderEx(const QString& name);
    QString OnNewFolderEx2(const QString& parentKey, const QString& name);

private:
    enum class Kind { Database, Folder, Item };
    struct Container {
        QString key;
        qint32 parent = 0;
        int level = 0;
    };

    Kind KindOf(const QString& nodeKey) const;
    void TryAgain(const QString& nodeKey, bool& cancel);
    bool ShowDuplicate(const QString& caption);
    void ShowTooLong(bool folder);
    bool AskRefresh();
    // The table box: of the CodeChunks table for items, else of Categories.
    void ShowTableBox(bool items, const QString& engineSays);
    // The write of a new name was refused: read-only, locked or full.
    void ShowRefusedRename(const QString& engineSays);
    Container ContainerOf(const QString& nodeKey);
    QString NewFolderUnder(const QString& nodeKey, const QString& name, bool forImport);

    ctlNavigator& m_navigator;
};

} // namespace vx::explorer::ui
