// QmSubTimer.GSubclass: routes the Qt events of hooked objects to clients (SubTimer.h has the
// table), through one event filter per hooked object.
#include "platform/com/Object.h"
#include "platform/timer/SubTimerLibrary.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <optional>
#include <vector>

namespace vx::timer {
namespace {

using namespace com;

// An event in the form clients receive it: a message number and two values whose meaning depends
// on the message. The zeros serve messages that carry nothing more, such as Paint.
struct Routed {
    std::int32_t message;
    std::int32_t wParam = 0;
    std::int32_t lParam = 0;
};

// Puts low into the lower and high into the upper 16 bits: (10, 20) gives 20 * 65536 + 10 =
// 1310730. The masks keep a negative low from spilling into high: (-1, 2) gives 0x0002FFFF. Larger
// values lose their upper bits, and a reader has to extend the sign of each half itself.
std::int32_t Pack(int low, int high)
{
    return static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(low) & 0xFFFFu) | ((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16));
}

std::int32_t Pack(QPoint point)
{
    return Pack(point.x(), point.y());
}

// left and right are the messages for those two buttons, with 0 for none; other buttons give
// nothing. wParam holds the buttons still down after the event, so releasing the only pressed
// button gives 0.
std::optional<Routed> MouseMessage(const QMouseEvent& mouse, std::int32_t left, std::int32_t right)
{
    const std::int32_t position = Pack(mouse.position().toPoint());
    if (mouse.button() == Qt::LeftButton && left)
        return Routed { left, static_cast<std::int32_t>(mouse.buttons()), position };
    if (mouse.button() == Qt::RightButton && right)
        return Routed { right, static_cast<std::int32_t>(mouse.buttons()), position };
    return std::nullopt;
}

// Nothing is returned for event types without a message, and the filter then lets them pass.
// Positions are relative to the receiving widget, except for the context menu, whose position is
// global. Scroll messages do not arise here; they come from the signal connected in
// WatchScrollBar.
std::optional<Routed> Translate(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
        return Routed { Message::Move, 0, Pack(static_cast<QMoveEvent*>(event)->pos()) };
    case QEvent::Resize: {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        return Routed { Message::Size, 0, Pack(size.width(), size.height()) };
    }
    case QEvent::WindowActivate:
        return Routed { Message::Activate, 1 };
    case QEvent::WindowDeactivate:
        return Routed { Message::Activate, 0 };
    case QEvent::FocusIn:
        return Routed { Message::SetFocus };
    case QEvent::FocusOut:
        return Routed { Message::KillFocus };
    case QEvent::Paint:
        return Routed { Message::Paint };
    case QEvent::Close:
        return Routed { Message::Close };
    case QEvent::Show:
        return Routed { Message::ShowWindow, 1 };
    case QEvent::Hide:
        return Routed { Message::ShowWindow, 0 };
    case QEvent::ContextMenu:
        return Routed { Message::ContextMenu, 0, Pack(static_cast<QContextMenuEvent*>(event)->globalPos()) };
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // wParam is Qt's own key code. The shift by 25 brings the modifier flags down to the
        // lowest bits: Shift (0x02000000) becomes 1, Control (0x04000000) 2 and Alt (0x08000000)
        // 4.
        return Routed { event->type() == QEvent::KeyPress ? Message::KeyDown : Message::KeyUp, key->key(),
            static_cast<std::int32_t>(key->modifiers() >> 25) };
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        return Routed { Message::MouseMove, static_cast<std::int32_t>(mouse->buttons()),
            Pack(mouse->position().toPoint()) };
    }
    case QEvent::MouseButtonPress:
        return MouseMessage(
            *static_cast<QMouseEvent*>(event), Message::LeftButtonDown, Message::RightButtonDown);
    case QEvent::MouseButtonRelease:
        return MouseMessage(*static_cast<QMouseEvent*>(event), Message::LeftButtonUp, Message::RightButtonUp);
    case QEvent::MouseButtonDblClick:
        return MouseMessage(*static_cast<QMouseEvent*>(event), Message::LeftButtonDoubleClick, 0);
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // The vertical turn goes into the upper half of wParam: a notch of 120 gives 120 * 65536 =
        // 7864320, a purely horizontal turn gives 0.
        return Routed { Message::MouseWheel, Pack(0, wheel->angleDelta().y()),
            Pack(wheel->position().toPoint()) };
    }
    case QEvent::Leave:
        return Routed { Message::MouseLeave };
    default:
        return std::nullopt;
    }
}

