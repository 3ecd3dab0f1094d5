// The interfaces of the timer and subclassing library QmSubTmr (ProgIDs "QmSubTimer.CTimer" and
// "QmSubTimer.GSubclass"), shared by the library and its clients. Clients create the objects by
// ProgID only; Timer.h wraps them for C++ callers.
//
// Window messages are Qt events of the hooked object. A hook names a message by its number; the
// library routes the Qt events of this table to the client:
//
//   message            number  Qt event (wParam, lParam)
//   WM_MOVE              0x03  Move (0, x | y << 16)
//   WM_SIZE              0x05  Resize (0, width | height << 16)
//   WM_ACTIVATE          0x06  WindowActivate (1, 0), WindowDeactivate (0, 0)
//   WM_SETFOCUS          0x07  FocusIn
//   WM_KILLFOCUS         0x08  FocusOut
//   WM_PAINT             0x0F  Paint
//   WM_CLOSE             0x10  Close
//   WM_SHOWWINDOW        0x18  Show (1, 0), Hide (0, 0)
//   WM_CONTEXTMENU       0x7B  ContextMenu (0, global x | global y << 16)
//   WM_KEYDOWN          0x100  KeyPress (Qt key code, modifiers >> 25)
//   WM_KEYUP            0x101  KeyRelease (as KeyPress)
//   WM_HSCROLL          0x114  an action on the horizontal scroll bar (code | position << 16)
//   WM_VSCROLL          0x115  an action on the vertical scroll bar (code | position << 16)
//   WM_MOUSEMOVE        0x200  MouseMove (buttons, x | y << 16)
//   WM_LBUTTONDOWN      0x201  MouseButtonPress of the left button (as MouseMove)
//   WM_LBUTTONUP        0x202  MouseButtonRelease of the left button
//   WM_LBUTTONDBLCLK    0x203  MouseButtonDblClick of the left button
//   WM_RBUTTONDOWN      0x204  MouseButtonPress of the right button
//   WM_RBUTTONUP        0x205  MouseButtonRelease of the right button
//   WM_MOUSEWHEEL       0x20A  Wheel (vertical angle delta << 16, x | y << 16)
//   WM_MOUSELEAVE       0x2A3  Leave
//
// Coordinates are the event's, in device-independent pixels, 16 bits each. The scroll messages
// are no events: they come from the scroll bar's actionTriggered (the hooked object is a
// QAbstractScrollArea or a QScrollBar) before the view moves; the code is 0 line up, 1 line
// down, 2 page up, 3 page down, 5 dragged, 6 top, 7 bottom, and the position is the new one.
//
// The client's MsgResponse, read for each routed message, says how it is handled beside the
// window's own handling: 0 the client only (the window never sees it; a scroll action is undone),
// 1 the client first, then the window, 2 the window first, then the client (a client that paints
// over the window's own painting). With 2 the event counts as handled by the window: it does not
// travel on to the parent.
#pragma once

#include "platform/com/Dispatch.h"

class QObject;

namespace vx::timer {

inline const QString kTimerProgId = QStringLiteral("QmSubTimer.CTimer");
inline const QString kSubclassProgId = QStringLiteral("QmSubTimer.GSubclass");

inline constexpr com::Guid kLibraryId = com::Guid::Literal("{F4305126-DDEF-436F-87A2-428F37C7060B}");
inline constexpr com::Guid kTimerClsid = com::Guid::Literal("{EE6329C8-435B-4754-AF76-173F1E9EDBFB}");
inline constexpr com::Guid kSubclassClsid = com::Guid::Literal("{DCD9934D-EDA0-4050-B7C5-4E7F6AD15B09}");
inline constexpr com::Guid kTimerEventsIid = com::Guid::Literal("{AA3DE1C6-66AF-4056-AD01-71807F527E23}");

namespace DispIdOf {
inline constexpr com::DispId Interval = 1;
inline constexpr com::DispId ThatTime = 1; // of the timer's events
inline constexpr com::DispId HookMessage = 1;
inline constexpr com::DispId UnhookMessage = 2;
inline constexpr com::DispId ActiveMessage = 3;
} // namespace DispIdOf

namespace Message {
inline constexpr std::int32_t Move = 0x0003;
inline constexpr std::int32_t Size = 0x0005;
inline constexpr std::int32_t Activate = 0x0006;
inline constexpr std::int32_t SetFocus = 0x0007;
inline constexpr std::int32_t KillFocus = 0x0008;
inline constexpr std::int32_t Paint = 0x000F;
inline constexpr std::int32_t Close = 0x0010;
inline constexpr std::int32_t ShowWindow = 0x0018;
inline constexpr std::int32_t ContextMenu = 0x007B;
inline constexpr std::int32_t KeyDown = 0x0100;
inline constexpr std::int32_t KeyUp = 0x0101;
inline constexpr std::int32_t HScroll = 0x0114;
inline constexpr std::int32_t VScroll = 0x0115;
inline constexpr std::int32_t MouseMove = 0x0200;
inline constexpr std::int32_t LeftButtonDown = 0x0201;
inline constexpr std::int32_t LeftButtonUp = 0x0202;
inline constexpr std::int32_t LeftButtonDoubleClick = 0x0203;
inline constexpr std::int32_t RightButtonDown = 0x0204;
inline constexpr std::int32_t RightButtonUp = 0x0205;
inline constexpr std::int32_t MouseWheel = 0x020A;
inline constexpr std::int32_t MouseLeave = 0x02A3;
} // namespace Message

// The MsgResponse answers.
enum class Response : std::int32_t { ClientOnly = 0, ClientFirst = 1, WindowFirst = 2 };

// QmSubTimer.CTimer. Interval in milliseconds: above 0 starts it, or restarts its wait; 0 stops
// it; a new timer does not run. ThatTime is raised on the creating thread, from its event loop,
// every Interval until Interval is 0.
class ITimer : public com::IDispatch {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{A2C39A35-B1E0-4635-BFA7-9753AF107524}");
    using Base = com::IDispatch;

    virtual com::HResult GetInterval(std::int32_t* milliseconds) = 0;
    virtual com::HResult PutInterval(std::int32_t milliseconds) = 0;
};

// What a client of GSubclass implements.
class ISubclass : public com::IUnknown {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{690786A4-4EB9-45C3-8CD7-85E7C540A633}");
    using Base = com::IUnknown;

    virtual com::HResult GetMsgResponse(std::int32_t* response) = 0;
    virtual com::HResult PutMsgResponse(std::int32_t response) = 0;
    virtual com::HResult WindowProc(
        QObject* window, std::int32_t message, std::int32_t wParam, std::int32_t lParam, std::int32_t* result)
        = 0;
};

// QmSubTimer.GSubclass. The hooks are the library's, whichever GSubclass object set them: any
// of them unhooks a pair. Unhooking a pair that is not hooked does nothing. A hook ends with its
// window. Late-bound callers reach ActiveMessage only: the other two take objects.
class IGSubclass : public com::IDispatch {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{CFADFF24-8E1F-4454-AB25-E973F563A60B}");
    using Base = com::IDispatch;

    virtual com::HResult HookMessage(ISubclass* client, QObject* window, std::int32_t message) = 0;
    virtual com::HResult UnhookMessage(ISubclass* client, QObject* window, std::int32_t message) = 0;
    // The message being routed now, 0 outside routing.
    virtual com::HResult GetActiveMessage(std::int32_t* message) = 0;
};

} // namespace vx::timer
