// The add-in's half of a control's click: what a handler sets travels back, a handler's error
// becomes its result, and the connection ends its advice when it ends.
#include "platform/vbe/ClickSink.h"
#include "platform/basic/Error.h"

#include <gtest/gtest.h>

namespace vx::test {
namespace {

using namespace com;

// A control's events as a host keeps them: sinks by cookie.
class Events final : public Object<vbe::ICommandBarEvents> {
public:
    explicit Events(IUnknown* outer)
        : Object(outer)
    {
    }
    HResult Advise(vbe::ICommandBarClickSink* sink, std::uint32_t* cookie) override
    {
        *cookie = ++m_last;
        m_sinks.emplace_back(*cookie, ComPtr<vbe::ICommandBarClickSink>(sink));
        return Result::Ok;
    }
    HResult Unadvise(std::uint32_t cookie) override
    {
        std::erase_if(m_sinks, [&](const auto& entry) { return entry.first == cookie; });
        return Result::Ok;
    }
    std::vector<std::pair<std::uint32_t, ComPtr<vbe::ICommandBarClickSink>>> m_sinks;

private:
    std::uint32_t m_last = 0;
};

TEST(ClickSinkTest, HandlersAnswerThroughTheirFlagsAndErrorsBecomeResults)
{
    const auto events = MakeObject<Events>();
    int clicks = 0;
    {
        vbe::ClickConnection cancelling(
            ComPtr<vbe::ICommandBarEvents>(events), [&](auto*, bool& handled, bool& cancel) {
                ++clicks;
                handled = true;
                cancel = true;
            });
        vbe::ClickConnection failing(ComPtr<vbe::ICommandBarEvents>(events),
            [](auto*, bool&, bool&) { throw Error(3186, QStringLiteral("busy")); });
        ASSERT_EQ(events->m_sinks.size(), 2u);

        bool handled = false;
        bool cancel = false;
        EXPECT_EQ(events->m_sinks[0].second->Click(nullptr, &handled, &cancel), Result::Ok);
        EXPECT_TRUE(handled);
        EXPECT_TRUE(cancel);
        const HResult failed = events->m_sinks[1].second->Click(nullptr, &handled, &cancel);
        EXPECT_EQ(ErrorFromResult(failed, {}).Number(), 3186);

        // A moved connection still ends its advice once, at its new place.
        vbe::ClickConnection moved = std::move(failing);
        EXPECT_FALSE(failing.IsConnected());
        EXPECT_TRUE(moved.IsConnected());
    }
    EXPECT_TRUE(events->m_sinks.empty());
    EXPECT_EQ(clicks, 1);
    EXPECT_THROW(vbe::ClickConnection(nullptr, {}), Error);
}

} // namespace
} // namespace vx::test
