/*
 * Shows the host's projects, code and command bars in a main window and passes user actions back.
 * Notices that bars or projects changed go through Schedule, which folds a burst into one queued
 * RefreshNow that redraws from the host's objects. Clicks on bar controls go through RunCommand,
 * which holds back the redraw of the bars until the command has returned. A picked tree row sets
 * the host's selection and fills the editor, and typing goes back into the component. RunVxHost
 * orders a session from creating the host to shutting it down.
 */
#include "host/ui/HostWindow.h"

#include "host/ui/AddInManager.h"
#include "pictures/Pictures.h"
#include "platform/basic/Error.h"
#include "platform/basic/Path.h"
#include "platform/controls/ScreenFit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QIcon>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

namespace vx::host::ui {
namespace {

using vbe::ButtonStyle;

// A floating bar falls to the default: it still needs a docking area to be added to, and
// RebuildBars then turns it into a window of its own.
Qt::ToolBarArea AreaOf(vbe::BarPosition position)
{
    switch (position) {
    case vbe::BarPosition::Left:
        return Qt::LeftToolBarArea;
    case vbe::BarPosition::Right:
        return Qt::RightToolBarArea;
    case vbe::BarPosition::Bottom:
        return Qt::BottomToolBarArea;
    default:
        return Qt::TopToolBarArea;
    }
}

// The reverse of AreaOf for docked bars. It can't report a floating one, so TakePlacement tests
// for that first.
vbe::BarPosition PositionOf(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::LeftToolBarArea:
        return vbe::BarPosition::Left;
    case Qt::RightToolBarArea:
        return vbe::BarPosition::Right;
    case Qt::BottomToolBarArea:
        return vbe::BarPosition::Bottom;
    default:
        return vbe::BarPosition::Top;
    }
}

// A pasted face is drawn over the button face; as in the development
// environment, that colour is the face's transparent part, so the picture sits
// on the bar's own background whatever the palette.
QPixmap FaceOf(const QImage& picture)
{
    // The format gives one 32-bit QRgb per pixel, which the cast of the scan line below relies on,
    // and has the alpha channel that clearing a pixel needs.
    QImage face = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb buttonFace = QApplication::palette().color(QPalette::Button).rgb();
    for (int y = 0; y < face.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(face.scanLine(y));
        for (int x = 0; x < face.width(); ++x) {
            // The whole value is compared, alpha included. The palette colour is opaque, so a half
            // transparent pixel of the same colour stays as it is.
            if (line[x] == buttonFace)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return QPixmap::fromImage(face);
}

QIcon IconOf(const Control& control)
{
    // A control's own picture wins over its face number. With neither, the icon is null, which
    // RebuildBars takes as a sign to show the caption.
    if (!control.Picture().isNull())
        return QIcon(FaceOf(control.Picture()));
    if (control.FaceId() == vbe::kFaceIdDocumentation)
        return QIcon(pictures::ResourcePath(pictures::addin::OnlineDocumentation));
    return {};
}

QString TypeSuffix(vbe::ComponentType type)
{
    switch (type) {
    case vbe::ComponentType::StdModule:
        return QStringLiteral("Module");
    case vbe::ComponentType::ClassModule:
        return QStringLiteral("Class");
    case vbe::ComponentType::MSForm:
        return QStringLiteral("UserForm");
    case vbe::ComponentType::VBForm:
        return QStringLiteral("Form");
    case vbe::ComponentType::VBMDIForm:
        return QStringLiteral("MDI Form");
    case vbe::ComponentType::PropPage:
        return QStringLiteral("Property Page");
    case vbe::ComponentType::UserControl:
        return QStringLiteral("User Control");
    case vbe::ComponentType::DocObject:
        return QStringLiteral("User Document");
    case vbe::ComponentType::ActiveXDesigner:
        return QStringLiteral("Designer");
    case vbe::ComponentType::Document:
        return QStringLiteral("Document");
    case vbe::ComponentType::ResFile:
        return QStringLiteral("Resource File");
    case vbe::ComponentType::RelatedDocument:
        return QStringLiteral("Related Document");
    }
    // Reached for a value that no case names; the Kind column is then blank.
    return {};
}

} // namespace

HostWindow::HostWindow(Host& host, QWidget* parent)
    : QMainWindow(parent)
    , m_host(host)
    , m_tree(new QTreeWidget(this))
    , m_editor(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("hostWindow"));
    setWindowTitle(m_host.IsVba() ? QStringLiteral("VxHost - Visual Basic for Applications")
                                  : QStringLiteral("VxHost - Visual Basic"));
    // The add-ins' dialogs and the help they open are this program's windows too,
    // and the window manager shows a blank picture on any that names none.
    QApplication::setWindowIcon(QIcon(pictures::ResourcePath(pictures::program::Host)));
    setWindowIcon(QApplication::windowIcon());

    m_tree->setObjectName(QStringLiteral("projectTree"));
    m_tree->setHeaderLabels({ QStringLiteral("Project"), QStringLiteral("Kind") });
    // Names are never cut: the columns follow what they hold.
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_editor->setObjectName(QStringLiteral("codeEditor"));
    m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setReadOnly(true);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_editor);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({ 300, 700 });
    setCentralWidget(splitter);
    statusBar();

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Component rows carry the address of their component in the user data. Project rows carry
        // none, so the pointer comes out null and tells the two kinds of row apart.
        auto* component
            = item ? static_cast<Component*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
        if (component) {
            m_host.Select(component);
        } else if (item) {
            // RebuildTree adds one top row per project in the host's order, so the row index is
            // also the project index. The range test covers a tree that lags behind the host while
            // a refresh is queued.
            const int index = m_tree->indexOfTopLevelItem(item);
            if (index >= 0 && index < static_cast<int>(m_host.Projects().size()))
                m_host.SetActiveProject(m_host.Projects()[static_cast<std::size_t>(index)].Get());
        }
        // Also runs for a project row or no row, where the null pointer empties the editor.
        ShowInEditor(component);
    });
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        // ShowInEditor sets m_loading while it fills the editor; without the test, loading a text
        // would be written back to the component as if the user had typed it.
        if (m_loading || !m_shown)
            return;
        m_shown->SetCodeText(m_editor->toPlainText());
        if (QTreeWidgetItem* item = ItemOf(*m_shown))
            UpdateItem(*item, *m_shown);
    });

    // The commands below call these functions through their members at the moment of the click, so
    // one assigned later takes effect without building the menus again. An empty result means
    // cancelled, and the callers then do nothing.
    askOpenPath = [this] {
        const QString filter = m_host.IsVba()
            ? QStringLiteral("VBA projects (*%1)").arg(QLatin1String(kVbaProjectExtension))
            : QStringLiteral("Projects and groups (*.vbp *.vbg)");
        return QFileDialog::getOpenFileName(this, QStringLiteral("Open Project"), {}, filter);
    };
    askImportPath = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Import File"), {},
            QStringLiteral("Components (*.bas *.cls *.frm *.ctl *.pag *.dob *.dsr)"));
    };
    askNewName = [this](const QString& current) {
        return QInputDialog::getText(
            this, QStringLiteral("Rename Component"), QStringLiteral("&Name:"), QLineEdit::Normal, current);
    };
    showAddInManager = [this] {
        AddInManager manager(m_host, this);
        manager.exec();
    };

    Host::Commands commands;
    commands.open = [this] {
        const QString path = askOpenPath();
        if (!path.isEmpty())
            OpenProject(path);
    };
    commands.save = [this] { SaveProject(); };
    commands.addModule = [this] { AddComponent(vbe::ComponentType::StdModule); };
    commands.addClass = [this] { AddComponent(vbe::ComponentType::ClassModule); };
    commands.import = [this] {
        const QString path = askImportPath();
        if (!path.isEmpty())
            ImportFile(path);
    };
    commands.rename = [this] {
        if (Component* component = m_host.SelectedComponent()) {
            const QString name = askNewName(component->Name());
            if (!name.isEmpty())
                RenameSelected(name);
        }
    };
    commands.addInManager = [this] { showAddInManager(); };
    commands.exit = [this] { close(); };

    // The observer is set before the menus are built. Should that queue a refresh, the direct
    // RefreshNow clears the flag and the queued one finds nothing to do.
    m_host.SetObserver(this);
    m_host.BuildMenus(commands);
    RefreshNow();
    resize(1000, 700);
}

