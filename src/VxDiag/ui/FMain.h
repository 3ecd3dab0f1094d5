// The diagnosis tool's one window: the banner, the eight status rows with
// their state pictures, the report and the Start/Report/Save and Close/Cancel
// buttons. It owns the run (Diagnosis) and its settings; main creates it.
#pragma once

#include "VxDiag/CAppSettings.h"
#include "VxDiag/Diagnosis.h"
#include "VxDiag/ui/CFormRestore.h"
#include "platform/basic/Error.h"
#include "services/AppContext.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <initializer_list>
#include <memory>
#include <source_location>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QFrame;

namespace vx::diag::ui {

// The maker's address for reports, of our own reserved example domain.
inline constexpr char kSupportAddress[] = "support@vorlex.example";

class FMain : public QWidget, public DiagnosisHost {
    Q_OBJECT
public:
    explicit FMain(registry::Registry& registry, DiagnosisSetup setup = {}, QWidget* parent = nullptr);
    ~FMain() override;

    // Tests answer the boxes here (the confirmation, the cancel question and the error box).
    services::AppContext& Context() { return m_context; }
    Diagnosis& Run() { return *m_diagnosis; }
    bool Running() const { return m_running; }
    // Whether the program should end without saving the placement (Cancel, Yes).
    bool Abandoned() const { return m_abandoned; }

    // DiagnosisHost
    void ReportChanged() override;
    void SetState(int row, int state) override;
    void Pump() override;
    void StopBlinking() override;
    void ResumeBlinking() override;
    int Ask(const services::MessageRequest& request) override;
    void ShowError(const QString& description, const QString& procedure, long line) override;

    void Start();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartClicked();
    void CancelClicked();
    bool ConfirmCancel();
    // The status sentence of up to four parts; bold names the parts set in bold.
    void SetStatus(const std::array<QString, 4>& parts, std::initializer_list<int> bold);
    // The system's question box with Yes and No: 0 for Yes.
    int SystemBox(const services::MessageRequest& request);
    void ShowOwnError(const Error& error, const char* procedure,
        std::source_location where = std::source_location::current());

    registry::Registry& m_registry;
    CAppSettings m_appSettings;
    CFormRestore m_formRestore;
    services::AppContext m_context;
    std::unique_ptr<Diagnosis> m_diagnosis;

    QStackedWidget* m_panels;
    QFrame* m_frame3;
    std::array<QLabel*, kRowCount> m_lblState {};
    std::array<QLabel*, kRowCount> m_imgStep {};
    std::array<QLabel*, 4> m_lblStatus {};
    // The hidden holders of the three state pictures: passed, failed, in progress.
    QLabel* m_imgOK;
    QLabel* m_imgFail;
    QLabel* m_imgRed;
    QPlainTextEdit* m_text1;
    QPushButton* m_cmdStart;
    QPushButton* m_cmdCancel;
    QTimer m_timer1;
    QTimer m_timer2;
    int m_blinkRow = 0;
    int m_timerTicks = 0;
    bool m_blinkShown = true;
    bool m_running = false;
    bool m_abandoned = false;
};

} // namespace vx::diag::ui
