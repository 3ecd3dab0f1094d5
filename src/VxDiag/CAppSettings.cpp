/*
 * Puts checks and numbered errors in front of the shared settings store. Setters test their
 * argument before passing it on, so a refused value leaves the stored one as it was. Reads answer
 * failure with the caller's default, while saving, deleting and listing turn it into an error
 * raised under this class's name. Listing and single-value deletion go straight to the registry,
 * but take root and section path from the store, so both routes reach the same place.
 */
#include "VxDiag/CAppSettings.h"

#include "VxDiag/DiagError.h"

namespace vx::diag {
namespace {

const char kClass[] = "CAppSettings";

// Converts the store's root number to the registry's own type. The dereference relies on Raise not
// returning.
registry::Root CheckedRoot(std::uint32_t number)
{
    const auto root = registry::RootFromNumber(number);
    if (!root)
        Raise(kClass, 17039, "CAppSettings component failure");
    return *root;
}

void NeedName(const QString& name)
{
    if (name.isEmpty())
        Raise(kClass, 17021, "Empty key name is not allowed");
}

} // namespace

// The store is told to raise its failures; the catch blocks below depend on that.
CAppSettings::CAppSettings(registry::Registry& registry)
    : m_registry(registry)
    , m_store(registry, nullptr, services::FailurePolicy::Raise)
{
    m_store.SetRootKey(services::RootKeys::LocalMachine);
    m_store.SetCompanyName(QStringLiteral("MyCompany"));
    m_store.SetAppName(QStringLiteral("MyApplication"));
}

void CAppSettings::Init(const QString& companyName, const QString& appName)
{
    SetCompanyName(companyName);
    SetAppName(appName);
}

void CAppSettings::SetRootKey(std::uint32_t root)
{
    if (root != services::RootKeys::CurrentUser && root != services::RootKeys::LocalMachine)
        Raise(kClass, 17022, "Invalid root key value");
    m_store.SetRootKey(root);
}

void CAppSettings::SetMainBranch(const QString& branch)
{
    NeedName(branch);
    m_store.SetMainBranch(branch);
}

void CAppSettings::SetCompanyName(const QString& name)
{
    NeedName(name);
    m_store.SetCompanyName(name);
}

void CAppSettings::SetAppName(const QString& name)
{
    NeedName(name);
    m_store.SetAppName(name);
}

Variant CAppSettings::GetSetting(
    const QString& section, const QString& key, const Variant& defaultValue) const
{
    try {
        const Variant value = m_store.GetSetting(section, key, defaultValue);
        // An Empty value counts as missing, just as an exception does.
        return value.IsEmpty() ? defaultValue : value;
    } catch (...) {
        return defaultValue;
    }
}

void CAppSettings::SaveSetting(const QString& section, const QString& key, const QString& setting)
{
    try {
        m_store.SaveSetting(section, key, setting);
    } catch (...) {
        Raise(kClass, 17023, "Failed saving the application setting");
    }
}

void CAppSettings::DeleteSetting(const QString& section, const QString& key)
{
    // Outside the try block, so a bad root keeps its own error 17039 instead of becoming 17024.
    const registry::Root root = CheckedRoot(RootKey());
    bool deleted = false;
    try {
        deleted = key.isEmpty() ? m_store.DeleteSetting(section)
                                : m_registry.DeleteValue(root, SectionKey(section), key);
    } catch (...) {
    }
    // A false result and a swallowed exception both leave the flag false and end here.
    if (!deleted)
        Raise(kClass, 17024, "Failed deleting the application setting");
}

void CAppSettings::GetAllSettings(const QString& section, QStringList& keys) const
{
    const registry::Root root = CheckedRoot(RootKey());
    keys.clear();
    bool opened = false;
    try {
        // Tested first so that an absent section raises 17025 rather than passing for one without
        // values.
        opened = m_registry.KeyExists(root, SectionKey(section));
    } catch (...) {
    }
    if (!opened)
        Raise(kClass, 17025, "Failed getting all the application settings");
    // The key opened; failing to list it after that is no answer the caller can expect.
    keys = Translated(kClass, 17039, "CAppSettings component failure",
        [&] { return m_registry.ValueNames(root, SectionKey(section)); });
    // A registry key's default value has an empty name, which is dropped here.
    keys.removeAll(QString());
}

} // namespace vx::diag