HostWindow::~HostWindow()
{
    // The host outlives the window in RunVxHost, so it must not be left with a pointer to a
    // destroyed observer.
    m_host.SetObserver(nullptr);
}

void HostWindow::SetErrorPresenter(std::function<void(const QString&)> presenter)
{
    m_presentError = std::move(presenter);
}

// Runs an action and turns an Error into a report such as "Error 53: File not found: ...", so that
// it doesn't escape into Qt's event handling. Exceptions of other types pass through.
void HostWindow::Guarded(const QString& what, const std::function<void()>& body)
{
    try {
        body();
    } catch (const Error& error) {
        m_host.ReportError(what, QStringLiteral("Error %1: %2").arg(error.Number()).arg(error.Description()));
    }
}

void HostWindow::OpenProject(const QString& path)
{
    Guarded(QStringLiteral("Open"), [&] { m_host.OpenFile(path); });
}

void HostWindow::SaveProject()
{
    Guarded(QStringLiteral("Save"), [&] {
        if (Project* project = m_host.ActiveProject()) {
            project->Save();
            // Not reached when Save throws, so the message stands for a finished save. It goes
            // away after 4000 milliseconds.
            statusBar()->showMessage(QStringLiteral("Saved %1").arg(project->Name()), 4000);
        }
    });
}

