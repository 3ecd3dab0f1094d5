// The project import's options dialog ("Vorlex Import"): a folder per
// project, a folder per kind of component, a preview of the resulting
// layout and "Don't ask again". Asked through ImportOptionsQuestion before
// a project or group import while Imports\AlwaysAsk holds.
#pragma once

#include "exchange/ImportOptions.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;

namespace vx::services {
class AppContext;
}

namespace vx::exchange::ui {

class FImportOptions : public QDialog, public ImportOptionsQuestion {
    Q_OBJECT
public:
    FImportOptions(services::AppContext& app, QWidget* parent = nullptr);

    std::optional<ImportOptions> Ask(const ImportOptions& current, bool forceProjectFolder) override;

    // Tests answer the shown dialog through this instead of the user; it
    // runs where the modal loop would, and its result is the dialog's.
    std::function<int(FImportOptions&)> answer;

    QCheckBox& chkName() { return *m_name; }
    QCheckBox& chkFolders() { return *m_folders; }
    QCheckBox& chkAsk() { return *m_ask; }
    // The preview's number: 4 both, 2 project folder only, 3 kind folders only, 1 neither.
    int PreviewPicture() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void ShowPreview();
    void ShowHelp();

    services::AppContext& m_app;
    QCheckBox* m_name;
    QCheckBox* m_folders;
    QCheckBox* m_ask;
    QLabel* m_preview;
};

} // namespace vx::exchange::ui
