// What the exchange's dialogs share: the destination project names both
// dependency dialogs remember ("DepProjects", the last 20, newest first),
// their help, their heading, the window placement each restores and saves,
// and the program's message box for the questions a store run asks.
#pragma once

#include "services/ErrorReport.h"

#include <QString>
#include <functional>

class QComboBox;
class QDialog;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace vx::services {
class AppContext;
}

namespace vx::store {
class StoreContext;
}

namespace vx::exchange::ui {

inline constexpr int kDepProjectsCount = 20;
inline const QString kDepProjectsKey = QStringLiteral("DepProjects");

// Fills the combo box with the history; its text is the most recent name.
void LoadDepProjects(services::AppContext& app, QComboBox& combo);
// Puts a confirmed name at the top of the history and stores it.
void RememberDepProject(services::AppContext& app, const QString& name);
// The row "The component will be inserted in a project named:" with the
// editable box of destination names, added to the layout.
QComboBox* AddDestinationRow(QVBoxLayout& layout, QWidget& dialog);
// Runs a dependency dialog through run (its exec, or a test's answer) with
// the program's modal flag set meanwhile; then hides it and saves its placement.
int RunDependencyDialog(services::AppContext& app, QDialog& dialog, const std::function<int()>& run);

// Opens the help's contents on the topic; nothing when there is no help.
void ShowHelpTopic(services::AppContext& app, const QString& topic);
// The help both dependency dialogs open.
void ShowDependenciesHelp(services::AppContext& app);

QLabel* BoldLabel(const QString& text, QWidget* parent);
// The program's name in bold over the dialog's own title, at the top of the
// layout; with the product picture at their right when asked for.
void AddHeading(QVBoxLayout& layout, QWidget& dialog, const QString& title, bool picture = false);

// A label for a path that may be far longer than the dialog is wide. It
// wraps, also after a folder separator where a line has no blank, at the
// width of `columns` average characters, and is as high as its path needs:
// the whole path shows and the window keeps its width.
QLabel* PathLabel(QWidget* parent, int columns = 64);
void SetPathText(QLabel& label, const QString& path);

// Restores the window's placement or centres it; saves it again.
void RestorePlacement(services::AppContext& app, QWidget& form);
void SavePlacement(services::AppContext& app, QWidget& form);

// The program's message box, for the questions a writer or a merge may ask.
class StoreBoxes : public services::MessagePresenter {
public:
    explicit StoreBoxes(store::StoreContext& store)
        : m_store(store)
    {
    }
    services::MessageAnswer ShowMessage(const services::MessageRequest& request) override;

private:
    store::StoreContext& m_store;
};

} // namespace vx::exchange::ui
