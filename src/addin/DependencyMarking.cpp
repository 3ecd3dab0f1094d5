/*
 * Keeps the ticks of the tree's code items in step with what those items depend on. Each item's
 * tag carries, after a bar, the names of those who need it, so an item is unticked only when the
 * last of them is gone. A click enters at NodeCheck, which starts a walk over the dependencies;
 * the walk marks each needed item and goes on from there. A running count of ticked boxes and two
 * name lookups are shared state: the count must change exactly once with each box, and the lookups
 * are dropped when nodes or texts change. Weights computed from the same dependencies give the
 * order for inserting the ticked items.
 */
#include "addin/DependencyMarking.h"

#include "addin/TreeKeys.h"
#include "services/CSortedItems.h"
#include "services/CStringBag.h"

namespace vx::addin {

using controls::CheckMark;

namespace {

constexpr auto kBar = u'|';

// A tag reads head, bar, bag. The first bar divides it, so "x|Form1=Form1" has the bag
// "Form1=Form1", and a tag without a bar has an empty one.
QString Bag(const QString& tag)
{
    const qsizetype bar = tag.indexOf(kBar);
    return bar < 0 ? QString() : tag.mid(bar + 1);
}

QString Head(const QString& tag)
{
    const qsizetype bar = tag.indexOf(kBar);
    return bar < 0 ? tag : tag.left(bar);
}

} // namespace

namespace Referrers {

// Adding a name twice leaves the tag as it was. A tag "x" given "Form1" keeps its head "x" and
// gains a bar and the entry Form1=Form1.
QString AddToTag(const QString& tag, const QString& name)
{
    services::CStringBag bag;
    bag.SetContents(Bag(tag));
    if (tag.contains(kBar) && !bag.ReadItem(name).isEmpty())
        return tag;
    bag.WriteItem(name, name);
    return Head(tag) + kBar + bag.Contents();
}

// When the last name goes, the bar goes with it. NodeCheck and WalkAll rely on this: they test for
// the bar alone to learn whether an item is still needed.
QString RemoveFromTag(const QString& tag, const QString& name, bool& remaining)
{
    remaining = false;
    if (!tag.contains(kBar))
        return tag;
    services::CStringBag bag;
    bag.SetContents(Bag(tag));
    bag.RemoveItem(name);
    remaining = !bag.Contents().isEmpty();
    return remaining ? Head(tag) + kBar + bag.Contents() : Head(tag);
}

// The text lines for the warning box, one per referrer. The user's own entry, Me, is left out, so
// an item ticked by the user alone gives "" and can be unticked without a question.
QString ListFromTag(const QString& tag)
{
    if (!tag.contains(kBar))
        return {};
    QString list;
    const QString blanks(22, u' ');
    for (const QString& entry : Bag(tag).split(u'\t', Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString value = entry.mid(equals + 1);
        if (!value.isEmpty() && value != Me)
            list += blanks + value + QStringLiteral("\r\n");
    }
    return list;
}

} // namespace Referrers

DependencyMarker::DependencyMarker(controls::TreeModel& tree, DependencySource& rows,
    services::MessagePresenter* boxes, std::function<bool()> autoDep)
    : m_tree(tree)
    , m_rows(rows)
    , m_boxes(boxes)
    , m_autoDep(std::move(autoDep))
{
    connect(&m_tree, &controls::TreeModel::UserChecked, this, &DependencyMarker::NodeCheck);
    // Ticks and tags leave the name lookups as they are; new, removed or
    // reordered nodes and new texts do not.
    connect(&m_tree, &QAbstractItemModel::rowsInserted, this, &DependencyMarker::ForgetNames);
    connect(&m_tree, &QAbstractItemModel::rowsRemoved, this, &DependencyMarker::ForgetNames);
    connect(&m_tree, &QAbstractItemModel::rowsMoved, this, &DependencyMarker::ForgetNames);
    connect(&m_tree, &QAbstractItemModel::modelReset, this, &DependencyMarker::ForgetNames);
    connect(&m_tree, &QAbstractItemModel::layoutChanged, this, &DependencyMarker::ForgetNames);
    // In Qt an empty role list means that any role may have changed, so it must drop the names
    // too.
    connect(&m_tree, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
            if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                ForgetNames();
        });
    // "&No" ticks the item again once the click is over, and keeps trying
    // until the box shows ticked.
    m_recheckTimer.setInterval(5);
    // Single shot, so each further try is started by the handler itself and the tries end once the
    // box is ticked.
    m_recheckTimer.setSingleShot(true);
    connect(&m_recheckTimer, &QTimer::timeout, this, [this] {
        if (m_recheck.isEmpty() || !m_tree.Exists(m_recheck))
            return;
        // SetChecked also gives back the one that NodeCheck took from the count when the box was
        // cleared.
        SetChecked(m_recheck, true);
        if (IsChecked(m_recheck)) {
            m_recheck.clear();
            emit CheckChange(AtLeastOneChecked());
        } else {
            m_recheckTimer.start();
        }
    });
}

void DependencyMarker::AddItemBox(const QString& key)
{
    m_tree.SetCheck(key, kNewItemBox);
}

bool DependencyMarker::IsChecked(const QString& key) const
{
    return m_tree.Exists(key) && m_tree.Data(key).Check == CheckMark::Checked;
}

// Changes box and count together, and does nothing when the box already stands as asked, so
// repeated marks of one item count once.
void DependencyMarker::SetChecked(const QString& key, bool checked)
{
    const bool was = IsChecked(key);
    if (was == checked)
        return;
    m_tree.SetCheck(key, checked ? CheckMark::Checked : CheckMark::Unchecked);
    m_checked += checked ? 1 : -1;
}

QStringList DependencyMarker::CheckedItems() const
{
    QStringList items;
    // The count spares a walk over the whole tree when nothing is ticked, which is one more reason
    // to keep it exact.
    if (m_checked == 0)
        return items;
    for (const QString& key : m_tree.Keys())
        if (IsCodeNode(key) && IsChecked(key))
            items.append(key);
    return items;
}

// Must be called once after each change of a box that did not go through SetChecked, since it
// adjusts the count without comparing old and new state.
void DependencyMarker::NodeCheck(const QString& key)
{
    if (!IsCodeNode(key))
        return;
    // The model has already changed the box.
    const bool checked = IsChecked(key);
    m_checked += checked ? 1 : -1;
    // A handler takes the place of the whole dependency walk; tags and other boxes are then left
    // to it.
    if (TickHandler) {
        TickHandler(key, checked);
    } else if (m_autoDep()) {
        // Items outside a library look for their dependencies in their own folder only; library
        // items look through their whole database.
        const bool siblingsOnly = !m_rows.IsLibrary(key);
        const QString tag = m_tree.Tag(key);
        if (!tag.contains(kBar)) {
            if (WeighOnTick)
                ComputeWeights(key);
            GetAll(key, checked, siblingsOnly, true);
        } else if (checked) {
            GetAll(key, true, siblingsOnly, true);
        } else {
            // Other items may still need this one. With names in the list the user is asked first;
            // with none the untick goes straight on.
            const QString list = Referrers::ListFromTag(tag);
            bool uncheck = list.trimmed().isEmpty();
            if (!uncheck) {
                services::MessageRequest warning;
                warning.caption = QStringLiteral("Warning");
                warning.title = QStringLiteral("Are you sure you want to uncheck this component?");
                warning.text = QStringLiteral("The '") + m_tree.Text(key) + ReferrersLead
                    + QStringLiteral("\r\n") + list
                    + QStringLiteral(
                        "\r\nYou should unmark it only if you already have a similar component"
                        " in your project. Please note that in this case you will have to modify "
                        "the inserted components' code too.");
                warning.imageType = services::ImageTypes::Warning;
                warning.button1 = QStringLiteral("&Yes");
                warning.button2 = QStringLiteral("&No");
                // Without a presenter nobody can be asked, and the untick goes ahead. Choice 0 is
                // the first button, "&Yes".
                uncheck = !m_boxes || m_boxes->ShowMessage(warning).choice == 0;
            }
            if (uncheck) {
                GetAll(key, false, siblingsOnly, true);
            } else {
                // Tags and dependencies have not been touched yet, so ticking the box again is all
                // it takes to undo the click.
                m_recheck = key;
                m_recheckTimer.start();
            }
        }
    }
    emit SelectRequested(key);
    emit CheckChange(AtLeastOneChecked());
}

// Starts one walk with a fresh visited set. A user's click is first recorded in the item's own tag
// as Me, which keeps the item ticked when the other items that need it are unticked later.
void DependencyMarker::GetAll(const QString& key, bool check, bool siblingsOnly, bool byUser)
{
    QSet<QString> visited;
    if (byUser) {
        if (check) {
            m_tree.SetTag(key, Referrers::AddToTag(m_tree.Tag(key), Referrers::Me));
        } else {
            bool remaining = false;
            m_tree.SetTag(key, Referrers::RemoveFromTag(m_tree.Tag(key), Referrers::Me, remaining));
        }
    }
    WalkAll(key, check, siblingsOnly, byUser, visited);
}

void DependencyMarker::WalkAll(
    const QString& key, bool check, bool siblingsOnly, bool /*byUser*/, QSet<QString>& visited)
{
    // Items may depend on each other in a circle; each is walked once, which ends the recursion.
    if (visited.contains(key))
        return;
    visited.insert(key);
    const std::optional<QString> dependencies = m_rows.Dependencies(key);
    if (!dependencies)
        return;
    const bool library = m_rows.IsLibrary(key);
    // An empty dependency text splits into one empty piece, which finds no item and so marks
    // nothing.
    for (const QString& piece : dependencies->split(u';')) {
        CheckThis(key, check, piece, siblingsOnly);
        // For a library item only the direct dependencies are marked; the walk does not go on from
        // them.
        if (library)
            continue;
        const QString needed = FindCodeSibling(key, piece);
        // CheckThis has to run first, because it takes this item's name out of the tag tested
        // here. If A and B both need C and A is unticked, C keeps B in its tag, so C stays ticked
        // and its own dependencies are not visited.
        if (!needed.isEmpty() && (check || !m_tree.Tag(needed).contains(kBar)))
            WalkAll(needed, check, siblingsOnly, false, visited);
    }
}

// Looks among the code items under the same parent, in exact case, and gives "" when none fits.
// The lookup for a parent is built on first use; of two equal names the first child wins.
QString DependencyMarker::FindCodeSibling(const QString& key, const QString& name) const
{
    if (name.isEmpty())
        return {};
    const QString parent = m_tree.Parent(key);
    auto names = m_bySiblingName.find(parent);
    if (names == m_bySiblingName.end()) {
        names = m_bySiblingName.insert(parent, {});
        for (const QString& sibling : m_tree.Children(parent))
            if (IsCodeNode(sibling) && !names->contains(m_tree.Text(sibling)))
                names->insert(m_tree.Text(sibling), sibling);
    }
    return names->value(name);
}

QString DependencyMarker::FindInDatabase(const QString& key, const QString& name) const
{
    if (name.isEmpty())
        return {};
    // The lookup is built for all databases at once, grouped by the first five characters of the
    // key in upper case, which stand for the database here.
    if (m_byDatabaseName.isEmpty()) {
        // In the tree's node order, so that the first of a name wins.
        for (const QString& other : m_tree.Keys())
            if (IsCodeNode(other)) {
                QHash<QString, QString>& names = m_byDatabaseName[other.left(5).toUpper()];
                if (!names.contains(m_tree.Text(other)))
                    names.insert(m_tree.Text(other), other);
            }
    }
    return m_byDatabaseName.value(key.left(5).toUpper()).value(name);
}

void DependencyMarker::ForgetNames()
{
    m_bySiblingName.clear();
    m_byDatabaseName.clear();
}

// Ticking adds the referrer to the target's tag; unticking takes it out and clears the box only
// when no name remains. With A and B in the tag, removing A leaves the box ticked, and removing B
// then clears it.
void DependencyMarker::Mark(const QString& target, bool check, const QString& referrer)
{
    if (check) {
        SetChecked(target, true);
        m_tree.SetTag(target, Referrers::AddToTag(m_tree.Tag(target), referrer));
        return;
    }
    bool remaining = false;
    m_tree.SetTag(target, Referrers::RemoveFromTag(m_tree.Tag(target), referrer, remaining));
    if (!remaining)
        SetChecked(target, false);
}

void DependencyMarker::CheckThis(const QString& key, bool check, const QString& name, bool siblingsOnly)
{
    const QString referrer = m_tree.Text(key);
    const QString sibling = FindCodeSibling(key, name);
    // An item that names itself is skipped, or it would become its own referrer.
    if (!sibling.isEmpty() && sibling != key)
        Mark(sibling, check, referrer);
    if (!siblingsOnly) {
        const QString elsewhere = FindInDatabase(key, name);
        // The database lookup can return the sibling just marked; it is not marked again.
        if (!elsewhere.isEmpty() && elsewhere != key && elsewhere != sibling) {
            Mark(elsewhere, check, referrer);
            if (check)
                emit ExpandRequested(m_tree.Parent(elsewhere));
        }
    }
}

qint32 DependencyMarker::ComputeWeights(const QString& key)
{
    QSet<QString> path;
    return Weigh(key, path);
}

// The weight is the number of dependencies plus the weights of those found in the same folder. If
// A needs "B;C", B needs "C" and C needs nothing, then C weighs 0, B 1 + 0 = 1 and A 2 + 1 + 0 =
// 3.
qint32 DependencyMarker::Weigh(const QString& key, QSet<QString>& path)
{
    if (const auto known = m_weightOf.constFind(key); known != m_weightOf.cend())
        return *known;
    // An item already on the current path closes a circle and adds 0. If A and B need each other,
    // weighing A first gives B 1 + 0 = 1 and A 1 + 1 = 2.
    if (path.contains(key))
        return 0;
    path.insert(key);
    qint32 weight = 0;
    if (const std::optional<QString> dependencies = m_rows.Dependencies(key); dependencies) {
        const QStringList pieces = dependencies->split(u';');
        // Splitting an empty text still yields one piece, so without this test an item with no
        // dependencies would weigh 1.
        if (!dependencies->isEmpty()) {
            weight = qint32(pieces.size());
            for (const QString& piece : pieces) {
                const QString sibling = FindCodeSibling(key, piece);
                if (!sibling.isEmpty())
                    weight += Weigh(sibling, path);
            }
        }
    }
    path.remove(key);
    if (!m_weightOf.contains(key)) {
        // The hash answers repeated questions, the list feeds InsertOrder; both get each key once,
        // or an item would come up twice in that order.
        m_weightOf.insert(key, weight);
        m_weights.append({ key, weight });
    }
    return weight;
}

QStringList DependencyMarker::InsertOrder()
{
    const QStringList checked = CheckedItems();
    for (const QString& key : checked)
        ComputeWeights(key);
    services::CSortedItems<QString> sorted(nullptr, services::FailurePolicy::Raise);
    sorted.SetSortKeyType(services::SortKeyTypes::Numeric);
    for (const auto& [key, weight] : m_weights)
        sorted.AddItem(Variant(double(weight)), key);
    sorted.Sort();
    QStringList order;
    for (long i = 1; i <= sorted.count(); ++i) {
        const QString key = sorted.ItemData(i);
        // The weights also cover items weighed as dependencies or on earlier ticks, so those not
        // ticked now are left out here.
        if (IsChecked(key))
            order.append(key);
    }
    return order;
}

void DependencyMarker::SelectFolder(bool value, const QString& key)
{
    if (key.isEmpty() || IsDatabaseNode(key))
        return;
    // A code item stands for the folder it lies in, so its siblings are set along with it.
    const QString folder = IsCodeNode(key) ? m_tree.Parent(key) : key;
    for (const QString& child : m_tree.Children(folder)) {
        if (IsFolderNode(child)) {
            SelectFolder(value, child);
        } else if (IsCodeNode(child) && IsChecked(child) != value) {
            // The box is set directly and NodeCheck does the counting; SetChecked here would count
            // the change twice. Since the state is read child by child, an item already ticked as
            // a dependency of an earlier one is passed over.
            m_tree.SetCheck(child, value ? CheckMark::Checked : CheckMark::Unchecked);
            NodeCheck(child);
        }
    }
}

// Clears boxes and count only: the tags keep their referrers, and no CheckChange is sent.
void DependencyMarker::UncheckAll()
{
    for (const QString& key : CheckedItems())
        SetChecked(key, false);
}

} // namespace vx::addin
