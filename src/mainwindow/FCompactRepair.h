// The dialog "Compact Databases": the open databases with a check box each,
// compacted one after another on Start with the dialog's own progress bar.
// The main window's Compact command creates it, shows it modally and deletes it.
#pragma once

#include <QDialog>

class QListWidget;
class QProgressBar;
class QPushButton;

namespace vx::store {
class StoreContext;
}

namespace vx::mainwindow {

class FCompactRepair : public QDialog {
    Q_OBJECT
public:
    FCompactRepair(store::StoreContext& store, QWidget* parent = nullptr);
    ~FCompactRepair() override;

    QListWidget* List() const { return lstActions; }
    void Start();

private:
    void UpdateStart();

    store::StoreContext& m_store;
    QListWidget* lstActions;
    QProgressBar* pbrProgress;
    QPushButton* cmdHelp;
    QPushButton* cmdStart;
    QPushButton* cmdClose;
};

} // namespace vx::mainwindow
