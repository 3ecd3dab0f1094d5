/*
 * Hooks for a signal and a sanitizer's death that write out the step log.
 */
#include "RandomRun.h"

#include <csignal>

namespace vx::test {

extern "C" void WriteStepsOnCrash(int signal)
{
    StepLog::WriteOut();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

extern "C" void WriteStepsOnSanitizerDeath()
{
    StepLog::WriteOut();
}

} // namespace vx::test
