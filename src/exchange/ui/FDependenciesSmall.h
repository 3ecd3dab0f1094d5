// The export of several items asks here, once, for the project that the
// ticked form-like items go into ("Export Designer Dependencies"), from a
// combo box that remembers the last 20 names ("DepProjects").
#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;

namespace vx::services {
class AppContext;
}

namespace vx::exchange::ui {

class FDependenciesSmall : public QDialog {
    Q_OBJECT
public:
    FDependenciesSmall(services::AppContext& app, QWidget* parent = nullptr);

    // True for "&OK"; either way destinationProjectName gets the combo's text.
    bool GetChoice(QString& destinationProjectName);

    // Tests answer the shown dialog through this instead of the user.
    std::function<int(FDependenciesSmall&)> answer;

    QComboBox& Combo1() { return *m_combo; }
    QPushButton& OkButton() { return *m_ok; }

private:
    services::AppContext& m_app;
    QComboBox* m_combo;
    QPushButton* m_ok;
};

} // namespace vx::exchange::ui
