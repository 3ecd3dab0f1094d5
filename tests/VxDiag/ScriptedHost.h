// A diagnosis host for tests: no window, scripted answers, and the questions
// and error boxes kept for the test to read.
#pragma once

#include "VxDiag/Diagnosis.h"

#include <QStringList>
#include <array>
#include <deque>

namespace vx::diag {

// Answers every question with the next scripted choice (Yes when none is left) and keeps the error boxes.
class ScriptedHost : public DiagnosisHost {
public:
    void ReportChanged() override { }
    void SetState(int row, int state) override
    {
        if (state != RowStates::Working)
            states[static_cast<size_t>(row)] = state;
    }
    void Pump() override { }
    void StopBlinking() override { }
    void ResumeBlinking() override { }
    int Ask(const services::MessageRequest& request) override
    {
        questions.append(request.title);
        if (answers.empty())
            return 0;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowError(const QString& description, const QString& procedure, long) override
    {
        errors.append(procedure + QStringLiteral(": ") + description);
    }

    std::deque<int> answers;
    QStringList questions;
    QStringList errors;
    std::array<int, kRowCount> states {};
};

} // namespace vx::diag
