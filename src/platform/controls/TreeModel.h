// The keyed node model behind TreeView: every node has a unique, exact key, and
// callers address nodes only by key, because removing a branch or refreshing a
// database deletes nodes. Owned by its TreeView; one view per model.
//
// Invariants: every node is in m_byKey under its key; a node's m_row is its
// position in its parent's (or the root list's) children, so sibling steps and
// index() are constant time. Inserting or removing in the middle renumbers the
// later siblings of that one parent only.
#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace vx::controls {

class ImageList;

// Where Add puts a node, relative to another node.
enum class Relation {
    First, // the first sibling of the relative (the first root when there is no relative)
    Last, // the last sibling of the relative (the last root when there is no relative)
    Next, // right after the relative
    Previous, // right before the relative
    Child, // the last child of the relative
};

// No box, an empty box or a ticked box in front of the text.
enum class CheckMark { None, Unchecked, Checked };

// What a node shows and carries. Images are keys into the view's ImageList; an
// empty SelectedImage or ExpandedImage falls back to Image. Overlay 0 is none.
struct NodeData {
    QString Key;
    QString Text;
    QString Tag;
    QString Image;
    QString SelectedImage;
    QString ExpandedImage;
    int Overlay = 0;
    bool Bold = false;
    CheckMark Check = CheckMark::None;
};

// A node to add in bulk under one parent.
struct NewNode {
    QString Key;
    QString Text;
    QString Image;
    QString Tag;
    // Set in the same insertion: no change event for each node.
    CheckMark Check = CheckMark::None;
    QString ExpandedImage;
};

// The nodes of a tree that are not in the model yet: whoever builds the tree
// gives their parents a mark (TreeModel::SetDeferred) and adds them when they
// are first needed, so that a tree of a hundred thousand nodes can be shown
// before all of them are made. The model asks for them wherever a caller
// would otherwise miss one: the view's expansion, a look-up of a key the
// source may hold, the children of a marked node, the whole key list. Its
// calls come one at a time; inside them the model asks nothing further.
class DeferredNodes {
public:
    virtual ~DeferredNodes() = default;
    // Adds the children of a marked node (the mark is already cleared).
    virtual void AddChildrenOf(const QString& key) = 0;
    // Whether key, not in the model, may be among the nodes not added yet.
    virtual bool MayHold(const QString& key) const = 0;
    // Adds every node not added yet that key may be or lie under; an empty
    // key: every node.
    virtual void AddAll(const QString& key) = 0;
    // A node with marks below it leaves the model (an empty key: every node):
    // what the source holds for below it must never come back, so it adds
    // it now or forgets it.
    virtual void Removing(const QString& key) = 0;
};

// Orders two siblings; must be a strict weak order.
using NodeLess = std::function<bool(const NodeData&, const NodeData&)>;

// A sort key worked out once per node: by Rank, then by Text compared exactly
// (give it case-folded for an order that ignores case). For large folders this
// is much cheaper than a comparison that parses tags and folds case each time.
struct SortKey {
    int Rank = 0;
    QString Text;
};
using NodeSortKey = std::function<SortKey(const NodeData&)>;

class TreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // Error numbers, as the tree's callers test them.
    static constexpr long ErrorElementNotFound = 35601;
    static constexpr long ErrorKeyNotUnique = 35602;

    explicit TreeModel(QObject* parent = nullptr);
    ~TreeModel() override;

    // Adds a node and returns nothing: hold the key. Throws Error for a key that
    // is empty or already used and for a relative that does not exist. Under a
    // node that is Sorted the new node goes to its sorted place, whatever
    // relation was asked for.
    void Add(const QString& relative, Relation relation, const QString& key, const QString& text,
        const QString& image = {}, const QString& selectedImage = {});

    // Appends many children to one parent (empty: the roots) in one insertion,
    // which is what keeps building a branch of thousands of items quick. All keys
    // are checked before anything is added, so a duplicate adds nothing.
    void AddChildren(const QString& parent, std::span<const NewNode> nodes);
    // The same, taking the nodes' texts over instead of sharing them.
    void AddChildren(const QString& parent, std::vector<NewNode>&& nodes);
    // Makes room for count more nodes at once, before a build of thousands
    // in many batches: the key table then never grows step by step.
    void Reserve(qsizetype count);

    // Removes the node and its whole branch. A missing key throws.
    void Remove(const QString& key);
    void Clear();

    bool Exists(const QString& key) const { return Find(key) != nullptr; }
    // Every node, those not added yet included: asks the source for them.
    int Count() const;
    bool IsEmpty() const { return m_roots.empty(); }

    // The source of the nodes not added yet; not owned, null for none.
    void SetDeferredNodes(DeferredNodes* source);
    // Marks a node whose children are not added yet: it shows that it has
    // children, and the source adds them when they are needed.
    void SetDeferred(const QString& key, bool deferred);
    // Whether a node in the model carries the mark; asks the source nothing.
    bool IsDeferred(const QString& key) const;
    // Has the source add a marked node's children now.
    void AddDeferredChildren(const QString& key);
    // Whether any node carries the mark.
    bool HasDeferred() const { return m_deferredCount > 0; }

    // Steps through the tree; an empty result means there is no such node.
    // A missing key throws.
    QString Parent(const QString& key) const;
    QString FirstChild(const QString& key) const;
    QString LastChild(const QString& key) const;
    QString Next(const QString& key) const;
    QString Previous(const QString& key) const;
    QString FirstSibling(const QString& key) const;
    QString LastSibling(const QString& key) const;
    int ChildCount(const QString& key) const;
    // The keys of the children in order; empty key: the roots.
    QStringList Children(const QString& key) const;
    // Whether a child shows exactly text; empty key: the roots. Made for
    // checks run once per new node, on folders of thousands.
    bool HasChildText(const QString& key, const QString& text) const;
    QString FirstRoot() const;
    // Every key, each parent before its children, in display order.
    QStringList Keys() const;
    // Visits every node in the order of Keys(), with its depth (0 for a root),
    // copying nothing: for work over the whole tree, such as the Index tab's.
    void Walk(const std::function<void(const NodeData& node, int depth)>& visit) const;
    // The texts from the root down to the node, joined by "\".
    QString FullPath(const QString& key) const;
    // True when ancestor is the node itself or lies above it.
    bool IsWithin(const QString& key, const QString& ancestor) const;

    NodeData Data(const QString& key) const;
    QString Text(const QString& key) const;
    QString Tag(const QString& key) const;
    void SetText(const QString& key, const QString& text);
    void SetTag(const QString& key, const QString& tag);
    void SetImage(const QString& key, const QString& image);
    void SetSelectedImage(const QString& key, const QString& image);
    void SetExpandedImage(const QString& key, const QString& image);
    void SetOverlay(const QString& key, int overlay);
    void SetBold(const QString& key, bool bold);
    // Set by code: raises no check event.
    void SetCheck(const QString& key, CheckMark check);

    // Whether the view has the node open; the view keeps this current.
    bool IsExpanded(const QString& key) const;

    // The order used for Sorted nodes; by default the text, ignoring case.
    void SetComparator(NodeLess less);
    // While Sorted, additions under the node go to their sorted place, and
    // turning it on sorts the children once.
    void SetSorted(const QString& key, bool sorted);
    bool IsSorted(const QString& key) const;
    // Sorts the children of one node (empty: the roots) once, stably; with
    // recurse, the children's children too. By less, lists already in order
    // are left as they are, and when all are the view sees no change.
    void SortChildren(const QString& key, const NodeLess& less, bool recurse = false);
    void SortChildren(const QString& key, const NodeSortKey& sortKey, bool recurse = false);

    QModelIndex IndexOf(const QString& key) const;
    QString KeyOf(const QModelIndex& index) const;

    // The pictures that decoration and overlay keys name; not owned.
    void SetImageList(const ImageList* images);
    const ImageList* Images() const { return m_images; }

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Roles for the delegate.
    static constexpr int ImageKeyRole = Qt::UserRole + 1;
    static constexpr int SelectedImageKeyRole = Qt::UserRole + 2;
    static constexpr int ExpandedImageKeyRole = Qt::UserRole + 3;
    static constexpr int OverlayRole = Qt::UserRole + 4;
    static constexpr int KeyRole = Qt::UserRole + 5;

signals:
    // The user ticked or cleared a node's box (never raised for SetCheck).
    void UserChecked(const QString& key);

private:
    friend class TreeView;
    struct Node;
    using NodeList = std::vector<std::unique_ptr<Node>>;

    Node* Find(const QString& key) const;
    // The node's children, added first when they are deferred.
    const NodeList& ChildrenOf(const Node* node) const;
    // Asks the source, when there is one and no call to it is under way.
    void FetchChildren(Node* node) const;
    void FetchAll(const QString& key) const;
    bool MayBeDeferred(const QString& key) const;
    Node* Require(const QString& key) const;
    NodeList& SiblingsOf(Node* parent);
    const NodeList& SiblingsOf(const Node* parent) const;
    QModelIndex IndexOf(const Node* node) const;
    int SortedRow(const Node* parent, const NodeData& data) const;
    void CheckNewKey(const QString& key) const;
    void InsertNode(Node* parent, int row, std::unique_ptr<Node> node);
    template <typename Added> void AddNodes(const QString& parentKey, std::span<Added> nodes);
    void Renumber(NodeList& siblings, int from);
    void Forget(Node* node);
    void Changed(Node* node, const QList<int>& roles);
    void SortSiblings(Node* parent, const std::function<void(NodeList&)>& sort, bool recurse);
    Node* SortOwner(const QString& key, bool recurse);
    void SortSiblings(Node* parent, const NodeLess& less, bool recurse);
    void SetExpandedFlag(const QModelIndex& index, bool expanded);

    NodeList m_roots;
    QHash<QString, Node*> m_byKey;
    NodeLess m_less;
    const ImageList* m_images = nullptr;
    DeferredNodes* m_source = nullptr;
    qsizetype m_deferredCount = 0;
    // Set while the source works: it sees the model as it is.
    mutable bool m_inSource = false;
};

} // namespace vx::controls
