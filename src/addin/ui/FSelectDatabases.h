// The database selection dialog of the add-ins: every database of the shared
// open list with a box, ticked for those the add-in shows. OK records the
// unticked ones as the add-in's hidden list and has the host form's browser
// control close and open databases to match. The wizard and the get dialog
// create it modally; a new one for each showing.
#pragma once

#include "addin/OpenList.h"
#include "services/AppContext.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace vx::addin::ui {

class ctlVXBrowser;

class FSelectDatabases : public QDialog {
    Q_OBJECT
public:
    // addinFolder: where the first run's databases are looked for.
    FSelectDatabases(services::AppContext& app, QString addinFolder, QWidget* parent = nullptr);
    ~FSelectDatabases() override;

    // The host form's browser control; none only lists and records.
    void SetParent(ctlVXBrowser* browser) { m_browser = browser; }
    // Leaves the library out of the list (the wizard sets it).
    bool bHideVXLib = false;

    // Fills the list; showing the dialog does it once.
    void LoadList();
    QListWidget& List1() { return *m_list; }
    QLineEdit& Text1() { return *m_text; }
    QList<DbEntry> Entries() const;
    void SetAllChecked(bool checked);

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    // Cancel and Esc alike give the focus back to the host's browser control.
    void reject() override;

private:
    bool IsLibrary(const QString& path);

    services::AppContext& m_app;
    QString m_addinFolder;
    ctlVXBrowser* m_browser = nullptr;
    QListWidget* m_list;
    QLineEdit* m_text;
    bool m_loaded = false;
};

} // namespace vx::addin::ui
