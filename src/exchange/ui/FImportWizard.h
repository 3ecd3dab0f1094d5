// The three-step wizard of the older database import ("Vorlex Import"):
// the action, the source file and the new database's place and name, then
// the summary whose Finish runs the import with its progress bar. The main
// window shows it modally and afterwards opens NewDBName when bOpen holds.
#pragma once

#include "exchange/ui/OlderDatabaseImport.h"
#include "exchange/ui/WizardDialog.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QStackedWidget;

namespace vx::exchange::ui {

class FImportWizard final : public WizardDialog {
    Q_OBJECT
public:
    FImportWizard(store::StoreContext& store, QWidget* parent = nullptr);

    // Location and name joined, trimmed; the trimmed source path.
    QString NewDBName() const;
    QString OldDbName() const;
    bool bOpen() const { return m_import.bOpen; }

    void Next() override;
    void PickFile();
    void BrowseLocation();

    QLineEdit& txtFileName() { return *m_fileName; }
    QLineEdit& txtLocation() { return *m_location; }
    QLineEdit& txtName() { return *m_name; }

private:
    void UpdateStep() override;
    void UpdateNext();

    OlderDatabaseImport m_import;
    QStackedWidget* m_frames;
    QListWidget* m_actions;
    QLabel* m_description;
    QLineEdit* m_fileName;
    QLineEdit* m_location;
    QLineEdit* m_name;
    QLabel* m_txtFileNameL;
    QLabel* m_txtNameL;
    QProgressBar* m_pbrProgress;
};

} // namespace vx::exchange::ui
