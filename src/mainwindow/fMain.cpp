// The main window's loading, session and keys; its commands are in
// fMainCommands.cpp and the relays between the panes in fMainRelays.cpp.
#include "mainwindow/fMain.h"

#include "HelpTopics.h"
#include "components/CVSplitter.h"
#include "exchange/ui/ExplorerExchange.h"
#include "explorer/TreeBuilder.h"
#include "explorer/ui/ctlNavigator.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MainHosts.h"
#include "mainwindow/MainStatusBar.h"
#include "mainwindow/SessionTimer.h"
#include "pictures/Pictures.h"
#include "platform/basic/Text.h"
#include "platform/basic/Twips.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ToolLayout.h"
#include "platform/controls/ToolSet.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"
#include "platform/richtext/ui/CodePane.h"
#include "platform/richtext/ui/RichTextBox.h"
#include "platform/timer/Timer.h"
#include "services/Progress.h"
#include "services/ui/FMsgBox.h"
#include "services/ui/Looks.h"
#include "services/ui/MainForm.h"
#include "store/mDatabaseSupport.h"
#include "viewer/ui/ctlView.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <cstdio>

namespace vx::mainwindow {

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kPersistence = QStringLiteral("Settings\\Persistence");
const QString kHistory = QStringLiteral("History");
const QString kLastKey = QStringLiteral("LastKey");
// The History\LastKey text as this explorer left it at its last close: a
// different one was written since by an add-in's "Run Vorlex".
const QString kLastKeyAtClose = QStringLiteral("LastKeyAtClose");
const QString kOpenList = QStringLiteral("OpenList");
const QString kOpenListExpand = QStringLiteral("OpenListExpand");

// The window's first size, in twips.
constexpr int kStartWidthTwips = 12500;
constexpr int kStartHeightTwips = 10000;
constexpr int kDefaultSplit = 228;
// The start-up runs once the window is shown and painted, whether or not it
// is activated: without a window manager, or with one that keeps new windows
// from taking the focus, no activation comes. A window that is never shown on
// a screen (opened on another workspace) starts after this wait.
constexpr int kNotExposedFallbackMs = 750;
// The start-up runs from a timer so that the window paints first; the
// paint is already queued when the window is shown, so the shortest wait
// the timer library keeps is enough.
constexpr int kStartupDelayMs = 1;

} // namespace

