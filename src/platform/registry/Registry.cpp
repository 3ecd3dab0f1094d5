/*
 * Serves registry reads and changes from a tree in memory that mirrors one file shared with other
 * programs. A read takes the mutex, reloads the tree if the file's identity has changed, and looks
 * the key up. A change goes through Batch, which also holds the lock file while it reloads, runs
 * the caller's edits and writes the file back if something changed. Batches nest: the outermost
 * one locks, reloads and writes, and reads made inside it see the edits so far. A damaged file is
 * set aside, leaving an empty tree and a report to be taken once.
 */
#include "platform/registry/Registry.h"

#include "platform/basic/Error.h"
#include "platform/basic/System.h"
#include "platform/registry/KeyTree.h"
#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryFormat.h"

#include <QDir>
#include <QFile>
#include <mutex>

namespace vx::registry {

using namespace detail;

namespace {

// A key as the tree holds it: the stored root and every component below it,
// HKEY_CLASSES_ROOT's own two included.
struct Place {
    StoredRoot root = StoredRoot::CurrentUser;
    QStringList parts;
    qsizetype ownParts = 0; // the components the caller named
};

// ClassesRoot with ".txt\shell" gives LocalMachine, the parts SOFTWARE, Classes, .txt and shell,
// and ownParts 2. With an empty key ownParts is 0, although parts still holds two.
Place PlaceOf(Root root, const QString& key)
{
    Place place;
    switch (root) {
    case Root::ClassesRoot:
        place.root = StoredRoot::LocalMachine;
        place.parts = { QStringLiteral("SOFTWARE"), QStringLiteral("Classes") };
        break;
    case Root::CurrentUser:
        place.root = StoredRoot::CurrentUser;
        break;
    case Root::LocalMachine:
        place.root = StoredRoot::LocalMachine;
        break;
    case Root::Users:
        place.root = StoredRoot::Users;
        break;
    default:
        throw Error(ErrorNumber::InvalidProcedureCall,
            QStringLiteral("%1 is not a registry root").arg(static_cast<std::uint32_t>(root), 0, 16),
            QStringLiteral("Registry"));
    }
    const QList<QStringView> own = SplitKeyPath(key);
    place.ownParts = own.size();
    for (QStringView part : own)
        place.parts.append(part.toString());
    return place;
}

// With no parts this is the root node itself. The first missing component ends the walk with null;
// nothing is created.
KeyNode* Find(KeyTree& tree, const Place& place)
{
    KeyNode* node = &tree.RootNode(place.root);
    for (const QString& part : place.parts) {
        node = node->Child(part);
        if (!node)
            return nullptr;
    }
    return node;
}

// Missing components are made on the way down. created is only ever set, not cleared, so the
// caller must start it as false.
KeyNode& Make(KeyTree& tree, const Place& place, bool& created)
{
    KeyNode* node = &tree.RootNode(place.root);
    for (const QString& part : place.parts) {
        bool made = false;
        node = &node->AddChild(part, &made);
        created = created || made;
    }
    return *node;
}

QString DamageMessage(const QString& file, const QString& reason, const QString& aside)
{
    return QStringLiteral("The registry file \"%1\" was damaged: %2. It was set aside as \"%3\", and the "
                          "registry starts empty.")
        .arg(file, reason, aside);
}

// Bounds the loop of reading a damaged file that another program keeps
// replacing; only a broken writer could get there.
constexpr int kReadAttempts = 20;

} // namespace

std::optional<Root> RootFromNumber(std::uint32_t number)
{
    for (Root root : { Root::ClassesRoot, Root::CurrentUser, Root::LocalMachine, Root::Users }) {
        if (static_cast<std::uint32_t>(root) == number)
            return root;
    }
    return std::nullopt;
}

Value Value::String(QString text)
{
    Value value;
    value.text = std::move(text);
    return value;
}

Value Value::ExpandString(QString text)
{
    Value value = String(std::move(text));
    value.type = ValueType::ExpandString;
    return value;
}

Value Value::DWord(std::uint32_t number)
{
    Value value;
    value.type = ValueType::DWord;
    value.number = number;
    return value;
}

Value Value::DWordBigEndian(std::uint32_t number)
{
    Value value = DWord(number);
    value.type = ValueType::DWordBigEndian;
    return value;
}

Value Value::Binary(QByteArray bytes)
{
    return Raw(static_cast<std::uint32_t>(ValueType::Binary), std::move(bytes));
}

Value Value::MultiString(QStringList strings)
{
    Value value;
    value.type = ValueType::MultiString;
    value.strings = std::move(strings);
    return value;
}

Value Value::Raw(std::uint32_t type, QByteArray bytes)
{
    Value value;
    value.type = static_cast<ValueType>(type);
    value.bytes = std::move(bytes);
    return value;
}

// Rebuilds the value from the one field its type uses, so leftovers in the others are dropped: a
// DWord 5 that also carries text keeps just the 5. KeyNode::SetValue does this before it compares
// the old value with the new.
Value Value::Normalised() const
{
    switch (type) {
    case ValueType::String:
    case ValueType::ExpandString: {
        Value value = String(text);
        value.type = type;
        return value;
    }
    case ValueType::DWord:
    case ValueType::DWordBigEndian: {
        Value value = DWord(number);
        value.type = type;
        return value;
    }
    case ValueType::MultiString:
        return MultiString(strings);
    case ValueType::Binary:
        break;
    }
    // Types without a case above, which Raw can make from any number, keep their number and bytes.
    return Raw(static_cast<std::uint32_t>(type), bytes);
}

struct Registry::State {
    QString file;
    QByteArray nativeFile;
    QByteArray nativeTemporary;
    QString lockPath;

