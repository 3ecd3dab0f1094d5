// General registry access below any predefined root: values of the usual types,
// keys, and lists of sub-keys and value names. The viewer's designer preview and
// the add-ins' registration checks create one where they need it.
//
// The explorer's class reports an unexpected failure (a value that does not
// convert) and goes on; the add-ins' and the diagnosis tool's let it reach the
// caller. Registry failures are never errors: they give False, 0 or Default.
#pragma once

#include "platform/basic/Variant.h"
#include "platform/registry/Registry.h"
#include "services/CAppSettings.h"
#include "services/ErrorSink.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace vx::services {

// The registry's type numbers as cRegistry hands them out.
namespace RegistryTypes {
inline constexpr long None = 0;
inline constexpr long String = 1;
inline constexpr long ExpandString = 2;
inline constexpr long Binary = 3;
inline constexpr long DWord = 4;
inline constexpr long DWordBigEndian = 5;
inline constexpr long MultiString = 7;
} // namespace RegistryTypes

class cRegistry {
public:
    explicit cRegistry(registry::Registry& registry, FailurePolicy policy = FailurePolicy::Report,
        ErrorSink* errors = nullptr);

    // 0 when the key or the value cannot be read.
    long ValueType(const QString& keyName, const QString& valueName);

    std::uint32_t RootKey() const { return m_rootKey; }
    void SetRootKey(std::uint32_t root) { m_rootKey = root; }

    bool CreateKey(const QString& keyName);
    bool DeleteKey(const QString& keyName); // refused while it has sub-keys
    bool KeyExists(const QString& keyName);
    long GetAllSubKeys(const QString& keyName, QStringList& subKeys);

    // By type: a Long for the two number types; text for a string and a
    // multi-string (each string of a multi-string followed by a NUL); an
    // expandable string with its %NAME% references expanded; bytes otherwise.
    // The empty value name reads the key's default value.
    Variant GetValue(const QString& keyName, const QString& valueName, const Variant& defaultValue = {});

    // Type 1 or 2 store text, as type 2 when it holds "%", a name and another
    // "%"; 3 bytes; 4 or 5 an Integer or a Long as a plain 32-bit number. A
    // value of the wrong kind, or any other type, writes nothing and answers false.
    bool SetValue(const QString& keyName, const QString& valueName, const Variant& value, long valueType);

    bool DeleteValue(const QString& keyName, const QString& valueName);
    long GetAllValues(const QString& keyName, QStringList& valueNames);

    // "%NAME%" replaced by the environment variable; an unknown name stays.
    static QString ExpandEnvStr(const QString& text);

    // Whether SetValue stores this text as an expandable string.
    static bool LooksExpandable(const QString& text);

private:
    template <class Result, class Step> Result Quietly(Result neutral, Step&& step);

    registry::Registry& m_registry;
    FailurePolicy m_policy;
    ErrorSink* m_errors;
    std::uint32_t m_rootKey = RootKeys::CurrentUser;
};

} // namespace vx::services
