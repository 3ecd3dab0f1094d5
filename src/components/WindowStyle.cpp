/*
 * Translates between 32-bit style values and a widget's live Qt state, in both directions. A read
 * joins three sources: bits kept on the widget as a dynamic property, bits deduced from a frame's
 * shape and shadow, and bits deduced from window flags and widget state. A write begins with such
 * a read, because it returns the earlier value, then keeps the bits outside the mapped masks and
 * applies the rest to the frame, the enabled state and the window flags. Both directions must
 * agree on those masks.
 */
#include "components/WindowStyle.h"

#include "platform/basic/Error.h"

#include <QFrame>
#include <QVariant>

namespace vx::components {
namespace {

using namespace WindowStyleBit;

// Style and extended style have separate property names, so writing one kind leaves the kept bits
// of the other alone.
const char* const kKeptStyle = "vxKeptStyle";
const char* const kKeptExStyle = "vxKeptExStyle";

// Bits that a read takes from the widget itself. They must not be kept as well: a read only adds
// bits, so a stored Disabled would still show after the widget had been enabled again.
constexpr std::int32_t kMappedStyle
    = MaximizeBox | MinimizeBox | ThickFrame | SysMenu | Caption | Disabled | Visible | Child;
constexpr std::int32_t kMappedExStyle = ExTopmost | ExTransparent | ExToolWindow | ExContextHelp;

void CheckWindow(const QWidget* window)
{
    if (!window)
        throw Error(1400, QStringLiteral("Invalid window handle"));
}

std::int32_t Kept(const QWidget* window, StyleKind kind)
{
    // Without the property the invalid QVariant converts to 0, which adds no bits.
    return window->property(kind == StyleKind::Style ? kKeptStyle : kKeptExStyle).toInt();
}

bool FixedSize(const QWidget* window)
{
    return window->minimumSize() == window->maximumSize();
}

// Frames stand for child windows with a border; a sunken one had the client edge too.
std::int32_t FrameStyle(const QWidget* window, StyleKind kind)
{
    const auto* frame = qobject_cast<const QFrame*>(window);
    if (!frame || frame->frameShape() == QFrame::NoFrame || frame->lineWidth() == 0)
        return 0;
    if (kind == StyleKind::Style)
        return Border;
    return frame->frameShadow() == QFrame::Sunken ? ExClientEdge : 0;
}

void ApplyFrame(QWidget* window, StyleKind kind, std::int32_t value)
{
    auto* frame = qobject_cast<QFrame*>(window);
    if (!frame)
        return;
    if (kind == StyleKind::Style) {
        if (!(value & Border))
            frame->setFrameShape(QFrame::NoFrame);
        else if (frame->frameShape() == QFrame::NoFrame)
            frame->setFrameShape(QFrame::Box);
    } else if (frame->frameShape() != QFrame::NoFrame) {
        // Reached only when the frame has a shape, so Border has to be written before
        // ExClientEdge; on a frame with NoFrame the edge write changes nothing.
        frame->setFrameShadow(value & ExClientEdge ? QFrame::Sunken : QFrame::Plain);
    }
}

} // namespace

std::int32_t GetWindowStyle(const QWidget* window, StyleKind kind)
{
    CheckWindow(window);
    std::int32_t value = Kept(window, kind) | FrameStyle(window, kind);
    const Qt::WindowFlags flags = window->windowFlags();
    if (kind == StyleKind::Style) {
        if (window->isVisible())
            value |= Visible;
        if (!window->isEnabled())
            value |= Disabled;
        // The title-bar bits below apply to top-level windows only. A child can still carry
        // Border, which FrameStyle has added by now.
        if (!window->isWindow())
            return value | Child;
        // Without CustomizeWindowHint the window manager gives a window its usual title bar:
        // a main window its minimise and maximise buttons too, a dialog not.
        const bool usual = !(flags & Qt::CustomizeWindowHint) && !(flags & Qt::FramelessWindowHint);
        // With the usual title bar, an enabled, resizable main window that is not shown reads
        // 0x00CF0000: Caption with Border 0x00C00000, SysMenu 0x00080000, ThickFrame 0x00040000
        // and the two buttons 0x00030000. A dialog without those buttons reads 0x00CC0000.
        if (!(flags & Qt::FramelessWindowHint)) {
            value |= Border;
            if (flags & Qt::WindowTitleHint || usual)
                value |= Caption;
        }
        if (flags & Qt::WindowSystemMenuHint || usual)
            value |= SysMenu;
        const bool mainWindow = window->windowType() == Qt::Window;
        if (flags & Qt::WindowMinimizeButtonHint || (usual && mainWindow))
            value |= MinimizeBox;
        if (flags & Qt::WindowMaximizeButtonHint || (usual && mainWindow))
            value |= MaximizeBox;
        if (!FixedSize(window) && !(flags & Qt::FramelessWindowHint))
            value |= ThickFrame;
        return value;
    }
    if (flags & Qt::WindowStaysOnTopHint)
        value |= ExTopmost;
    if (flags & Qt::WindowTransparentForInput)
        value |= ExTransparent;
    if (window->isWindow() && window->windowType() == Qt::Tool)
        value |= ExToolWindow;
    if (flags & Qt::WindowContextHelpButtonHint)
        value |= ExContextHelp;
    return value;
}

std::int32_t SetWindowStyle(QWidget* window, StyleKind kind, std::int32_t value)
{
    // Reading first also means that a null window throws before anything has been changed.
    const std::int32_t before = GetWindowStyle(window, kind);
    const std::int32_t mapped
        = kind == StyleKind::Style ? kMappedStyle | Border : kMappedExStyle | ExClientEdge;
    // For StyleKind::Style the mask is 0x58CF0000, so writing 0x00CF0004 keeps 0x00000004.
    window->setProperty(kind == StyleKind::Style ? kKeptStyle : kKeptExStyle, value & ~mapped);
    ApplyFrame(window, kind, value);

    Qt::WindowFlags flags = window->windowFlags();
    auto set = [&](Qt::WindowType flag, bool on) { flags = on ? flags | flag : flags & ~flag; };
    if (kind == StyleKind::Style) {
        // Caption (0x00C00000) contains Border (0x00800000), hence the comparison with the whole
        // mask: Border alone must not bring up a title bar.
        if (window->isWindow()) {
            // The title bar's buttons are named one by one once any of them is.
            flags |= Qt::CustomizeWindowHint;
            set(Qt::WindowTitleHint, (value & Caption) == Caption);
            set(Qt::WindowSystemMenuHint, value & SysMenu);
            set(Qt::WindowMinimizeButtonHint, value & MinimizeBox);
            set(Qt::WindowMaximizeButtonHint, value & MaximizeBox);
            set(Qt::WindowCloseButtonHint, value & SysMenu);
        }
        // True when the wanted and the present state differ: Disabled set on an enabled widget
        // compares true with true and disables it.
        if (((value & Disabled) != 0) == window->isEnabled())
            window->setEnabled(!(value & Disabled));
    } else {
        set(Qt::WindowStaysOnTopHint, value & ExTopmost);
        set(Qt::WindowTransparentForInput, value & ExTransparent);
        set(Qt::WindowContextHelpButtonHint, value & ExContextHelp);
        // The type is replaced only when the tool bit disagrees with it, so a dialog written
        // without ExToolWindow stays a dialog.
        if (window->isWindow() && ((value & ExToolWindow) != 0) != (window->windowType() == Qt::Tool))
            flags = (flags & ~Qt::WindowType_Mask) | (value & ExToolWindow ? Qt::Tool : Qt::Window);
    }
    if (flags != window->windowFlags()) {
        // Qt hides a window whose flags change; it comes back in place without taking the focus.
        const bool shown = window->isVisible();
        const QRect geometry = window->geometry();
        // Saved so that forcing the attribute for this one show does not overwrite the caller's
        // own setting.
        const bool noActivate = window->testAttribute(Qt::WA_ShowWithoutActivating);
        window->setWindowFlags(flags);
        if (shown) {
            window->setAttribute(Qt::WA_ShowWithoutActivating);
            window->setGeometry(geometry);
            window->show();
            window->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
        }
    }
    return before;
}

} // namespace vx::components
