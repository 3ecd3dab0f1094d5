/*
 * Keeps a tree of keyed nodes and offers it to Qt's item views, while callers address the nodes by
 * key and not by index. Each node is owned by its parent's child list, or by the root list;
 * m_byKey finds it by key, and a model index carries a plain pointer to it. A node may be marked
 * deferred, meaning that m_source adds its children only when something asks for them, and
 * m_inSource stops a second request while the source is at work. Changes go in a fixed order:
 * fetch what is deferred, announce the change to the views, alter the lists, renumber the rows,
 * announce the end.
 */
#include "platform/controls/TreeModel.h"

#include "platform/basic/Error.h"
#include "platform/basic/Text.h"
#include "platform/controls/ImageList.h"

#include <QFont>
#include <QScopedValueRollback>
#include <algorithm>

namespace vx::controls {

// One node of the tree. Its address stays the same for as long as it lives, even when its list is
// sorted or grows, so indexes, the key table and the child nodes' parent pointers can all hold it.
struct TreeModel::Node {
    NodeData data;
    // Not owned; null for a root node.
    Node* parent = nullptr;
    NodeList children;
    // The node's place in its sibling list, stored so that IndexOf needs no search. It must equal
    // the real position, so every insertion, removal or sort sets it again.
    int row = 0;
    // Set by SetExpandedFlag; the model reads it to choose between the two pictures.
    bool expanded = false;
    // Concerns the children of this node, not its own place: Add and AddNodes keep them in order
    // while it is set. The root list has no such flag.
    bool sorted = false;
    bool deferred = false; // has children the source has not added yet
};

namespace {

const QString kSource = QStringLiteral("TreeView");

// The order used until SetComparator gives another, and again when that is given an empty
// function.
bool TextLess(const NodeData& a, const NodeData& b)
{
    return CompareText(a.Text, b.Text) < 0;
}

} // namespace

TreeModel::TreeModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_less(TextLess)
{
}

// Defined here, where Node is a complete type, because destroying the owning pointers in the lists
// needs its full definition.
TreeModel::~TreeModel() = default;

// Looks in the table first and asks the source only for a key that it may hold, then looks again.
// So even a plain look-up can add nodes to the model. Returns null when the key is in neither
// place.
TreeModel::Node* TreeModel::Find(const QString& key) const
{
    Node* node = m_byKey.value(key, nullptr);
    if (!node && MayBeDeferred(key)) {
        FetchAll(key);
        node = m_byKey.value(key, nullptr);
    }
    return node;
}

// The cheap tests come first, so that a tree without deferred nodes never asks the source. While
// the source is adding nodes the answer is false, so its own look-ups see just what is already in
// the table.
bool TreeModel::MayBeDeferred(const QString& key) const
{
    return m_deferredCount > 0 && m_source && !m_inSource && !key.isEmpty() && m_source->MayHold(key);
}

// Passes the key on to the source, an empty one when the whole tree is wanted. The deferred flags
// and their count are not touched here.
void TreeModel::FetchAll(const QString& key) const
{
    if (m_deferredCount == 0 || !m_source || m_inSource)
        return;
    // The flag goes back to its former value when the scope is left, also by an exception.
    const QScopedValueRollback<bool> inside(m_inSource, true);
    m_source->AddAll(key);
}

// Does nothing for a null node, one that is not deferred, or while the source is already working,
// so callers need not test first.
void TreeModel::FetchChildren(Node* node) const
{
    if (!node || !node->deferred || !m_source || m_inSource)
        return;
    // Cleared first: what the source adds goes in as for any node.
    node->deferred = false;
    // m_deferredCount is the number of nodes with the flag set. Every place that changes a flag or
    // drops a flagged node must keep it right, since a count of 0 switches off all requests to the
    // source.
    --const_cast<TreeModel*>(this)->m_deferredCount;
    const QScopedValueRollback<bool> inside(m_inSource, true);
    m_source->AddChildrenOf(node->data.Key);
}

// The children with any deferred ones added first. SiblingsOf gives the same list without asking
// the source.
const TreeModel::NodeList& TreeModel::ChildrenOf(const Node* node) const
{
    FetchChildren(const_cast<Node*>(node));
    return node->children;
}

// Everything deferred is requested first; after that the key table has one entry per node, so its
// size is the count.
int TreeModel::Count() const
{
    FetchAll(QString());
    return int(m_byKey.size());
}

void TreeModel::SetDeferredNodes(DeferredNodes* source)
{
    m_source = source;
}

// Setting the flag to the value it already has must not move the count, hence the early return.
void TreeModel::SetDeferred(const QString& key, bool deferred)
{
    Node* node = Require(key);
    if (node->deferred == deferred)
        return;
    node->deferred = deferred;
    m_deferredCount += deferred ? 1 : -1;
}

// Reads the table directly and not through Find, so that asking does not itself make the source
// add nodes. An unknown key gives false.
bool TreeModel::IsDeferred(const QString& key) const
{
    const Node* node = m_byKey.value(key, nullptr);
    return node && node->deferred;
}

// An unknown key gives a null node, which FetchChildren ignores; no error is thrown.
void TreeModel::AddDeferredChildren(const QString& key)
{
    FetchChildren(m_byKey.value(key, nullptr));
}

// The look-up for callers that need the node to exist. Like Find it may bring in deferred nodes,
// so rows and child lists should be read after it, not before.
TreeModel::Node* TreeModel::Require(const QString& key) const
{
    Node* node = Find(key);
    if (!node)
        throw Error(ErrorElementNotFound, QStringLiteral("Element not found: %1").arg(key), kSource);
    return node;
}

// A null parent stands for the top of the tree, here and in the other methods that take a parent
// node.
TreeModel::NodeList& TreeModel::SiblingsOf(Node* parent)
{
    return parent ? parent->children : m_roots;
}

const TreeModel::NodeList& TreeModel::SiblingsOf(const Node* parent) const
{
    return parent ? parent->children : m_roots;
}

// A null node gives the invalid index, which Qt takes as the parent of the root nodes. That lets
// the insert and remove code pass a null parent straight through.
QModelIndex TreeModel::IndexOf(const Node* node) const
{
    return node ? createIndex(node->row, 0, const_cast<Node*>(node)) : QModelIndex();
}

QModelIndex TreeModel::IndexOf(const QString& key) const
{
    return IndexOf(Find(key));
}

// The pointer inside an index is a Node only if this model made the index, so an index of another
// model gives an empty key.
QString TreeModel::KeyOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    return static_cast<const Node*>(index.internalPointer())->data.Key;
}

