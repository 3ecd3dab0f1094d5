// The registry's contents in memory: one tree per stored root, each key with
// its sub-keys and values in creation order. Owned by Registry, which guards it
// with its mutex; RegistryFormat reads and writes it.
#pragma once

#include "platform/registry/Registry.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace vx::registry::detail {

using NamedValue = std::pair<QString, Value>;

// Names are found case-blind through an index of folded names, and keep the
// case they were created with.
class KeyNode {
public:
    explicit KeyNode(QString name);
    KeyNode(const KeyNode&) = delete;
    KeyNode& operator=(const KeyNode&) = delete;

    const QString& Name() const { return m_name; }

    KeyNode* Child(QStringView name) const;
    // The existing child of that name, or a new last one.
    KeyNode& AddChild(const QString& name, bool* created = nullptr);
    bool RemoveChild(QStringView name);
    const std::vector<std::unique_ptr<KeyNode>>& Children() const { return m_children; }

    const Value* FindValue(QStringView name) const;
    // A value that exists keeps its place and the case of its name. False when
    // the value was already exactly so.
    bool SetValue(const QString& name, const Value& value);
    bool RemoveValue(QStringView name);
    const std::vector<NamedValue>& Values() const { return m_values; }

    bool IsEmpty() const { return m_children.empty() && m_values.empty(); }
    void Clear();

private:
    QString m_name;
    std::vector<std::unique_ptr<KeyNode>> m_children;
    QHash<QString, KeyNode*> m_childIndex;
    std::vector<NamedValue> m_values;
    QHash<QString, qsizetype> m_valueIndex; // folded name to place in m_values
};

// The roots that the file holds; HKEY_CLASSES_ROOT lies inside LocalMachine.
enum class StoredRoot { CurrentUser, LocalMachine, Users };
inline constexpr int kStoredRootCount = 3;

// The name a stored root has in the file and in messages.
QString StoredRootName(StoredRoot root);

class KeyTree {
public:
    KeyTree();

    KeyNode& RootNode(StoredRoot root) { return *m_roots[static_cast<int>(root)]; }
    const KeyNode& RootNode(StoredRoot root) const { return *m_roots[static_cast<int>(root)]; }
    void Clear();

private:
    std::array<std::unique_ptr<KeyNode>, kStoredRootCount> m_roots;
};

// The components of a key path, without empty ones.
QList<QStringView> SplitKeyPath(QStringView path);

} // namespace vx::registry::detail
