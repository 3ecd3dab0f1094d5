/*
 * Keeps a window's placement as named numbers in the settings store and puts the window back from
 * them. SavePosition and GetPosition share one section per window and need a store, from Init or
 * SetAppSettings, before they are called. Edges are stored with right and bottom exclusive, and
 * both methods convert to and from that form.
 */
#include "VxDiag/ui/CFormRestore.h"

#include "VxDiag/CAppSettings.h"
#include "VxDiag/DiagError.h"
#include "platform/controls/ScreenFit.h"
#include "services/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vx::diag::ui {
namespace {

const char kClass[] = "CFormRestore";

// The show commands of a window placement.
constexpr int kShowNormal = 1;
constexpr int kShowMaximized = 3;

// SavePosition writes only 2 for a minimised window, but 6 and 7 count as minimised too when read
// back.
bool Minimised(int command)
{
    return command == 2 || command == 6 || command == 7;
}

} // namespace

void CFormRestore::Init(CAppSettings* appSettings, bool centeredByDefault)
{
    if (!appSettings)
        Raise(kClass, 17562, "Invalid AppSettings object");
    m_settings = appSettings;
    m_centered = centeredByDefault;
}

QString CFormRestore::Section(const QWidget& form) const
{
    // With the default key name, a window named FMain uses "Windows settings\FMain". Windows with
    // the same object name share one placement.
    return m_keyName + u'\\' + form.objectName();
}

void CFormRestore::SavePosition(QWidget& form)
{
    if (!m_settings)
        Raise(kClass, 17561, "Object not properly initialized");
    const int command = form.isMinimized() ? 2 : form.isMaximized() ? kShowMaximized : kShowNormal;
    // The client rectangle, as the explorer's windows store it: the window
    // manager's frame goes around it again wherever the window reopens.
    const services::ui::Placement placement = services::ui::GetWindowPlacement(form);
    const QRect normal(placement.left, placement.top, placement.Width(), placement.Height());
    // Right and bottom are one past the last pixel: left 100 and width 519 store 619, where
    // QRect::right() would give 618.
    const std::pair<const char*, int> values[] = {
        { "WindowState", command },
        { "MinPosX", -1 },
        { "MinPosY", -1 },
        { "MaxPosX", -1 },
        { "MaxPosY", -1 },
        { "NormalPosLeft", normal.left() },
        { "NormalPosTop", normal.top() },
        { "NormalPosRight", normal.left() + normal.width() },
        { "NormalPosBottom", normal.top() + normal.height() },
    };
    try {
        for (const auto& [name, value] : values)
            m_settings->SaveSetting(Section(form), QLatin1String(name), QString::number(value));
    } catch (const Error&) {
        Raise(kClass, 17564, "CFormRestore component failure");
    }
}

void CFormRestore::GetPosition(QWidget& form)
{
    if (!m_settings)
        Raise(kClass, 17561, "Object not properly initialized");
    // A value that is missing or not a number yields the fallback, so damaged settings do not
    // raise here.
    const auto number = [&](const char* name, int fallback) {
        bool ok = false;
        const int value
            = m_settings->GetSetting(Section(form), QLatin1String(name), fallback).ToString().toInt(&ok);
        return ok ? value : fallback;
    };
    const int command = number("WindowState", -1);
    // No stored state means there is nothing to restore; the window is centred, or stays where it
    // is.
    if (command < 0) {
        if (m_centered)
            MakeCentered(form);
        return;
    }
    // This QRect constructor takes an inclusive corner, hence the minus 1: 100 and 619 give a
    // width of 519 again. If all four edges are missing, the width and height are 0 and the
    // geometry is left alone.
    const QRect normal(QPoint(number("NormalPosLeft", 0), number("NormalPosTop", 0)),
        QPoint(number("NormalPosRight", 0) - 1, number("NormalPosBottom", 0) - 1));
    if (normal.width() > 0 && normal.height() > 0) {
        // A window of fixed size keeps its own size.
        const QRect client(
            normal.topLeft(), form.minimumSize() != form.maximumSize() ? normal.size() : form.size());
        controls::SetOuterGeometry(
            form, controls::PulledOnScreen(client.marginsAdded(controls::FrameMargins(form))));
    }
    // The state is set after the geometry, so the window has its normal rectangle to return to.
    // With m_neverMinimized a stored minimised state opens as a normal window.
    if (Minimised(command) && !m_neverMinimized)
        form.setWindowState(Qt::WindowMinimized);
    else if (command == kShowMaximized)
        form.setWindowState(Qt::WindowMaximized);
}

void CFormRestore::MakeCentered(QWidget& form)
{
    if (!form.isMinimized() && !form.isMaximized())
        controls::PlaceOnScreen(form);
}

} // namespace vx::diag::ui