fMain::fMain(ExplorerContext& context, QWidget* parent)
    : QMainWindow(parent)
    , m_context(context)
    , m_hosts(std::make_unique<MainHosts>(*this))
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QStringLiteral("Quilmar Vorlex 2000"));
    setWindowIcon(controls::SvgIcon([] {
        QFile file(pictures::ResourcePath(pictures::program::Explorer));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }()));
    auto& settings = m_context.App.AppSettings;

    auto splash = [&](const char* text) {
        if (m_context.SplashText)
            m_context.SplashText(QString::fromLatin1(text));
    };

    // The branches of the last session's databases are read while the
    // toolbars and panes are made: from before the splash on when the
    // program started them.
    std::vector<OpenListEntry> openList;
    const bool listed = LastOpenList(m_context, openList);
    explorer::BranchReadAheads readAheads = m_context.BranchesAhead.IsEmpty()
        ? ReadBranchesAhead(m_context)
        : std::move(m_context.BranchesAhead);

    splash("Setting the main toolbar...");
    m_status = new MainStatusBar(this);
    setStatusBar(m_status);
    CreateTools();
    CreatePanes();
    m_navigator->Builder().TakeReadAheads(std::move(readAheads));
    // The busy pointer shows on the window and on the tree from now on.
    services::ui::AttachMainForm(m_context.App, this, &m_navigator->tvwCode());
    controls::RestoreToolLayout(*this, m_context.LayoutFile());

    splash("Getting user's settings...");
    {
        ToolbarUpdate updating(m_toolbarUpdating);
        const bool details
            = settings.GetSetting(kSettings, QStringLiteral("AttachmentsView"), Variant(true)).ToBool();
        m_tools->SetChecked(details ? QStringLiteral("ID_ViewAttachmentsListViewDetails")
                                    : QStringLiteral("ID_ViewAttachmentsListViewList"),
            true);
        m_view->ChangeAttachmentsStyle(details);
        m_tools->SetChecked(QStringLiteral("ID_Highlightsearchmatches"),
            settings.GetSetting(kSettings, QStringLiteral("SearchHighlight"), Variant(true)).ToBool());
    }
    auto& history = m_context.HistoryList;
    m_navigator->SetAddToHistory(!(history.BackEnabled() || history.ForwardEnabled()));

    m_context.App.Progress.SetDisplay(m_status);

    splash("Opening the code database(s)...");
    UpdateMRUMenu();
    ReadOpenList(listed, openList);
    m_navigator->Builder().DropReadAheads();
    store::mDatabaseSupport::CheckCommandLine(*m_store, m_context.Arguments, 10);
    TranslateHistoryKeys();

    CreateSplitter();

    resize(services::ui::TwipsSize(kStartWidthTwips, kStartHeightTwips));
    if (settings.GetSetting(kPersistence, QStringLiteral("MainWindow"), Variant(true)).ToBool())
        m_context.FormRestore.GetPosition(*this);
    else
        m_context.FormRestore.MakeCentered(*this);

    m_context.HtmlHelp.Init(m_context.HelpFile());
    m_context.HtmlHelp.SetWindowName(QStringLiteral("Main"));
    m_context.HtmlHelp.SetCallerHWnd(this);
    m_context.App.HtmlHelp = &m_context.HtmlHelp;

    m_exchange = new exchange::ui::ExplorerExchange(*m_navigator, this);
    // A context-menu request that reaches the window itself (over its bare
    // areas, or passed up by a child that did not take it) shows nothing:
    // the toolbars' own menu would offer hiding the menu bar.
    m_store->Guarded(QStringLiteral("fMain.Form_Load"), [&] {
        m_contextMenuHook = std::make_unique<timer::MessageHook>(this, timer::Message::ContextMenu,
            timer::Response::ClientOnly, [](const timer::MessageHook::Routed&) { return 0; });
    });
    qApp->installEventFilter(this);
}

fMain::~fMain()
{
    qApp->removeEventFilter(this);
    if (!m_unloaded)
        Form_Unload();
    services::ui::AttachMainForm(m_context.App, nullptr);
    // The viewer and the navigator hold the store and its tree: close the
    // databases first, then the viewer, the store, and the navigator last.
    if (m_store)
        store::mDatabaseSupport::CloseAllCodeDatabases(*m_store);
    delete m_view;
    m_view = nullptr;
    m_store.reset();
    delete m_navigator;
    m_navigator = nullptr;
}

void fMain::CreatePanes()
{
    m_central = new QWidget(this);
    m_central->setObjectName(QStringLiteral("MainPanes"));
    setCentralWidget(m_central);
    m_navigator = new explorer::ui::ctlNavigator(m_context.App, m_context.Flags, m_central);
    m_navigator->setObjectName(QStringLiteral("ctlNavigator1"));
    m_store
        = std::make_unique<store::StoreContext>(m_context.App, m_navigator->CodeTree(), m_hosts->StoreSide);
    m_view = new viewer::ui::ctlView(*m_store, m_hosts->ViewerSide, m_central);
    m_view->setObjectName(QStringLiteral("ctlView1"));
    m_navigator->Attach(*m_store, &m_context.HistoryList, &m_hosts->NavigatorSide);
    // The folder pictures chosen at start-up for the screen's colour depth.
    if (!m_context.FolderImageKey.isEmpty() && !m_context.FolderExpandedImageKey.isEmpty())
        m_navigator->Builder().SetFolderImages(m_context.FolderImageKey, m_context.FolderExpandedImageKey);
    frmSplit = new QFrame(m_central);
    frmSplit->setObjectName(QStringLiteral("frmSplit"));
    frmSplit->setFrameShape(QFrame::NoFrame);
    frmSplit->setCursor(Qt::SplitHCursor);
    // The bar is dark beside the two tab strips, so that their band runs on
    // across it; a light rule along the top sets the panes off the toolbars.
    Shape1 = new QFrame(frmSplit);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setBackgroundRole(QPalette::Dark);
    Shape1->setAutoFillBackground(true);
    Line1 = new QFrame(m_central);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setBackgroundRole(QPalette::Light);
    Line1->setAutoFillBackground(true);
    ConnectPanes();
}

