// The Favorites tab: bookmarked items with their locations, kept in the
// settings (the row work is FavoritesList). "&Add" bookmarks the tree's
// current item, "&Display" opens a favourite, "Re&move" drops it; a right
// press opens the favourites menu. Owned by ctlNavigator, which shows and
// places it.
#pragma once

#include "explorer/FavoritesList.h"
#include "explorer/ui/NavigatorPane.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

namespace vx::explorer::ui {

class ctlNavigator;
class ItemList;

class FavoritesPane : public NavigatorPane {
    Q_OBJECT
public:
    explicit FavoritesPane(ctlNavigator& navigator);

    void Focus() override;

    void SetViewFavoritesText(const QString& sKeyTemp, const QString& sTopic);
    void ReadFavoritesFromRegistry();
    // Only when the favourites were read in this run.
    void SaveFavoritesToRegistry();
    // A database was renamed: its favourites' locations follow.
    void UpdateFavoritesLocation(const QString& newName, const QString& oldName, const QString& databaseId);
    // The pane's buttons by index: 0 "Re&move", 1 "&Display", 2 "&Add".
    void cmdFavorites_Click(int index);
    // Starts renaming the selected favourite.
    void StartRename();
    bool AddEnabled() const;
    void DisplayFavoritesItem();

    bool fFavoritesLoaded = false;
    QString FavCurrentKey;
    // A right press on the list asks for the menu at its release.
    bool FavMenuPending = false;

    ItemList& lstFavMain() { return *m_list; }
    QLineEdit& txtFavCurrentTopic() { return *m_topic; }
    QPushButton& cmdFavorites(int index) { return *m_buttons[index]; }
    const FavoritesList& List() const { return m_favorites; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddNewFavoritesItem();
    void RemoveFavoritesItem(int row);
    void SetFavButtonsState();
    void ShowRows();
    void RowEdited(QTreeWidgetItem* item, int column);

    ctlNavigator& m_navigator;
    FavoritesList m_favorites;
    ItemList* m_list;
    QLabel* m_label;
    QLineEdit* m_topic;
    QPushButton* m_buttons[3];
    bool m_showing = false;
};

} // namespace vx::explorer::ui
