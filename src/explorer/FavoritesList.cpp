#include "explorer/FavoritesList.h"

#include "explorer/TreeNodes.h"
#include "platform/controls/TreeModel.h"
#include "services/CAppSettings.h"
#include "services/NodeKeys.h"
#include "store/CodeDatabaseFile.h"
#include "store/StoreContext.h"

#include <QStringList>

namespace vx::explorer {

namespace {
constexpr QChar kSeparator = QChar(11);
}

void FavoritesList::Read(services::CAppSettings& settings)
{
    QStringList names;
    if (!settings.GetAllSettings(kFavoritesSection, names))
        return;
    for (const QString& name : names) {
        const QString data = settings.GetSetting(kFavoritesSection, name, Variant(QString())).SafeString();
        const qsizetype at = name.indexOf(kSeparator);
        if (name.trimmed().isEmpty() || data.trimmed().isEmpty() || at < 0)
            continue;
        Rows.push_back(Favorite { name.left(at), data, name.mid(at + 1) });
    }
}

void FavoritesList::Save(services::CAppSettings& settings) const
{
    settings.DeleteSetting(kFavoritesSection);
    for (const Favorite& favorite : Rows)
        settings.SaveSetting(
            kFavoritesSection, favorite.Key + kSeparator + favorite.Location, Variant(favorite.Name));
}

FavoritesList::AddResult FavoritesList::Add(
    store::StoreContext& context, const QString& codeKey, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || codeKey.isEmpty())
        return AddResult::NotPossible;
    const QString id
        = store::mDatabaseSupport::GetQmCodeDatabaseID(context, services::mGlobals::GetIndex(codeKey));
    if (id.size() != store::kDatabaseIdLength || !context.CodeTree.Exists(codeKey))
        return AddResult::NotPossible;
    const QString parent = context.CodeTree.Parent(codeKey);
    if (parent.isEmpty())
        return AddResult::NotPossible;
    const QString key = id + codeKey.mid(6);
    for (const Favorite& favorite : Rows)
        if (favorite.Key == key)
            return AddResult::AlreadyThere;
    Rows.push_back(Favorite { key, trimmed, context.CodeTree.FullPath(parent) });
    return AddResult::Added;
}

void FavoritesList::UpdateLocation(const QString& newName, const QString& oldName, const QString& databaseId)
{
    if (oldName.isEmpty())
        return;
    for (Favorite& favorite : Rows) {
        if (favorite.Key.left(store::kDatabaseIdLength)
                .compare(databaseId.left(store::kDatabaseIdLength), Qt::CaseInsensitive)
            != 0)
            continue;
        const qsizetype at = favorite.Location.indexOf(oldName, 0, Qt::CaseInsensitive);
        if (at >= 0)
            favorite.Location = newName + favorite.Location.mid(at + oldName.size());
    }
}

void FavoritesList::Rename(std::size_t row, const QString& name)
{
    if (row < Rows.size() && !name.trimmed().isEmpty())
        Rows[row].Name = name;
}

FavoritesList::Found FavoritesList::Locate(store::StoreContext& context, const Favorite& favorite,
    const std::function<void(int)>& buildBranch, QString& nodeKey) const
{
    const QString databaseKey
        = store::mDatabaseSupport::GetDbKeyFromID(context, favorite.Key.left(store::kDatabaseIdLength));
    if (databaseKey.isEmpty())
        return Found::DatabaseNotOpen;
    const int index = services::mGlobals::GetIndex(databaseKey);
    if (!IsBranchBuilt(context.CodeTree, index) && buildBranch)
        buildBranch(index);
    nodeKey = databaseKey + u'B' + favorite.Key.mid(store::kDatabaseIdLength);
    return context.CodeTree.Exists(nodeKey) ? Found::Item : Found::ItemGone;
}

} // namespace vx::explorer
