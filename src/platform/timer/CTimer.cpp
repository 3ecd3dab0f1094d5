// QmSubTimer.CTimer on a QTimer of the creating thread.
#include "platform/com/DispatchObject.h"
#include "platform/timer/SubTimerLibrary.h"

#include <QTimer>
#include <memory>

namespace vx::timer {
namespace {

using namespace com;

class CTimer final : public DispatchObject<ITimer> {
public:
    explicit CTimer(IUnknown* outer)
        : DispatchObject(outer, kSubTimerLibrary, kTimerEventsIid)
        , m_timer(std::make_unique<QTimer>())
    {
        QObject::connect(m_timer.get(), &QTimer::timeout, [this] { RaiseThatTime(); });
    }

    ~CTimer() override
    {
        *m_alive = false;
        m_timer->stop();
        // A handler of ThatTime may drop the last reference: the QTimer is then still sending.
        if (m_raising)
            m_timer.release()->deleteLater();
    }

    HResult GetInterval(std::int32_t* milliseconds) override
    {
        if (!milliseconds)
            return Result::Pointer;
        *milliseconds = m_interval;
        return Result::Ok;
    }

    HResult PutInterval(std::int32_t milliseconds) override
    {
        if (milliseconds < 0)
            return Result::InvalidArgument;
        m_interval = milliseconds;
        if (milliseconds == 0)
            m_timer->stop();
        else
            m_timer->start(milliseconds);
        return Result::Ok;
    }

private:
    HResult CallMember(
        const MemberInfo&, InvokeKind how, std::span<const Variant> values, Variant* out) override
    {
        if (how == InvokeKind::PropertyPut)
            return PutInterval(values[0].ToLong());
        *out = Variant(static_cast<int>(m_interval));
        return Result::Ok;
    }

    void RaiseThatTime()
    {
        const std::shared_ptr<bool> alive = m_alive;
        m_raising = true;
        {
            // Alive through the handlers; the end of the last reference may come with this one.
            ComPtr<IUnknown> self(Controlling());
            Events().Fire(DispIdOf::ThatTime);
        }
        if (*alive)
            m_raising = false;
    }

    std::unique_ptr<QTimer> m_timer;
    std::int32_t m_interval = 0;
    bool m_raising = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace

IClassFactory& TimerFactory()
{
    return ClassFactory<CTimer>::Instance();
}

} // namespace vx::timer
