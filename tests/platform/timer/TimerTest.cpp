// The timer and subclassing library, registered from the build and reached by ProgID.
#include "platform/timer/Timer.h"
#include "TestEnvironment.h"
#include "platform/com/Creation.h"

#include <QContextMenuEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace vx::test {
namespace {

using namespace timer;
namespace Result = com::Result;

// Registers the timer library before each test and removes the registration afterwards. Timers are
// created through that registration, so a test has to run between the two. ASSERT in SetUp skips
// the test body when registering fails.
class TimerTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_server = com::ServerLibrary::Load(BuildBinFolder() + QStringLiteral("libQmSubTmr.so"));
        ASSERT_EQ(m_server.RegisterServer(), Result::Ok);
    }
    void TearDown() override { m_server.UnregisterServer(); }

    com::ServerLibrary m_server;
};

TEST_F(TimerTest, TimerFiresUntilIntervalZeroStopsIt)
{
    int ticks = 0;
    Timer timer(5, [&] { ++ticks; });
    // qWaitFor runs the event loop while it waits, and that lets the timers fire; a plain sleep
    // would see no ticks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));
    timer.SetInterval(0);
    EXPECT_EQ(timer.Interval(), 0);
    // No events run between stopping and this copy, so a later tick can come just from a timer
    // that was not stopped.
    const int stoppedAt = ticks;

    // Another timer serves as the clock: ten of its ticks and not one of the stopped timer's.
    int clock = 0;
    Timer other(5, [&] { ++clock; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock >= 10; }, 5000));
    EXPECT_EQ(ticks, stoppedAt);

    // Started again, it fires again.
    timer.SetInterval(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > stoppedAt; }, 5000));
}

TEST_F(TimerTest, AHandlerMakesAOneShotAndMayEndItsTimer)
{
    int clock = 0;
    Timer other(5, [&] { ++clock; });

    int ticks = 0;
    std::unique_ptr<Timer> once;
    // The handler uses the pointer that is still being assigned here. That works because it first
    // runs from the event loop, when the assignment is done.
    once = std::make_unique<Timer>(5, [&] {
        ++ticks;
        once->SetInterval(0);
    });
    std::unique_ptr<Timer> ending;
    bool ended = false;
    // The handler continues after destroying its own timer and still writes through a capture, so
    // the running callable has to last until it returns.
    ending = std::make_unique<Timer>(5, [&] {
        ending.reset(); // the last reference goes while ThatTime is raised
        ended = true;
    });
    // Ten ticks of a timer with the same interval give the one-shot ample time to fire a second
    // time if stopping it had failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock >= 10; }, 5000));
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(ended);
    EXPECT_EQ(m_server.CanUnloadNow(), Result::False); // other and once are alive
    other.SetInterval(0);
}

TEST_F(TimerTest, ANewTimerWaitsAndIntervalIsLateBound)
{
    const com::LateBound timer(com::CreateObject<com::IDispatch>(kTimerProgId));
    // A new timer has interval 0, the stopped state, so it stays silent until one is set.
    EXPECT_EQ(timer.Get(QStringLiteral("Interval")).ToLong(), 0);
    timer.Put(QStringLiteral("Interval"), Variant(250));
    // The property is found by name at run time, without regard to case.
    EXPECT_EQ(timer.Get(QStringLiteral("interval")).ToLong(), 250);
    // A negative interval is refused with an error and not taken as a stop.
    EXPECT_THROW(timer.Put(QStringLiteral("Interval"), Variant(-1)), Error);
    timer.Put(QStringLiteral("Interval"), Variant(0));
}

TEST_F(TimerTest, WithoutTheRegistrationATimerCannotBeCreated)
{
    ASSERT_EQ(m_server.UnregisterServer(), Result::Ok);
    try {
        Timer timer(5, [] {});
        ADD_FAILURE() << "created without a registration";
    } catch (const Error& error) {
        // 429 is Basic's number for a component that cannot be created, the error that callers of
        // CreateObject test for.
        EXPECT_EQ(error.Number(), 429);
    }
}