void HostWindow::AddComponent(vbe::ComponentType type)
{
    Guarded(QStringLiteral("Add"), [&] {
        if (Project* project = m_host.ActiveProject()) {
            Component& component = project->AddComponent(type);
            // A queued refresh would come too late, as ItemOf needs the new row now. Making the
            // row current then selects the component and loads its code through the tree's signal.
            RefreshNow();
            if (QTreeWidgetItem* item = ItemOf(component))
                m_tree->setCurrentItem(item);
        }
    });
}

void HostWindow::ImportFile(const QString& path)
{
    Guarded(QStringLiteral("Import"), [&] {
        if (Project* project = m_host.ActiveProject())
            project->Import(path);
    });
}

void HostWindow::RenameSelected(const QString& name)
{
    Guarded(QStringLiteral("Rename"), [&] {
        if (Component* component = m_host.SelectedComponent())
            component->Rename(name);
    });
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    // The positions are read from the toolbars before Shutdown, so the host has them while it
    // shuts down.
    TakePlacement();
    m_host.Shutdown();
    event->accept();
}

void HostWindow::TakePlacement()
{
    for (auto it = m_toolBars.begin(); it != m_toolBars.end(); ++it) {
        // The map is keyed by pointers to const bars, while storing a position changes the bar.
        auto* bar = const_cast<CommandBar*>(it.key());
        QToolBar* toolBar = it.value();
        // A bar can be deleted while its toolbar waits for the next RebuildBars, so the map may
        // still list it.
        if (bar->IsDeleted())
            continue;
        if (toolBar->isFloating())
            bar->TakePlace(vbe::BarPosition::Floating, toolBar->y(), toolBar->x());
        else
            bar->TakePlace(PositionOf(toolBarArea(toolBar)), toolBar->y(), toolBar->x());
    }
}

QToolBar* HostWindow::ToolBarOf(const QString& barName) const
{
    for (auto it = m_toolBars.begin(); it != m_toolBars.end(); ++it) {
        if (it.key()->Name() == barName)
            return it.value();
    }
    return nullptr;
}

void HostWindow::CommandBarsChanged()
{
    Schedule();
}

void HostWindow::ProjectsChanged()
{
    Schedule();
}

// Updates a single row in place, without the full rebuild that Schedule would bring. The editor is
// reloaded when it shows this very component.
void HostWindow::ComponentChanged(Component& component)
{
    if (QTreeWidgetItem* item = ItemOf(component))
        UpdateItem(*item, component);
    if (&component == m_shown)
        ShowInEditor(&component);
}

