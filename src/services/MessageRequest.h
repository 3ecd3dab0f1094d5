// A question or message as the program's message box shows it, and the two
// seams around the box: the presenter that the windows library plugs into the
// error report, and the script that tests put in place of the user.
#pragma once

#include <QString>

namespace vx::services {

// The box's picture; any other number keeps the picture the box had.
namespace ImageTypes {
inline constexpr int Information = 0;
inline constexpr int Warning = 1;
inline constexpr int Critical = 2;
inline constexpr int Question = 3;
} // namespace ImageTypes

struct MessageRequest {
    QString caption;
    QString title;
    QString text;
    int imageType = ImageTypes::Information;
    QString button1; // "" hides the button
    QString button2;
    bool showDontAskAgain = false;
};

struct MessageAnswer {
    int choice = 0; // 0 the first button, 1 the second
    bool dontAskAgain = false; // the tick, where the box shows one
    bool closedByUser = false; // closed from the title bar or by Alt+F4
};

// Shows a request and waits for the answer; the windows library provides the
// real one, a new box for every request.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual MessageAnswer ShowMessage(const MessageRequest& request) = 0;
};

// While set in the context, every box asks the script instead of the user.
class BoxScript {
public:
    virtual ~BoxScript() = default;
    virtual MessageAnswer Answer(const MessageRequest& request) = 0;
};

} // namespace vx::services
