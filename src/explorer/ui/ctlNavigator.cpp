/*
 * Builds the tab strip, the four panes and the helper objects, then mostly forwards each public
 * call to the one that does the work. A tab change runs through UITabStrip1_Click, which records
 * the tab, lays out its pane, hides the others, builds tree branches where the lists need them,
 * and then fills and focuses the pane. Work on the database needs Attach first; until then Store
 * and Builder throw, while other members test m_store and do nothing or return false. Most steps
 * run through Guarded, so a failure is reported and the next step still runs.
 */
#include "explorer/ui/ctlNavigator.h"

#include "components/UITabStrip.h"
#include "explorer/TreeBuilder.h"
#include "explorer/ui/BranchOperations.h"
#include "explorer/ui/FavoritesPane.h"
#include "explorer/ui/IndexPane.h"
#include "explorer/ui/NavigatorHost.h"
#include "explorer/ui/NavigatorMenus.h"
#include "explorer/ui/NodeSelection.h"
#include "explorer/ui/SearchPane.h"
#include "explorer/ui/TreeDragDrop.h"
#include "explorer/ui/TreeEditing.h"
#include "explorer/ui/TreePane.h"
#include "platform/basic/Text.h"
#include "platform/basic/Twips.h"
#include "platform/controls/TreeView.h"
#include "services/AppContext.h"
#include "services/NodeKeys.h"
#include "store/CodeDatabaseFile.h"
#include "store/StoreContext.h"

#include <QApplication>
#include <QFont>

