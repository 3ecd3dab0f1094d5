// The nested busy pointer of the main window and the explorer tree. Long
// operations ask for the hourglass at their start and give it back at their
// end; a message box forces the normal pointer while the user is asked. The
// windows plug in the hooks that put a pointer on them (ui::AttachMainForm),
// so that code without windows can use it. Owned by the program's context.
#pragma once

#include <QString>
#include <functional>

namespace vx::services {
class ErrorSink;
}

namespace vx::services::mGlobals {

namespace MousePointers {
inline constexpr int Default = 0;
inline constexpr int Hourglass = 11;
} // namespace MousePointers

class BusyPointer {
public:
    using ApplyHook = std::function<void(int pointer)>;

    explicit BusyPointer(ErrorSink* errors = nullptr)
        : m_errors(errors)
    {
    }

    // The main window's and the tree's: each is tried on its own, and one that
    // fails is reported without keeping the pointer off the other.
    void SetWindows(ApplyHook mainForm, ApplyHook codeTree = {});
    // One hook for everything, as code without a tree uses it.
    void SetApplyHook(ApplyHook hook) { SetWindows(std::move(hook)); }

    // 11 raises the depth and shows the hourglass; 0 lowers it (never below 0)
    // and shows the normal pointer when it reaches 0, or at once with force
    // (clearing the depth); any other pointer is put on at once.
    void SetMousePointer(int pointer, bool force = false);

    int BusyDepth() const { return m_depth; }
    int Pointer() const { return m_pointer; }

private:
    void Apply(int pointer);

    ErrorSink* m_errors;
    ApplyHook m_mainForm;
    ApplyHook m_codeTree;
    int m_depth = 0;
    int m_pointer = MousePointers::Default;
};

// The hourglass for the lifetime of the scope.
class BusyScope {
public:
    explicit BusyScope(BusyPointer& pointer)
        : m_pointer(pointer)
    {
        m_pointer.SetMousePointer(MousePointers::Hourglass);
    }
    ~BusyScope() { m_pointer.SetMousePointer(MousePointers::Default); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    BusyPointer& m_pointer;
};

} // namespace vx::services::mGlobals
