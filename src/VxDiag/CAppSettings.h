// The diagnosis tool's settings store. It keeps its values where the explorer's
// store does (services/CAppSettings.h does the registry work for both), but
// differs as the tool needs: it starts on HKEY_LOCAL_MACHINE, accepts only the
// two user roots, turns every failed read into the default (so a user who may
// not write there still starts) and raises its own numbered errors on writes.
// The window owns the one instance.
#pragma once

#include "platform/basic/Variant.h"
#include "services/CAppSettings.h"

#include <QStringList>

namespace vx::diag {

class CAppSettings {
public:
    explicit CAppSettings(registry::Registry& registry);

    void Init(const QString& companyName, const QString& appName);

    std::uint32_t RootKey() const { return m_store.RootKey(); }
    void SetRootKey(std::uint32_t root); // 17022 for any other root; the old one stays
    const QString& MainBranch() const { return m_store.MainBranch(); }
    void SetMainBranch(const QString& branch); // 17021 for ""
    const QString& CompanyName() const { return m_store.CompanyName(); }
    void SetCompanyName(const QString& name);
    const QString& AppName() const { return m_store.AppName(); }
    void SetAppName(const QString& name);

    Variant GetSetting(const QString& section, const QString& key, const Variant& defaultValue = {}) const;
    void SaveSetting(const QString& section, const QString& key, const QString& setting); // 17023
    // With an empty key the section's key itself, else the value key. 17024.
    void DeleteSetting(const QString& section, const QString& key = {});
    void GetAllSettings(const QString& section, QStringList& keys) const; // 17025

    // The key path of a section below the root.
    QString SectionKey(const QString& section) const { return m_store.SectionKey(section); }
    registry::Registry& Registry() const { return m_registry; }

private:
    registry::Registry& m_registry;
    mutable services::CAppSettings m_store;
};

} // namespace vx::diag