// Uses Find, so a key that the source still holds back counts as taken too.
void TreeModel::CheckNewKey(const QString& key) const
{
    if (key.isEmpty())
        throw Error(ErrorNumber::InvalidProcedureCall, QStringLiteral("A tree node needs a key"), kSource);
    if (Find(key))
        throw Error(
            ErrorKeyNotUnique, QStringLiteral("Key is not unique in collection: %1").arg(key), kSource);
}

// Sets the rows again from the first place that changed; those before it are still right.
void TreeModel::Renumber(NodeList& siblings, int from)
{
    for (int i = from; i < int(siblings.size()); ++i)
        siblings[i]->row = i;
}

// The place for new data in a list already ordered by m_less. It goes behind its equals: among
// "a", "b", "b", "c" a new "b" gets row 3, so equal nodes stay in the order they were added.
int TreeModel::SortedRow(const Node* parent, const NodeData& data) const
{
    const NodeList& siblings = SiblingsOf(parent);
    auto at = std::upper_bound(siblings.begin(), siblings.end(), data,
        [this](
            const NodeData& value, const std::unique_ptr<Node>& node) { return m_less(value, node->data); });
    return int(at - siblings.begin());
}

// Qt requires the row to be announced before the list changes and the end after it. The row is
// therefore clamped first, so that the announced place is the one really used.
void TreeModel::InsertNode(Node* parent, int row, std::unique_ptr<Node> node)
{
    NodeList& siblings = SiblingsOf(parent);
    row = std::clamp(row, 0, int(siblings.size()));
    beginInsertRows(IndexOf(parent), row, row);
    node->parent = parent;
    m_byKey.insert(node->data.Key, node.get());
    siblings.insert(siblings.begin() + row, std::move(node));
    // Starts at the new node, which has no valid row yet; those behind it have each moved down by
    // one.
    Renumber(siblings, row);
    endInsertRows();
}

