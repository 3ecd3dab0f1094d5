#include "exchange/ui/ExchangeDialogs.h"

#include "services/AppContext.h"
#include "services/RememberedEntries.h"
#include "services/ui/FMsgBox.h"
#include "services/ui/FormPlacement.h"

#include <QComboBox>

namespace vx::exchange::ui {

void LoadDepProjects(services::AppContext& app, QComboBox& combo)
{
    const QStringList history
        = services::RememberedEntries::Load(app.AppSettings, kDepProjectsKey, kDepProjectsCount);
    combo.clear();
    combo.addItems(history);
    combo.setEditText(history.value(0));
}

void RememberDepProject(services::AppContext& app, const QString& name)
{
    using namespace services::RememberedEntries;
    QStringList history = Load(app.AppSettings, kDepProjectsKey, kDepProjectsCount);
    AddEntry(history, name, kDepProjectsCount);
    Save(app.AppSettings, kDepProjectsKey, history, kDepProjectsCount);
}

void ShowDependenciesHelp(services::AppContext& app)
{
    if (!app.HtmlHelp)
        return;
    app.HtmlHelp->ShowContents();
    app.HtmlHelp->ShowTopic(QStringLiteral("htm/HowHandlesComponentDependencies.htm"));
}

void RestorePlacement(services::AppContext& app, QWidget& form)
{
    services::ui::PlaceOnLoad(app, form);
}

void SavePlacement(services::AppContext& app, QWidget& form)
{
    if (app.FormRestore && services::ui::EachWindowPersistent(app.AppSettings))
        app.FormRestore->SavePosition(form);
}

} // namespace vx::exchange::ui
