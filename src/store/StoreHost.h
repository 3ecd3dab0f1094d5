// What the code database store needs of the main window, the viewer and the
// tree view, as a small interface that the store owns and the program plugs
// in. The store never includes a window: it asks through this.
#pragma once

#include <QString>

namespace vx::store {

// The save dialog's question, as the store asks it.
struct SaveDialogRequest {
    QString title;
    QString defaultExtension;
    QString filter;
    QString fileName;
    QString initialFolder;
};

class StoreHost {
public:
    virtual ~StoreHost() = default;

    // Panel 2 of the main window's status bar.
    virtual void SetStatusText(const QString& text) = 0;
    // Repaints the main window at once, before long work.
    virtual void Repaint() = 0;
    // Stops and restarts the drawing of the explorer pane around long work.
    virtual void LockExplorerDrawing(bool locked) = 0;

    // The recent-files list and the main window's menu of it.
    virtual void AddRecentFile(const QString& path) = 0;
    virtual void RemoveRecentFile(const QString& path) = 0;
    virtual void UpdateMRUMenu() = 0;

    // The tree view's selection and expansion of a node of the store's model.
    virtual void SelectNode(const QString& key) = 0;
    virtual void ExpandNode(const QString& key) = 0;

    // The viewer's panes. Loading never records an edit.
    virtual QString GetChangedCodeText() = 0;
    virtual QString GetChangedNotesText() = 0;
    virtual QString GetChangedExampleText() = 0;
    virtual void SetChangedNotesText(const QString& text) = 0;
    virtual void SetChangedExampleText(const QString& text) = 0;
    virtual void LoadCodePane(const QString& text, bool isRtf) = 0;

    // The save prompt: 0 save, 1 discard; it stores a "Don't ask again" answer
    // as Settings\AutoSave itself.
    virtual int AskSaveChanges() = 0;

    // The save dialog: the chosen path, or "" when cancelled.
    virtual QString AskSavePath(const SaveDialogRequest& request) = 0;
};

// The host of a program without windows (the build's data maker, a worker
// process): nothing is shown, each pane is empty, the save dialog is cancelled
// and the save prompt gives the answer the host was made with.
class QuietStoreHost : public StoreHost {
public:
    explicit QuietStoreHost(int saveAnswer = 1)
        : m_saveAnswer(saveAnswer)
    {
    }

    void SetStatusText(const QString&) override { }
    void Repaint() override { }
    void LockExplorerDrawing(bool) override { }
    void AddRecentFile(const QString&) override { }
    void RemoveRecentFile(const QString&) override { }
    void UpdateMRUMenu() override { }
    void SelectNode(const QString&) override { }
    void ExpandNode(const QString&) override { }
    QString GetChangedCodeText() override { return {}; }
    QString GetChangedNotesText() override { return {}; }
    QString GetChangedExampleText() override { return {}; }
    void SetChangedNotesText(const QString&) override { }
    void SetChangedExampleText(const QString&) override { }
    void LoadCodePane(const QString&, bool) override { }
    int AskSaveChanges() override { return m_saveAnswer; }
    QString AskSavePath(const SaveDialogRequest&) override { return {}; }

private:
    int m_saveAnswer;
};

} // namespace vx::store