void HostWindow::ShowComponent(Component& component)
{
    // The component may be newer than the tree, so the rows are brought up to date before one is
    // looked up.
    RefreshNow();
    if (QTreeWidgetItem* item = ItemOf(component))
        m_tree->setCurrentItem(item);
}

void HostWindow::ShowError(const QString& text)
{
    if (m_presentError)
        m_presentError(text);
    else
        QMessageBox::warning(this, QStringLiteral("VxHost"), text);
}

// Several notices before control returns to the event loop lead to one rebuild: the first sets the
// flag and queues the call, the others return at once.
void HostWindow::Schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct RefreshNow in the meantime has cleared the flag, and the queued call then
            // has nothing left to do.
            if (m_scheduled)
                RefreshNow();
        },
        Qt::QueuedConnection);
}

void HostWindow::RefreshNow()
{
    m_scheduled = false;
    // Redrawing the bars clears the toolbars and their actions, and one of those may be the action
    // whose click is still being handled. The wish is noted, and RunCommand makes up for it; the
    // tree can be redrawn at once.
    if (m_commandDepth > 0)
        m_barsPending = true;
    else
        RebuildBars();
    RebuildTree();
}

void HostWindow::RunCommand(Control* control)
{
    // Counts nested commands, since a running command can keep the event loop going and let
    // another be clicked. Two deep, the inner exit brings the count to 1 and does nothing; the
    // outer one reaches 0 and schedules the held-back redraw. As this happens in the destructor,
    // the count is also right when Click throws.
    struct Depth {
        HostWindow& window;
        explicit Depth(HostWindow& w)
            : window(w)
        {
            ++window.m_commandDepth;
        }
        ~Depth()
        {
            if (--window.m_commandDepth == 0 && window.m_barsPending) {
                window.m_barsPending = false;
                window.Schedule();
            }
        }
    } depth(*this);
    control->Click();
}

// Fills one menu and calls itself for controls that have children. The submenus are noted in
// m_menus so that RebuildBars can delete them at the next drawing.
void HostWindow::FillMenu(QMenu& menu, ControlList& controls)
{
    bool first = true;
    for (Control* control : controls.Items()) {
        if (!control->Visible())
            continue;
        // The flag is cleared by the first visible control, so neither a group at the top nor one
        // that follows hidden controls alone starts the menu with a separator.
        if (control->BeginGroup() && !first)
            menu.addSeparator();
        first = false;
        if (ControlList* children = control->Children()) {
            QMenu* sub = menu.addMenu(control->Caption());
            m_menus.append(sub);
            FillMenu(*sub, *children);
            continue;
        }
        QAction* action = menu.addAction(IconOf(*control), control->Caption());
        action->setEnabled(control->Enabled());
        // The reference captured by the lambda keeps the control alive as long as the action's
        // connection exists, so the raw pointer beside it stays usable after the host drops the
        // control.
        const com::ComPtr<vbe::ICommandBarControl> keep(control->Interface());
        connect(action, &QAction::triggered, this, [this, keep, control] { RunCommand(control); });
    }
}

