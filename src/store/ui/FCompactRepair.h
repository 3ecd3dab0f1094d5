// The dialog "Compact Databases": the open databases, each checked, are
// repaired and compacted one after another on Start. The main window loads
// it, shows it modally and deletes it.
#pragma once

#include "store/StoreContext.h"

#include <QDialog>

class QListWidget;
class QProgressBar;
class QPushButton;

namespace vx::store::ui {

class FCompactRepair : public QDialog {
    Q_OBJECT
public:
    explicit FCompactRepair(StoreContext& context, QWidget* parent = nullptr);
    ~FCompactRepair() override;

    // Whether a database is checked (the form's AtLeasOneChecked).
    bool AtLeasOneChecked() const;
    // Runs every checked database; true when all of them succeeded.
    bool cmdStart_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Bar;
    void EnableStart();
    void Close();

    StoreContext& m_context;
    QListWidget* m_list;
    QProgressBar* m_progress;
    QPushButton* m_help;
    QPushButton* m_start;
    QPushButton* m_close;
    bool m_placed = false;
};

} // namespace vx::store::ui
