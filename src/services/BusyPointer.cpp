/*
 * Counts nested requests for the hourglass and passes a pointer to the two window hooks only when
 * the shown one changes. Each hook runs under its own guard.
 */
#include "services/BusyPointer.h"

#include "services/ErrorSink.h"

namespace vx::services::mGlobals {

void BusyPointer::SetWindows(ApplyHook mainForm, ApplyHook codeTree)
{
    m_mainForm = std::move(mainForm);
    m_codeTree = std::move(codeTree);
}

void BusyPointer::Apply(int pointer)
{
    // The pointer state stays right whatever a window does with it.
    for (const ApplyHook* hook : { &m_mainForm, &m_codeTree }) {
        if (*hook)
            Guarded(m_errors, QStringLiteral("mGlobals.SetMousePointer"), [&] { (*hook)(pointer); });
    }
}

void BusyPointer::SetMousePointer(int pointer, bool force)
{
    if (pointer == MousePointers::Hourglass) {
        ++m_depth;
        if (m_pointer != MousePointers::Hourglass) {
            m_pointer = MousePointers::Hourglass;
            Apply(m_pointer);
        }
    } else if (pointer == MousePointers::Default) {
        // Two nested operations reach depth 2: the first end leaves 1 and the hourglass stays, the
        // second reaches 0 and shows the normal pointer.
        m_depth = m_depth > 0 ? m_depth - 1 : 0;
        if (m_pointer != MousePointers::Default && (force || m_depth == 0)) {
            m_pointer = MousePointers::Default;
            Apply(m_pointer);
            // Ends that arrive after a forced reset find depth 0 and change nothing.
            if (force)
                m_depth = 0;
        }
    } else if (pointer != m_pointer) {
        m_pointer = pointer;
        Apply(m_pointer);
    }
}

} // namespace vx::services::mGlobals
