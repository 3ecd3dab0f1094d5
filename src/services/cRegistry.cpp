#include "services/cRegistry.h"

#include <QProcessEnvironment>

namespace vx::services {

using registry::Root;
using registry::Value;

cRegistry::cRegistry(registry::Registry& registry, FailurePolicy policy, ErrorSink* errors)
    : m_registry(registry)
    , m_policy(policy)
    , m_errors(errors)
{
}

// A registry failure gives the neutral answer under either policy.
template <class Result, class Step> Result cRegistry::Quietly(Result neutral, Step&& step)
{
    const auto root = registry::RootFromNumber(m_rootKey);
    if (!root)
        return neutral;
    try {
        return step(*root);
    } catch (const Error&) {
        return neutral;
    }
}

long cRegistry::ValueType(const QString& keyName, const QString& valueName)
{
    return Quietly<long>(RegistryTypes::None, [&](Root root) {
        const auto value = m_registry.GetValue(root, keyName, valueName);
        return value ? static_cast<long>(value->type) : RegistryTypes::None;
    });
}

bool cRegistry::CreateKey(const QString& keyName)
{
    return Quietly(false, [&](Root root) {
        m_registry.CreateKey(root, keyName);
        return true;
    });
}

bool cRegistry::DeleteKey(const QString& keyName)
{
    return Quietly(false, [&](Root root) {
        if (!m_registry.KeyExists(root, keyName) || !m_registry.SubKeys(root, keyName).isEmpty())
            return false;
        return m_registry.DeleteKey(root, keyName);
    });
}

bool cRegistry::KeyExists(const QString& keyName)
{
    return Quietly(false, [&](Root root) { return m_registry.KeyExists(root, keyName); });
}

long cRegistry::GetAllSubKeys(const QString& keyName, QStringList& subKeys)
{
    subKeys.clear();
    const auto root = registry::RootFromNumber(m_rootKey);
    if (!root)
        return 0;
    // Both listings stop silently whatever goes wrong, under either policy.
    try {
        subKeys = m_registry.SubKeys(*root, keyName);
    } catch (...) {
        return 0;
    }
    return static_cast<long>(subKeys.size());
}

long cRegistry::GetAllValues(const QString& keyName, QStringList& valueNames)
{
    valueNames.clear();
    const auto root = registry::RootFromNumber(m_rootKey);
    if (!root)
        return 0;
    try {
        valueNames = m_registry.ValueNames(*root, keyName);
    } catch (...) {
        return 0;
    }
    return static_cast<long>(valueNames.size());
}

Variant cRegistry::GetValue(const QString& keyName, const QString& valueName, const Variant& defaultValue)
{
    return Quietly<Variant>(defaultValue, [&](Root root) -> Variant {
        const auto value = m_registry.GetValue(root, keyName, valueName);
        if (!value)
            return defaultValue;
        switch (static_cast<long>(value->type)) {
        case RegistryTypes::DWord:
        case RegistryTypes::DWordBigEndian:
            // The layer keeps the number itself; the byte order of type 5 is
            // only how the writing program laid it out.
            return static_cast<int>(static_cast<std::int32_t>(value->number));
        case RegistryTypes::String:
            return value->text;
        case RegistryTypes::ExpandString:
            return ExpandEnvStr(value->text);
        case RegistryTypes::MultiString: {
            QString joined;
            for (const QString& part : value->strings)
                joined += part + QChar(0);
            return joined;
        }
        default:
            return value->bytes;
        }
    });
}

bool cRegistry::LooksExpandable(const QString& text)
{
    const qsizetype first = text.indexOf(u'%');
    return first >= 0 && text.indexOf(u'%', first + 2) >= 0;
}

bool cRegistry::SetValue(
    const QString& keyName, const QString& valueName, const Variant& value, long valueType)
{
    // Text that does not convert (Null) is the member's own failure: reported
    // under the explorer's policy, raised under the add-ins'.
    std::optional<QString> text;
    if (valueType == RegistryTypes::String || valueType == RegistryTypes::ExpandString)
        if (!Guarded(
                m_policy, m_errors, QStringLiteral("cRegistry.SetValue"), [&] { text = value.ToString(); }))
            return false;
    return Quietly(false, [&](Root root) {
        std::optional<Value> stored;
        switch (valueType) {
        case RegistryTypes::String:
        case RegistryTypes::ExpandString:
            stored = Value::String(*text);
            if (LooksExpandable(*text))
                stored->type = registry::ValueType::ExpandString;
            break;
        case RegistryTypes::Binary:
            if (value.GetType() == Variant::Type::Bytes)
                stored = Value::Binary(value.ToBytes());
            break;
        case RegistryTypes::DWord:
        case RegistryTypes::DWordBigEndian:
            if (value.GetType() == Variant::Type::Integer || value.GetType() == Variant::Type::Long)
                stored = Value::DWord(static_cast<std::uint32_t>(value.ToLong()));
            break;
        default:
            break;
        }
        m_registry.CreateKey(root, keyName);
        if (!stored)
            return false;
        m_registry.SetValue(root, keyName, valueName, *stored);
        return true;
    });
}

bool cRegistry::DeleteValue(const QString& keyName, const QString& valueName)
{
    return Quietly(false, [&](Root root) { return m_registry.DeleteValue(root, keyName, valueName); });
}

QString cRegistry::ExpandEnvStr(const QString& text)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString result;
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype open = text.indexOf(u'%', position);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'%', open + 1);
        if (close < 0) {
            result += text.mid(position);
            break;
        }
        result += text.mid(position, open - position);
        const QString name = text.mid(open + 1, close - open - 1);
        // Windows names ignore case; the environment here does not.
        QString found;
        bool known = false;
        for (const QString& candidate : environment.keys())
            if (!name.isEmpty() && candidate.compare(name, Qt::CaseInsensitive) == 0) {
                found = environment.value(candidate);
                known = true;
                if (candidate == name)
                    break;
            }
        if (known) {
            result += found;
            position = close + 1;
        } else {
            result += text.mid(open, close - open);
            position = close;
        }
    }
    return result;
}

} // namespace vx::services
