// What the exchange's dialogs share: the destination project names both
// dependency dialogs remember ("DepProjects", the last 20, newest first),
// their help, and the window placement each restores and saves.
#pragma once

#include <QString>

class QComboBox;
class QWidget;

namespace vx::services {
class AppContext;
}

namespace vx::exchange::ui {

inline constexpr int kDepProjectsCount = 20;
inline const QString kDepProjectsKey = QStringLiteral("DepProjects");

// Fills the combo box with the history; its text is the most recent name.
void LoadDepProjects(services::AppContext& app, QComboBox& combo);
// Puts a confirmed name at the top of the history and stores it.
void RememberDepProject(services::AppContext& app, const QString& name);

// The help both dialogs open.
void ShowDependenciesHelp(services::AppContext& app);

// Restores the window's placement or centres it; saves it again.
void RestorePlacement(services::AppContext& app, QWidget& form);
void SavePlacement(services::AppContext& app, QWidget& form);

} // namespace vx::exchange::ui
