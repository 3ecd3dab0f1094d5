#include "explorer/ui/FavoritesPane.h"

#include "explorer/ui/ctlNavigator.h"

namespace vx::explorer::ui {

FavoritesPane::FavoritesPane(ctlNavigator& navigator)
    : NavigatorPane(&navigator)
    , m_navigator(navigator)
{
    setObjectName(QStringLiteral("FavoritesPane"));
}

void FavoritesPane::Shown() {}

void FavoritesPane::SetViewFavoritesText(const QString&, const QString&) {}

void FavoritesPane::ReadFavoritesFromRegistry()
{
    fFavoritesLoaded = true;
}

void FavoritesPane::SaveFavoritesToRegistry() {}

void FavoritesPane::UpdateFavoritesLocation(const QString&, const QString&, const QString&) {}

void FavoritesPane::cmdFavorites_Click(int) {}

void FavoritesPane::StartRename() {}

bool FavoritesPane::AddEnabled() const
{
    return false;
}

} // namespace vx::explorer::ui
