// "Export multiple items": the explorer's open databases as a tree with a
// box on every item (the browser control's export variant), whole folders
// ticked at once, the dependency marking switched on or off, the destination
// folder, and Finish, which writes every ticked item there. The explorer's
// exchange commands open it; it owns its control and its dependency question.
#pragma once

#include "exchange/MultiExport.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vx::addin::ui {
class ctlVXBrowser;
}
namespace vx::store {
class StoreContext;
}

namespace vx::exchange::ui {

class FExportMulti : public QDialog {
    Q_OBJECT
public:
    // destinationProject is the explorer's DestinationProjectName, shared
    // with the export of one item.
    FExportMulti(store::StoreContext& store, QString& destinationProject, QWidget* parent = nullptr);
    ~FExportMulti() override;

    // Every ticked item into folder path; the files written.
    QStringList ExportMultipleItems(const QString& path);

    // Tests answer the destination question through this instead of the
    // user (FDependenciesSmall otherwise).
    MultiExport::AskDestination askDestination;

    addin::ui::ctlVXBrowser& ctlVXBrowser1() { return *m_browser; }
    QLineEdit& txtLocation() { return *m_location; }
    QCheckBox& chkAutoDep() { return *m_autoDep; }
    QPushButton& cmdFinish() { return *m_finish; }
    QPushButton& cmdSelectFolder() { return *m_select; }
    QPushButton& cmdUnselectFolder() { return *m_unselect; }
    // The clicks of Change and Finish, also for tests.
    void ChangeLocation();
    void Finish();

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateFinish();
    void ShowHelp();

    store::StoreContext& m_store;
    QString& m_destinationProject;
    addin::ui::ctlVXBrowser* m_browser;
    QPushButton* m_select;
    QPushButton* m_unselect;
    QCheckBox* m_autoDep;
    QLineEdit* m_location;
    QPushButton* m_help;
    QPushButton* m_finish;
    QPushButton* m_close;
    bool m_atLeastOne = false;
};

} // namespace vx::exchange::ui
