// The add-in's side of a control's click: a sink that runs a function, and the advised
// connection that unadvises when it ends. An add-in holds one connection per control it
// listens to.
#pragma once

#include "platform/com/Object.h"
#include "platform/vbe/CommandBars.h"

#include <functional>

namespace vx::vbe {

class ClickSink final : public com::Object<ICommandBarClickSink> {
public:
    using Handler = std::function<void(ICommandBarControl* control, bool& handled, bool& cancelDefault)>;

    ClickSink(com::IUnknown* outer, Handler handler);

    // A handler's vx::Error goes back to the host as its result; the host reports it.
    com::HResult Click(ICommandBarControl* control, bool* handled, bool* cancelDefault) override;

private:
    Handler m_handler;
};

class ClickConnection {
public:
    ClickConnection() = default;
    // Throws what Advise fails with.
    ClickConnection(com::ComPtr<ICommandBarEvents> events, ClickSink::Handler handler);
    ClickConnection(ClickConnection&& other) noexcept;
    ClickConnection& operator=(ClickConnection&& other) noexcept;
    ClickConnection(const ClickConnection&) = delete;
    ClickConnection& operator=(const ClickConnection&) = delete;
    ~ClickConnection();

    void Disconnect();
    bool IsConnected() const { return static_cast<bool>(m_events); }

private:
    com::ComPtr<ICommandBarEvents> m_events;
    std::uint32_t m_cookie = 0;
};

} // namespace vx::vbe