void HostWindow::RebuildBars()
{
    QMenuBar* bar = menuBar();
    bar->clear();
    // The menus hold the controls they were drawn from; they go with the drawing.
    for (QMenu* menu : std::exchange(m_menus, {}))
        menu->deleteLater();
    std::vector<CommandBar*> toolBars;
    for (const auto& commandBar : m_host.Bars().Items()) {
        // The controls of bars marked as menu bars all land in the window's single menu bar; the
        // others are collected for toolbars.
        if (!commandBar->IsMenuBar()) {
            toolBars.push_back(commandBar.Get());
            continue;
        }
        for (Control* control : commandBar->Controls().Items()) {
            if (!control->Visible())
                continue;
            const com::ComPtr<vbe::ICommandBarControl> keep(control->Interface());
            if (ControlList* children = control->Children()) {
                QMenu* menu = bar->addMenu(control->Caption());
                m_menus.append(menu);
                FillMenu(*menu, *children);
            } else {
                QAction* action = bar->addAction(control->Caption());
                connect(action, &QAction::triggered, this, [this, keep, control] { RunCommand(control); });
            }
        }
    }

    // Toolbars of bars that are gone go too.
    for (auto it = m_toolBars.begin(); it != m_toolBars.end();) {
        if (std::find(toolBars.begin(), toolBars.end(), it.key()) == toolBars.end()) {
            removeToolBar(it.value());
            it.value()->deleteLater();
            it = m_toolBars.erase(it);
        } else {
            ++it;
        }
    }
    // Stable, so bars in the same row keep the host's order.
    std::stable_sort(toolBars.begin(), toolBars.end(),
        [](const CommandBar* a, const CommandBar* b) { return a->RowIndex() < b->RowIndex(); });
    std::optional<std::int32_t> lastRow;
    for (CommandBar* commandBar : toolBars) {
        // A bar not drawn before gets a null entry, and the reference lets the new toolbar go
        // straight into the map. Known toolbars are reused and just refilled.
        QToolBar*& toolBar = m_toolBars[commandBar];
        const bool fresh = toolBar == nullptr;
        if (fresh) {
            toolBar = new QToolBar(commandBar->Name(), this);
            toolBar->setObjectName(QStringLiteral("toolBar ") + commandBar->Name());
            // Holding the bar keeps its address from being taken by a later bar.
            const com::ComPtr<CommandBar> keep(commandBar);
            // The triggered signal comes from the user's click and not from setVisible below, so
            // drawing a bar doesn't report its visibility back to the host.
            connect(toolBar->toggleViewAction(), &QAction::triggered, this,
                [keep](bool visible) { keep->TakeVisible(visible); });
        }
        toolBar->setMovable((commandBar->Protection() & vbe::BarProtection::NoMove) == 0);
        toolBar->toggleViewAction()->setEnabled(
            (commandBar->Protection() & vbe::BarProtection::NoChangeVisible) == 0);
        const Qt::ToolBarArea area = AreaOf(commandBar->Position());
        // lastRow starts empty, which differs from any row, so the first bar is added without a
        // break. With rows 1, 1, 2 the second bar is added again only if it is new or its area
        // differs, and the third gets a break first.
        if (fresh || toolBarArea(toolBar) != area || lastRow != commandBar->RowIndex()) {
            if (lastRow && lastRow != commandBar->RowIndex())
                addToolBarBreak(area);
            addToolBar(area, toolBar);
        }
        lastRow = commandBar->RowIndex();
        if (commandBar->Position() == vbe::BarPosition::Floating) {
            // Changing the window flags hides the widget; the setVisible at the end of the loop
            // brings it back when the bar is visible.
            toolBar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
            toolBar->move(commandBar->Left(), commandBar->Top());
        }
        // Deletes the old actions along with their connections and the control references those
        // held.
        toolBar->clear();
        for (Control* control : commandBar->Controls().Items()) {
            // Hidden controls count here, unlike in FillMenu, because they get an action too and
            // are merely made invisible.
            if (control->BeginGroup() && !toolBar->actions().isEmpty())
                toolBar->addSeparator();
            const QIcon icon = IconOf(*control);
            QAction* action = toolBar->addAction(icon, control->Caption());
            action->setToolTip(
                control->TooltipText().isEmpty() ? control->Caption() : control->TooltipText());
            action->setVisible(control->Visible());
            action->setEnabled(control->Enabled());
            const com::ComPtr<vbe::ICommandBarControl> keep(control->Interface());
            connect(action, &QAction::triggered, this, [this, keep, control] { RunCommand(control); });
            if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action))) {
                // The starting style follows the icon and the control's own style may override it.
                // Style Icon with no picture stays text only, as the button would otherwise be
                // blank.
                Qt::ToolButtonStyle style = icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly;
                if (control->Style() == ButtonStyle::Caption)
                    style = Qt::ToolButtonTextOnly;
                else if (control->Style() == ButtonStyle::IconAndCaption)
                    style = Qt::ToolButtonTextBesideIcon;
                else if (control->Style() == ButtonStyle::Icon && !icon.isNull())
                    style = Qt::ToolButtonIconOnly;
                button->setToolButtonStyle(style);
            }
        }
        toolBar->setVisible(commandBar->Visible());
    }
}

