// Keeping top-level windows on the screens: the available area (without
// panels and docks) of the screen a rectangle belongs to, and the one place
// where a window that picks its own first place is put wholly inside it.
// Rectangles here are outer ones, frame included, as the user sees them.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace vx::controls {

// The available area of the screen that shows most of the rectangle, the
// nearest one when none does; empty when there is no screen.
QRect AvailableAreaFor(const QRect& outer);

// The rectangle moved, as little as it takes, wholly into that area, and cut
// to the area's size when it is larger; unchanged when a screen holds it all.
QRect PulledOnScreen(const QRect& outer);

// What the window manager's frame adds around the window's client area. A
// window not shown yet has no frame of its own: it gets what a shown,
// framed window of the program has, else what the platform already knows.
QMargins FrameMargins(const QWidget& window);

// Gives a window not shown yet its first place: centred over `over` (the
// available area of its screen when `over` is empty), then pulled wholly
// inside the available area, its size cut to the area when it is larger.
void PlaceOnScreen(QWidget& window, const QRect& over = {});

// Moves a window, as little as it takes, wholly inside the available area,
// shrinking it when it is larger.
void KeepOnScreen(QWidget& window);

// Gives a file or folder dialog not shown yet the room its lists need: at
// its own first size the last column of the detailed file list, the dates,
// is cut. As large as the available area of its screen allows.
void GiveFileDialogRoom(QWidget& dialog);

// A window that asks for a fixed dialog frame (a hint that only Windows
// reads) keeps, from its first show, the size it was given or that showing
// gave it, no smaller than its layout needs; it never changes size under the
// user while its contents change, and a window manager elsewhere offers
// neither resizing nor maximising it.
void KeepFixedFrame(QWidget& window);

// Sets the client rectangle so that the window's outer rectangle becomes
// `outer`, with the frame the window has or will get.
void SetOuterGeometry(QWidget& window, const QRect& outer);

} // namespace vx::controls