void TreeModel::Add(const QString& relative, Relation relation, const QString& key, const QString& text,
    const QString& image, const QString& selectedImage)
{
    // Checked before anything is altered, so a refused key leaves the tree as it was.
    CheckNewKey(key);
    Node* parent = nullptr;
    int row = 0;
    // Without a relative the node becomes a root: first for Relation::First, otherwise behind the
    // last one.
    if (relative.isEmpty()) {
        row = relation == Relation::First ? 0 : int(m_roots.size());
    } else {
        Node* other = Require(relative);
        switch (relation) {
        case Relation::Child:
            parent = other;
            // The deferred children must be in before they are counted, or the new node would end
            // up in front of them.
            row = int(ChildrenOf(other).size());
            break;
        case Relation::First:
            parent = other->parent;
            row = 0;
            break;
        case Relation::Last:
            parent = other->parent;
            row = int(SiblingsOf(parent).size());
            break;
        case Relation::Next:
            parent = other->parent;
            // Next to a node at row 2 the new one gets row 3; with Previous it gets row 2 and the
            // other moves to 3.
            row = other->row + 1;
            break;
        case Relation::Previous:
            parent = other->parent;
            row = other->row;
            break;
        }
    }
    auto node = std::make_unique<Node>();
    node->data.Key = key;
    node->data.Text = text;
    node->data.Image = image;
    node->data.SelectedImage = selectedImage;
    // Under a sorted parent the order decides, and the row worked out from the relation is
    // dropped.
    if (parent && parent->sorted)
        row = SortedRow(parent, node->data);
    InsertNode(parent, row, std::move(node));
}

// Makes room in the key table for this many nodes more, so that a long run of additions does not
// make it grow in steps.
void TreeModel::Reserve(qsizetype count)
{
    if (count > 0 && m_byKey.size() + count > m_byKey.capacity())
        m_byKey.reserve(m_byKey.size() + count);
}

void TreeModel::AddChildren(const QString& parentKey, std::span<const NewNode> nodes)
{
    AddNodes(parentKey, nodes);
}

void TreeModel::AddChildren(const QString& parentKey, std::vector<NewNode>&& nodes)
{
    AddNodes(parentKey, std::span<NewNode>(nodes));
}

