// The Find dialog: the text to look for, with a remembered history of the
// last ten texts ("FindText" in the settings), "Match Case" and "Whole word".
// The viewer's Find makes one for each search, calls GetOption and reads
// the public values; the search itself is the viewer's.
#pragma once

#include "services/AppContext.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace vx::services::ui {
class CSmartComboBox;
}

namespace vx::viewer::ui {

class FFind : public QDialog {
    Q_OBJECT
public:
    explicit FFind(services::AppContext& context, QWidget* parent = nullptr);
    ~FFind() override;

    // In: the text to start with. Out: the text to find.
    QString sSoughtString;
    bool bMatchCase = false;
    bool bWholeWord = false;

    // Shows the dialog modally; True when the user pressed Find.
    bool GetOption();

    QComboBox& Combo() const { return *Combo1; }
    QPushButton& FindButton() const { return *Command1; }

protected:
    void done(int result) override;

private:
    void Command1_Click();
    void Combo1_Change();
    void SaveOptions();

    services::AppContext& m_context;
    QComboBox* Combo1;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QPushButton* Command1;
    QPushButton* Command2;
    std::unique_ptr<services::ui::CSmartComboBox> m_history;
    bool m_confirmed = false;
};

} // namespace vx::viewer::ui
