// The explorer's import and export commands over the navigator pane: New
// Item with its chooser (empty items, file, project and group imports), the
// drop of files and folders from the desktop on the tree, and the export of
// one item, the export of several items and the library update. The main
// window owns one and hands its NavigatorHost's OnNewCode and ExportCode here. The dialogs are plugged in, so
// that tests script them.
#pragma once

#include "exchange/ImportOptions.h"
#include "exchange/ItemExport.h"
#include "exchange/NewItemChoices.h"
#include "services/MessageRequest.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>

namespace vx::explorer::ui {
class ctlNavigator;
}

namespace vx::exchange::ui {

// fNew.GetOption: the keyword of the chosen entry, "" when cancelled.
class NewItemChooser {
public:
    virtual ~NewItemChooser() = default;
    virtual QString GetOption(int initialTab) = 0;
};

class ExplorerExchange : public QObject {
    Q_OBJECT
public:
    // mainWindow owns the dialogs; none for tests.
    ExplorerExchange(explorer::ui::ctlNavigator& navigator, QWidget* mainWindow = nullptr);
    ~ExplorerExchange() override;

    // Replace the real dialogs (none puts them back).
    void SetChooser(NewItemChooser* chooser) { m_chooser = chooser; }
    void SetOptionsQuestion(ImportOptionsQuestion* question) { m_question = question; }

    // The New Item command.
    void OnNewCode(int initialTab);
    // One empty item of the keyword's type in the selected node's folder,
    // selected and in label editing. False when none was made.
    bool NewEmptyItemInSelection(const NewEmptyItem& choice);
    // The file import of one row, with its open dialog.
    void ImportGetFileNames(const FileImportRow& row);
    // The project and group imports, with their open dialogs.
    void ImportGetVBProjects();
    void ImportGetVBGroups();

    // The export of an item node (a routine node stands for its item) through
    // Save As; a form-like item that records its project and user controls
    // asks for the dependencies first.
    void ExportCode(const QString& nodeKey);
    void SetDependencyChooser(DependencyChooser* chooser) { m_dependencies = chooser; }

    // "Export multiple items", once pending edits are settled; a refusal
    // opens nothing.
    void ExportMultipleItems();
    // The library update wizard.
    void ProcessLibraryUpdate();

    // The desktop drop on the tree: the folder a drop at position (in the
    // viewport) would go to, "" when refused, and the drop itself.
    QString DropTargetAt(const QPoint& position);
    bool DropFiles(const QString& folderKey, const QStringList& paths);
    // The node the last drag-over highlighted.
    const QString& DropHighlight() const { return m_dropHighlight; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ImportProjectFiles(bool groups);
    QStringList OpenFiles(
        const QString& title, const QString& filter, const QString& lastPathKey, bool multi);
    void SetDropHighlight(const QString& key);

    explorer::ui::ctlNavigator& m_navigator;
    QWidget* m_mainWindow;
    NewItemChooser* m_chooser = nullptr;
    ImportOptionsQuestion* m_question = nullptr;
    DependencyChooser* m_dependencies = nullptr;
    QString m_destinationProject;
    std::unique_ptr<NewItemChooser> m_ownChooser;
    std::unique_ptr<ImportOptionsQuestion> m_ownQuestion;
    std::unique_ptr<services::MessagePresenter> m_boxes;
    QString m_dropHighlight;
};

} // namespace vx::exchange::ui
