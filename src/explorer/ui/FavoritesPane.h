// The Favorites tab: bookmarked items with their locations, kept in the
// settings. Owned by ctlNavigator, which shows and places it.
#pragma once

#include "explorer/ui/NavigatorPane.h"

#include <QString>

namespace vx::explorer::ui {

class ctlNavigator;

class FavoritesPane : public NavigatorPane {
    Q_OBJECT
public:
    explicit FavoritesPane(ctlNavigator& navigator);

    // The tab was shown: reads the favourites once and shows the tree's item.
    void Shown() override;

    void SetViewFavoritesText(const QString& sKeyTemp, const QString& sTopic);
    void ReadFavoritesFromRegistry();
    void SaveFavoritesToRegistry();
    // A database was renamed: its favourites' locations follow.
    void UpdateFavoritesLocation(const QString& newName, const QString& oldName, const QString& databaseId);
    // The pane's buttons by index: 0 "Re&move", 1 "&Display", 2 "&Add".
    void cmdFavorites_Click(int index);
    // Starts renaming the selected favourite.
    void StartRename();
    bool AddEnabled() const;

    bool fFavoritesLoaded = false;

private:
    ctlNavigator& m_navigator;
};

} // namespace vx::explorer::ui
