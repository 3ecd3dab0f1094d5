// Kept apart: the X11 headers define names (Status, None, Bool) that clash
// with the rest of the window's code.
#include "mainwindow/MainStatusBar.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

namespace vx::mainwindow {

LockLights ReadLockLights()
{
    LockLights lights;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return lights;
    // By the lights' names: their numbers differ between servers.
    Display* display = x11->display();
    Bool caps = False;
    Bool num = False;
    const Atom capsName = XInternAtom(display, "Caps Lock", False);
    const Atom numName = XInternAtom(display, "Num Lock", False);
    if (!XkbGetNamedIndicator(display, capsName, nullptr, &caps, nullptr, nullptr)
        || !XkbGetNamedIndicator(display, numName, nullptr, &num, nullptr, nullptr))
        return lights;
    lights.known = true;
    lights.caps = caps != False;
    lights.num = num != False;
    return lights;
}

} // namespace vx::mainwindow
