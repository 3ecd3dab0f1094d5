// Window placements in the settings store: a window's show state, corners and
// normal rectangle are saved under "Windows settings\" and its object name
// when it closes, and restored when it loads; a window never saved can be
// centred instead. The explorer's start-up owns the one instance, FormRestore,
// and plugs it into the context for the boxes and dialogs.
//
// Errors reach the caller (ObjectErrorBase + 17561 to 17564, source
// "<program>.CFormRestore"); the windows' load and unload handlers report or
// ignore them and open and close all the same.
#pragma once

#include "services/CAppSettings.h"
#include "services/ui/FormPlacement.h"
#include "services/ui/WindowPlacement.h"

#include <QString>

class QWidget;

namespace vx::services::ui {

class CFormRestore : public FormPlacement {
public:
    static constexpr long ErrorNotInitialized = 17561;
    static constexpr long ErrorInvalidAppSettings = 17562;
    static constexpr long ErrorInvalidKeyName = 17563;
    static constexpr long ErrorComponentFailure = 17564;

    CFormRestore() = default;

    void Init(CAppSettings* appSettings, bool centeredByDefault);

    CAppSettings* AppSettings() const { return m_settings; }
    void SetAppSettings(CAppSettings* appSettings);
    bool CenteredByDefault() const { return m_centeredByDefault; }
    void SetCenteredByDefault(bool centred) { m_centeredByDefault = centred; }
    // The first part of each window's section.
    const QString& KeyName() const { return m_keyName; }
    void SetKeyName(const QString& keyName);
    // A window stored minimised comes back in its normal state.
    bool NeverStartMinimized() const { return m_neverStartMinimized; }
    void SetNeverStartMinimized(bool never) { m_neverStartMinimized = never; }

    // The stored placement; none stored: centred when CenteredByDefault.
    // A window not yet shown stays hidden and takes the stored state when
    // it is first shown.
    void GetPosition(QWidget& form) override;
    void SavePosition(QWidget& form) override;
    void MakeCentered(QWidget& form) override;

    // The section of a window: KeyName, "\" and its name.
    QString SectionOf(const QWidget& form) const;

private:
    void RequireSettings() const;
    int ReadNumber(const QString& section, const QString& name, const QString& defaultValue) const;

    CAppSettings* m_settings = nullptr;
    bool m_centeredByDefault = true;
    QString m_keyName = QStringLiteral("Windows settings");
    bool m_neverStartMinimized = false;
};

} // namespace vx::services::ui
