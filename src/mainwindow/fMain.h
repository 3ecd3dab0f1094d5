// The explorer's main window: the navigator on the left, the viewer on the
// right, the splitter between them, the menu bar, five toolbars and the status
// bar. It starts and stops the program's session (open list, placement,
// remembered node), runs every command from its tool table, relays the two
// panes' events to each other, and walks the back and forward history. The
// program's main (or a test) owns it; it owns the panes and the store.
#pragma once

#include "mainwindow/ExplorerContext.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QFrame;
class QPrinter;
class QLabel;
class QProgressBar;
class QTimer;
class QToolBar;

namespace vx::exchange::ui {
class ExplorerExchange;
}

namespace vx::controls {
class ImageList;
class ToolSet;
} // namespace vx::controls
namespace vx::components {
class CVSplitter;
class CVSplitterDrive;
} // namespace vx::components
namespace vx::store {
class StoreContext;
}
namespace vx::timer {
class MessageHook;
}
namespace vx::explorer::ui {
class ctlNavigator;
}
namespace vx::viewer::ui {
class ctlView;
}

namespace vx::mainwindow {

class MainHosts;
class MainStatusBar;
class SessionTimer;

class fMain : public QMainWindow {
    Q_OBJECT
public:
    // Loads the window (Form_Load): panes, store, tools, open list, command
    // line, splitter, placement. Call Show to start the session.
    explicit fMain(ExplorerContext& context, QWidget* parent = nullptr);
    ~fMain() override;

    // Starts reading the branches of the databases that the window will open
    // from the last session's list, each on a thread of its own.
    static explorer::BranchReadAheads ReadBranchesAhead(ExplorerContext& context);

    // Shows the window and arms the start-up: the remembered node is chosen
    // once the window is first activated, or after a short wait on a display
    // that never activates it.
    void Show();
    // True once the start-up timer has run.
    bool Started() const { return m_started; }

    // The commands: a tool's click, by ID (case ignored). Nothing runs while
    // ToolbarUpdating is set.
    void atbMain_ToolClick(const QString& id);
    // A choice of the view-style box, as the user makes it.
    void ChooseViewStyle(int entry);

    // Public members other code calls.
    void UpdateMenu();
    void UpdateMRUMenu();
    void RefreshHistoryButtons();
    void NavigationMenuClick(int places, bool back);
    void RefreshDB();
    void RefreshDatabase(const QString& currentNode);
    QString GetChangedCodeText() const;
    QString GetChangedNotesText() const;
    QString GetChangedExampleText() const;
    void SetChangedCodeText(const QString& text);
    void SetChangedNotesText(const QString& text);
    void SetChangedExampleText(const QString& text);

    // The parts, for the relays, the options dialog and tests.
    ExplorerContext& Context() { return m_context; }
    store::StoreContext& Store() { return *m_store; }
    controls::ToolSet& Tools() { return *m_tools; }
    explorer::ui::ctlNavigator& ctlNavigator1() { return *m_navigator; }
    exchange::ui::ExplorerExchange& Exchange() { return *m_exchange; }
    viewer::ui::ctlView& ctlView1() { return *m_view; }
    components::CVSplitter& Splitter() { return *m_splitter; }
    MainStatusBar& StatusPanels() { return *m_status; }
    QString SelectedNodeKey() const;
    // The control with the keyboard focus. Without a window manager the
    // window may never count as active; its own focus widget stands for the
    // focus then.
    QWidget* FocusedControl() const;
    bool ToolbarUpdating() const { return m_toolbarUpdating; }
    // The toolbars by the names the options dialog shows.
    QStringList ToolBarTitles() const;
    bool ToolBarShown(const QString& title) const;
    void ShowToolBar(const QString& title, bool shown);
    // A history or database key of the last run, as this run numbers it.
    QString TranslateKey(const QString& key) const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class MainHosts;