// The shared body of both AddChildren forms: appends a whole batch with one insertion notice.
// Checking and building come before the notice, so a batch that fails never reaches the views.
template <typename Added> void TreeModel::AddNodes(const QString& parentKey, std::span<Added> nodes)
{
    // Texts are shared with the caller's nodes, or taken from them.
    const auto take = [](auto& text) -> decltype(auto) {
        if constexpr (std::is_const_v<Added>)
            return text;
        else
            return std::move(text);
    };
    if (nodes.empty())
        return;
    Node* parent = parentKey.isEmpty() ? nullptr : Require(parentKey);
    // The source's own children come first; the batch is then appended behind them.
    FetchChildren(parent);
    // A key the source has not added yet would be taken twice.
    if (m_deferredCount > 0 && !m_inSource) {
        for (const NewNode& added : nodes) {
            if (!m_byKey.contains(added.Key) && MayBeDeferred(added.Key)) {
                FetchAll(added.Key);
                break;
            }
        }
    }
    // Keys go into the table as the nodes are made, one look-up each; a clash
    // takes out again what this batch put in, so nothing of it stays.
    if (m_byKey.size() + qsizetype(nodes.size()) > m_byKey.capacity())
        m_byKey.reserve(std::max(m_byKey.capacity() * 2, m_byKey.size() + qsizetype(nodes.size())));
    NodeList made;
    made.reserve(nodes.size());
    for (auto& added : nodes) {
        const qsizetype before = m_byKey.size();
        // A new key makes the table grow by one with a null entry, which slot fills below; an
        // unchanged size means the key was there already. Nothing else is put in the table before
        // slot is set, so the reference stays valid.
        Node*& slot = added.Key.isEmpty() ? m_byKey[QString()] : m_byKey[added.Key];
        if (added.Key.isEmpty() || m_byKey.size() == before) {
            if (added.Key.isEmpty())
                m_byKey.remove(QString());
            for (const auto& node : made)
                m_byKey.remove(node->data.Key);
            // Throws for an empty key or one that an older node has. When the clash is between two
            // nodes of the same batch, the first has just been taken out again and this call may
            // pass, so the throw after it reports that case.
            CheckNewKey(added.Key);
            throw Error(ErrorKeyNotUnique,
                QStringLiteral("Key is not unique in collection: %1").arg(added.Key), kSource);
        }
        auto node = std::make_unique<Node>();
        node->data.Key = take(added.Key);
        node->data.Text = take(added.Text);
        node->data.Image = take(added.Image);
        node->data.Tag = take(added.Tag);
        node->data.ExpandedImage = take(added.ExpandedImage);
        node->data.Check = added.Check;
        node->parent = parent;
        slot = node.get();
        made.push_back(std::move(node));
    }
    NodeList& siblings = SiblingsOf(parent);
    const int first = int(siblings.size());
    // The last row is inclusive: two nodes added to three existing ones are announced as rows 3 to
    // 4.
    beginInsertRows(IndexOf(parent), first, first + int(made.size()) - 1);
    siblings.reserve(siblings.size() + made.size());
    for (auto& node : made) {
        node->row = int(siblings.size());
        siblings.push_back(std::move(node));
    }
    endInsertRows();
    // The batch went in at the end, so the list is put in order once, and not searched for a place
    // for each node.
    if (parent && parent->sorted)
        SortSiblings(parent, m_less, false);
}

// Takes a node and all below it out of the key table and the deferred count. It frees nothing, and
// must run while the child lists still exist, before the owning list drops the node.
void TreeModel::Forget(Node* node)
{
    std::vector<Node*> pending { node };
    while (!pending.empty()) {
        Node* next = pending.back();
        pending.pop_back();
        m_byKey.remove(next->data.Key);
        if (next->deferred)
            --m_deferredCount;
        for (const auto& child : next->children)
            pending.push_back(child.get());
    }
}

void TreeModel::Remove(const QString& key)
{
    Node* node = Require(key);
    // None of the source's nodes below it may come back later under a new
    // node of the same key.
    if (m_deferredCount > 0) {
        // Searches the branch, the node itself included, and stops at the first deferred node
        // found; the source is told only if there is one.
        std::vector<const Node*> below { node };
        bool deferredBelow = false;
        while (!below.empty() && !deferredBelow) {
            const Node* next = below.back();
            below.pop_back();
            deferredBelow = next->deferred;
            for (const auto& child : next->children)
                below.push_back(child.get());
        }
        if (deferredBelow && m_source && !m_inSource) {
            const QScopedValueRollback<bool> inside(m_inSource, true);
            m_source->Removing(key);
        }
    }
    // Read after the source has been called, so that parent and row are those that hold at the
    // moment of removal.
    Node* parent = node->parent;
    const int row = node->row;
    beginRemoveRows(IndexOf(parent), row, row);
    Forget(node);
    NodeList& siblings = SiblingsOf(parent);
    // Destroys the node and, through its child lists, the whole branch.
    siblings.erase(siblings.begin() + row);
    Renumber(siblings, row);
    endRemoveRows();
}