void fMain::CreateTools()
{
    m_images = std::make_unique<controls::ImageList>();
    m_tools = std::make_unique<controls::ToolSet>(this);
    m_tools->SetImageList(m_images.get());
    for (const controls::ToolDef& tool : MainTools()) {
        const QString id = QString::fromUtf8(tool.Id);
        // Menus show their captions only.
        const std::string_view picture
            = tool.Kind == controls::ToolKind::Menu ? std::string_view() : pictures::CommandPicture(tool.Id);
        if (!picture.empty()
            && !m_images->Contains(QString::fromUtf8(picture.data(), qsizetype(picture.size()))))
            m_images->AddSvgFile(QString::fromUtf8(picture.data(), qsizetype(picture.size())),
                pictures::ResourcePath(picture));
        m_tools->Add(tool);
        if (!picture.empty())
            m_tools->SetIcon(id, QString::fromUtf8(picture.data(), qsizetype(picture.size())));
        if (tool.ToolTip) {
            const QKeySequence keys = m_tools->Action(id)->shortcut();
            m_tools->SetToolTip(
                id, ToolTipFor(QString::fromUtf8(tool.ToolTip), keys.toString(QKeySequence::NativeText)));
        }
    }
    m_tools->SetMenus(MainMenus());
    m_tools->BuildMenuBar(menuBar(), MenuBarMenus());
    menuBar()->setObjectName(QStringLiteral("atbMain"));
    for (const ToolBarDef& bar : MainToolBars()) {
        QToolBar* toolBar = m_tools->BuildToolBar(
            QString::fromUtf8(bar.ObjectName), QString::fromUtf8(bar.Title), bar.Entries, this);
        toolBar->setIconSize(QSize(16, 16));
        // Two rows, so that every tool fits the window's first width.
        if (QString::fromUtf8(bar.Title) == QLatin1String("Record Edit"))
            addToolBarBreak(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, toolBar);
        m_toolBars.insert(QString::fromUtf8(bar.Title), toolBar);
    }
    m_tools->SetDropDownMenu(Ids::Back, Ids::MenuBack);
    m_tools->SetDropDownMenu(Ids::Forward, Ids::MenuForward);
    m_tools->SetDropDownMenu(Ids::TextSizeButton, Ids::TextSizeMenu);
    m_tools->SetComboEntries(Ids::ViewStyle, ViewStyleEntries());
    m_tools->SetChecked(QStringLiteral("ID_Tree"), true);
    m_tools->SetChecked(QStringLiteral("ID_ItemContents"), true);
    m_tools->SetChecked(QStringLiteral("ID_AutoSave"), true);
    m_tools->SetChecked(QStringLiteral("ID_FSMedium"), true);
    m_tools->SetEnabled(Ids::Back, false);
    m_tools->SetEnabled(Ids::Forward, false);
    connect(m_tools.get(), &controls::ToolSet::ToolClick, this, &fMain::atbMain_ToolClick);
    connect(m_tools.get(), &controls::ToolSet::ToolDropDown, this, &fMain::ToolDropDown);
    connect(m_tools.get(), &controls::ToolSet::ComboChanged, this, [this](const QString& id, int index) {
        if (EqualText(id, Ids::ViewStyle))
            ChooseViewStyle(index);
    });
}

