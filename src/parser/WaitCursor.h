// The busy pointer during a parse. The parser links no window library, so the
// program that shows windows installs a hook here; without one nothing shows.
// The hook lives in a shared library of its own: the server library that runs
// the parse is loaded through the registry, yet must see the program's hook.
#pragma once

#include <functional>

#define VX_WAIT_CURSOR_API __attribute__((visibility("default")))

namespace vx::parser {

// Called with true when the wait cursor should show and with false when the
// previous cursor should return. One hook serves the whole process.
using WaitCursorHook = std::function<void(bool busy)>;

VX_WAIT_CURSOR_API void SetWaitCursorHook(WaitCursorHook hook);

// Shows the wait cursor for its lifetime, also when it is left by an exception.
class VX_WAIT_CURSOR_API WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    WaitCursorHook m_hook;
};

} // namespace vx::parser