// An empty key tells the source that the whole tree goes. The count is set to 0 directly, because
// every flagged node disappears with the lists.
void TreeModel::Clear()
{
    if (m_deferredCount > 0 && m_source && !m_inSource) {
        const QScopedValueRollback<bool> inside(m_inSource, true);
        m_source->Removing(QString());
    }
    beginResetModel();
    m_deferredCount = 0;
    m_byKey.clear();
    m_roots.clear();
    endResetModel();
}

QString TreeModel::Parent(const QString& key) const
{
    const Node* node = Require(key);
    return node->parent ? node->parent->data.Key : QString();
}

QString TreeModel::FirstChild(const QString& key) const
{
    const NodeList& children = ChildrenOf(Require(key));
    return children.empty() ? QString() : children.front()->data.Key;
}

QString TreeModel::LastChild(const QString& key) const
{
    const NodeList& children = ChildrenOf(Require(key));
    return children.empty() ? QString() : children.back()->data.Key;
}

// Neighbours share the node's parent and are therefore already in the tree, so beyond finding the
// node itself nothing is requested.
QString TreeModel::Next(const QString& key) const
{
    const Node* node = Require(key);
    const NodeList& siblings = SiblingsOf(node->parent);
    return node->row + 1 < int(siblings.size()) ? siblings[node->row + 1]->data.Key : QString();
}

QString TreeModel::Previous(const QString& key) const
{
    const Node* node = Require(key);
    return node->row > 0 ? SiblingsOf(node->parent)[node->row - 1]->data.Key : QString();
}

// The list holds at least the node itself, so it is never empty here.
QString TreeModel::FirstSibling(const QString& key) const
{
    const Node* node = Require(key);
    return SiblingsOf(node->parent).front()->data.Key;
}

QString TreeModel::LastSibling(const QString& key) const
{
    const Node* node = Require(key);
    return SiblingsOf(node->parent).back()->data.Key;
}

int TreeModel::ChildCount(const QString& key) const
{
    return int(ChildrenOf(Require(key)).size());
}

// An empty key means the root nodes, in the order they are shown.
QStringList TreeModel::Children(const QString& key) const
{
    const NodeList& children = key.isEmpty() ? m_roots : ChildrenOf(Require(key));
    QStringList keys;
    keys.reserve(qsizetype(children.size()));
    for (const auto& child : children)
        keys.append(child->data.Key);
    return keys;
}

bool TreeModel::HasChildText(const QString& key, const QString& text) const
{
    const NodeList& children = key.isEmpty() ? m_roots : ChildrenOf(Require(key));
    return std::any_of(
        children.begin(), children.end(), [&](const auto& child) { return child->data.Text == text; });
}

QString TreeModel::FirstRoot() const
{
    return m_roots.empty() ? QString() : m_roots.front()->data.Key;
}

// Gives the keys from top to bottom as in a fully opened tree. The stack is filled from the last
// sibling to the first so that the first comes off next: with roots A (children A1, A2) and B the
// result is A, A1, A2, B.
QStringList TreeModel::Keys() const
{
    FetchAll(QString());
    QStringList keys;
    keys.reserve(m_byKey.size());
    std::vector<const Node*> pending;
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it)
        pending.push_back(it->get());
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        keys.append(node->data.Key);
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            pending.push_back(it->get());
    }
    return keys;
}

// Visits in the same order as Keys, with depth 0 for roots. The stack holds plain pointers to
// nodes still to come, so visit must not remove nodes from the tree.
void TreeModel::Walk(const std::function<void(const NodeData& node, int depth)>& visit) const
{
    FetchAll(QString());
    std::vector<std::pair<const Node*, int>> pending;
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it)
        pending.emplace_back(it->get(), 0);
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        visit(node->data, depth);
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            pending.emplace_back(it->get(), depth + 1);
    }
}