void fMain::CreateSplitter()
{
    m_splitter = std::make_unique<components::CVSplitter>(
        [this](const QString& description, const QString& location, long line, long number) {
            m_context.App.ErrorReport.ProcessError(description, location, line, number);
        });
    m_splitter->SetControls(m_central, m_navigator, m_view, frmSplit);
    const int split
        = int(m_context.App.AppSettings.GetSetting(kSettings, QStringLiteral("Split"), Variant(kDefaultSplit))
                  .ToLong());
    m_wantedSplit = split;
    m_splitter->SetLeft(split);
    m_splitter->SetTop(5);
    m_splitter->SetBottom(3);
    m_splitter->SetLeftOffset(1);
    m_splitter->SetRightOffset(1);
    m_splitter->SetTrackSplit(true);
    m_splitter->SetWidth(4);
    auto* drive = new components::CVSplitterDrive(*m_splitter, m_central, frmSplit);
    connect(drive, &components::CVSplitterDrive::Moved, this, [this] {
        m_navigator->UserControl_Resize();
        m_view->UserControl_Resize();
    });
}

bool fMain::LastOpenList(ExplorerContext& context, std::vector<OpenListEntry>& entries)
{
    auto& settings = context.App.AppSettings;
    QStringList names;
    if (!settings.GetAllSettings(kOpenList, names))
        return false;
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        const QString path = settings.GetSetting(kOpenList, name, Variant(QString())).ToString();
        if (path.isEmpty())
            continue;
        const bool seen = std::any_of(entries.begin(), entries.end(),
            [&](const OpenListEntry& earlier) { return EqualText(earlier.path, path); });
        if (seen)
            continue;
        const bool expand = settings.GetSetting(kOpenListExpand, path, Variant(true)).ToBool();
        entries.push_back({ name, path, expand });
    }
    return true;
}

explorer::BranchReadAheads fMain::ReadBranchesAhead(ExplorerContext& context)
{
    std::vector<OpenListEntry> entries;
    LastOpenList(context, entries);
    explorer::BranchReadAheads reads;
    // Each opens as the next number while all of them open; a read made for
    // another number than its database gets is not taken.
    int index = 0;
    for (const OpenListEntry& entry : entries) {
        ++index;
        if (entry.expand)
            reads.Start(entry.path, index);
    }
    return reads;
}

void fMain::ReadOpenList(bool listed, const std::vector<OpenListEntry>& entries)
{
    auto& settings = m_context.App.AppSettings;
    if (!listed) {
        if (!settings.GetSetting(kSettings, QStringLiteral("FirstRun"), Variant(true)).ToBool())
            return;
        const QString data = m_context.ProgramPath + QStringLiteral("Data/");
        const std::pair<const char*, bool> shipped[]
            = { { "Vorlex Library.vxb", true }, { "User Database.vxb", false }, { "Samples.vxb", false } };
        for (const auto& [name, expand] : shipped) {
            const QString path = data + QString::fromLatin1(name);
            if (QFileInfo::exists(path))
                store::mDatabaseSupport::CodeDatabaseOpen(*m_store, path, false, expand);
        }
        if (m_navigator->CodeTree().Exists(QStringLiteral("DB001")))
            m_navigator->tvwCode().Select(QStringLiteral("DB001"));
        settings.SaveSetting(kSettings, QStringLiteral("FirstRun"), Variant(QStringLiteral("False")));
        return;
    }
    // The list was read whole before the first database opens: an open writes
    // its own key ("DB001" for the first) into the list, over an entry of that
    // name not read yet when the keys are not in that order (after a session
    // that did not end in a clean close, or entries the add-ins wrote).
    QStringList taken;
    for (const OpenListEntry& entry : entries) {
        taken << entry.path;
        const int before = m_store->OpenDatabases.OpenDbCount();
        if (store::mDatabaseSupport::CodeDatabaseOpen(*m_store, entry.path, false, entry.expand)
            && m_store->OpenDatabases.OpenDbCount() > before)
            m_keyMap.insert(
                entry.name.toUpper(), services::mGlobals::DatabaseKey(m_store->OpenDatabases.OpenDbCount()));
    }
    // What could not be opened was seen all the same: it leaves the list.
    m_store->SharedOpenList.append(taken);
}

