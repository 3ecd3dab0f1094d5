// Scripted answers for the program's boxes. While one lives, every FMsgBox and
// FSaveAsk of its context (and every error report) asks it instead of the
// user. A box that was not expected fails the test with its caption, title and
// text; an expected box that never came fails it when the script ends.
//
//     ScriptedBoxes boxes(context);
//     boxes.Expect({{"Delete folder", "&Delete"}, {"Could not save", "&OK"}});
#pragma once

#include "services/AppContext.h"
#include "services/MessageRequest.h"

#include <QList>
#include <QString>
#include <initializer_list>

namespace vx::test {

struct ExpectedBox {
    // Matches a box whose caption or title equals it, or whose text holds it.
    QString shows;
    // The caption of the button to press; "" presses the first button shown.
    QString press = {};
    bool tickDontAskAgain = false;
    // Close the box from its title bar instead of pressing a button.
    bool closeFromTitleBar = false;
};

class ScriptedBoxes : public services::BoxScript, public services::MessagePresenter {
public:
    // Takes over the context's boxes and its error report's presenter.
    explicit ScriptedBoxes(services::AppContext& context);
    ~ScriptedBoxes() override;
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    void Expect(std::initializer_list<ExpectedBox> boxes);
    void Expect(const ExpectedBox& box);

    // Every box shown so far, expected or not.
    const QList<services::MessageRequest>& Shown() const { return m_shown; }
    qsizetype Pending() const { return m_expected.size(); }

    services::MessageAnswer Answer(const services::MessageRequest& request) override;
    services::MessageAnswer ShowMessage(const services::MessageRequest& request) override
    {
        return Answer(request);
    }

private:
    services::AppContext& m_context;
    services::BoxScript* m_previousScript;
    services::MessagePresenter* m_previousPresenter;
    QList<ExpectedBox> m_expected;
    QList<services::MessageRequest> m_shown;
};

// The box as a failure message shows it.
QString DescribeBox(const services::MessageRequest& request);

} // namespace vx::test
