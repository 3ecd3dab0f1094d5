// What the page groups of the options dialog share: the settings sections
// they read and write, the readers that fall back on a default, and the
// layout of a page. Only the dialog's own files include it.
#pragma once

#include "services/CAppSettings.h"

#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace vx::mainwindow::options {

inline const QString kSettings = QStringLiteral("Settings");
inline const QString kImports = QStringLiteral("Imports");
inline const QString kFonts = QStringLiteral("Settings\\Fonts");
inline const QString kColours = QStringLiteral("Settings\\SyntaxColor");
inline const QString kMaintenance = QStringLiteral("Settings\\Maintenance");
inline const QString kPersistence = QStringLiteral("Settings\\Persistence");
inline const QString kGeneral = QStringLiteral("General");

inline bool Bool(services::CAppSettings& settings, const QString& section, const QString& key, bool byDefault)
{
    return settings.GetSetting(section, key, Variant(byDefault)).ToBool();
}

// A stored number, or the default when the value is missing or no number.
inline long Number(
    services::CAppSettings& settings, const QString& section, const QString& key, long byDefault)
{
    const Variant value = settings.GetSetting(section, key, Variant(qint32(byDefault)));
    bool ok = false;
    const long number = value.ToString().trimmed().toLong(&ok);
    return ok ? number : byDefault;
}

// Every page is a column of controls under its bold heading.
inline QVBoxLayout* PageLayout(QWidget* page)
{
    return static_cast<QVBoxLayout*>(page->layout());
}

} // namespace vx::mainwindow::options
