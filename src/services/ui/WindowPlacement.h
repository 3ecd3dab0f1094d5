// Window placement records on Qt: a top-level widget's show state, its
// minimised and maximised corners and its normal rectangle. The rectangle is
// the client one, which the window gets back exactly on any window manager
// and without one: the frame is the manager's, is not known before a window
// is first shown, and differs between managers, so a stored outer rectangle
// applied before the show grew and climbed by a frame at every start. Qt has
// no minimised or maximised corner, so both read as -1. Applying a placement
// pulls a window that would lie wholly off every screen back onto the
// nearest one, or a modal box could not be reached; one partly off, as a
// placement saved on a larger screen, moves wholly onto the screen that
// shows most of it.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace vx::services::ui {

// The show commands as the stored placements number them.
namespace ShowCommands {
inline constexpr int Hide = 0;
inline constexpr int Normal = 1;
inline constexpr int ShowMinimized = 2;
inline constexpr int Maximize = 3;
inline constexpr int ShowNoActivate = 4;
inline constexpr int Show = 5;
inline constexpr int Minimize = 6;
inline constexpr int ShowMinNoActive = 7;
inline constexpr int ShowNA = 8;
inline constexpr int Restore = 9;
inline constexpr int ShowDefault = 10;
} // namespace ShowCommands

bool IsMinimizeCommand(int showCommand);

struct Placement {
    int showCommand = ShowCommands::Normal;
    QPoint minPosition { -1, -1 };
    QPoint maxPosition { -1, -1 };
    // Right and bottom lie just outside the window, as in the stored values.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// The window's placement now: normal 1, minimised 2, maximised 3; the
// normal rectangle also while the window is maximised or minimised.
Placement GetWindowPlacement(const QWidget& window);

// Gives the window its normal rectangle (pulled onto a screen, frame and all) and applies
// the show command: 0 hides, 2, 6 and 7 minimise, 3 maximises, 1 and 9
// restore, the others show the window as it is.
void SetWindowPlacement(QWidget& window, const Placement& placement);

// The desktop: the primary screen's area that windows may take, without
// panels and docks.
QRect DesktopRect();

// The normal rectangle centred on the desktop, halves to even; only for a
// placement whose show command is 1. With the frame given, the window's
// outer rectangle is what is centred.
void CenterPlacement(Placement& placement, const QRect& desktop, const QMargins& frame = {});

// False for a fixed-size window (its own minimum and maximum size agree, or
// it asks for a fixed-size dialog frame).
bool HasSizableBorder(const QWidget& window);

// True while the window stands where its last placement had to be moved to
// fit a screen, not where the placement asked: the user has not moved it
// since. Windows that share one placement must not save that place, or the
// fit of one would move the next.
bool StandsWhereFitPutIt(const QWidget& window);

} // namespace vx::services::ui

namespace vx::services::mSupport {

// Centres a window over another (the desktop without one), through the two
// outer rectangles, wholly inside the screen's available area.
void CenterWindow(QWidget& window, const QWidget* parent = nullptr);

} // namespace vx::services::mSupport