// Texts from the root down to the node, joined by backslashes: node "Wheel" under root "Parts"
// gives "Parts\Wheel".
QString TreeModel::FullPath(const QString& key) const
{
    QStringList texts;
    for (const Node* node = Require(key); node; node = node->parent)
        texts.prepend(node->data.Text);
    return texts.join(u'\\');
}

// A node counts as being within itself. An unknown or empty ancestor gives a null pointer, which
// no node on the way up equals, so the answer is false; an unknown key throws.
bool TreeModel::IsWithin(const QString& key, const QString& ancestor) const
{
    const Node* above = Find(ancestor);
    for (const Node* node = Require(key); node; node = node->parent) {
        if (node == above)
            return true;
    }
    return false;
}

NodeData TreeModel::Data(const QString& key) const
{
    return Require(key)->data;
}

QString TreeModel::Text(const QString& key) const
{
    return Require(key)->data.Text;
}

QString TreeModel::Tag(const QString& key) const
{
    return Require(key)->data.Tag;
}

// Tells the views which roles of one node to read again. A setter has to name each role whose
// value it alters, or the old one may stay on screen.
void TreeModel::Changed(Node* node, const QList<int>& roles)
{
    const QModelIndex index = IndexOf(node);
    emit dataChanged(index, index, roles);
}

void TreeModel::SetText(const QString& key, const QString& text)
{
    Node* node = Require(key);
    node->data.Text = text;
    Changed(node, { Qt::DisplayRole, Qt::EditRole });
}

// No view is told, since data() gives the tag out under no role.
void TreeModel::SetTag(const QString& key, const QString& tag)
{
    Require(key)->data.Tag = tag;
}

void TreeModel::SetImage(const QString& key, const QString& image)
{
    Node* node = Require(key);
    node->data.Image = image;
    Changed(node, { Qt::DecorationRole, ImageKeyRole });
}

void TreeModel::SetSelectedImage(const QString& key, const QString& image)
{
    Node* node = Require(key);
    node->data.SelectedImage = image;
    Changed(node, { Qt::DecorationRole, SelectedImageKeyRole });
}

void TreeModel::SetExpandedImage(const QString& key, const QString& image)
{
    Node* node = Require(key);
    node->data.ExpandedImage = image;
    Changed(node, { Qt::DecorationRole, ExpandedImageKeyRole });
}

void TreeModel::SetOverlay(const QString& key, int overlay)
{
    Node* node = Require(key);
    node->data.Overlay = overlay;
    Changed(node, { OverlayRole });
}

void TreeModel::SetBold(const QString& key, bool bold)
{
    Node* node = Require(key);
    node->data.Bold = bold;
    Changed(node, { Qt::FontRole });
}

// For code: the views are told, but UserChecked is left to setData.
void TreeModel::SetCheck(const QString& key, CheckMark check)
{
    Node* node = Require(key);
    node->data.Check = check;
    Changed(node, { Qt::CheckStateRole });
}

bool TreeModel::IsExpanded(const QString& key) const
{
    return Require(key)->expanded;
}

// Records whether the branch is open; it does not open or close anything. The picture is read
// again only if the node has one for the open state, as otherwise data() gives the same picture
// either way.
void TreeModel::SetExpandedFlag(const QModelIndex& index, bool expanded)
{
    if (!index.isValid())
        return;
    Node* node = static_cast<Node*>(index.internalPointer());
    if (node->expanded == expanded)
        return;
    node->expanded = expanded;
    if (!node->data.ExpandedImage.isEmpty())
        Changed(node, { Qt::DecorationRole });
}

// Moves no nodes by itself; the new order is used by later sorts and insertions.
void TreeModel::SetComparator(NodeLess less)
{
    m_less = less ? std::move(less) : NodeLess(TextLess);
}

