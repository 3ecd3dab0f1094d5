/*
 * Shows the favourites as a list and lets the user add, open, rename and remove them. Row n of the
 * widget stands for entry n of m_favorites.Rows, so additions and removals change the entries
 * first and ShowRows then fills the widget anew. m_showing is set while the pane itself writes to
 * the rows, so that RowEdited does not take this for an edit by the user. SetViewFavoritesText
 * supplies the key that a later add will store. Buttons, double click and Enter all go through
 * cmdFavorites_Click.
 */
#include "explorer/ui/FavoritesPane.h"

#include "explorer/ui/ItemList.h"
#include "explorer/ui/NavigatorMenus.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/controls/TreeView.h"
#include "services/AppContext.h"
#include "store/StoreContext.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace vx::explorer::ui {

namespace {
const QString kOpenError = QStringLiteral("Error opening favorite item");
}

FavoritesPane::FavoritesPane(ctlNavigator& navigator)
    : NavigatorPane(&navigator)
    , m_navigator(navigator)
{
    setObjectName(QStringLiteral("FavoritesPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new ItemList(QStringLiteral("lstFavMain"), this);
    // The menu opens at the right release (FavMenuPending), as in the tree;
    // Qt's own context-menu event would come at the press.
    m_list->setContextMenuPolicy(Qt::PreventContextMenu);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The order here fixes the button numbers that cmdFavorites_Click and the m_buttons accesses
    // rely on.
    const char* captions[] = { "Re&move", "&Display", "&Add" };
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        m_buttons[i]->setObjectName(QStringLiteral("cmdFavorites%1").arg(i));
        // The number is captured by value, so each button keeps its own after the loop has moved
        // on.
        connect(m_buttons[i], &QPushButton::clicked, this, [this, i] { cmdFavorites_Click(i); });
    }
    buttons->addWidget(m_buttons[0]);
    buttons->addWidget(m_buttons[1]);
    layout->addLayout(buttons);
    m_label = new QLabel(QStringLiteral("Current item:"), this);
    m_label->setObjectName(QStringLiteral("lblFavTopic"));
    m_topic = new QLineEdit(this);
    m_topic->setObjectName(QStringLiteral("txtFavCurrentTopic"));
    // The box's own frame stands for the sunken frame drawn around it, as
    // the Index tab's box does; without either it reads as a stray strip.
    m_label->setBuddy(m_topic);
    layout->addWidget(m_label);
    layout->addWidget(m_topic);
    auto* add = new QHBoxLayout;
    add->addStretch(1);
    add->addWidget(m_buttons[2]);
    layout->addLayout(add);
    // Starts with nothing to add: box and "&Add" are disabled. Both calls need the list, the box
    // and the buttons to exist already.
    SetViewFavoritesText(QString(), QString());
    SetFavButtonsState();

    m_list->installEventFilter(this);
    m_buttons[2]->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { cmdFavorites_Click(1); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { SetFavButtonsState(); });
    connect(m_list, &QTreeWidget::itemChanged, this, &FavoritesPane::RowEdited);
    // Mouse events of an item view arrive at its viewport and key events at the view itself, so
    // the filter is installed on both.
    m_list->viewport()->installEventFilter(this);
    // While the tree has no nodes, text put into the box is removed at once. The clear raises
    // textChanged again, and the test for empty text ends it there.
    connect(m_topic, &QLineEdit::textChanged, this, [this] {
        if (m_navigator.CodeTree().Count() == 0 && !m_topic->text().isEmpty())
            m_topic->clear();
    });
}

void FavoritesPane::Focus()
{
    // A disabled box cannot take the focus, so the list gets it instead.
    if (m_topic->isEnabled())
        m_topic->setFocus();
    else
        m_list->setFocus();
}

void FavoritesPane::SetViewFavoritesText(const QString& sKeyTemp, const QString& sTopic)
{
    FavCurrentKey = sKeyTemp;
    m_topic->setText(sTopic);
    // An add needs both a key and a text, and blanks alone do not count: a key with the topic "  "
    // leaves box and button disabled.
    const bool usable = !sKeyTemp.trimmed().isEmpty() && !sTopic.trimmed().isEmpty();
    m_topic->setEnabled(usable);
    m_buttons[2]->setEnabled(usable);
}

bool FavoritesPane::AddEnabled() const
{
    return m_buttons[2]->isEnabled();
}

void FavoritesPane::ShowRows()
{
    // Adding rows and changing their flags can raise itemChanged, which RowEdited has to ignore
    // during the refill.
    m_showing = true;
    // The current row is lost here, so a caller that wants one has to set it after ShowRows.
    m_list->clear();
    for (const Favorite& favorite : m_favorites.Rows) {
        m_list->AddRow(favorite.Key, favorite.Name, favorite.Location);
        QTreeWidgetItem* item = m_list->topLevelItem(m_list->topLevelItemCount() - 1);
        // Without this flag the view refuses the editor that StartRename asks for.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    m_showing = false;
}

// Does not set fFavoritesLoaded. Until that is done elsewhere, SaveFavoritesToRegistry writes
// nothing.
void FavoritesPane::ReadFavoritesFromRegistry()
{
    m_favorites.Read(m_navigator.App().AppSettings);
    ShowRows();
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    SetFavButtonsState();
}

void FavoritesPane::SaveFavoritesToRegistry()
{
    // Without this test a run that never read the favourites would replace the stored ones with an
    // empty list.
    if (fFavoritesLoaded)
        m_favorites.Save(m_navigator.App().AppSettings);
}

void FavoritesPane::UpdateFavoritesLocation(
    const QString& newName, const QString& oldName, const QString& databaseId)
{
    m_favorites.UpdateLocation(newName, oldName, databaseId);
    ShowRows();
}

void FavoritesPane::SetFavButtonsState()
{
    const bool selected = m_list->currentItem() != nullptr;
    m_buttons[0]->setEnabled(selected);
    m_buttons[1]->setEnabled(selected);
}

void FavoritesPane::cmdFavorites_Click(int index)
{
    m_navigator.Guarded(QStringLiteral("cmdFavorites_Click"), [&] {
        // With no current item indexOfTopLevelItem gives -1, which RemoveFavoritesItem ignores.
        if (index == 0)
            RemoveFavoritesItem(m_list->indexOfTopLevelItem(m_list->currentItem()));
        else if (index == 1)
            DisplayFavoritesItem();
        else if (index == 2)
            AddNewFavoritesItem();
    });
}

void FavoritesPane::AddNewFavoritesItem()
{
    // The name comes from the box as it reads now, so a text the user has changed there is passed
    // on, together with the key set by SetViewFavoritesText.
    const auto result = m_favorites.Add(m_navigator.Store(), FavCurrentKey, m_topic->text());
    if (result == FavoritesList::AddResult::AlreadyThere) {
        services::AppContext& app = m_navigator.App();
        // The application's own message boxes are used when they are present, otherwise Qt's.
        if (app.Boxes) {
            app.Boxes->Answer({ app.AppSettings.AppName(), QString(),
                QStringLiteral("This topic is already marked in Favorites !"),
                services::ImageTypes::Information, QStringLiteral("OK"), QString(), false });
        } else {
            QMessageBox::information(this, QApplication::applicationName(),
                QStringLiteral("This topic is already marked in Favorites !"));
        }
        m_navigator.Focus();
    } else if (result == FavoritesList::AddResult::Added) {
        ShowRows();
        // The new entry is taken to be the last one: with three favourites before the add, row 3
        // becomes current.
        m_list->setCurrentItem(m_list->topLevelItem(m_list->topLevelItemCount() - 1));
    }
    SetFavButtonsState();
}

void FavoritesPane::RemoveFavoritesItem(int row)
{
    if (row < 0 || row >= int(m_favorites.Rows.size()))
        return;
    // Erasing entry 1 of 0, 1, 2 makes the old entry 2 the new entry 1. The refill right after
    // gives the widget the same numbers again.
    m_favorites.Rows.erase(m_favorites.Rows.begin() + row);
    ShowRows();
    SetFavButtonsState();
}

void FavoritesPane::StartRename()
{
    // Only opens the editor. The new text comes back through itemChanged and is handled in
    // RowEdited.
    if (QTreeWidgetItem* item = m_list->currentItem())
        m_list->editItem(item, 0);
}

void FavoritesPane::RowEdited(QTreeWidgetItem* item, int column)
{
    // Column 0 holds the name; a change in the location column is no rename.
    if (m_showing || column != 0)
        return;
    const int row = m_list->indexOfTopLevelItem(item);
    if (row < 0 || row >= int(m_favorites.Rows.size()))
        return;
    m_favorites.Rename(std::size_t(row), item->text(0));
    // A blank name keeps the old one: shown again at once.
    if (m_favorites.Rows[std::size_t(row)].Name != item->text(0)) {
        // The setText raises itemChanged and would call this method again for the text it is just
        // putting back.
        m_showing = true;
        item->setText(0, m_favorites.Rows[std::size_t(row)].Name);
        m_showing = false;
    }
}

// Locates the item behind the current favourite and then jumps to it, or tells the user why that
// is not possible. The pointer is an hourglass until the end, also while a message is open.
void FavoritesPane::DisplayFavoritesItem()
{
    store::StoreContext& store = m_navigator.Store();
    store.App.MousePointer.SetMousePointer(services::mGlobals::MousePointers::Hourglass);
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (row >= 0 && row < int(m_favorites.Rows.size())) {
        QString nodeKey;
        // The callback lets Locate have a database's branch built, as the item's node may not be
        // in the tree yet. The key of the node comes back in nodeKey.
        const auto found = m_favorites.Locate(
            store, m_favorites.Rows[std::size_t(row)],
            [this](int index) { m_navigator.BuildTreeDatabase(index); }, nodeKey);
        if (found == FavoritesList::Found::DatabaseNotOpen) {
            store.ShowMessage({ kOpenError,
                QStringLiteral("Code item not found, container database not available."),
                QStringLiteral(
                    "The database that contains the code item this favorite points to is not currently "
                    "opened.\r\n\r\n"
                    "If you still want to open this code item, please open its container database first."),
                services::ImageTypes::Warning, QStringLiteral("&Close"), QString(), false });
            m_navigator.Focus();
        } else if (found == FavoritesList::Found::ItemGone) {
            const auto answer = store.ShowMessage({ kOpenError,
                QStringLiteral("Code item not found. Delete this favorite item?"),
                QStringLiteral("The code item this favorite points to does not exist any more in the "
                               "corresponding database.\r\n\r\n"
                               "You can choose to delete this favorite item or to keep it, but it will "
                               "probably never work again."),
                services::ImageTypes::Question, QStringLiteral("&Delete"), QStringLiteral("&Keep"), false });
            // Choice 0 is "&Delete". The row number was taken before the question and names the
            // entry to remove.
            if (answer.choice == 0)
                RemoveFavoritesItem(row);
            m_navigator.Focus();
        } else {
            JumpToItem(m_navigator, nodeKey, true);
            emit m_navigator.OnFocusItem();
        }
    }
    store.App.MousePointer.SetMousePointer(services::mGlobals::MousePointers::Default, true);
}

// Handles the right button on the viewport, and Enter and the Tab keys on the list and "&Add".
// Returning true ends the event here, so the widget does not see it; what is not handled goes on
// to the base class.
bool FavoritesPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (event->type() == QEvent::MouseButtonPress) {
            // Each press starts afresh: a left press between a right press and its release cancels
            // the menu.
            FavMenuPending = false;
            if (mouse->button() == Qt::RightButton) {
                QTreeWidgetItem* row = m_list->itemAt(at);
                if (!row)
                    m_list->clearSelection();
                // Off the rows this sets a null current item, so that the remove and display
                // buttons go off as well.
                m_list->setCurrentItem(row);
                SetFavButtonsState();
                FavMenuPending = true;
                // The list does not get the right press, so the selection made here is the one
                // that holds.
                return true;
            }
        } else if (mouse->button() == Qt::RightButton && std::exchange(FavMenuPending, false)) {
            // The place is that of the release, which may differ from the press. The current item
            // is still the one chosen at the press.
            const bool onRow = m_list->itemAt(at) != nullptr && m_list->currentItem() != nullptr;
            // An exception must not travel out through Qt's event handling.
            try {
                m_navigator.Menus().ShowFavoritesMenu(onRow, AddEnabled());
            } catch (...) {
            }
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_list) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // While a name is being edited, Enter is left to the editor.
                if (!m_list->IsEditing()) {
                    cmdFavorites_Click(1);
                    return true;
                }
            } else if (key->key() == Qt::Key_Backtab) {
                if (m_buttons[2]->isEnabled())
                    m_buttons[2]->setFocus();
                else
                    m_topic->setFocus();
                return true;
            }
        } else if (watched == m_buttons[2] && key->key() == Qt::Key_Tab) {
            // Together with Backtab on the list this closes the ring: Tab on "&Add" leads to the
            // list, and Backtab leads from there to "&Add" when it is enabled.
            m_list->setFocus();
            return true;
        }
    }
    return NavigatorPane::eventFilter(watched, event);
}

} // namespace vx::explorer::ui