QString fMain::TranslateKey(const QString& key) const
{
    if (key.isEmpty())
        return key;
    // A key names its database as "DB" and three digits; a routine key after
    // its line number and "_".
    const qsizetype at = key.indexOf(QStringLiteral("DB"), 0, Qt::CaseInsensitive);
    if (at < 0 || at + 5 > key.size())
        return key;
    const QString oldKey = key.mid(at, 5).toUpper();
    const auto found = m_keyMap.constFind(oldKey);
    // A database of the last run that did not open again has no nodes now:
    // its keys must not name another database's.
    const QString newKey = found != m_keyMap.constEnd() ? *found : QString();
    if (newKey.isEmpty())
        return QString();
    QString translated = key;
    translated.replace(at, 5, newKey);
    return translated;
}

void fMain::TranslateHistoryKeys()
{
    auto& history = m_context.HistoryList;
    for (std::int16_t i = 0; i < history.Count(); ++i)
        history.SetItemTag(i, TranslateKey(history.ItemTag(i)));
}

void fMain::Show()
{
    show();
    // The stored position is clamped to the panes' room, which exists only
    // now that the window has its size.
    if (m_splitter) {
        const int split = m_splitter->Left();
        m_splitter->ParentResize(false);
        m_splitter->SetLeft(m_wantedSplit > 0 ? m_wantedSplit : split);
        m_splitter->ParentResize(true);
    }
    m_startupFallback = new QTimer(this);
    m_startupFallback->setSingleShot(true);
    connect(m_startupFallback, &QTimer::timeout, this, &fMain::ArmStartup);
    m_startupFallback->start(kNotExposedFallbackMs);
    QWindow* handle = windowHandle();
    if (isActiveWindow() || (handle && handle->isExposed()))
        ArmStartup();
    else if (handle)
        handle->installEventFilter(this);
}

void fMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        ArmStartup();
}

void fMain::ArmStartup()
{
    if (m_startupArmed)
        return;
    m_startupArmed = true;
    if (m_startupFallback)
        m_startupFallback->stop();
    m_oTmrStartup = std::make_unique<SessionTimer>(kStartupDelayMs, [this] { oTmrStartup_ThatTime(); });
}

