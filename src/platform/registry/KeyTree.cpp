/*
 * Holds registry keys and their values as a tree of nodes, where each node owns its children and
 * values in vectors and finds them through hashes keyed by folded name. The vectors give creation
 * order and the hashes give case-blind lookup, so adding and removing must change both together. A
 * tree starts with one named node per stored root, and clearing empties those nodes without
 * replacing them.
 */
#include "platform/registry/KeyTree.h"

#include "platform/basic/Text.h"

namespace vx::registry::detail {

KeyNode::KeyNode(QString name)
    : m_name(std::move(name))
{
}

KeyNode* KeyNode::Child(QStringView name) const
{
    return m_childIndex.value(FoldCase(name), nullptr);
}

KeyNode& KeyNode::AddChild(const QString& name, bool* created)
{
    const QString folded = FoldCase(name);
    if (KeyNode* existing = m_childIndex.value(folded, nullptr)) {
        if (created)
            *created = false;
        return *existing;
    }
    m_children.push_back(std::make_unique<KeyNode>(name));
    KeyNode& child = *m_children.back();
    // The index holds a plain pointer, which stays good when the vector grows because only the
    // unique_ptr moves, not the node.
    m_childIndex.insert(folded, &child);
    if (created)
        *created = true;
    return child;
}

bool KeyNode::RemoveChild(QStringView name)
{
    const auto found = m_childIndex.find(FoldCase(name));
    if (found == m_childIndex.end())
        return false;
    const KeyNode* child = found.value();
    m_childIndex.erase(found);
    // Destroying the node destroys the keys below it too, so pointers into that subtree die here.
    std::erase_if(m_children, [child](const auto& node) { return node.get() == child; });
    return true;
}

const Value* KeyNode::FindValue(QStringView name) const
{
    const auto found = m_valueIndex.constFind(FoldCase(name));
    return found == m_valueIndex.cend() ? nullptr : &m_values[found.value()].second;
}

bool KeyNode::SetValue(const QString& name, const Value& value)
{
    Value stored = value.Normalised();
    const QString folded = FoldCase(name);
    const auto found = m_valueIndex.constFind(folded);
    if (found != m_valueIndex.cend()) {
        Value& existing = m_values[found.value()].second;
        if (existing == stored)
            return false;
        existing = std::move(stored);
        return true;
    }
    m_valueIndex.insert(folded, static_cast<qsizetype>(m_values.size()));
    m_values.emplace_back(name, std::move(stored));
    return true;
}

bool KeyNode::RemoveValue(QStringView name)
{
    const auto found = m_valueIndex.find(FoldCase(name));
    if (found == m_valueIndex.end())
        return false;
    // Read before the erase, which ends the iterator. With values a, b, c at 0, 1, 2, removing a
    // leaves b and c to be indexed again as 0 and 1.
    const qsizetype place = found.value();
    m_valueIndex.erase(found);
    m_values.erase(m_values.begin() + place);
    // Every later value moved up by one.
    for (qsizetype i = place; i < static_cast<qsizetype>(m_values.size()); ++i)
        m_valueIndex[FoldCase(m_values[i].first)] = i;
    return true;
}

void KeyNode::Clear()
{
    m_children.clear();
    m_childIndex.clear();
    m_values.clear();
    m_valueIndex.clear();
}

QString StoredRootName(StoredRoot root)
{
    switch (root) {
    case StoredRoot::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case StoredRoot::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case StoredRoot::Users:
        return QStringLiteral("HKEY_USERS");
    }
    return {};
}

KeyTree::KeyTree()
{
    for (int i = 0; i < kStoredRootCount; ++i)
        m_roots[i] = std::make_unique<KeyNode>(StoredRootName(static_cast<StoredRoot>(i)));
}

void KeyTree::Clear()
{
    for (auto& root : m_roots)
        root->Clear();
}

QList<QStringView> SplitKeyPath(QStringView path)
{
    // The parts are views into path, whose text must outlive them. "\Software\\App\" gives
    // Software and App.
    QList<QStringView> parts = path.split(u'\\', Qt::SkipEmptyParts);
    return parts;
}

} // namespace vx::registry::detail
