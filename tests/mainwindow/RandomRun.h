// What a random-use run needs besides the window: a log of its last steps
// that a crash handler can write out, a watchdog that ends a run whose step
// hangs, and the seeded source of every choice.
#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>

namespace vx::test {

// The last steps, kept as one text that a crash handler can write out as it is.
class StepLog {
public:
    static StepLog& Instance()
    {
        static StepLog log;
        return log;
    }
    void Start(quint32 seed)
    {
        m_seed = seed;
        m_steps.clear();
        Publish();
    }
    // VORLEX_RANDOM_TRACE=1 prints every step as it runs.
    void SetTrace(bool trace) { m_trace = trace; }
    void Add(const QString& step)
    {
        if (m_trace)
            std::fprintf(stderr, "%d: %s\n", m_step, qPrintable(step));
        m_steps.push_back(QStringLiteral("%1: %2").arg(m_step).arg(step));
        while (m_steps.size() > 20)
            m_steps.pop_front();
        Publish();
    }
    void SetStep(int step)
    {
        m_step = step;
        ++m_progress;
    }
    int Step() const { return m_step; }
    unsigned Progress() const { return m_progress.load(); }
    QString Replay() const
    {
        QString text
            = QStringLiteral("seed %1, step %2 (replay with VORLEX_RANDOM_SEED=%1 VORLEX_RANDOM_COUNT=%3)\n"
                             "last steps:\n")
                  .arg(m_seed)
                  .arg(m_step)
                  .arg(m_step + 1);
        for (const QString& step : m_steps)
            text += QStringLiteral("  ") + step + u'\n';
        return text;
    }
    // For the crash handlers: written with write(2), never freed while they may run.
    static void WriteOut()
    {
        const std::lock_guard lock(Instance().m_publishedMutex);
        const std::string& text = Instance().m_published;
        [[maybe_unused]] const ssize_t written = ::write(2, text.data(), text.size());
    }

private:
    void Publish()
    {
        const std::string text = "\n*** random use: " + Replay().toStdString();
        const std::lock_guard lock(m_publishedMutex);
        m_published = text;
    }

    quint32 m_seed = 0;
    bool m_trace = false;
    int m_step = 0;
    std::atomic<unsigned> m_progress { 0 };
    std::deque<QString> m_steps;
    std::mutex m_publishedMutex;
    std::string m_published;
};

// Ends the process with the replay when one step takes longer than a user
// would ever wait: a hang is a fault like a crash.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : m_thread([this, limit] { Watch(limit); })
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

private:
    void Watch(std::chrono::seconds limit)
    {
        std::unique_lock lock(m_mutex);
        unsigned seen = StepLog::Instance().Progress();
        auto since = std::chrono::steady_clock::now();
        while (!m_stop) {
            m_wake.wait_for(lock, std::chrono::seconds(1));
            const unsigned now = StepLog::Instance().Progress();
            if (now != seen) {
                seen = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > limit) {
                std::fputs("\n*** random use: a step hangs\n", stderr);
                StepLog::WriteOut();
                std::_Exit(3);
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

class Random {
public:
    explicit Random(quint32 seed)
        : m_engine(seed)
    {
    }
    int Below(int count)
    {
        return count <= 1 ? 0 : std::uniform_int_distribution<int>(0, count - 1)(m_engine);
    }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_engine) < p; }
    template <class List> const auto& Of(const List& list) { return list[Below(int(list.size()))]; }

private:
    std::mt19937 m_engine;
};

// Write the last steps to standard error, for a signal and for the sanitizers'
// death callback.
extern "C" void WriteStepsOnCrash(int signal);
extern "C" void WriteStepsOnSanitizerDeath();

} // namespace vx::test