void fMain::oTmrStartup_ThatTime()
{
    m_oTmrStartup->SetInterval(0);
    if (m_started)
        return;
    m_started = true;
    auto& settings = m_context.App.AppSettings;
    const QString storedLastKey = settings.GetSetting(kHistory, kLastKey, Variant(QString())).ToString();
    const QString lastKey = TranslateKey(storedLastKey.trimmed());
    if (m_context.SplashText)
        m_context.SplashText(QStringLiteral("Finalizing..."));
    m_context.App.Progress.StartProgress(100);
    m_context.App.Progress.StopProgress(false);
    RefreshHistoryButtons();

    auto& history = m_context.HistoryList;
    if (settings.GetSetting(kPersistence, QStringLiteral("PreviousSelected"), Variant(true)).ToBool()) {
        // History\LastKey names the node the user asked an add-in's "Run
        // Vorlex" to show only when it is not the text this explorer left at
        // its close: the node selected then need not be the history's entry
        // (a keyboard selection still waiting), and must not win over it.
        // Settings that lack the note are compared with the history's entry.
        const QString current = history.ItemTag(history.CurrentPos());
        const Variant leftAtClose = settings.GetSetting(kSettings, kLastKeyAtClose);
        const bool written = leftAtClose.IsEmpty() ? lastKey.compare(current, Qt::CaseInsensitive) != 0
                                                   : storedLastKey != leftAtClose.ToString();
        const bool asked = !lastKey.isEmpty() && written;
        if (asked && EnsureNode(lastKey)) {
            SelectNode(lastKey);
        } else if (!current.isEmpty() && EnsureNode(current)) {
            // The history's own node is no new visit. The flag set when the
            // window loaded may be spent by then: opening the databases of
            // the last session selects their nodes.
            m_navigator->SetAddToHistory(false);
            SelectNode(current);
        } else if (history.Count() > 0) {
            // The entry's node is gone, or its database did not open again
            // (its key translated to "").
            QString fallback = lastKey;
            if (fallback.isEmpty() || !EnsureNode(fallback))
                fallback = m_navigator->CodeTree().FirstRoot();
            if (!fallback.isEmpty() && m_navigator->CodeTree().Exists(fallback))
                SelectNode(fallback);
        }
    }
    {
        ToolbarUpdate updating(m_toolbarUpdating);
        const bool exportable
            = settings.GetSetting(kSettings, QStringLiteral("OnlyPublicVisible"), Variant(true)).ToBool();
        m_tools->SetComboIndex(
            Ids::ViewStyle, exportable ? ViewStyles::Exportable : ViewStyles::FullCodeBrowse);
    }
    m_navigator->SyncSelected(true);
    SetMenuState();
    QApplication::processEvents();
    m_navigator->Focus();
    m_context.App.UnloadSplash();
    m_oTimerSave = std::make_unique<SessionTimer>(250, [this] { oTimerSave_ThatTime(); });
    // The branches that went in with their first level only: the rest while
    // the program waits for the user. Whatever needs a node before that adds
    // it itself.
    m_navigator->Builder().AddDeferredLater();
    // The start-up row of the speed table: it times the program from its
    // start to this line, with the window and its tree painted.
    if (qEnvironmentVariableIsSet("VORLEX_QUIT_WHEN_PAINTED")) {
        repaint();
        std::fputs("painted\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QApplication::quit);
    } else if (qEnvironmentVariableIsSet("VORLEX_SAY_STARTED")) {
        // For a program that drives this one with keys: from now on they
        // reach the node the start-up chose.
        std::fputs("started\n", stdout);
        std::fflush(stdout);
    }
}

void fMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (Line1)
        Line1->setGeometry(0, 0, m_central->width(), 1);
    if (m_splitter && !isMinimized())
        m_splitter->ParentResize(true);
    if (Shape1 && m_navigator)
        Shape1->setGeometry(TwipsToPixels(-15), TwipsToPixels(-15), TwipsToPixels(120),
            TwipsToPixels(int(m_navigator->GetUITabStripHeight()) + 15));
    if (m_navigator)
        m_navigator->UserControl_Resize();
    if (m_view)
        m_view->UserControl_Resize();
}

