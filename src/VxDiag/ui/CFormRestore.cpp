#include "VxDiag/ui/CFormRestore.h"

#include "VxDiag/CAppSettings.h"
#include "VxDiag/DiagError.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vx::diag::ui {
namespace {

const char kClass[] = "CFormRestore";

// The show commands of a window placement.
constexpr int kShowNormal = 1;
constexpr int kShowMaximized = 3;

bool Minimised(int command)
{
    return command == 2 || command == 6 || command == 7;
}

void Centre(QWidget& form)
{
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desk = screen->availableGeometry();
    const QSize size = form.frameGeometry().size();
    form.move(
        desk.left() + (desk.width() - size.width()) / 2, desk.top() + (desk.height() - size.height()) / 2);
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
    return m_keyName + u'\\' + form.objectName();
}

void CFormRestore::SavePosition(QWidget& form)
{
    if (!m_settings)
        Raise(kClass, 17561, "Object not properly initialized");
    const int command = form.isMinimized() ? 2 : form.isMaximized() ? kShowMaximized : kShowNormal;
    // The outer rectangle, which move() places again; the client area would
    // creep down by the title bar at every start.
    const QRect normal = (form.isMinimized() || form.isMaximized()) && form.normalGeometry().isValid()
        ? form.normalGeometry()
        : form.frameGeometry();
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
    const auto number = [&](const char* name, int fallback) {
        bool ok = false;
        const int value
            = m_settings->GetSetting(Section(form), QLatin1String(name), fallback).ToString().toInt(&ok);
        return ok ? value : fallback;
    };
    const int command = number("WindowState", -1);
    if (command < 0) {
        if (m_centered)
            MakeCentered(form);
        return;
    }
    const QRect normal(QPoint(number("NormalPosLeft", 0), number("NormalPosTop", 0)),
        QPoint(number("NormalPosRight", 0) - 1, number("NormalPosBottom", 0) - 1));
    if (normal.width() > 0 && normal.height() > 0) {
        form.move(normal.topLeft());
        // A window of fixed size keeps its own size.
        if (form.minimumSize() != form.maximumSize())
            form.resize(normal.size());
    }
    if (Minimised(command) && !m_neverMinimized)
        form.setWindowState(Qt::WindowMinimized);
    else if (command == kShowMaximized)
        form.setWindowState(Qt::WindowMaximized);
}

void CFormRestore::MakeCentered(QWidget& form)
{
    if (!form.isMinimized() && !form.isMaximized())
        Centre(form);
}

} // namespace vx::diag::ui
