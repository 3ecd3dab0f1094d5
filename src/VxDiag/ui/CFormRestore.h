// The tool's window placement store: nine values per window in the section
// KeyName\<window name> of the tool's settings, in pixels. The window owns it,
// and the message boxes reach it through the context.
#pragma once

#include "services/ui/FormPlacement.h"

#include <QString>

namespace vx::diag {
class CAppSettings;
}

namespace vx::diag::ui {

class CFormRestore : public services::ui::FormPlacement {
public:
    void Init(CAppSettings* appSettings, bool centeredByDefault); // 17562 without a store

    CAppSettings* AppSettings() const { return m_settings; }
    void SetAppSettings(CAppSettings* settings) { m_settings = settings; }
    bool CenteredByDefault() const { return m_centered; }
    void SetCenteredByDefault(bool centered) { m_centered = centered; }
    const QString& KeyName() const { return m_keyName; }
    void SetKeyName(const QString& name) { m_keyName = name; }
    bool NeverStartMinimized() const { return m_neverMinimized; }
    void SetNeverStartMinimized(bool never) { m_neverMinimized = never; }

    void SavePosition(QWidget& form) override; // 17561 without a store; 17564 when it cannot write
    void GetPosition(QWidget& form) override;
    void MakeCentered(QWidget& form) override;

private:
    QString Section(const QWidget& form) const;

    CAppSettings* m_settings = nullptr;
    bool m_centered = true;
    QString m_keyName = QStringLiteral("Windows settings");
    bool m_neverMinimized = false;
};

} // namespace vx::diag::ui