void TreeModel::SetSorted(const QString& key, bool sorted)
{
    Node* node = Require(key);
    // Fetched while the flag still has its old value: with it already set, AddNodes would sort
    // after each batch the source adds. Turning sorting off needs no fetch and leaves the order as
    // it is.
    if (sorted)
        FetchChildren(node);
    const bool was = node->sorted;
    node->sorted = sorted;
    if (sorted && !was)
        SortSiblings(node, m_less, false);
}

bool TreeModel::IsSorted(const QString& key) const
{
    return Require(key)->sorted;
}

// Finds the node whose children are to be sorted, null for the roots, and first has the deferred
// nodes added, so that they take part in the sort: all below it when recursing, otherwise just its
// direct children.
TreeModel::Node* TreeModel::SortOwner(const QString& key, bool recurse)
{
    Node* node = key.isEmpty() ? nullptr : Require(key);
    if (recurse)
        FetchAll(key);
    else
        FetchChildren(node);
    return node;
}

void TreeModel::SortChildren(const QString& key, const NodeLess& less, bool recurse)
{
    SortSiblings(SortOwner(key, recurse), less ? less : m_less, recurse);
}

// Works out each node's sort key once, and not again for every comparison. Nodes are ordered by
// Rank, then by Text: (1, "a"), (0, "b"), (0, "a") become (0, "a"), (0, "b"), (1, "a"). Equal keys
// keep their former order.
void TreeModel::SortChildren(const QString& key, const NodeSortKey& sortKey, bool recurse)
{
    SortSiblings(
        SortOwner(key, recurse),
        [&sortKey](NodeList& siblings) {
            std::vector<std::pair<SortKey, std::unique_ptr<Node>>> keyed;
            keyed.reserve(siblings.size());
            for (auto& node : siblings) {
                SortKey computed = sortKey(node->data);
                keyed.emplace_back(std::move(computed), std::move(node));
            }
            std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
                if (a.first.Rank != b.first.Rank)
                    return a.first.Rank < b.first.Rank;
                return a.first.Text < b.first.Text;
            });
            // The list keeps its size and gets the same nodes back in their new order, so no node
            // is copied or destroyed.
            for (std::size_t i = 0; i < keyed.size(); ++i)
                siblings[i] = std::move(keyed[i].second);
        },
        recurse);
}

void TreeModel::SortSiblings(Node* parent, const NodeLess& less, bool recurse)
{
    const auto nodeLess = [&less](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
        return less(a->data, b->data);
    };
    // A stable sort of a list in order changes nothing: a branch whose lists
    // all came in order costs one comparison per node and no layout change.
    bool inOrder = true;
    std::vector<const Node*> pending { parent };
    // Stops at the first list found out of order, since the full sort below is then needed anyway.
    while (inOrder && !pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        const NodeList& siblings = SiblingsOf(node);
        inOrder = std::is_sorted(siblings.begin(), siblings.end(), nodeLess);
        if (recurse) {
            for (const auto& child : siblings) {
                if (!child->children.empty())
                    pending.push_back(child.get());
            }
        }
    }
    if (inOrder)
        return;
    SortSiblings(
        parent,
        [&nodeLess](NodeList& siblings) {
            // When recursing, some lists may be in order while others are not; those are left
            // alone.
            if (!std::is_sorted(siblings.begin(), siblings.end(), nodeLess))
                std::stable_sort(siblings.begin(), siblings.end(), nodeLess);
        },
        recurse);
}

// Does the reordering for both kinds of sort. The callback may only change the order of the list
// it is given; adding or dropping a node would not fit a layout change.
void TreeModel::SortSiblings(Node* parent, const std::function<void(NodeList&)>& sort, bool recurse)
{
    // Fewer than two siblings cannot change places, but a recursive sort still has to look below
    // them.
    if (SiblingsOf(parent).size() < 2 && !recurse)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes (the view's selection and open branches) follow their
    // nodes: the nodes stay where they are in memory, only their rows change.
    const QModelIndexList persistent = persistentIndexList();
    std::vector<Node*> pending { parent };
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        NodeList& siblings = SiblingsOf(node);
        sort(siblings);
        Renumber(siblings, 0);
        if (recurse) {
            for (const auto& child : siblings) {
                if (!child->children.empty())
                    pending.push_back(child.get());
            }
        }
    }
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex& index : persistent) {
        const Node* node = static_cast<const Node*>(index.internalPointer());
        // Same node, new row: an index that pointed to row 4 with a node now sorted to row 0
        // becomes row 0.
        moved.append(createIndex(node->row, index.column(), const_cast<Node*>(node)));
    }
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TreeModel::SetImageList(const ImageList* images)
{
    // No reset: that would close every open branch and drop the selection.
    m_images = images;
}

