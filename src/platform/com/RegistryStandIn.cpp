// A plain implementation of the registry interface that the layers above can link against until
// the registry layer proper joins the build. Whole file read and written per call, under flock.
#include "platform/registry/Registry.h"

#include "platform/basic/Error.h"
#include "platform/basic/Text.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vx::registry {

Value Value::String(QString text)
{
    Value value;
    value.type = ValueType::String;
    value.text = std::move(text);
    return value;
}

Value Value::DWord(std::uint32_t number)
{
    Value value;
    value.type = ValueType::DWord;
    value.number = number;
    return value;
}

Value Value::Binary(QByteArray bytes)
{
    Value value;
    value.type = ValueType::Binary;
    value.bytes = std::move(bytes);
    return value;
}

namespace {

struct Node {
    QString name;
    QList<Node> children;
    QList<std::pair<QString, Value>> values;

    Node* Child(const QString& childName, bool create)
    {
        for (Node& child : children) {
            if (EqualText(child.name, childName))
                return &child;
        }
        if (!create)
            return nullptr;
        children.append(Node {childName, {}, {}});
        return &children.last();
    }
};

void Write(QDataStream& stream, const Node& node)
{
    stream << node.name << qint32(node.values.size());
    for (const auto& [name, value] : node.values)
        stream << name << quint32(value.type) << value.text << value.number << value.bytes << value.strings;
    stream << qint32(node.children.size());
    for (const Node& child : node.children)
        Write(stream, child);
}

void Read(QDataStream& stream, Node& node)
{
    qint32 count = 0;
    stream >> node.name >> count;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QString name;
        quint32 type = 0;
        Value value;
        stream >> name >> type >> value.text >> value.number >> value.bytes >> value.strings;
        value.type = static_cast<ValueType>(type);
        node.values.append({name, value});
    }
    stream >> count;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        node.children.append(Node {});
        Read(stream, node.children.last());
    }
}

QString RootName(Root root)
{
    switch (root) {
    case Root::ClassesRoot:
        return QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes");
    case Root::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case Root::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Root::Users:
        return QStringLiteral("HKEY_USERS");
    }
    return {};
}

QStringList PathOf(Root root, const QString& key)
{
    QStringList parts = RootName(root).split(u'\\');
    for (const QString& part : key.split(u'\\', Qt::SkipEmptyParts))
        parts.append(part);
    return parts;
}

Node* Find(Node& top, Root root, const QString& key, bool create)
{
    Node* node = &top;
    for (const QString& part : PathOf(root, key)) {
        node = node->Child(part, create);
        if (!node)
            return nullptr;
    }
    return node;
}

class TreeEditor final : public Editor {
public:
    explicit TreeEditor(Node& top) : m_top(top) { }
    void CreateKey(Root root, const QString& key) override { Find(m_top, root, key, true); }
    bool DeleteKey(Root root, const QString& key) override
    {
        QStringList parts = PathOf(root, key);
        const QString last = parts.takeLast();
        Node* parent = &m_top;
        for (const QString& part : parts) {
            parent = parent->Child(part, false);
            if (!parent)
                return false;
        }
        for (qsizetype i = 0; i < parent->children.size(); ++i) {
            if (EqualText(parent->children[i].name, last)) {
                parent->children.removeAt(i);
                return true;
            }
        }
        return false;
    }
    void SetValue(Root root, const QString& key, const QString& name, const Value& value) override
    {
        Node* node = Find(m_top, root, key, true);
        for (auto& entry : node->values) {
            if (EqualText(entry.first, name)) {
                entry.second = value;
                return;
            }
        }
        node->values.append({name, value});
    }
    bool DeleteValue(Root root, const QString& key, const QString& name) override
    {
        Node* node = Find(m_top, root, key, false);
        if (!node)
            return false;
        for (qsizetype i = 0; i < node->values.size(); ++i) {
            if (EqualText(node->values[i].first, name)) {
                node->values.removeAt(i);
                return true;
            }
        }
        return false;
    }

private:
    Node& m_top;
};

} // namespace

