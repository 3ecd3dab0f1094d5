// The dialog "Emergency Repair Database": pick a database file, then repair
// it after a backup, with every step in a read-only log. The main window's
// command creates it, shows it modally and deletes it.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vx::store {
class StoreContext;
}

namespace vx::mainwindow {

class FEmergencyRepair : public QDialog {
    Q_OBJECT
public:
    FEmergencyRepair(store::StoreContext& store, QWidget* parent = nullptr);
    ~FEmergencyRepair() override;

    void SetFile(const QString& path);
    void Start();
    QString Log() const;

private:
    void AddText(const QString& text, bool newLine);
    void Pick();

    store::StoreContext& m_store;
    QLineEdit* Text1;
    QPlainTextEdit* Text2;
    QPushButton* cmdPick;
    QPushButton* cmdHelp;
    QPushButton* cmdStart;
    QPushButton* cmdCancel;
};

} // namespace vx::mainwindow
