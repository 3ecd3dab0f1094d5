// What the store's two dialogs share: their header, the window placement on
// loading and unloading, and the help topic.
#pragma once

#include "services/AppContext.h"

#include <QString>

class QDialog;
class QLayout;

namespace vx::store::ui {

// "Quilmar Vorlex 2000" over the dialog's own title, with the product picture.
QLayout* MakeHeader(QDialog& dialog, const QString& title);

// Placement by the saved one (Settings\Persistence\EachWindow) or centred.
void PlaceOnLoad(services::AppContext& context, QDialog& dialog);
void SaveOnUnload(services::AppContext& context, QDialog& dialog);

void ShowHelpTopic(services::AppContext& context, const QString& topic);

} // namespace vx::store::ui