void fMain::closeEvent(QCloseEvent* event)
{
    // Close stays off until the start-up has finished.
    if (!m_started || m_closing || !Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    Form_Unload();
}

bool fMain::Form_QueryUnload()
{
    if (!store::mDatabaseSupport::AskForSave(*m_store))
        return false;
    m_closing = true;
    m_context.App.MousePointer.SetMousePointer(services::mGlobals::MousePointers::Hourglass, false);
    auto& settings = m_context.App.AppSettings;
    store::mDatabaseSupport::SaveOpenList(*m_store, true);
    store::mDatabaseSupport::CheckForRepairAndCompact(*m_store);
    m_status->SetPanelText(Panels::Status, QStringLiteral("Closing..."));
    m_status->repaint();
    const QString selected = SelectedNodeKey();
    if (!selected.isEmpty())
        settings.SaveSetting(kHistory, kLastKey, Variant(selected));
    settings.SaveSetting(kSettings, kLastKeyAtClose,
        Variant(settings.GetSetting(kHistory, kLastKey, Variant(QString())).ToString()));
    store::mDatabaseSupport::CloseAllCodeDatabases(*m_store);
    if (!controls::SaveToolLayout(*this, m_context.LayoutFile()))
        m_context.App.ErrorReport.DbgWriteToLog(
            QStringLiteral("The toolbar layout could not be written to ") + m_context.LayoutFile());
    m_context.HistoryList.SaveToRegistry(&settings);
    m_context.FormRestore.SavePosition(*this);
    settings.SaveSetting(kSettings, QStringLiteral("Split"), Variant(qint32(m_splitter->Left())));
    return true;
}

void fMain::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_context.HtmlHelp.Shutdown();
    if (m_context.App.HtmlHelp == &m_context.HtmlHelp)
        m_context.App.HtmlHelp = nullptr;
    m_oTimerSave.reset();
    m_oTmrStartup.reset();
    m_contextMenuHook.reset();
    if (m_context.App.Progress.Display() == m_status)
        m_context.App.Progress.SetDisplay(nullptr);
    m_context.App.MousePointer.SetMousePointer(services::mGlobals::MousePointers::Default, false);
}

void fMain::oTimerSave_ThatTime()
{
    m_oTimerSave->SetInterval(0);
    {
        ToolbarUpdate updating(m_toolbarUpdating);
        const bool modified = m_store->PendingEdits.Modified;
        const bool locked = m_view->RichIsLocked();
        const bool focused = m_view->ARichIsFocused();
        const bool selected = m_view->ATextIsSelected();
        m_tools->SetEnabled(QStringLiteral("ID_REditSave"), modified);
        m_tools->SetEnabled(QStringLiteral("ID_REditCancel"), modified);
        m_tools->SetEnabled(QStringLiteral("ID_EditUndo"), m_view->CanUndo() && !locked);
        m_tools->SetEnabled(QStringLiteral("ID_EditCut"), focused && selected && !locked);
        m_tools->SetEnabled(QStringLiteral("ID_EditClear"), focused && selected && !locked);
        m_tools->SetEnabled(QStringLiteral("ID_EditCopy"), focused && selected);
        const QMimeData* clip = QApplication::clipboard() ? QApplication::clipboard()->mimeData() : nullptr;
        const bool pastable = clip && (clip->hasText() || clip->hasFormat(QStringLiteral("text/rtf")));
        m_tools->SetEnabled(QStringLiteral("ID_EditPaste"), focused && pastable && !locked);
        m_tools->SetEnabled(QStringLiteral("ID_EditSelectAll"), focused);
        m_tools->SetEnabled(QStringLiteral("ID_EditFind"), m_view->FindEnabled());
        m_tools->SetEnabled(QStringLiteral("ID_FindNext"), m_view->FindNextEnabled());
    }
    m_status->RefreshKeyStates();
    m_oTimerSave->SetInterval(250);
}

