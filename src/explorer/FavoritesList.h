// The Favorites tab's list: bookmarked items named by their database's ID and
// their CodeId, so that they survive the databases being opened in another
// order. Read from and written to the settings section "FavoritesList" (one
// value per favourite: the key, character 11 and the location as its name,
// the display name as its data). Owned by the Favorites pane, which shows it.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace vx::services {
class CAppSettings;
}
namespace vx::store {
class StoreContext;
}

namespace vx::explorer {

struct Favorite {
    QString Key; // FavoriteKey: the 29-character database ID and the CodeId
    QString Name;
    QString Location;
};

inline const QString kFavoritesSection = QStringLiteral("FavoritesList");

class FavoritesList {
public:
    std::vector<Favorite> Rows;

    // Appends the stored favourites; values without character 11 in their
    // name, or with a blank name or data, are skipped.
    void Read(services::CAppSettings& settings);
    // Rewrites the section from the rows, in their order.
    void Save(services::CAppSettings& settings) const;

    enum class AddResult { Added, AlreadyThere, NotPossible };
    // Bookmarks the item node under the trimmed name, located where the tree
    // shows it now. NotPossible: no name, no database ID, no such node.
    AddResult Add(store::StoreContext& context, const QString& codeKey, const QString& name);

    // A database was renamed: the locations of its favourites follow.
    void UpdateLocation(const QString& newName, const QString& oldName, const QString& databaseId);

    // A favourite renamed in place; a blank name keeps the old one.
    void Rename(std::size_t row, const QString& name);

    enum class Found { Item, DatabaseNotOpen, ItemGone };
    // Where the favourite's item is in the tree now. An unbuilt database is
    // built first through buildBranch (with its database index).
    Found Locate(store::StoreContext& context, const Favorite& favorite,
        const std::function<void(int)>& buildBranch, QString& nodeKey) const;
};

} // namespace vx::explorer
