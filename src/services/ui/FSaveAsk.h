// Asks whether the changes of the item being edited are saved or discarded,
// and can make the answer permanent (Settings\AutoSave). The pending-edits
// logic makes a new prompt for each question and deletes it afterwards.
#pragma once

#include "services/AppContext.h"

#include <QDialog>

class QCheckBox;

namespace vx::services::ui {

namespace SaveChoices {
inline constexpr int Save = 0;
inline constexpr int Discard = 1;
inline constexpr int Ask = 2; // the stored default: no permanent answer
} // namespace SaveChoices

class FSaveAsk : public QDialog {
    Q_OBJECT
public:
    explicit FSaveAsk(AppContext& context, QWidget* parent = nullptr);
    ~FSaveAsk() override;

    // 0 save, 1 discard. With "Don't ask again" ticked the answer is stored as
    // Settings\AutoSave; a close by Alt+F4 is Discard and stores nothing.
    int GetChoice();

    static QString Caption() { return QStringLiteral("The component was modified"); }
    static QString Question() { return QStringLiteral("The component was modified. Save the changes?"); }
    static QString Explanation();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Answer(int choice);

    AppContext& m_context;
    QCheckBox* m_dontAskAgain;
    int m_choice = SaveChoices::Discard;
    bool m_closedByUser = false;
    bool m_placed = false;
};

} // namespace vx::services::ui