namespace vx::explorer::ui {

namespace {

// In the order of the Tabs constants, which count from 1: the caption at index 2 belongs to
// Tabs::Search, which is 3.
const QStringList kTabCaptions { QStringLiteral("Contents"), QStringLiteral("Index"),
    QStringLiteral("Search"), QStringLiteral("Favorites") };

constexpr int kStripLeft = 30; // twips
// Taken off the control's width and also left as the gap under the strip. With the pane starting
// at 30, a width of 6000 gives a pane from 30 to 5970, so 30 remain on either side.
constexpr int kPaneMargin = 60;

} // namespace

// The pane can be created before any store exists. Widgets made here belong to Qt's parent-child
// tree, the helpers to their unique_ptr members.
ctlNavigator::ctlNavigator(services::AppContext& app, ExplorerFlags& flags, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_flags(flags)
    , m_noHost(std::make_unique<NavigatorHost>())
{
    setObjectName(QStringLiteral("ctlNavigator"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    m_tabStrip = new components::UITabStrip(
        this, [this](const QString& description, const QString& location, long line, long number) {
            m_app.ErrorReport.ProcessError(description, location, line, number);
        });
    m_tabStrip->setObjectName(QStringLiteral("UITabStrip1"));
    m_tree = new TreePane(*this);
    m_index = new IndexPane(*this);
    m_search = new SearchPane(*this);
    m_favorites = new FavoritesPane(*this);
    // All panes start hidden and m_currentTab is still 0, so a resize places none of them until
    // the first tab change.
    for (NavigatorPane* pane :
        std::initializer_list<NavigatorPane*> { m_tree, m_index, m_search, m_favorites })
        pane->SetVisibility(false);
    m_selection = std::make_unique<NodeSelection>(*this);
    m_menus = std::make_unique<NavigatorMenus>(*this);
    m_editing = std::make_unique<TreeEditing>(*this);
    m_drag = std::make_unique<TreeDragDrop>(*this);
    m_operations = std::make_unique<BranchOperations>(*this);
    Guarded(QStringLiteral("UserControl_Initialize"), [&] {
        m_tabStrip->SetTabCaptions(kTabCaptions[0], kTabCaptions[1], kTabCaptions[2], kTabCaptions[3]);
    });
    // Connected after the captions are set, so filling the strip cannot start a tab change on a
    // half-built control.
    connect(m_tabStrip, &components::UITabStrip::Click, this, [this] { UITabStrip1_Click(); });
}

ctlNavigator::~ctlNavigator()
{
    // The parts go before the child widgets: a label edit that the closing
    // window ends must not reach them.
    m_tree->tvwCode().blockSignals(true);
    // The timers stop with their owners; the favourites are kept for the next run.
    try {
        // Done in the destructor's body because the pane is a child widget and still exists here.
        // An exception leaving a destructor would end the program, so a failed save is dropped.
        m_favorites->SaveFavoritesToRegistry();
    } catch (...) {
    }
}

controls::TreeModel& ctlNavigator::CodeTree()
{
    return m_tree->tvwCode().Nodes();
}

controls::TreeView& ctlNavigator::tvwCode()
{
    return m_tree->tvwCode();
}

// Only pointers are kept, nothing is owned: the store, and the history and host when given, must
// outlive their use here.
void ctlNavigator::Attach(store::StoreContext& store, services::CHistoryList* history, NavigatorHost* host)
{
    // Must be set before AttachStore, which calls Store() to make the tree builder and would get
    // the exception instead.
    m_store = &store;
    m_history = history;
    m_host = host;
    m_tree->AttachStore();
}

store::StoreContext& ctlNavigator::Store()
{
    // Callers that can run before Attach ask HasStore first or run inside Guarded, which turns the
    // exception into a report.
    if (!m_store)
        throw Error(
            ErrorNumber::ObjectVariableNotSet, QStringLiteral("The navigator has no code database store."));
    return *m_store;
}

NavigatorHost& ctlNavigator::Host()
{
    // Falls back to the plain NavigatorHost made in the constructor, so callers never have to test
    // for null.
    return m_host ? *m_host : *m_noHost;
}

TreeBuilder& ctlNavigator::Builder()
{
    return m_tree->Builder();
}

services::ErrorSink& ctlNavigator::ErrorSinkOf()
{
    return m_app.ErrorReport;
}

void ctlNavigator::Focus()
{
    try {
        // Asks the strip itself, not m_currentTab. A number outside the four tabs leaves the focus
        // where it is, and a failure is ignored without a report.
        switch (m_tabStrip->ActiveTab()) {
        case Tabs::Contents:
            m_tree->Focus();
            break;
        case Tabs::Index:
            m_index->Focus();
            break;
        case Tabs::Search:
            m_search->Focus();
            break;
        case Tabs::Favorites:
            m_favorites->Focus();
            break;
        default:
            break;
        }
    } catch (...) {
    }
}

void ctlNavigator::SelectTabItem(int iItem)
{
    Guarded(QStringLiteral("SelectTabItem"), [&] {
        // The strip has to change first, because the handler called next takes the tab number from
        // it and not from an argument.
        m_tabStrip->SetActiveTab(static_cast<std::int16_t>(iItem));
        UITabStrip1_Click();
    });
}

int ctlNavigator::UITabStrip1ActiveTab() const
{
    return m_tabStrip->ActiveTab();
}

QString ctlNavigator::ActiveTabCaption() const
{
    return m_tabStrip->ActiveTabCaption();
}

long ctlNavigator::GetUITabStripHeight() const
{
    return PixelsToTwips(m_tabStrip->height());
}

long ctlNavigator::GetUITabStripWidth() const
{
    return m_tabStrip->GetMinWidth();
}

int ctlNavigator::TabstripHeight() const
{
    return PixelsToTwips(m_tabStrip->height());
}

void ctlNavigator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UserControl_Resize();
}

void ctlNavigator::UserControl_Resize()
{
    try {
        // All sums are in twips and converted only for setGeometry. For a control of 6000 by 9000
        // with a strip 450 high, PaneWidth is 5940, PaneTop 510 and PaneHeight 8490.
        const int width = PixelsToTwips(this->width());
        const int height = PixelsToTwips(this->height());
        PaneLeft = kStripLeft;
        PaneWidth = width - kPaneMargin;
        PaneTop = PixelsToTwips(m_tabStrip->height()) + kPaneMargin;
        PaneHeight = height - PaneTop;
        m_tabStrip->setGeometry(
            TwipsToPixels(kStripLeft), 0, std::max(0, TwipsToPixels(width - 15)), m_tabStrip->height());
        // In a very small window the twips values can go below zero; the rectangle is cut off at
        // zero, the public Pane fields are not.
        const QRect pane(TwipsToPixels(PaneLeft), TwipsToPixels(PaneTop),
            std::max(0, TwipsToPixels(PaneWidth)), std::max(0, TwipsToPixels(PaneHeight)));
        // Only the current pane is moved. The others keep their old geometry until
        // UITabStrip1_Click makes them current and calls this again.
        switch (m_currentTab) {
        case Tabs::Contents:
            m_tree->SizeMove(pane);
            break;
        case Tabs::Index:
            m_index->SizeMove(pane);
            break;
        case Tabs::Search:
            m_search->SizeMove(pane);
            break;
        case Tabs::Favorites:
            m_favorites->SizeMove(pane);
            break;
        default:
            break;
        }
    } catch (...) {
    }
}

bool ctlNavigator::BuildAllBranches()
{
    if (!m_store)
        return false;
    bool built = true;
    // Database numbers start at 1 and a slot may hold no database, which is skipped. A failed
    // build does not stop the loop, so the remaining databases are still tried.
    for (int index = 1; index <= m_store->OpenDatabases.OpenDbCount(); ++index) {
        if (m_store->OpenDatabases.OpenDbDatabase(index)) {
            Guarded(QStringLiteral("UITabStrip1_Click"), [&] { BuildTreeDatabase(index); });
            // The node's tag decides, not whether the build threw: a branch still tagged as not
            // scanned makes the result false. A database without a node in the tree does not count
            // as unbuilt.
            const QString key = services::mGlobals::DatabaseKey(index);
            if (CodeTree().Exists(key) && EqualText(CodeTree().Tag(key), kNotScannedTag))
                built = false;
        }
    }
    return built;
}

void ctlNavigator::UITabStrip1_Click()
{
    const QString location = QStringLiteral("UITabStrip1_Click");
    m_app.MousePointer.SetMousePointer(services::mGlobals::MousePointers::Hourglass);
    const int tab = m_tabStrip->ActiveTab();
    // Has to precede UserControl_Resize, which places the pane of m_currentTab; otherwise the new
    // pane would appear with an outdated rectangle.
    m_currentTab = tab;
    UserControl_Resize();
    NavigatorPane* const panes[] = { m_tree, m_index, m_search, m_favorites };
    if (tab >= Tabs::Contents && tab <= Tabs::Favorites) {
        // Tab numbers start at 1 and the array at 0: for Search, tab 3, panes[2] stays and indexes
        // 0, 1 and 3 are hidden.
        for (int i = 0; i < 4; ++i) {
            if (i != tab - 1)
                Guarded(location, [&] { panes[i]->SetVisibility(false); });
        }
        NavigatorPane* pane = panes[tab - 1];
        Guarded(location, [&] { pane->SetVisibility(true); });
        bool allBuilt = true;
        if (tab == Tabs::Index || tab == Tabs::Search) {
            // Lets the pane just shown paint itself before the build, which can take long.
            QApplication::processEvents();
            // The Search list takes each hit's location from the tree, so it
            // always needs every branch.
            if (tab == Tabs::Search || (m_store && m_store->IndexListDirty))
                allBuilt = BuildAllBranches();
        }
        if (tab == Tabs::Favorites)
            Guarded(location, [&] { ShowTreeItemInFavorites(); });
        // Comes after the build so that the lists are filled from complete branches. The dirty
        // flag is set again only afterwards, so nothing done in Shown can cancel it.
        Guarded(location, [&] { pane->Shown(); });
        // A branch left unbuilt (its file was held) is listed at the next showing.
        if (!allBuilt && m_store)
            m_store->IndexListDirty = true;
        // Contents takes the focus only when really on screen; isVisible is also false while a
        // parent window is still hidden.
        if (tab != Tabs::Contents || m_tree->isVisible())
            Guarded(location, [&] { pane->Focus(); });
    }
    m_app.MousePointer.SetMousePointer(services::mGlobals::MousePointers::Default);
    // Also sent for a number outside the four tabs, in which case no pane was switched.
    emit ActiveTabChanged(tab);
}

void ctlNavigator::ShowTreeItemInFavorites()
{
    // Read at the first showing only. The flag is set after the reading, so a reading that throws
    // is tried again next time.
    if (!m_favorites->fFavoritesLoaded) {
        m_favorites->ReadFavoritesFromRegistry();
        m_favorites->fFavoritesLoaded = true;
    }
    // A database or folder leaves the current item as it was.
    const QString selected = tvwCode().SelectedKey();
    // A routine node stands for the code item it belongs to, since favorites are kept for items.
    const QString item = services::mGlobals::IsRoutineNode(selected)
        ? services::mGlobals::CodeKeyOfRoutine(selected)
        : selected;
    if (services::mGlobals::IsCodeNode(item) && CodeTree().Exists(item))
        m_favorites->SetViewFavoritesText(item, CodeTree().Text(item));
}

bool ctlNavigator::fAddToHistory() const
{
    return m_selection->fAddToHistory;
}

void ctlNavigator::SetAddToHistory(bool add)
{
    m_selection->fAddToHistory = add;
}

void ctlNavigator::SyncSelected(bool forceNow)
{
    m_selection->SyncSelected(forceNow);
}

void ctlNavigator::SimulateNodeClickEx(const QString& nodeKey)
{
    m_selection->SimulateNodeClickEx(nodeKey);
}

bool ctlNavigator::IsRoutineNodeMovedOrDeleted(const QString& nodeKey)
{
    return m_selection->IsRoutineNodeMovedOrDeleted(nodeKey);
}

void ctlNavigator::BuildTreeDatabase(int iDim)
{
    // Without a store the call does nothing. A failure of the build itself passes to the caller,
    // which is why BuildAllBranches wraps this call in Guarded.
    if (m_store)
        Builder().BuildTreeDatabase(iDim);
}

void ctlNavigator::ClearAllMemberNodes()
{
    m_tree->ClearAllMemberNodes();
}

void ctlNavigator::InsureNodeIsOrdered(const QString& parentKey, bool recurse)
{
    Guarded(
        QStringLiteral("InsureNodeIsOrdered"), [&] { Builder().InsureNodeIsOrdered(parentKey, recurse); });
}

void ctlNavigator::InsureIconExists(const QString& key)
{
    m_tree->InsureIconExists(key);
}

void ctlNavigator::EditAction(int action)
{
    m_menus->EditAction(action);
}

void ctlNavigator::LaunchCompact()
{
    m_menus->LaunchCompact();
}

bool ctlNavigator::ATextIsSelected() const
{
    return m_menus->ATextIsSelected();
}

bool ctlNavigator::ATextIsVisible() const
{
    return m_menus->ATextIsVisible();
}

void ctlNavigator::OnNewFolder()
{
    m_editing->OnNewFolder();
}

QString ctlNavigator::OnNewFolderEx(const QString& name)
{
    return m_editing->OnNewFolderEx(name);
}

QString ctlNavigator::OnNewFolderEx2(const QString& parentKey, const QString& name)
{
    return m_editing->OnNewFolderEx2(parentKey, name);
}

void ctlNavigator::OnDelete()
{
    // Every path to a delete (Edit > Delete included) ends here, so the
    // library's protection is kept here once.
    bool readOnly = true;
    // Starts from true, so if the check itself fails, the node counts as read-only and nothing is
    // deleted.
    Guarded(QStringLiteral("OnDelete"), [&] { readOnly = IsReadOnlyNode(tvwCode().SelectedKey()); });
    if (!readOnly)
        m_operations->OnDelete();
}

void ctlNavigator::ClearCodeSearchLists()
{
    // The three steps share one guard: if clearing the index throws, the search list and the
    // favorites text stay as they were.
    Guarded(QStringLiteral("ClearCodeSearchLists"), [&] {
        m_index->Clear();
        m_search->Clear();
        m_favorites->SetViewFavoritesText(QString(), QString());
    });
}

void ctlNavigator::RefreshSearch()
{
    Guarded(QStringLiteral("RefreshSearch"), [&] { m_search->RefreshSearch(); });
}

void ctlNavigator::SetViewFavoritesText(const QString& sKeyTemp, const QString& sTopic)
{
    Guarded(
        QStringLiteral("SetViewFavoritesText"), [&] { m_favorites->SetViewFavoritesText(sKeyTemp, sTopic); });
}

void ctlNavigator::OnNewCode(int initialTab)
{
    Host().OnNewCode(initialTab);
}

void ctlNavigator::ExportCode(const QString& nodeKey)
{
    Host().ExportCode(nodeKey);
}

bool ctlNavigator::IsReadOnlyNode(const QString& nodeKey)
{
    // With LibraryEditable on, no node is read-only, whichever database it is in; without a store
    // there is nothing to look up.
    if (m_flags.LibraryEditable || !m_store)
        return false;
    // The library test is made with an item's key, so a routine node is first traced back to its
    // item.
    const QString key = services::mGlobals::IsRoutineNode(nodeKey)
        ? services::mGlobals::CodeKeyOfRoutine(nodeKey)
        : nodeKey;
    return store::mDatabaseSupport::IsVXDatabase(*m_store, key);
}

bool ctlNavigator::IsExportableStyle()
{
    // The default passed is True, so a setting that was never saved gives the exportable style.
    return EqualText(m_app.AppSettings
                         .GetSetting(QStringLiteral("Settings"), QStringLiteral("OnlyPublicVisible"),
                             Variant(QStringLiteral("True")))
                         .SafeString(),
        QStringLiteral("True"));
}

} // namespace vx::explorer::ui
