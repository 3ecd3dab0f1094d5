// The dialog "Emergency Repair Database": the user picks a file, and Start
// backs it up and repairs it, every step written into the read-only log. It
// opens and closes nothing in the explorer. The main window loads it, shows
// it modally and deletes it.
#pragma once

#include "store/ui/DialogParts.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vx::store::ui {

class FEmergencyRepair : public StoreDialog {
    Q_OBJECT
public:
    explicit FEmergencyRepair(StoreContext& context, QWidget* parent = nullptr);

    // The open dialog (title, filter, initial folder) gives a path or "";
    // tests put their own in its place.
    std::function<QString(const QString& title, const QString& filter, const QString& folder)> PickFile;

    void cmdPick_Click();
    bool cmdStart_Click();
    void AddText(const QString& text, bool newLine);

private:
    void EnableStart();
    void EnableButtons(bool enabled);

    QLineEdit* m_path;
    QPlainTextEdit* m_log;
    QPushButton* m_pick;
};

} // namespace vx::store::ui
