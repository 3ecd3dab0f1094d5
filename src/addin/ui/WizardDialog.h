// The frame both add-ins' store wizards and get dialogs are built on: a fixed
// Tahoma dialog without minimise and maximise buttons and out of the task bar,
// its buttons, the step number beside the instructions, the progress bar of a
// Finish, and the busy state of a Finish, during which window messages run but
// the close box and Esc are held back. It comes up where it was last left,
// puts the pointer the command set back to the default, and keeps its place
// when it closes. Each dialog adds its own controls.
#pragma once

#include "services/AppContext.h"

#include <QDialog>

class QFrame;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;

namespace vx::addin::ui {

class WizardDialog : public QDialog {
protected:
    WizardDialog(services::AppContext& app, const char* objectName, const QString& caption, QWidget* parent);

    // A button that never takes the default on focus: only cmdNext is default.
    QPushButton* MakeButton(const char* objectName, const QString& caption);
    // lblStep showing "1" and the read-only RichTextBox1, side by side.
    QHBoxLayout* MakeHeading();
    // A framed panel of the given name that holds one browser control.
    QFrame* MakeFrame(const char* objectName, QWidget* inside);
    // pbrX, without text and hidden until a Finish shows it.
    QProgressBar* MakeProgressBar();

    bool IsBusy() const { return m_busy; }

    // While one lives, the dialog is busy.
    class BusyScope {
    public:
        explicit BusyScope(WizardDialog& dialog)
            : m_dialog(dialog)
        {
            m_dialog.m_busy = true;
        }
        ~BusyScope() { m_dialog.m_busy = false; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        WizardDialog& m_dialog;
    };

    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void showEvent(QShowEvent* event) override;
    // While busy only an accept closes the dialog.
    void done(int result) override;

    QLabel* m_lblStep = nullptr;
    QTextEdit* m_richText = nullptr;

private:
    services::AppContext& m_app;
    bool m_busy = false;
    bool m_placed = false;
};

} // namespace vx::addin::ui