// The result becomes the lower half of a scroll message's wParam. Actions without a case of their
// own, such as SliderMove while dragging, give 5.
std::int32_t ScrollCode(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return 0;
    case QAbstractSlider::SliderSingleStepAdd:
        return 1;
    case QAbstractSlider::SliderPageStepSub:
        return 2;
    case QAbstractSlider::SliderPageStepAdd:
        return 3;
    case QAbstractSlider::SliderToMinimum:
        return 6;
    case QAbstractSlider::SliderToMaximum:
        return 7;
    default:
        return 5;
    }
}

// A scroll area answers with its own bar, a scroll bar with itself if the orientation fits. For
// null WatchScrollBar connects nothing.
QScrollBar* ScrollBarOf(QObject* window, Qt::Orientation orientation)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(window))
        return orientation == Qt::Vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
    if (auto* bar = qobject_cast<QScrollBar*>(window); bar && bar->orientation() == orientation)
        return bar;
    return nullptr;
}

// The message being routed now, for ActiveMessage; nested routing restores the outer one.
std::int32_t g_activeMessage = 0;

// client is the interface that gets called; identity is its IUnknown, by which hooks are compared,
// because COM promises one IUnknown pointer per object but not one pointer for other interfaces.
// The references keep the client alive while it is hooked.
struct Hook {
    ComPtr<ISubclass> client;
    ComPtr<IUnknown> identity;
    std::int32_t message;
};

class WindowHooks;
// The QPointer turns null when its WindowHooks is deleted, so an entry left behind reads as no
// hooks instead of dangling.
QHash<QObject*, QPointer<WindowHooks>>& Windows()
{
    static QHash<QObject*, QPointer<WindowHooks>> windows;
    return windows;
}

// The hooks of one object: its event filter, and a child of it, so that its hooks end with it.
class WindowHooks final : public QObject {
public:
    explicit WindowHooks(QObject* window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }
    ~WindowHooks() override
    {
        // The entry may already belong to a successor: UnhookMessage defers the deletion, and a
        // new HookMessage can register another WindowHooks for the window before it happens.
        if (Windows().value(m_window).data() == this)
            Windows().remove(m_window);
    }

    void Add(Hook hook)
    {
        // The same client and message are kept once, so the client is not called twice for one
        // event.
        for (const Hook& existing : m_hooks) {
            if (existing.identity == hook.identity && existing.message == hook.message)
                return;
        }
        if (hook.message == Message::VScroll || hook.message == Message::HScroll)
            WatchScrollBar(hook.message);
        m_hooks.push_back(std::move(hook));
    }

    // False when the object has no hooks left.
    bool Remove(const ComPtr<IUnknown>& identity, std::int32_t message)
    {
        std::erase_if(
            m_hooks, [&](const Hook& hook) { return hook.identity == identity && hook.message == message; });
        return !m_hooks.empty();
    }

protected:
    // True keeps the event from the window. That is the answer when a client consumed the message,
    // and also after the direct call of event() below: the window has then handled the event
    // already and would otherwise handle it twice.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        const std::optional<Routed> routed = Translate(event);
        if (!routed)
            return false;
        const auto route = Route(*routed);
        if (route.consumed)
            return true;
        if (route.after.empty())
            return false;
        // The window first: its own handling, then the clients that asked to come after it.
        watched->event(event);
        Deliver(route.after, *routed);
        return true;
    }

