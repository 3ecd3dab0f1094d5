#include "services/ui/CFormRestore.h"

#include "platform/basic/Error.h"
#include "platform/controls/ScreenFit.h"

#include <QWidget>

namespace vx::services::ui {
namespace {

const QString className = QStringLiteral("CFormRestore");
const QString kFailure = QStringLiteral("CFormRestore component failure");

[[noreturn]] void Raise(long offset, const QString& message)
{
    throw Error(ObjectError(offset), message, ComponentSource(className));
}

// The state a window not yet shown takes when it is first shown.
Qt::WindowStates StateOnFirstShow(int command, bool neverMinimized, Qt::WindowStates current)
{
    const Qt::WindowStates normal = current & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    switch (command) {
    case ShowCommands::ShowMinimized:
    case ShowCommands::Minimize:
    case ShowCommands::ShowMinNoActive:
        return neverMinimized ? normal : (normal | Qt::WindowMinimized);
    case ShowCommands::Maximize:
        return normal | Qt::WindowMaximized;
    case ShowCommands::ShowNA:
    case ShowCommands::ShowDefault:
        return current;
    default:
        return normal;
    }
}

const QString windowState = QStringLiteral("WindowState");

// A window that was never shown nor sized still has the default size of a
// widget, which its layout widens only when it shows. Centring or keeping
// that size would place the dialog's corner, not its middle, at the centre;
// it takes now the size that showing would give it. A fixed dialog keeps
// that size from then on.
void TakeLayoutSize(QWidget& form)
{
    controls::KeepFixedFrame(form);
    if (!form.isVisible() && !form.testAttribute(Qt::WA_Resized))
        form.resize(form.size().expandedTo(form.minimumSizeHint()));
}

} // namespace

void CFormRestore::Init(CAppSettings* appSettings, bool centeredByDefault)
{
    ComponentMember(className, CFormRestore::ErrorComponentFailure, kFailure, [&] {
        SetAppSettings(appSettings);
        m_centeredByDefault = centeredByDefault;
    });
}

void CFormRestore::SetAppSettings(CAppSettings* appSettings)
{
    if (!appSettings)
        Raise(ErrorInvalidAppSettings, QStringLiteral("Invalid AppSettings object"));
    m_settings = appSettings;
}

void CFormRestore::SetKeyName(const QString& keyName)
{
    if (keyName.isEmpty())
        Raise(ErrorInvalidKeyName, QStringLiteral("Invalid KeyName value"));
    m_keyName = keyName;
}

void CFormRestore::RequireSettings() const
{
    if (!m_settings)
        Raise(ErrorNotInitialized, QStringLiteral("Object not properly initialized"));
}

QString CFormRestore::SectionOf(const QWidget& form) const
{
    QString name = form.objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(form.metaObject()->className());
    return m_keyName + u'\\' + name;
}

int CFormRestore::ReadNumber(const QString& section, const QString& name, const QString& defaultValue) const
{
    const Variant stored = m_settings->GetSetting(section, name, defaultValue);
    // A text that is no number counts as 0, as does one out of range.
    try {
        return stored.IsNumeric() ? stored.ToLong() : 0;
    } catch (const Error&) {
        return 0;
    }
}

void CFormRestore::SavePosition(QWidget& form)
{
    ComponentMember(className, CFormRestore::ErrorComponentFailure, kFailure, [&] {
        RequireSettings();
        const Placement placement = GetWindowPlacement(form);
        const QString section = SectionOf(form);
        const std::pair<const char*, int> values[] = {
            { "WindowState", placement.showCommand },
            { "MinPosX", placement.minPosition.x() },
            { "MinPosY", placement.minPosition.y() },
            { "MaxPosX", placement.maxPosition.x() },
            { "MaxPosY", placement.maxPosition.y() },
            { "NormalPosLeft", placement.left },
            { "NormalPosTop", placement.top },
            { "NormalPosRight", placement.right },
            { "NormalPosBottom", placement.bottom },
        };
        for (const auto& [name, value] : values)
            m_settings->SaveSetting(section, QString::fromLatin1(name), QString::number(value));
    });
}

void CFormRestore::GetPosition(QWidget& form)
{
    ComponentMember(className, CFormRestore::ErrorComponentFailure, kFailure, [&] {
        RequireSettings();
        TakeLayoutSize(form);
        const QString section = SectionOf(form);
        const int stored = ReadNumber(section, windowState, QStringLiteral("-1"));
        if (stored < 0) {
            if (m_centeredByDefault)
                MakeCentered(form);
            return;
        }
        const bool visible = form.isVisible();
        Placement placement;
        placement.showCommand
            = visible && m_neverStartMinimized && IsMinimizeCommand(stored) ? ShowCommands::Normal : stored;
        if (!visible)
            placement.showCommand = ShowCommands::Hide;
        placement.minPosition = QPoint(ReadNumber(section, QStringLiteral("MinPosX"), QStringLiteral("0")),
            ReadNumber(section, QStringLiteral("MinPosY"), QStringLiteral("0")));
        placement.maxPosition = QPoint(ReadNumber(section, QStringLiteral("MaxPosX"), QStringLiteral("0")),
            ReadNumber(section, QStringLiteral("MaxPosY"), QStringLiteral("0")));
        placement.left = ReadNumber(section, QStringLiteral("NormalPosLeft"), QStringLiteral("0"));
        placement.top = ReadNumber(section, QStringLiteral("NormalPosTop"), QStringLiteral("0"));
        if (HasSizableBorder(form)) {
            placement.right = ReadNumber(section, QStringLiteral("NormalPosRight"), QStringLiteral("0"));
            placement.bottom = ReadNumber(section, QStringLiteral("NormalPosBottom"), QStringLiteral("0"));
        } else {
            // A fixed-size window keeps the size it was made with.
            placement.right = placement.left + form.width();
            placement.bottom = placement.top + form.height();
        }
        SetWindowPlacement(form, placement);
        // The state goes on after the rectangle, which then stays the one
        // the window restores to.
        if (!visible)
            form.setWindowState(StateOnFirstShow(stored, m_neverStartMinimized, form.windowState()));
    });
}

void CFormRestore::MakeCentered(QWidget& form)
{
    ComponentMember(className, CFormRestore::ErrorComponentFailure, kFailure, [&] {
        TakeLayoutSize(form);
        Placement placement = GetWindowPlacement(form);
        CenterPlacement(placement, DesktopRect(), controls::FrameMargins(form));
        placement.showCommand = form.isVisible() ? ShowCommands::Show : ShowCommands::Hide;
        SetWindowPlacement(form, placement);
    });
}

} // namespace vx::services::ui
