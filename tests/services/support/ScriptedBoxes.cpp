/*
 * Answers message boxes from a prepared queue in place of a user, and fails the test when the
 * boxes and the queue disagree. While it lives it is both the box script and the error presenter
 * of the context, which therefore has to outlive it. Expect fills the queue, Answer takes from its
 * front, and whatever is left at the end is reported as a box that never came.
 */
#include "ScriptedBoxes.h"

#include <gtest/gtest.h>

namespace vx::test {

QString DescribeBox(const services::MessageRequest& request)
{
    QString buttons;
    for (const QString& caption : { request.button1, request.button2 })
        if (!caption.isEmpty())
            buttons += (buttons.isEmpty() ? QString() : QStringLiteral(", ")) + caption;
    // All four texts go into one arg call, so a "%1" inside a box text is not taken for a
    // placeholder.
    return QStringLiteral("caption \"%1\", title \"%2\", text \"%3\", buttons [%4]")
        .arg(request.caption, request.title, request.text, buttons);
}

// The former script and presenter are read before the body replaces them, so that the destructor
// can put them back.
ScriptedBoxes::ScriptedBoxes(services::AppContext& context)
    : m_context(context)
    , m_previousScript(context.Boxes)
    , m_previousPresenter(context.ErrorReport.Presenter())
{
    m_context.Boxes = this;
    m_context.ErrorReport.SetPresenter(this);
}

ScriptedBoxes::~ScriptedBoxes()
{
    m_context.Boxes = m_previousScript;
    m_context.ErrorReport.SetPresenter(m_previousPresenter);
    for (const ExpectedBox& box : m_expected)
        ADD_FAILURE() << "an expected box never came: \"" << box.shows.toStdString() << "\"";
}

void ScriptedBoxes::Expect(std::initializer_list<ExpectedBox> boxes)
{
    for (const ExpectedBox& box : boxes)
        m_expected.append(box);
}

void ScriptedBoxes::Expect(const ExpectedBox& box)
{
    m_expected.append(box);
}

services::MessageAnswer ScriptedBoxes::Answer(const services::MessageRequest& request)
{
    // Recorded before the check, so unexpected boxes are kept as well.
    m_shown.append(request);
    services::MessageAnswer answer;
    // Only the front of the queue counts, so order matters. Caption or title must be equal to the
    // expected text, while the body need only contain it.
    const bool matches = !m_expected.isEmpty()
        && (request.caption == m_expected.first().shows || request.title == m_expected.first().shows
            || request.text.contains(m_expected.first().shows));
    // The queue is left untouched here, so the expected box can still match when it comes later.
    if (!matches) {
        ADD_FAILURE() << "an unexpected box appeared: " << DescribeBox(request).toStdString()
                      << (m_expected.isEmpty()
                                 ? std::string(" (none was expected)")
                                 : " (expected \"" + m_expected.first().shows.toStdString() + "\")");
        // The answer that changes least: the second button, as Esc gives.
        answer.choice = 1;
        return answer;
    }
    const ExpectedBox expected = m_expected.takeFirst();
    answer.dontAskAgain = expected.tickDontAskAgain;
    // Closing from the title bar goes before a named button: with both set, press is ignored.
    if (expected.closeFromTitleBar) {
        answer.closedByUser = true;
        answer.choice = 1;
    } else if (expected.press.isEmpty()) {
        // With no button named, the first is pressed, or the second when the first has no caption.
        answer.choice = request.button1.isEmpty() ? 1 : 0;
    } else if (expected.press == request.button1) {
        answer.choice = 0;
    } else if (expected.press == request.button2) {
        answer.choice = 1;
    } else {
        ADD_FAILURE() << "the box has no button \"" << expected.press.toStdString()
                      << "\": " << DescribeBox(request).toStdString();
        answer.choice = 1;
    }
    return answer;
}

} // namespace vx::test
