// The dialog "Emergency Repair Database": the user picks a file, and Start
// backs it up and repairs it, every step written into the read-only log. It
// opens and closes nothing in the explorer. The main window loads it, shows
// it modally and deletes it.
#pragma once

#include "store/StoreContext.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vx::store::ui {

class FEmergencyRepair : public QDialog {
    Q_OBJECT
public:
    explicit FEmergencyRepair(StoreContext& context, QWidget* parent = nullptr);
    ~FEmergencyRepair() override;

    // The open dialog (title, filter, initial folder) gives a path or "";
    // tests put their own in its place.
    std::function<QString(const QString& title, const QString& filter, const QString& folder)> PickFile;

    void cmdPick_Click();
    bool cmdStart_Click();
    void AddText(const QString& text, bool newLine);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void EnableStart();
    void EnableButtons(bool enabled);

    StoreContext& m_context;
    QLineEdit* m_path;
    QPlainTextEdit* m_log;
    QPushButton* m_pick;
    QPushButton* m_help;
    QPushButton* m_start;
    QPushButton* m_close;
    bool m_placed = false;
};

} // namespace vx::store::ui
