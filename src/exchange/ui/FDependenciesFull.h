// The single export's dependency question ("Export Designer Dependencies"):
// the user controls the component needs, each with a check box, and the
// name of the project it goes into, from a combo box that remembers the
// last 20 names ("DepProjects"). The export asks it once per form-like item.
#pragma once

#include "exchange/ItemExport.h"
#include "exchange/ui/ExchangeDialogs.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QListWidget;
class QPushButton;

namespace vx::services {
class AppContext;
}

namespace vx::exchange::ui {

class FDependenciesFull : public QDialog, public DependencyChooser {
    Q_OBJECT
public:
    FDependenciesFull(services::AppContext& app, QWidget* parent = nullptr);

    bool GetChoice(QList<DependencyEntry>& entries, QString& destinationProjectName) override;
    // Fills the list from the dependencies, each with its box.
    void BuildList(const QList<DependencyEntry>& entries);

    // Tests answer the shown dialog through this instead of the user.
    std::function<int(FDependenciesFull&)> answer;

    QComboBox& Combo1() { return *m_combo; }
    QListWidget& ListView1() { return *m_list; }
    QPushButton& OkButton() { return *m_ok; }

private:
    void UpdateOk();

    services::AppContext& m_app;
    QComboBox* m_combo;
    QListWidget* m_list;
    QPushButton* m_ok;
};

} // namespace vx::exchange::ui