    // Recursive, so that a batch's changes may read and nest further batches.
    std::recursive_mutex mutex;
    KeyTree tree;
    bool known = false; // the tree holds the file of identity loaded
    FileIdentity loaded;
    UniqueFd loadedFd; // keeps loaded's inode from going to another file
    UniqueFd lockFd;
    int batchDepth = 0;
    bool dirty = false;
    std::optional<QString> damageReport;

    void Refresh(bool locked);
    bool SetAsideDamaged(const FileIdentity& damaged, const QString& reason, bool locked);
    void ForgetFile();
    void EnsureLockFile();
    void Write();
};

// Leaves an empty tree with no file identity. damageReport is not touched, so a report made just
// before survives until it is taken.
void Registry::State::ForgetFile()
{
    tree.Clear();
    loaded = {};
    loadedFd = {};
    known = true;
}

void Registry::State::EnsureLockFile()
{
    if (!lockFd.IsOpen())
        lockFd = OpenLockFile(lockPath);
}

// Brings the tree up to date with the file; locked says whether the caller already holds the file
// lock. On return the tree matches the file last read, or is empty because there was none or it
// was set aside. Throws when the attempts run out.
void Registry::State::Refresh(bool locked)
{
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        if (known && IdentityOf(nativeFile) == loaded)
            return;
        std::optional<OpenedFile> opened = ReadFile(nativeFile);
        if (!opened) {
            ForgetFile();
            return;
        }
        if (!opened->unusable.isEmpty()) {
            if (SetAsideDamaged(opened->identity, opened->unusable, locked))
                return;
            continue;
        }
        // Parsed into a separate tree, so a file that fails halfway leaves the present one whole.
        KeyTree fresh;
        try {
            ReadRegistryText(opened->contents, fresh);
        } catch (const FormatError& error) {
            if (SetAsideDamaged(opened->identity, error.Reason(), locked))
                return;
            continue; // another program replaced it meanwhile
        }
        // This replaces the tree's contents, not the object, so the reference that Batch's editor
        // took before refreshing stays good.
        tree = std::move(fresh);
        loaded = opened->identity;
        loadedFd = std::move(opened->fd);
        known = true;
        return;
    }
    throw Error(ErrorNumber::PathFileAccessError,
        QStringLiteral("The registry file \"%1\" keeps changing while it is read").arg(file),
        QStringLiteral("Registry"));
}

// Under the lock and only if the damaged file is still the one in place: a
// reader that saw it may be late, and must not set aside a sound file that
// another program has written since.
bool Registry::State::SetAsideDamaged(const FileIdentity& damaged, const QString& reason, bool locked)
{
    // Declared outside the if, so that a lock taken here lasts through both the identity check and
    // the setting aside. Batch holds the lock already and passes true for locked.
    std::optional<FileLock> lock;
    if (!locked) {
        EnsureLockFile();
        lock.emplace(lockFd.Get(), lockPath);
    }
    if (IdentityOf(nativeFile) != damaged)
        return false;
    const QString aside = SetAside(file);
    damageReport = DamageMessage(file, reason, aside);
    ForgetFile();
    return true;
}

// Runs under the file lock that Batch holds. Taking over the new file's identity lets the next
// Refresh recognise this write and skip reading it back.
void Registry::State::Write()
{
    OpenedFile written = ReplaceFile(nativeFile, nativeTemporary, WriteRegistryText(tree));
    loaded = written.identity;
    loadedFd = std::move(written.fd);
    known = true;
}

namespace {

// Edits the tree in place and notes in dirty whether something really changed. It neither locks
// nor writes; Batch does both around it.
class TreeEditor final : public Editor {
public:
    TreeEditor(KeyTree& tree, bool& dirty)
        : m_tree(tree)
        , m_dirty(dirty)
    {
    }

    void CreateKey(Root root, const QString& key) override
    {
        bool created = false;
        Make(m_tree, PlaceOf(root, key), created);
        m_dirty = m_dirty || created;
    }

    bool DeleteKey(Root root, const QString& key) override
    {
        Place place = PlaceOf(root, key);
        // For ClassesRoot, parts still holds SOFTWARE and Classes, so a test of parts would let
        // the root's own key be deleted. For the other roots parts is empty and takeLast below
        // would have nothing to take.
        if (place.ownParts == 0)
            return false; // a root cannot be deleted
        const QString last = place.parts.takeLast();
        KeyNode* parent = Find(m_tree, place);
        if (!parent || !parent->RemoveChild(last))
            return false;
        m_dirty = true;
        return true;
    }

