// The three-step wizard of the older database import ("Vorlex Import"):
// the action, the source file and the new database's place and name, then
// the summary whose Finish runs the import with its progress bar. The main
// window shows it modally and afterwards opens NewDBName when bOpen holds.
#pragma once

#include "exchange/ui/OlderDatabaseImport.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace vx::exchange::ui {

class FImportWizard : public QDialog {
    Q_OBJECT
public:
    FImportWizard(store::StoreContext& store, QWidget* parent = nullptr);

    // Location and name joined, trimmed; the trimmed source path.
    QString NewDBName() const;
    QString OldDbName() const;
    bool bOpen() const { return m_import.bOpen; }

    int Step() const { return m_step; }
    // The buttons' clicks, also for tests.
    void Next();
    void Back();
    void PickFile();
    void BrowseLocation();

    QLineEdit& txtFileName() { return *m_fileName; }
    QLineEdit& txtLocation() { return *m_location; }
    QLineEdit& txtName() { return *m_name; }
    QPushButton& cmdNext() { return *m_next; }

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateStep();
    void UpdateNext();
    void ShowHelp();

    store::StoreContext& m_store;
    OlderDatabaseImport m_import;
    int m_step = 0;
    QStackedWidget* m_frames;
    QListWidget* m_actions;
    QLabel* m_description;
    QLineEdit* m_fileName;
    QLineEdit* m_location;
    QLineEdit* m_name;
    QLabel* m_txtFileNameL;
    QLabel* m_txtNameL;
    QProgressBar* m_pbrProgress;
    QPushButton* m_back;
    QPushButton* m_next;
    QPushButton* m_close;
    QPushButton* m_help;
};

} // namespace vx::exchange::ui
