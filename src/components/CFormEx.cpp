/*
 * Sets and clears style bits on one attached window by reading its current style, changing bits
 * and writing the whole value back. The switches for on top and transparent write the extended
 * style directly, while the four add and remove methods go through Change. The window is held by a
 * QPointer, so after it is destroyed the switches keep just their value and Change returns false.
 */
#include "components/CFormEx.h"

namespace vx::components {
namespace {

const QString kClass = QStringLiteral("CFormEx.");

} // namespace

CFormEx::CFormEx(ErrorReporter report)
    : m_report(std::move(report))
{
}

void CFormEx::Attach(QWidget* hWnd)
{
    if (hWnd)
        m_window = hWnd;
}

void CFormEx::SetOnTop(bool value)
{
    // Kept even without a window, so the getter reports it; Attach does not apply it later.
    m_onTop = value;
    if (!m_window)
        return;
    Guarded(m_report, kClass + QStringLiteral("OnTop"), [&] {
        const std::int32_t ex = GetWindowStyle(m_window, StyleKind::ExStyle);
        SetWindowStyle(m_window, StyleKind::ExStyle,
            value ? ex | WindowStyleBit::ExTopmost : ex & ~WindowStyleBit::ExTopmost);
    });
}

void CFormEx::SetTransparent(bool value)
{
    m_transparent = value;
    if (!m_window)
        return;
    Guarded(m_report, kClass + QStringLiteral("Transparent"), [&] {
        const std::int32_t ex = GetWindowStyle(m_window, StyleKind::ExStyle);
        // Clearing touches the style only when the bit is set; the frame is recomputed anyway,
        // which Qt does with every change of flags.
        if (value)
            SetWindowStyle(m_window, StyleKind::ExStyle, ex | WindowStyleBit::ExTransparent);
        else if (ex & WindowStyleBit::ExTransparent)
            SetWindowStyle(m_window, StyleKind::ExStyle, ex & ~WindowStyleBit::ExTransparent);
    });
}

bool CFormEx::Change(const QString& member, StyleKind kind, std::int32_t bits, bool add)
{
    // Stays false without a window or on a refused removal, since those returns leave just the
    // lambda.
    bool changed = false;
    Guarded(m_report, kClass + member, [&] {
        if (!m_window)
            return;
        // Removing 0x10 from a style of 0x30 leaves 0x20, but removing 0x30 is refused because it
        // is not below the current value.
        const std::int32_t current = GetWindowStyle(m_window, kind);
        // Removing acts only for a value below the current style, as signed numbers.
        if (!add && !(bits < current))
            return;
        const std::int32_t before = SetWindowStyle(m_window, kind, add ? current | bits : current & ~bits);
        // A style that was 0 gives false although the new bits were written.
        changed = before != 0;
    });
    return changed;
}

bool CFormEx::AddStyle(std::int32_t style)
{
    return Change(QStringLiteral("AddStyle"), StyleKind::Style, style, true);
}

bool CFormEx::RemoveStyle(std::int32_t style)
{
    return Change(QStringLiteral("RemoveStyle"), StyleKind::Style, style, false);
}

bool CFormEx::AddExStyle(std::int32_t exStyle)
{
    return Change(QStringLiteral("AddExStyle"), StyleKind::ExStyle, exStyle, true);
}

bool CFormEx::RemoveExStyle(std::int32_t exStyle)
{
    return Change(QStringLiteral("RemoveExStyle"), StyleKind::ExStyle, exStyle, false);
}

} // namespace vx::components