    // Loading and the session.
    void CreatePanes();
    void CreateTools();
    void CreateSplitter();
    // The databases of the last session, each once, in the order they open;
    // false when the session kept no list.
    struct OpenListEntry {
        QString name;
        QString path;
        bool expand = true;
    };
    static bool LastOpenList(ExplorerContext& context, std::vector<OpenListEntry>& entries);
    void ReadOpenList(bool listed, const std::vector<OpenListEntry>& entries);
    void TranslateHistoryKeys();
    void ArmStartup();
    void oTmrStartup_ThatTime();
    void oTimerSave_ThatTime();
    bool Form_QueryUnload();
    void Form_Unload();
    // The keys the window takes before the control that has the focus.
    bool Form_KeyDown(QKeyEvent* event, const QWidget* focus);
    void ShowHelpForActiveControl();
    void FocusViewer();

    // Command states.
    void SetMenuState();
    void SetNodeStates(int style, const QString& node);
    void SetContentShortcuts();
    void CheckContentToolOfTab(int tabIndex);
    void ImportOlderDatabase();
    void CheckAutoSaveTool();
    void CheckTextSizeTool();

    // Commands.
    void RunCommand(const QString& id);
    bool AskFirst();
    void FocusNavigator();
    void Synchronise();
    void NewDatabase();
    void OpenDatabase();
    void CloseDatabase();
    void SaveRecord();
    void ShowContentTab(const QString& id);
    void NavigateUp();
    void CompactDatabases();
    void OpenInternetOptions();
    void EmergencyRepair();
    void ShowOptions();
    void ShowAbout();
    // ID_FilePrint: the print dialog on the selected node, then the viewer prints.
    void PrintSelected();
    // The tree's Properties command: the properties window of a database,
    // folder or code item; nothing for other nodes.
    void ShowProperties(const QString& nodeKey);
    void DoEditAction(int action);
    void OpenRecentFile(int position);
    void ToolDropDown(const QString& id);
    void ViewModeChange();
    // The node whose database a command works on: a routine counts as its item.
    QString SelectedItemKey() const;

    // Relays of the panes' events.
    void ConnectPanes();
    void OnShowStyle(int style, const QString& node, bool manualLoad, bool searchHighlight);
    void LocateCode(const QString& node);
    void OnSimulateNodeClickEx(const QString& folderName, const QString& leafName, const QString& memberName);
    // Builds what a key needs in the tree (its database's branch, the
    // routines of its item); true when the node then exists.
    bool EnsureNode(const QString& key);
    void SelectNode(const QString& key);

    ExplorerContext& m_context;
    std::unique_ptr<MainHosts> m_hosts;
    std::unique_ptr<store::StoreContext> m_store;
    std::unique_ptr<controls::ImageList> m_images;
    std::unique_ptr<controls::ToolSet> m_tools;
    std::unique_ptr<components::CVSplitter> m_splitter;
    explorer::ui::ctlNavigator* m_navigator = nullptr;
    // Import and export over the navigator, which owns it.
    exchange::ui::ExplorerExchange* m_exchange = nullptr;
    viewer::ui::ctlView* m_view = nullptr;
    QWidget* m_central = nullptr;
    QFrame* frmSplit = nullptr;
    QFrame* Shape1 = nullptr; // inside the splitter bar
    QFrame* Line1 = nullptr;
    MainStatusBar* m_status = nullptr;
    QHash<QString, QToolBar*> m_toolBars;
    QTimer* m_startupFallback = nullptr;
    // The program's printer, which the print dialog moves to the printer chosen.
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<SessionTimer> m_oTimerSave;
    std::unique_ptr<SessionTimer> m_oTmrStartup;
    std::unique_ptr<timer::MessageHook> m_contextMenuHook;
    bool m_toolbarUpdating = false;
    bool m_startupArmed = false;
    bool m_started = false;
    bool m_closing = false;
    bool m_unloaded = false;
    QString m_lastHighlightedKey;
    int m_wantedSplit = 0;
    // Old database key ("DB002") to this run's ("DB001"), from the open list.
    QHash<QString, QString> m_keyMap;
};

// Sets ToolbarUpdating for a scope.
class ToolbarUpdate {
public:
    explicit ToolbarUpdate(bool& flag)
        : m_flag(flag)
        , m_before(flag)
    {
        m_flag = true;
    }
    ~ToolbarUpdate() { m_flag = m_before; }
    ToolbarUpdate(const ToolbarUpdate&) = delete;
    ToolbarUpdate& operator=(const ToolbarUpdate&) = delete;

private:
    bool& m_flag;
    bool m_before;
};

} // namespace vx::mainwindow
