// The library update wizard ("Process Vorlex Library Update Package"): the
// package file on the first step, the open library to update on the second,
// whose Finish verifies and runs the package and merges what it leaves into
// the library (LibraryUpdate, LibraryMergeRun over OpenLibraryStore). The
// explorer's exchange commands show it modally and then unload it.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace vx::store {
class StoreContext;
}

namespace vx::exchange::ui {

class FProcessLibUpdate : public QDialog {
    Q_OBJECT
public:
    FProcessLibUpdate(store::StoreContext& store, QWidget* parent = nullptr);

    int Step() const { return m_step; }
    // The buttons' clicks, also for tests.
    void Next();
    void Back();
    void PickFile();

    QLineEdit& txtFileName() { return *m_fileName; }
    QComboBox& Combo1() { return *m_libraries; }
    QPushButton& cmdNext() { return *m_next; }
    QPushButton& cmdBack() { return *m_back; }
    QProgressBar& pbrProgress() { return *m_progress; }

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateStep();
    void UpdateNext();
    void ShowHelp();
    void DoUpdate();

    store::StoreContext& m_store;
    int m_step = 1;
    QStackedWidget* m_frames;
    QLineEdit* m_fileName;
    QComboBox* m_libraries;
    QProgressBar* m_progress;
    QPushButton* m_help;
    QPushButton* m_back;
    QPushButton* m_next;
    QPushButton* m_close;
};

} // namespace vx::exchange::ui
