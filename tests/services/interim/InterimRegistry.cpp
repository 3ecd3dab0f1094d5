// An in-memory registry behind the real interface, used only while the file-backed
// layer is not in this tree; CMake drops it as soon as the real library exists.
#include "platform/basic/Text.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QList>
#include <mutex>

namespace vx::registry {

// This and the next two set the type and the one field that goes with it. The other fields keep
// their defaults, so type has to be checked before a field is read.
Value Value::String(QString text)
{
    Value v;
    v.type = ValueType::String;
    v.text = std::move(text);
    return v;
}

Value Value::DWord(std::uint32_t number)
{
    Value v;
    v.type = ValueType::DWord;
    v.number = number;
    return v;
}

Value Value::Binary(QByteArray bytes)
{
    Value v;
    v.type = ValueType::Binary;
    v.bytes = std::move(bytes);
    return v;
}

namespace {

// One key with its values and subkeys, both in the order they were added. Children are held by
// value, so a pointer to one is good only until its parent's list changes.
struct Node {
    QString name;
    QList<std::pair<QString, Value>> values;
    QList<Node> children;

    // Names of keys, like those of values further down, are compared with EqualText and not with
    // ==, so one rule decides what counts as the same name.
    Node* Child(const QString& n)
    {
        for (Node& c : children)
            if (EqualText(c.name, n))
                return &c;
        return nullptr;
    }
};

// Turns a root and a key into the path below the top node. A key "X" under ClassesRoot becomes
// HKLM, SOFTWARE, Classes, X, the same path as SOFTWARE\Classes\X under LocalMachine, so both ways
// reach one node. Leading, doubled and trailing backslashes are ignored.
QStringList Split(Root root, const QString& key)
{
    QStringList parts;
    if (root == Root::ClassesRoot)
        parts << QStringLiteral("HKLM") << QStringLiteral("SOFTWARE") << QStringLiteral("Classes");
    else
        parts << QString::number(static_cast<int>(root));
    for (const QString& p : key.split(u'\\', Qt::SkipEmptyParts))
        parts << p;
    // The number is replaced by the name used for ClassesRoot above; without this the two roots
    // would lead to separate trees.
    if (root == Root::LocalMachine)
        parts[0] = QStringLiteral("HKLM");
    return parts;
}

} // namespace

struct Registry::State {
    QString file;
    // Recursive because Batch holds it while the callback's edits lock it again on the same
    // thread. A plain mutex would deadlock there.
    std::recursive_mutex mutex;
    // The nameless node above the roots; the first part of a split path is looked up among its
    // children.
    Node top;

