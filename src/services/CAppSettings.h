// The settings store: every persistent setting of the explorer, the add-ins and
// the diagnosis tool, addressed by a section (a key path below the program's own
// key, which may itself hold "\") and a value name. It keeps no copy: each call
// goes to the registry, so several programs share one branch. The program's
// context owns the one instance, AppSettings.
#pragma once

#include "platform/basic/Variant.h"
#include "platform/registry/Registry.h"
#include "services/ErrorSink.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace vx::services {

// The predefined roots as the Windows handles number them.
namespace RootKeys {
inline constexpr std::uint32_t ClassesRoot = 0x80000000;
inline constexpr std::uint32_t CurrentUser = 0x80000001;
inline constexpr std::uint32_t LocalMachine = 0x80000002;
inline constexpr std::uint32_t Users = 0x80000003;
} // namespace RootKeys

class CAppSettings {
public:
    // Report: failures of the explorer go to errors and the member goes on.
    // Raise: the diagnosis tool's store lets them reach its caller.
    explicit CAppSettings(registry::Registry& registry, ErrorSink* errors = nullptr,
        FailurePolicy policy = FailurePolicy::Report);

    void SetErrorSink(ErrorSink* errors) { m_errors = errors; }

    // Called after every write, so a cached copy elsewhere (the crash filter's
    // logging switches) can follow the options dialog without a restart.
    using ChangeHook = std::function<void(const QString& section, const QString& key)>;
    void SetChangeHook(ChangeHook hook) { m_changeHook = std::move(hook); }

    const QString& AppName() const { return m_appName; }
    void SetAppName(const QString& name) { m_appName = name; }
    const QString& CompanyName() const { return m_companyName; }
    void SetCompanyName(const QString& name) { m_companyName = name; }
    const QString& MainBranch() const { return m_mainBranch; }
    void SetMainBranch(const QString& branch) { m_mainBranch = branch; }
    std::uint32_t RootKey() const { return m_rootKey; }
    void SetRootKey(std::uint32_t root) { m_rootKey = root; }

    // Text stays text; a Boolean or a date is stored as its text ("True",
    // "False", the short date); anything else as a 32-bit number, halves to
    // even. A value that cannot be converted (Null, bytes) writes nothing.
    void SaveSetting(const QString& section, const QString& key, const Variant& setting);

    // Text (cut at its first NUL) or a Long. Default when the section or the
    // value is missing, or when it cannot be read as the default's kind (text
    // that is no number where the default is a number, no truth value where
    // it is a Boolean); Empty for a value of another registry type.
    Variant GetSetting(const QString& section, const QString& key, const Variant& defaultValue = {});

    // Deletes the section's key (with a Key, the sub-key Key below it), which
    // the registry refuses while it has sub-keys of its own.
    bool DeleteSetting(const QString& section, const QString& key = {});

    // Runs changes (calls of the members above) as one write of the registry
    // file: a list saved value by value would write the file once for each.
    // A failed write loses the whole batch, and is reported like a single one.
    void Batch(const std::function<void()>& changes);

    // The names of the section's values in creation order; true when there is
    // at least one.
    bool GetAllSettings(const QString& section, QStringList& keys);

    // Section's key path below the root.
    QString SectionKey(const QString& section) const;

private:
    static bool ReadsAsKindOf(const Variant& stored, const Variant& defaultValue);

    registry::Registry& m_registry;
    ErrorSink* m_errors;
    FailurePolicy m_policy;
    ChangeHook m_changeHook;
    std::uint32_t m_rootKey = RootKeys::CurrentUser;
    QString m_mainBranch = QStringLiteral("Software");
    QString m_companyName = QStringLiteral("Quilmar");
    QString m_appName = QStringLiteral("QmApplication");
};

} // namespace vx::services
