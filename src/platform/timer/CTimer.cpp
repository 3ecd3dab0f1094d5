// QmSubTimer.CTimer on a QTimer of the creating thread.
#include "platform/com/ConnectionPoint.h"
#include "platform/timer/SubTimerLibrary.h"

#include <QTimer>
#include <memory>

namespace vx::timer {
namespace {

using namespace com;

class CTimer final : public Object<ITimer, IConnectionPointContainer> {
public:
    explicit CTimer(IUnknown* outer)
        : Object(outer)
        , m_thatTime(Controlling(), kTimerEventsIid)
        , m_dispatch(kSubTimerLibrary, ITimer::Iid)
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

    HResult GetIDsOfNames(const QString& name, DispId* id) override
    {
        return m_dispatch.GetIDsOfNames(name, id);
    }

    HResult Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant* result) override
    {
        return m_dispatch.Invoke(id, kind, arguments, result,
            [this](const MemberInfo&, InvokeKind how, std::span<const Variant> values, Variant* out) {
                HResult outcome = Result::Ok;
                const HResult guarded = Guarded([&] {
                    if (how == InvokeKind::PropertyPut)
                        outcome = PutInterval(values[0].ToLong());
                    else
                        *out = Variant(static_cast<int>(m_interval));
                });
                return Failed(guarded) ? guarded : outcome;
            });
    }

    HResult FindConnectionPoint(const Guid& iid, IConnectionPoint** point) override
    {
        return m_thatTime.FindAs(iid, point);
    }

private:
    void RaiseThatTime()
    {
        const std::shared_ptr<bool> alive = m_alive;
        m_raising = true;
        {
            // Alive through the handlers; the end of the last reference may come with this one.
            ComPtr<IUnknown> self(Controlling());
            m_thatTime.Fire(DispIdOf::ThatTime);
        }
        if (*alive)
            m_raising = false;
    }

    ConnectionPoint m_thatTime;
    DispatchSupport m_dispatch;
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