bool fMain::eventFilter(QObject* watched, QEvent* event)
{
    // The window paints while it handles its first exposure; the start-up
    // timer armed here runs after that.
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        ArmStartup();
    }
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // An unhandled key travels up to the parents: it is taken once, at
        // the focused control.
        QWidget* focused = FocusedControl();
        if (widget && widget == focused && widget->window() == this
            && Form_KeyDown(static_cast<QKeyEvent*>(event), widget))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool fMain::Form_KeyDown(QKeyEvent* event, const QWidget* focus)
{
    if (!m_store || !m_navigator || !m_view)
        return false;
    const bool inNavigator = focus && m_navigator->isAncestorOf(focus);
    const bool inViewer = focus && m_view->isAncestorOf(focus);
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_splitter && m_splitter->Splitting()) {
            m_splitter->CancelSplit();
            return true;
        }
        if (m_store->PendingEdits.Modified) {
            store::mDatabaseSupport::CancelIfDirty(*m_store);
            return true;
        }
        return false;
    case Qt::Key_F1:
        if (event->modifiers() != Qt::NoModifier)
            return false;
        ShowHelpForActiveControl();
        return true;
    case Qt::Key_F6:
        if (inNavigator)
            FocusViewer();
        else
            m_navigator->Focus();
        return true;
    case Qt::Key_Q:
        if (event->modifiers() == Qt::ControlModifier && inViewer) {
            m_navigator->Focus();
            return true;
        }
        return false;
    case Qt::Key_Insert:
        if (event->modifiers() == Qt::NoModifier)
            m_status->ToggleInsert();
        return false;
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        QTimer::singleShot(0, this, [this] { m_status->RefreshKeyStates(); });
        return false;
    default:
        return false;
    }
}

void fMain::ShowHelpForActiveControl()
{
    using namespace content::topic;
    const QWidget* focus = FocusedControl();
    QString topic;
    if (focus && m_navigator->isAncestorOf(focus)) {
        static const QHash<QString, QString> byTab {
            { QStringLiteral("Contents"), NavigationContents },
            { QStringLiteral("Index"), NavigationIndex },
            { QStringLiteral("Search"), NavigationSearch },
            { QStringLiteral("Favorites"), NavigationFavorites },
        };
        topic = byTab.value(m_navigator->ActiveTabCaption());
        if (topic.isEmpty())
            return;
    } else if (focus && m_view->isAncestorOf(focus)) {
        static const QHash<QString, QString> byTab {
            { QStringLiteral("Database"), InformationDatabase },
            { QStringLiteral("Folder"), InformationFolder },
            { QStringLiteral("Code"), InformationCode },
            { QStringLiteral("Contents"), InformationDocumentContents },
            { QStringLiteral("Preview"), InformationPreview },
            { QStringLiteral("Example"), InformationExample },
            { QStringLiteral("User Notes"), InformationUserNotes },
            { QStringLiteral("Attachments"), InformationAttachments },
        };
        topic = byTab.value(m_view->ActiveTabCaption());
        if (topic.isEmpty())
            return;
    } else {
        topic = QString::fromLatin1(MainWindow);
    }
    m_context.HtmlHelp.ShowContents();
    m_context.HtmlHelp.ShowTopic(topic);
}

void fMain::FocusViewer()
{
    // The viewer's frame takes the focus itself, but only holds the panes:
    // its shown text pane gets it, or else its first control that takes it.
    for (QWidget* pane : { static_cast<QWidget*>(&m_view->CodePane()),
             static_cast<QWidget*>(&m_view->NotesPane()), static_cast<QWidget*>(&m_view->ExamplePane()) }) {
        if (pane->isVisible()) {
            pane->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    for (QWidget* child : m_view->findChildren<QWidget*>()) {
        if (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus)) {
            child->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    m_view->setFocus(Qt::OtherFocusReason);
}

QWidget* fMain::FocusedControl() const
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : focusWidget();
}

QString fMain::SelectedNodeKey() const
{
    return m_navigator ? m_navigator->tvwCode().SelectedKey() : QString();
}

QStringList fMain::ToolBarTitles() const
{
    QStringList titles;
    for (const ToolBarDef& bar : MainToolBars())
        titles << QString::fromUtf8(bar.Title);
    return titles;
}

bool fMain::ToolBarShown(const QString& title) const
{
    const QToolBar* bar = m_toolBars.value(title);
    return bar && !bar->isHidden();
}

void fMain::ShowToolBar(const QString& title, bool shown)
{
    if (QToolBar* bar = m_toolBars.value(title))
        bar->setVisible(shown);
}

} // namespace vx::mainwindow
