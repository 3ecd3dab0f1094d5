/*
 * Turns section and value names into registry paths and converts between variants and the two
 * stored forms, text and 32-bit numbers. Every access first resolves the current root number and
 * builds the path from the current branch, company and application names, so changing those
 * redirects all later calls. Registry errors are rethrown under the Raise policy; otherwise the
 * call falls back to a default, false or no effect.
 */
#include "services/CAppSettings.h"

namespace vx::services {

using registry::Root;
using registry::Value;
using registry::ValueType;

CAppSettings::CAppSettings(registry::Registry& registry, ErrorSink* errors, FailurePolicy policy)
    : m_registry(registry)
    , m_errors(errors)
    , m_policy(policy)
{
}

QString CAppSettings::SectionKey(const QString& section) const
{
    // With the initial names, section "General" gives Software\Quilmar\QmApplication\General.
    return m_mainBranch + u'\\' + m_companyName + u'\\' + m_appName + u'\\' + section;
}

void CAppSettings::SaveSetting(const QString& section, const QString& key, const Variant& setting)
{
    const auto root = registry::RootFromNumber(m_rootKey);
    if (!root)
        return;
    std::optional<Value> value;
    // The conversion is guarded apart from the write: if it fails under the Report policy, value
    // stays empty and the registry is not touched.
    Guarded(m_policy, m_errors, QStringLiteral("CAppSettings.SaveSetting"), [&] {
        switch (setting.GetType()) {
        case Variant::Type::String:
        case Variant::Type::Boolean:
        case Variant::Type::Date:
            value = Value::String(setting.ToString());
            break;
        default:
            // The cast keeps the bit pattern, so -1 is stored as 0xFFFFFFFF and GetSetting casts
            // it back to -1.
            value = Value::DWord(static_cast<std::uint32_t>(setting.ToLong()));
            break;
        }
    });
    if (!value)
        return;
    // A registry that cannot be written loses the value; the settings store
    // never reports that (the damaged-file report comes from start-up).
    try {
        m_registry.SetValue(*root, SectionKey(section), key, *value);
    } catch (const Error&) {
        if (m_policy == FailurePolicy::Raise)
            throw;
        // Leaves before the change hook, which must not announce a value that was not written.
        return;
    }
    if (m_changeHook)
        m_changeHook(section, key);
}

Variant CAppSettings::GetSetting(const QString& section, const QString& key, const Variant& defaultValue)
{
    const auto root = registry::RootFromNumber(m_rootKey);
    if (!root)
        return defaultValue;
    std::optional<Value> value;
    try {
        value = m_registry.GetValue(*root, SectionKey(section), key);
    } catch (const Error&) {
        if (m_policy == FailurePolicy::Raise)
            throw;
    }
    // Reached with no value both when it is missing and when reading failed under the Report
    // policy.
    if (!value)
        return defaultValue;
    Variant result;
    switch (value->type) {
    case ValueType::String: {
        const qsizetype nul = value->text.indexOf(QChar(0));
        result = nul < 0 ? value->text : value->text.left(nul);
        break;
    }
    case ValueType::DWord:
        result = static_cast<int>(static_cast<std::int32_t>(value->number));
        break;
    default:
        // Returns Empty rather than the default, and skips the check of kinds below.
        return {};
    }
    // The check only tries the conversion; the stored form is what comes back. A Long default with
    // the text "12" stored returns the text, which the caller converts.
    return ReadsAsKindOf(result, defaultValue) ? result : defaultValue;
}

bool CAppSettings::ReadsAsKindOf(const Variant& stored, const Variant& defaultValue)
{
    // Another program, a hand edit or an older version may leave text where a
    // number or a truth value belongs; the caller's conversion would then fail
    // at every start. Such a value counts as missing.
    try {
        switch (defaultValue.GetType()) {
        case Variant::Type::Boolean:
            (void)stored.ToBool();
            break;
        case Variant::Type::Integer:
            (void)stored.ToInteger();
            break;
        case Variant::Type::Long:
            (void)stored.ToLong();
            break;
        case Variant::Type::Double:
            (void)stored.ToDouble();
            break;
        case Variant::Type::Date:
            (void)stored.ToDate();
            break;
        // A text or Empty default sets no demand, so any stored text or number passes.
        default:
            break;
        }
    } catch (const Error&) {
        return false;
    }
    return true;
}

bool CAppSettings::DeleteSetting(const QString& section, const QString& key)
{
    const auto root = registry::RootFromNumber(m_rootKey);
    if (!root)
        return false;
    // key names a sub-key here, not a value as in SaveSetting: an empty one means the section's
    // own key.
    const QString path = key.isEmpty() ? SectionKey(section) : SectionKey(section) + u'\\' + key;
    try {
        // A missing key and one that still has sub-keys both answer false, so a tree has to be
        // deleted from its leaves upwards.
        if (!m_registry.KeyExists(*root, path) || !m_registry.SubKeys(*root, path).isEmpty())
            return false;
        return m_registry.DeleteKey(*root, path);
    } catch (const Error&) {
        if (m_policy == FailurePolicy::Raise)
            throw;
        return false;
    }
}

void CAppSettings::Batch(const std::function<void()>& changes)
{
    try {
        // The editor is not used, because changes calls members of this class, which go through
        // the same registry object.
        m_registry.Batch([&](registry::Editor&) { changes(); });
    } catch (const Error&) {
        if (m_policy == FailurePolicy::Raise)
            throw;
    }
}

bool CAppSettings::GetAllSettings(const QString& section, QStringList& keys)
{
    // Cleared first, so an unknown root or a failed read leaves no names from an earlier call.
    keys.clear();
    const auto root = registry::RootFromNumber(m_rootKey);
    if (!root)
        return false;
    try {
        keys = m_registry.ValueNames(*root, SectionKey(section));
    } catch (const Error&) {
        if (m_policy == FailurePolicy::Raise)
            throw;
    }
    return !keys.isEmpty();
}

} // namespace vx::services