struct Registry::State {
    QString file;

    Node Load() const
    {
        Node top;
        QFile input(file);
        if (input.open(QIODevice::ReadOnly)) {
            QDataStream stream(&input);
            Read(stream, top);
        }
        return top;
    }

    void Save(const Node& top) const
    {
        QSaveFile output(file);
        if (!output.open(QIODevice::WriteOnly))
            throw Error(ErrorNumber::PathFileAccessError, QStringLiteral("Cannot write the registry"), file);
        QDataStream stream(&output);
        Write(stream, top);
        if (!output.commit())
            throw Error(ErrorNumber::PathFileAccessError, QStringLiteral("Cannot write the registry"), file);
    }

    template <typename Body>
    auto Locked(Body body) const
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        const int descriptor = ::open(QFile::encodeName(file + QStringLiteral(".lock")).constData(),
            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (descriptor < 0)
            throw Error(ErrorNumber::PathFileAccessError, QStringLiteral("Cannot lock the registry"), file);
        ::flock(descriptor, LOCK_EX);
        struct Unlock {
            int descriptor;
            ~Unlock() { ::close(descriptor); }
        } unlock {descriptor};
        return body();
    }
};

Registry& Registry::Default()
{
    static Registry registry([] {
        QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (base.isEmpty())
            base = QDir::homePath() + QStringLiteral("/.config");
        return base + QStringLiteral("/Quilmar/Registry");
    }());
    return registry;
}

Registry::Registry(QString file) : m_state(std::make_unique<State>())
{
    m_state->file = std::move(file);
}

Registry::~Registry() = default;

const QString& Registry::File() const
{
    return m_state->file;
}

bool Registry::KeyExists(Root root, const QString& key)
{
    Node top = m_state->Load();
    return Find(top, root, key, false) != nullptr;
}

QStringList Registry::SubKeys(Root root, const QString& key)
{
    Node top = m_state->Load();
    QStringList names;
    if (Node* node = Find(top, root, key, false)) {
        for (const Node& child : node->children)
            names.append(child.name);
    }
    return names;
}

QStringList Registry::ValueNames(Root root, const QString& key)
{
    Node top = m_state->Load();
    QStringList names;
    if (Node* node = Find(top, root, key, false)) {
        for (const auto& entry : node->values)
            names.append(entry.first);
    }
    return names;
}

std::optional<Value> Registry::GetValue(Root root, const QString& key, const QString& name)
{
    Node top = m_state->Load();
    if (Node* node = Find(top, root, key, false)) {
        for (const auto& entry : node->values) {
            if (EqualText(entry.first, name))
                return entry.second;
        }
    }
    return std::nullopt;
}

void Registry::Batch(const std::function<void(Editor&)>& changes)
{
    m_state->Locked([&] {
        Node top = m_state->Load();
        TreeEditor editor(top);
        changes(editor);
        m_state->Save(top);
    });
}

void Registry::CreateKey(Root root, const QString& key)
{
    Batch([&](Editor& editor) { editor.CreateKey(root, key); });
}

bool Registry::DeleteKey(Root root, const QString& key)
{
    bool deleted = false;
    Batch([&](Editor& editor) { deleted = editor.DeleteKey(root, key); });
    return deleted;
}

void Registry::SetValue(Root root, const QString& key, const QString& name, const Value& value)
{
    Batch([&](Editor& editor) { editor.SetValue(root, key, name, value); });
}

bool Registry::DeleteValue(Root root, const QString& key, const QString& name)
{
    bool deleted = false;
    Batch([&](Editor& editor) { deleted = editor.DeleteValue(root, key, name); });
    return deleted;
}

std::optional<QString> Registry::TakeDamageReport()
{
    return std::nullopt;
}

} // namespace vx::registry
