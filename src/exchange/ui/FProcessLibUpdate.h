// The library update wizard ("Process Vorlex Library Update Package"): the
// package file on the first step, the open library to update on the second,
// whose Finish verifies and runs the package and merges what it leaves into
// the library (LibraryUpdate, LibraryMergeRun over OpenLibraryStore). The
// explorer's exchange commands show it modally and then unload it.
#pragma once

#include "exchange/UpdatePackage.h"
#include "exchange/ui/WizardDialog.h"

#include <chrono>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStackedWidget;

namespace vx::exchange::ui {

class FProcessLibUpdate final : public WizardDialog {
    Q_OBJECT
public:
    FProcessLibUpdate(store::StoreContext& store, QWidget* parent = nullptr);

    void Next() override;
    void PickFile();

    QLineEdit& txtFileName() { return *m_fileName; }
    QComboBox& Combo1() { return *m_libraries; }
    QProgressBar& pbrProgress() { return *m_progress; }

    // How long a package may run before it is stopped.
    void SetPackageTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }

private:
    void UpdateStep() override;
    void UpdateNext();
    void DoUpdate();

    QStackedWidget* m_frames;
    QLineEdit* m_fileName;
    QComboBox* m_libraries;
    QProgressBar* m_progress;
    std::chrono::milliseconds m_timeLimit = kPackageTimeLimit;
};

} // namespace vx::exchange::ui