// Records its own context-menu handling beside the hook's.
class Pane : public QWidget {
public:
    explicit Pane(QStringList& log)
        : m_log(log)
    {
    }

protected:
    void contextMenuEvent(QContextMenuEvent*) override { m_log.append(QStringLiteral("window")); }

private:
    // Held by reference, so the list must outlive the pane; the test declares it first.
    QStringList& m_log;
};

TEST_F(TimerTest, HookedMessagesReachTheClientInTheOrderItAsks)
{
    const struct {
        Response response;
        QStringList order;
    } cases[] = {
        { Response::ClientFirst, { QStringLiteral("client"), QStringLiteral("window") } },
        { Response::WindowFirst, { QStringLiteral("window"), QStringLiteral("client") } },
        { Response::ClientOnly, { QStringLiteral("client") } },
    };
    for (const auto& item : cases) {
        QStringList log;
        Pane pane(log);
        // Starts at a value the hook would not give, so a handler that never ran is not mistaken
        // for one that saw 0.
        std::int32_t active = -1;
        std::int32_t lParam = 0;
        {
            // The handler needs the hook it belongs to, and receives it through this pointer. The
            // pointer is set after construction and before the event is sent, so it is valid when
            // the handler runs.
            MessageHook* hookPointer = nullptr;
            MessageHook hook(
                &pane, Message::ContextMenu, item.response, [&](const MessageHook::Routed& routed) {
                    log.append(QStringLiteral("client"));
                    active = hookPointer->ActiveMessage();
                    lParam = routed.lParam;
                    return 0;
                });
            hookPointer = &hook;
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 4), QPoint(30, 40));
            QCoreApplication::sendEvent(&pane, &event);
            EXPECT_EQ(log, item.order) << static_cast<int>(item.response);
            EXPECT_EQ(active, Message::ContextMenu);
            // The position is the global one, not the pane's: x in the low word and y in the high
            // word, so (30, 40) gives 30 + 40 * 65536 = 2621470.
            EXPECT_EQ(lParam, 30 | (40 << 16));
            // The active message is set just while the handler runs and is 0 again afterwards.
            EXPECT_EQ(hook.ActiveMessage(), 0);
        }
        // Unhooked, the window alone sees it.
        log.clear();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 4), QPoint(30, 40));
        QCoreApplication::sendEvent(&pane, &event);
        EXPECT_EQ(log, QStringList { QStringLiteral("window") });
    }
}

TEST_F(TimerTest, ScrollActionsOfAPaneAreRoutedAndCanBeRefused)
{
    QPlainTextEdit pane;
    pane.resize(200, 100);
    // 500 lines in a pane 100 pixels high give the scroll bar a range; without one the actions
    // below would move nothing.
    pane.setPlainText(QString(QStringLiteral("line\n")).repeated(500));
    pane.show();
    QScrollBar* bar = pane.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 10);

    std::vector<std::int32_t> codes;
    {
        MessageHook hook(
            &pane, Message::VScroll, Response::ClientFirst, [&](const MessageHook::Routed& routed) {
                // The low word carries the scroll code as in Windows: 1 for a line down, 3 for a
                // page down.
                codes.push_back(routed.wParam & 0xFFFF);
                return 0;
            });
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(codes, (std::vector<std::int32_t> { 1, 3 }));
        // With ClientFirst the pane still scrolls after the client has seen the message.
        EXPECT_GT(bar->value(), 0);
    }
    const int before = bar->value();
    // The first hook ended with its scope, so this one is alone on the pane. ClientOnly keeps the
    // action from the pane, and the bar stays where it was.
    MessageHook refusing(
        &pane, Message::VScroll, Response::ClientOnly, [](const MessageHook::Routed&) { return 0; });
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), before);
}

TEST_F(TimerTest, AHookEndsWithItsWindow)
{
    int calls = 0;
    // Made on the heap so that it can be deleted while the hook still exists; the hook's
    // destructor then runs at the end of the test with its window already gone.
    auto* pane = new QWidget;
    MessageHook hook(
        pane, Message::Close, Response::ClientFirst, [&](const MessageHook::Routed&) { return ++calls; });
    pane->close();
    EXPECT_EQ(calls, 1);
    delete pane; // the hook must not touch it afterwards
}

} // namespace
} // namespace vx::test
