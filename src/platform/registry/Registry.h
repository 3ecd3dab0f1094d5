// The registry that Vorlex's settings, servers and add-ins live in: one file per
// user for all roots, under $XDG_CONFIG_HOME/Quilmar. Several programs write at
// once, so every change locks the file, reads it again if it changed, and
// replaces it atomically. A damaged file is set aside and reported, never
// overwritten silently.
//
// Key paths use "\" and ignore case; value names ignore case, keep the case they
// were created with, and enumerate in creation order. HKEY_CLASSES_ROOT is
// HKEY_LOCAL_MACHINE\SOFTWARE\Classes. Failures throw vx::Error.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vx::registry {

enum class Root { ClassesRoot, CurrentUser, LocalMachine, Users };

// The registry's own type numbers, as stored and as the Parts name them.
enum class ValueType : std::uint32_t {
    String = 1,       // REG_SZ
    ExpandString = 2, // REG_EXPAND_SZ
    Binary = 3,       // REG_BINARY
    DWord = 4,        // REG_DWORD
    MultiString = 7,  // REG_MULTI_SZ
};

struct Value {
    ValueType type = ValueType::String;
    QString text;          // String, ExpandString
    std::uint32_t number = 0; // DWord
    QByteArray bytes;      // Binary
    QStringList strings;   // MultiString

    static Value String(QString text);
    static Value DWord(std::uint32_t number);
    static Value Binary(QByteArray bytes);
    bool operator==(const Value&) const = default;
};

// The changes of one batch, applied together under one lock.
class Editor {
public:
    virtual ~Editor() = default;
    virtual void CreateKey(Root root, const QString& key) = 0;
    virtual bool DeleteKey(Root root, const QString& key) = 0; // with every sub-key
    virtual void SetValue(Root root, const QString& key, const QString& name, const Value& value) = 0;
    virtual bool DeleteValue(Root root, const QString& key, const QString& name) = 0;
};

class Registry {
public:
    // The registry of this user: $XDG_CONFIG_HOME/Quilmar/Registry (or
    // ~/.config/...), made on first write.
    static Registry& Default();

    explicit Registry(QString file);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    const QString& File() const;

    bool KeyExists(Root root, const QString& key);
    QStringList SubKeys(Root root, const QString& key);       // creation order
    QStringList ValueNames(Root root, const QString& key);    // creation order; "" is the default value
    std::optional<Value> GetValue(Root root, const QString& key, const QString& name);

    void CreateKey(Root root, const QString& key);
    bool DeleteKey(Root root, const QString& key);
    void SetValue(Root root, const QString& key, const QString& name, const Value& value);
    bool DeleteValue(Root root, const QString& key, const QString& name);

    // Several changes in one go: one lock, one read, one atomic replace.
    void Batch(const std::function<void(Editor&)>& changes);

    // The message about a damaged file that was set aside, once; then nothing.
    std::optional<QString> TakeDamageReport();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace vx::registry
