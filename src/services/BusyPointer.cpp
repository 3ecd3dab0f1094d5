#include "services/BusyPointer.h"

namespace vx::services::mGlobals {

void BusyPointer::Apply(int pointer)
{
    // The windows may be gone already (shutting down); the pointer state
    // stays right either way.
    if (!m_apply)
        return;
    try {
        m_apply(pointer);
    } catch (...) {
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
        m_depth = m_depth > 0 ? m_depth - 1 : 0;
        if (m_pointer != MousePointers::Default && (force || m_depth == 0)) {
            m_pointer = MousePointers::Default;
            Apply(m_pointer);
            if (force)
                m_depth = 0;
        }
    } else if (pointer != m_pointer) {
        m_pointer = pointer;
        Apply(m_pointer);
    }
}

} // namespace vx::services::mGlobals
