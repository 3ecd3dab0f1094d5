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

// The predefined roots, numbered as their handles (HKEY_CLASSES_ROOT is
// &H80000000), so a stored RootKey setting converts with RootFromNumber.
enum class Root : std::uint32_t {
    ClassesRoot = 0x80000000,
    CurrentUser = 0x80000001,
    LocalMachine = 0x80000002,
    Users = 0x80000003,
};

// Nothing for a number that names no root we keep.
std::optional<Root> RootFromNumber(std::uint32_t number);

// The registry's own type numbers. A value of any other number (REG_NONE,
// REG_QWORD, ...) is kept as it came, with its data in Value::bytes.
enum class ValueType : std::uint32_t {
    String = 1, // REG_SZ
    ExpandString = 2, // REG_EXPAND_SZ
    Binary = 3, // REG_BINARY
    DWord = 4, // REG_DWORD
    DWordBigEndian = 5, // REG_DWORD_BIG_ENDIAN
    MultiString = 7, // REG_MULTI_SZ
};

// Which member holds the data follows from the type: text for the two string
// types (without a terminating NUL; a NUL inside is kept), number for the two
// number types (the number itself: the byte order of type 5 is only how another
// program stored it), strings for MultiString and bytes for every other type.
// The registry keeps only that member; the others come back empty.
struct Value {
    ValueType type = ValueType::String;
    QString text;
    std::uint32_t number = 0;
    QByteArray bytes;
    QStringList strings;

    static Value String(QString text);
    static Value ExpandString(QString text);
    static Value DWord(std::uint32_t number);
    static Value DWordBigEndian(std::uint32_t number);
    static Value Binary(QByteArray bytes);
    static Value MultiString(QStringList strings);
    static Value Raw(std::uint32_t type, QByteArray bytes); // any type number

    // A copy that keeps only the member that the type uses.
    Value Normalised() const;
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
    static QString DefaultFile();

    explicit Registry(QString file);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    const QString& File() const;

    // Every member may be called from any thread. Reads cost a stat of the file
    // and parse it again only when another program has replaced it. A key path
    // "" is the root itself; empty components ("a\\b", a trailing "\") are
    // skipped. Missing keys and values read as nothing, never as an error.
    bool KeyExists(Root root, const QString& key);
    QStringList SubKeys(Root root, const QString& key); // creation order
    QStringList ValueNames(Root root, const QString& key); // creation order; "" is the default value
    std::optional<Value> GetValue(Root root, const QString& key, const QString& name);

    void CreateKey(Root root, const QString& key);
    bool DeleteKey(Root root, const QString& key); // false for a missing key or a root
    void SetValue(Root root, const QString& key, const QString& name, const Value& value);
    bool DeleteValue(Root root, const QString& key, const QString& name);

    // Several changes in one go: one lock, one read, one atomic replace. When
    // changes throws, nothing of the batch is written. Inside changes, reads see
    // the batch's own changes and a nested Batch joins the outer one.
    void Batch(const std::function<void(Editor&)>& changes);

    // The message about a damaged file that was set aside, once; then nothing.
    std::optional<QString> TakeDamageReport();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace vx::registry