private:
    // consumed means that a client keeps the message from the window; after holds the clients to
    // call once the window has handled it, in the order they were hooked.
    struct Routing {
        bool consumed = false;
        std::vector<ComPtr<ISubclass>> after;
    };

    // Asks each client of the message how it wants it and calls those that come first.
    Routing Route(const Routed& routed)
    {
        // Collected first because a client may hook or unhook during its call and so change
        // m_hooks. The references keep a client that is unhooked midway alive, and it still gets
        // this message.
        std::vector<ComPtr<ISubclass>> clients;
        for (const Hook& hook : m_hooks) {
            if (hook.message == routed.message)
                clients.push_back(hook.client);
        }
        Routing routing;
        for (const ComPtr<ISubclass>& client : clients) {
            // Set for the question too, so that a client can choose its response by ActiveMessage.
            const std::int32_t outer = std::exchange(g_activeMessage, routed.message);
            // Stands when the client leaves response untouched; what GetMsgResponse returns is not
            // looked at.
            std::int32_t response = static_cast<std::int32_t>(Response::ClientFirst);
            client->GetMsgResponse(&response);
            g_activeMessage = outer;
            if (response == static_cast<std::int32_t>(Response::WindowFirst)) {
                routing.after.push_back(client);
                continue;
            }
            Deliver({ client }, routed);
            // The loop goes on: later clients are still asked, and those that come first are still
            // called.
            if (response == static_cast<std::int32_t>(Response::ClientOnly))
                routing.consumed = true;
        }
        return routing;
    }

    // The result a client leaves is dropped; whether the window sees the message depends on
    // GetMsgResponse alone.
    void Deliver(const std::vector<ComPtr<ISubclass>>& clients, const Routed& routed)
    {
        for (const ComPtr<ISubclass>& client : clients) {
            const std::int32_t outer = std::exchange(g_activeMessage, routed.message);
            std::int32_t result = 0;
            client->WindowProc(m_window, routed.message, routed.wParam, routed.lParam, &result);
            g_activeMessage = outer;
        }
    }

    void WatchScrollBar(std::int32_t message)
    {
        // One connection serves all clients of a scroll message; a second would route each action
        // twice.
        if (std::find(m_watchedScrollMessages.begin(), m_watchedScrollMessages.end(), message)
            != m_watchedScrollMessages.end())
            return;
        QScrollBar* bar = ScrollBarOf(m_window, message == Message::VScroll ? Qt::Vertical : Qt::Horizontal);
        if (!bar)
            return;
        // Recorded only once a bar is found, so a later hook for the same message tries again.
        m_watchedScrollMessages.push_back(message);
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, message](int action) {
            // Qt sends actionTriggered when sliderPosition has moved but value has not, so the
            // position is the one being asked for. A single step forward to 40 gives 40 * 65536 +
            // 1 = 2621441.
            const Routed routed { message, Pack(ScrollCode(action), bar->sliderPosition()) };
            const auto route = Route(routed);
            // The slider takes its value from sliderPosition after this signal; setting it back to
            // the old value cancels the move.
            if (route.consumed)
                bar->setSliderPosition(bar->value());
            // The view moves once the action has been handled; those after it hear of it then.
            Deliver(route.after, routed);
        });
    }

    // The parent as well, so the pointer holds for as long as this object is a child of it.
    QObject* m_window;
    std::vector<Hook> m_hooks;
    std::vector<std::int32_t> m_watchedScrollMessages;
};

// Holds no hooks itself: they are kept per window in Windows(), so they outlast the GSubclass that
// set them, and another one can remove them.
class GSubclass final : public Object<IGSubclass> {
public:
    explicit GSubclass(IUnknown* outer)
        : Object(outer)
        , m_dispatch(kSubTimerLibrary, IGSubclass::Iid)
    {
    }

    HResult HookMessage(ISubclass* client, QObject* window, std::int32_t message) override
    {
        if (!client || !window)
            return Result::Pointer;
        return Guarded([&] {
            ComPtr<ISubclass> held(client);
            Hook hook { held, held.As<IUnknown>(), message };
            // Creates a null entry for a window seen for the first time; an entry whose
            // WindowHooks is gone is null too, and both get a new one.
            QPointer<WindowHooks>& hooks = Windows()[window];
            if (!hooks)
                hooks = new WindowHooks(window);
            hooks->Add(std::move(hook));
        });
    }

    HResult UnhookMessage(ISubclass* client, QObject* window, std::int32_t message) override
    {
        // Removing a hook that does not exist is no error, and neither is null here, while
        // HookMessage answers Pointer for it.
        if (!client || !window)
            return Result::Ok;
        const auto found = Windows().constFind(window);
        if (found == Windows().constEnd() || !found.value())
            return Result::Ok;
        WindowHooks* hooks = found.value();
        if (!hooks->Remove(ComPtr<ISubclass>(client).As<IUnknown>(), message)) {
            // Later: the last hook may be removed by a client while its message is routed.
            Windows().remove(window);
            // The filter goes at once, although the object lives on until deleteLater takes
            // effect: it finishes the routing under way but gets no new events of the window.
            window->removeEventFilter(hooks);
            hooks->deleteLater();
        }
        return Result::Ok;
    }

    // Gives 0 when no message is being routed, since each routing puts back the number it found.
    HResult GetActiveMessage(std::int32_t* message) override
    {
        if (!message)
            return Result::Pointer;
        *message = g_activeMessage;
        return Result::Ok;
    }

    HResult GetIDsOfNames(const QString& name, DispId* id) override
    {
        return m_dispatch.GetIDsOfNames(name, id);
    }

    HResult Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant* result) override
    {
        return m_dispatch.Invoke(id, kind, arguments, result,
            [](const MemberInfo& member, InvokeKind, std::span<const Variant>, Variant* out) {
                if (member.id != DispIdOf::ActiveMessage)
                    return Result::TypeMismatch; // the client and the window are objects
                *out = Variant(static_cast<int>(g_activeMessage));
                return Result::Ok;
            });
    }

private:
    DispatchSupport m_dispatch;
};

} // namespace

IClassFactory& SubclassFactory()
{
    return ClassFactory<GSubclass>::Instance();
}

} // namespace vx::timer
