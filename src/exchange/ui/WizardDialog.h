// The frame of the exchange's two wizards, the older database import and the
// library update: a stack of steps over Help and Back, Next and Close; F1 and
// Help open the wizard's topic; the placement is restored by the wizard and
// saved as it ends. The wizard owns its steps and what Next does on each.
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QVBoxLayout;

namespace vx::store {
class StoreContext;
}

namespace vx::exchange::ui {

class WizardDialog : public QDialog {
    Q_OBJECT
public:
    int Step() const { return m_step; }
    // The buttons' clicks, also for tests.
    virtual void Next() = 0;
    void Back();

    QPushButton& cmdNext() { return *m_next; }
    QPushButton& cmdBack() { return *m_back; }

protected:
    WizardDialog(store::StoreContext& store, int firstStep, QString helpTopic, QWidget* parent);

    // Shows m_step: its frame, the buttons' state and texts, the focus.
    virtual void UpdateStep() = 0;
    // Help, a gap, then Back, Next (the default button) and Close, at the foot of the layout.
    void AddButtons(QVBoxLayout& layout);
    // All four buttons, while a run leaves the user nothing to press.
    void EnableButtons(bool enabled);
    void ShowHelp();

    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

    store::StoreContext& m_store;
    int m_step;
    QPushButton* m_help = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_close = nullptr;

private:
    const int m_firstStep;
    const QString m_helpTopic;
};

} // namespace vx::exchange::ui