// Uses SiblingsOf and so never asks the source: what a view reads while painting adds no rows.
// Deferred children come in through fetchMore.
QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const Node* owner = parent.isValid() ? static_cast<const Node*>(parent.internalPointer()) : nullptr;
    const NodeList& siblings = SiblingsOf(owner);
    if (row >= int(siblings.size()))
        return {};
    return createIndex(row, 0, siblings[row].get());
}

QModelIndex TreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    return IndexOf(static_cast<const Node*>(child.internalPointer())->parent);
}

int TreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    const Node* owner = parent.isValid() ? static_cast<const Node*>(parent.internalPointer()) : nullptr;
    return int(SiblingsOf(owner).size());
}

int TreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

// A deferred node claims children before any are there, so that the view draws its expander and
// the user can open it.
bool TreeModel::hasChildren(const QModelIndex& parent) const
{
    if (parent.isValid() && static_cast<const Node*>(parent.internalPointer())->deferred)
        return true;
    return rowCount(parent) > 0;
}

// False while the source is adding, so a view that reacts to the new rows does not start another
// fetch.
bool TreeModel::canFetchMore(const QModelIndex& parent) const
{
    return parent.isValid() && m_source && !m_inSource
        && static_cast<const Node*>(parent.internalPointer())->deferred;
}

void TreeModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        FetchChildren(static_cast<Node*>(parent.internalPointer()));
}

QVariant TreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Node* node = static_cast<const Node*>(index.internalPointer());
    const NodeData& data = node->data;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return data.Text;
    case Qt::FontRole:
        if (data.Bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::CheckStateRole:
        if (data.Check == CheckMark::None)
            return {};
        return data.Check == CheckMark::Checked ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole: {
        if (!m_images)
            return {};
        // The picture for the open state is used only if the node is open and has one; otherwise
        // the normal one.
        const QString& key
            = node->expanded && !data.ExpandedImage.isEmpty() ? data.ExpandedImage : data.Image;
        return key.isEmpty() ? QVariant() : QVariant(m_images->Icon(key));
    }
    case ImageKeyRole:
        return data.Image;
    case SelectedImageKeyRole:
        return data.SelectedImage;
    case ExpandedImageKeyRole:
        // Empty while the branch is closed, so a reader of this role can take any key it gets as
        // the one to show.
        return node->expanded ? data.ExpandedImage : QString();
    case OverlayRole:
        return data.Overlay;
    case KeyRole:
        return data.Key;
    default:
        return {};
    }
}

bool TreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the view's check box reaches here; code uses SetCheck, and label
    // edits go through the view's own end-of-edit handling.
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    Node* node = static_cast<Node*>(index.internalPointer());
    // A node without a check box cannot be given one from the view.
    if (node->data.Check == CheckMark::None)
        return false;
    node->data.Check = value.toInt() == Qt::Checked ? CheckMark::Checked : CheckMark::Unchecked;
    Changed(node, { Qt::CheckStateRole });
    // Sent last, so that a listener already finds the new mark in the model.
    emit UserChecked(node->data.Key);
    return true;
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    // The box can be clicked only on nodes that have a mark, matching the test in setData.
    if (static_cast<const Node*>(index.internalPointer())->data.Check != CheckMark::None)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

} // namespace vx::controls