    void SetValue(Root root, const QString& key, const QString& name, const Value& value) override
    {
        bool created = false;
        KeyNode& node = Make(m_tree, PlaceOf(root, key), created);
        const bool changed = node.SetValue(name, value);
        m_dirty = m_dirty || created || changed;
    }

    bool DeleteValue(Root root, const QString& key, const QString& name) override
    {
        KeyNode* node = Find(m_tree, PlaceOf(root, key));
        if (!node || !node->RemoveValue(name))
            return false;
        m_dirty = true;
        return true;
    }

private:
    KeyTree& m_tree;
    bool& m_dirty;
};

} // namespace

QString Registry::DefaultFile()
{
    return QuilmarConfigFolder() + QStringLiteral("/Registry");
}

Registry& Registry::Default()
{
    static Registry registry(DefaultFile());
    return registry;
}

Registry::Registry(QString file)
    : m_state(std::make_unique<State>())
{
    m_state->file = std::move(file);
    m_state->nativeFile = QFile::encodeName(m_state->file);
    // Both names extend the whole file name, so they lie in its folder: "Registry" gives
    // "Registry.new" and "Registry.lock".
    m_state->nativeTemporary = QFile::encodeName(m_state->file + QStringLiteral(".new"));
    m_state->lockPath = m_state->file + QStringLiteral(".lock");
}

Registry::~Registry() = default;

const QString& Registry::File() const
{
    return m_state->file;
}

bool Registry::KeyExists(Root root, const QString& key)
{
    std::lock_guard guard(m_state->mutex);
    // Inside a batch the tree may hold edits that are not yet in the file, and a reload could
    // throw them away. The batch has refreshed it already. The other reads follow the same rule.
    if (m_state->batchDepth == 0)
        m_state->Refresh(false);
    const Place place = PlaceOf(root, key);
    // HKEY_CLASSES_ROOT is predefined, like every root, made or not.
    return place.ownParts == 0 || Find(m_state->tree, place) != nullptr;
}

QStringList Registry::SubKeys(Root root, const QString& key)
{
    std::lock_guard guard(m_state->mutex);
    if (m_state->batchDepth == 0)
        m_state->Refresh(false);
    QStringList names;
    if (const KeyNode* node = Find(m_state->tree, PlaceOf(root, key))) {
        for (const auto& child : node->Children())
            names.append(child->Name());
    }
    return names;
}

QStringList Registry::ValueNames(Root root, const QString& key)
{
    std::lock_guard guard(m_state->mutex);
    if (m_state->batchDepth == 0)
        m_state->Refresh(false);
    QStringList names;
    if (const KeyNode* node = Find(m_state->tree, PlaceOf(root, key))) {
        for (const auto& [name, value] : node->Values())
            names.append(name);
    }
    return names;
}

std::optional<Value> Registry::GetValue(Root root, const QString& key, const QString& name)
{
    std::lock_guard guard(m_state->mutex);
    if (m_state->batchDepth == 0)
        m_state->Refresh(false);
    if (const KeyNode* node = Find(m_state->tree, PlaceOf(root, key))) {
        // Copied while the mutex is held, because the pointer leads into the tree, which a later
        // refresh may replace.
        if (const Value* value = node->FindValue(name))
            return *value;
    }
    return std::nullopt;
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

void Registry::Batch(const std::function<void(Editor&)>& changes)
{
    State& state = *m_state;
    std::lock_guard guard(state.mutex);
    TreeEditor editor(state.tree, state.dirty);
    // A nested call, made by the thread that holds the mutex: its edits join the outer batch,
    // which writes them all together at its end.
    if (state.batchDepth > 0) {
        changes(editor);
        return;
    }
    state.EnsureLockFile();
    FileLock lock(state.lockFd.Get(), state.lockPath);
    // The lock comes before the reading, so another program that keeps to the lock cannot write
    // between this read and the write below and have its changes lost.
    state.Refresh(true);
    state.dirty = false;
    // Edits and write share one handler. changes throws at depth 1 but Write at depth 0, so the
    // handler sets the depth to 0 instead of counting down.
    try {
        ++state.batchDepth;
        changes(editor);
        --state.batchDepth;
        if (state.dirty)
            state.Write();
    } catch (...) {
        // The tree may hold changes that the file does not: read it again.
        state.batchDepth = 0;
        state.known = false;
        throw;
    }
}

std::optional<QString> Registry::TakeDamageReport()
{
    std::lock_guard guard(m_state->mutex);
    if (m_state->batchDepth == 0)
        m_state->Refresh(false);
    // The refresh above may be what finds the damage. The exchange hands the report over once; the
    // next call gives nullopt unless another damaged file has turned up.
    return std::exchange(m_state->damageReport, std::nullopt);
}

} // namespace vx::registry
