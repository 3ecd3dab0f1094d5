#include "parser/WaitCursor.h"

#include <mutex>

namespace vx::parser {
namespace {

std::mutex& HookMutex()
{
    static std::mutex mutex;
    return mutex;
}

WaitCursorHook& Hook()
{
    static WaitCursorHook hook;
    return hook;
}

} // namespace

void SetWaitCursorHook(WaitCursorHook hook)
{
    const std::lock_guard lock(HookMutex());
    Hook() = std::move(hook);
}

WaitCursor::WaitCursor()
{
    {
        const std::lock_guard lock(HookMutex());
        m_hook = Hook();
    }
    // The same hook that showed the cursor restores it, even if another is set meanwhile.
    if (m_hook)
        m_hook(true);
}

WaitCursor::~WaitCursor()
{
    if (m_hook)
        m_hook(false);
}

} // namespace vx::parser
