// The dialog "Compact Databases": the open databases, each checked, are
// repaired and compacted one after another on Start. The main window loads
// it, shows it modally and deletes it.
#pragma once

#include "store/ui/DialogParts.h"

class QListWidget;
class QProgressBar;

namespace vx::store::ui {

class FCompactRepair : public StoreDialog {
    Q_OBJECT
public:
    explicit FCompactRepair(StoreContext& context, QWidget* parent = nullptr);

    // Whether a database is checked (the form's AtLeasOneChecked).
    bool AtLeasOneChecked() const;
    // Runs every checked database; true when all of them succeeded.
    bool cmdStart_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Bar;
    void EnableStart();

    QListWidget* m_list;
    QProgressBar* m_progress;
};

} // namespace vx::store::ui