void HostWindow::UpdateItem(QTreeWidgetItem& item, const Component& component) const
{
    item.setText(0, component.Name() + (component.IsDirty() ? QStringLiteral(" *") : QString()));
    item.setText(1, TypeSuffix(component.Type()));
}

// Finds a row by comparing stored addresses. The result is null for a component the tree doesn't
// hold, such as one of a locked project or one added since the last rebuild.
QTreeWidgetItem* HostWindow::ItemOf(const Component& component) const
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* project = m_tree->topLevelItem(i);
        for (int j = 0; j < project->childCount(); ++j) {
            QTreeWidgetItem* item = project->child(j);
            if (item->data(0, Qt::UserRole).value<void*>() == &component)
                return item;
        }
    }
    return nullptr;
}

void HostWindow::RebuildTree()
{
    const Component* selected = m_host.SelectedComponent();
    // Clearing the tree and setting the current row would otherwise emit currentItemChanged, and
    // its handler would change the host's selection and the editor in the middle of the rebuild.
    const QSignalBlocker blocker(m_tree);
    m_tree->clear();
    QTreeWidgetItem* current = nullptr;
    for (const auto& project : m_host.Projects()) {
        QString label = project->Name() + QStringLiteral(" (") + FileNameOf(project->FilePath()) + u')';
        if (project->IsLocked())
            label += QStringLiteral(" - locked");
        auto* projectItem = new QTreeWidgetItem(m_tree, { label });
        // A locked project shows its own row and none of its components.
        if (!project->IsLocked()) {
            for (const auto& component : project->Components()) {
                auto* item = new QTreeWidgetItem(projectItem);
                item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(component.Get()));
                UpdateItem(*item, *component.Get());
                if (component.Get() == selected)
                    current = item;
            }
        }
        projectItem->setExpanded(true);
    }
    if (current)
        m_tree->setCurrentItem(current);
    // With the signals blocked the editor hears nothing of the rebuild, so it is emptied here when
    // its component no longer has a row.
    if (m_shown && !ItemOf(*m_shown))
        ShowInEditor(nullptr);
}

void HostWindow::ShowInEditor(Component* component)
{
    m_shown = component;
    m_loading = true;
    if (component && component->HasCode()) {
        // Setting the text again would reset the cursor and the undo history, so a change notice
        // for text the editor already holds leaves it alone.
        if (m_editor->toPlainText() != component->CodeText())
            m_editor->setPlainText(component->CodeText());
        m_editor->setReadOnly(false);
    } else {
        m_editor->clear();
        m_editor->setReadOnly(true);
    }
    m_loading = false;
}

// The first argument other than "--vba" names the project and further ones are ignored. The switch
// may stand before or after it.
int RunVxHost(const QStringList& arguments)
{
    Host::Options options;
    QString project;
    for (const QString& argument : arguments) {
        if (argument == u"--vba")
            options.kind = vbe::HostKind::Vba;
        else if (project.isEmpty())
            project = argument;
    }
    // Named none, the host opens the sample project of its mode that ships beside it.
    if (project.isEmpty()) {
        const QString sample = ProgramFolder()
            + (options.kind == vbe::HostKind::Vba ? QStringLiteral("Projects/Budget/Budget.vbaproj")
                                                  : QStringLiteral("Projects/Alpha/Alpha.vbp"));
        if (QFileInfo::exists(sample))
            project = sample;
    }
    options.logFile = ProgramFolder() + QStringLiteral("Logs/VxHost Log.txt");
    const auto host = Host::Create(options);
    int result = 0;
    {
        // The inner block destroys the window while the host still exists, which the window's
        // destructor needs to take itself off as observer.
        HostWindow window(*host.Get());
        if (!project.isEmpty())
            window.OpenProject(project);
        controls::PlaceOnScreen(window);
        window.show();
        // The project is open and the window shown before the add-ins connect, and they must be
        // discovered before those marked for start-up can be connected.
        host->AddIns().Discover();
        host->AddIns().ConnectAtStartup();
        result = QApplication::exec();
        // After a normal close this is the second call, as closeEvent has made one already; it
        // also covers an event loop that ended without a close event.
        host->Shutdown();
    }
    return result;
}

} // namespace vx::host::ui