    // Follows the path one part at a time. With create it adds what is missing and so never gives
    // null; without it the first gap ends the search and the tree stays as it was. Callers hold
    // the lock for as long as they use the result.
    Node* Find(Root root, const QString& key, bool create)
    {
        Node* node = &top;
        for (const QString& part : Split(root, key)) {
            Node* child = node->Child(part);
            if (!child) {
                if (!create)
                    return nullptr;
                node->children.append(Node { part, {}, {} });
                // Taken from the list after the append, since growing the list may move its
                // elements.
                child = &node->children.last();
            }
            node = child;
        }
        return node;
    }
};

namespace {

// Passes each edit straight on to the registry, so a change is visible at once and not only when
// the batch ends.
class InterimEditor : public Editor {
public:
    explicit InterimEditor(Registry& r)
        : m_r(r)
    {
    }
    void CreateKey(Root root, const QString& key) override { m_r.CreateKey(root, key); }
    bool DeleteKey(Root root, const QString& key) override { return m_r.DeleteKey(root, key); }
    void SetValue(Root root, const QString& key, const QString& name, const Value& value) override
    {
        m_r.SetValue(root, key, name, value);
    }
    bool DeleteValue(Root root, const QString& key, const QString& name) override
    {
        return m_r.DeleteValue(root, key, name);
    }

private:
    Registry& m_r;
};

} // namespace

Registry& Registry::Default()
{
    // Built on the first call, so the folder is read from the environment once and a later change
    // to the variable has no effect.
    static Registry registry(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Quilmar/Registry"));
    return registry;
}

Registry::Registry(QString file)
    : m_state(std::make_unique<State>())
{
    m_state->file = std::move(file);
}

// Defined where State is complete, as the unique_ptr needs that to delete it.
Registry::~Registry() = default;

const QString& Registry::File() const
{
    return m_state->file;
}

bool Registry::KeyExists(Root root, const QString& key)
{
    std::lock_guard lock(m_state->mutex);
    return m_state->Find(root, key, false) != nullptr;
}

// Lists direct children only. A missing key and one without subkeys both give an empty list;
// KeyExists tells them apart.
QStringList Registry::SubKeys(Root root, const QString& key)
{
    std::lock_guard lock(m_state->mutex);
    QStringList names;
    if (Node* n = m_state->Find(root, key, false))
        for (const Node& c : n->children)
            names << c.name;
    return names;
}

QStringList Registry::ValueNames(Root root, const QString& key)
{
    std::lock_guard lock(m_state->mutex);
    QStringList names;
    if (Node* n = m_state->Find(root, key, false))
        for (const auto& v : n->values)
            names << v.first;
    return names;
}

// Returns a copy, which stays valid after the lock is released. A missing key and a missing value
// both give an empty result.
std::optional<Value> Registry::GetValue(Root root, const QString& key, const QString& name)
{
    std::lock_guard lock(m_state->mutex);
    if (Node* n = m_state->Find(root, key, false))
        for (const auto& v : n->values)
            if (EqualText(v.first, name))
                return v.second;
    return std::nullopt;
}

void Registry::CreateKey(Root root, const QString& key)
{
    std::lock_guard lock(m_state->mutex);
    m_state->Find(root, key, true);
}

// Removes the key with everything below it, and returns false if it is not there.
bool Registry::DeleteKey(Root root, const QString& key)
{
    std::lock_guard lock(m_state->mutex);
    QStringList parts = Split(root, key);
    // A single part is a root by itself, such as HKLM, and is left in place.
    if (parts.size() < 2)
        return false;
    // The last part is split off because the removal has to happen in the list of the parent.
    const QString last = parts.takeLast();
    Node* node = &m_state->top;
    for (const QString& part : parts) {
        node = node->Child(part);
        if (!node)
            return false;
    }
    for (qsizetype i = 0; i < node->children.size(); ++i)
        if (EqualText(node->children[i].name, last)) {
            node->children.removeAt(i);
            return true;
        }
    return false;
}

// Creates missing keys on the way. An existing value is replaced where it stands and keeps the
// spelling of its name.
void Registry::SetValue(Root root, const QString& key, const QString& name, const Value& value)
{
    std::lock_guard lock(m_state->mutex);
    Node* n = m_state->Find(root, key, true);
    for (auto& v : n->values)
        if (EqualText(v.first, name)) {
            v.second = value;
            return;
        }
    n->values.append({ name, value });
}

// Removing the last value leaves the key itself in place.
bool Registry::DeleteValue(Root root, const QString& key, const QString& name)
{
    std::lock_guard lock(m_state->mutex);
    if (Node* n = m_state->Find(root, key, false))
        for (qsizetype i = 0; i < n->values.size(); ++i)
            if (EqualText(n->values[i].first, name)) {
                n->values.removeAt(i);
                return true;
            }
    return false;
}

// Holds the lock throughout, so other threads see none of the steps between. Nothing is rolled
// back: if the callback throws, the edits made so far remain.
void Registry::Batch(const std::function<void(Editor&)>& changes)
{
    std::lock_guard lock(m_state->mutex);
    InterimEditor editor(*this);
    changes(editor);
}

// Nothing is read from a file here, so there is no damage to report.
std::optional<QString> Registry::TakeDamageReport()
{
    return std::nullopt;
}

} // namespace vx::registry
