// Plays the user in the add-ins' modal dialogs: waits for a dialog by its
// object name and runs steps on it, presses buttons by name and ticks or
// clicks tree nodes by their text. A failed step closes what it opened, so
// no window is left waiting for a user.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vx::test {

// Runs steps on the next modal window of that object name once it is shown.
void WhenModal(const QString& name, std::function<void(QWidget&)> steps);

void Press(QWidget& window, const char* button);

// Ticks (tick) or clicks the one node whose text is text in the tree "tvwX"
// inside the named control.
void Touch(QWidget& window, const char* control, const QString& text, bool tick);

} // namespace vx::test
