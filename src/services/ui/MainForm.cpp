/*
 * Connects the application context to the main window and its tree through callbacks, so the
 * services hold no window pointer of their own. A pointer number travels from the context's
 * MousePointer into the hook made here, which turns it into a Qt cursor.
 */
#include "services/ui/MainForm.h"

#include <QPointer>
#include <QWidget>
#include <iterator>
#include <optional>

namespace vx::services::ui {
namespace {

// The framework's pointer numbers; 0 and any number without a shape here is
// the window's own pointer.
std::optional<Qt::CursorShape> ShapeOf(int pointer)
{
    // The pointer number is the index: 11 gives WaitCursor, 15 SizeAllCursor, and 16 is already
    // out of range. Entry 0 only keeps the numbering aligned.
    static constexpr Qt::CursorShape shapes[] = { Qt::ArrowCursor, Qt::ArrowCursor, Qt::CrossCursor,
        Qt::IBeamCursor, Qt::ArrowCursor, Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
        Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::UpArrowCursor, Qt::WaitCursor, Qt::ForbiddenCursor,
        Qt::BusyCursor, Qt::WhatsThisCursor, Qt::SizeAllCursor };
    if (pointer <= 0 || pointer >= static_cast<int>(std::size(shapes)))
        return std::nullopt;
    return shapes[pointer];
}

mGlobals::BusyPointer::ApplyHook PointerOn(QWidget* window)
{
    if (!window)
        return {};
    // QPointer turns null when the widget is destroyed, so the hook may outlive its window.
    return [target = QPointer<QWidget>(window)](int pointer) {
        // A window already gone (shutting down) takes no pointer.
        if (!target)
            return;
        if (const auto shape = ShapeOf(pointer))
            target->setCursor(*shape);
        else
            target->unsetCursor();
    };
}

} // namespace

void AttachMainForm(AppContext& context, QWidget* mainForm, QWidget* codeTree)
{
    context.MousePointer.SetWindows(PointerOn(mainForm), PointerOn(codeTree));
    if (!mainForm) {
        // Drops the callback of a window attached earlier.
        context.MainFormRefresh = nullptr;
        return;
    }
    context.MainFormRefresh = [target = QPointer<QWidget>(mainForm)] {
        if (target)
            target->repaint();
    };
}

} // namespace vx::services::ui
