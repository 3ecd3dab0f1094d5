/*
 * Keeps an import's folders and items in a map from key to folder, where parents list their
 * children by key, and sets up the context the exchange tests run in. An import fills the map
 * through NewFolder and AddCodeItem; afterwards the tests read it by paths of names, which KeyOf
 * turns into keys by walking down from the root. The fixture part builds registry, context and
 * boxes on one another and copies fixture files to a scratch folder.
 */
#include "ExchangeFixture.h"

#include "platform/basic/Text.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace vx::test {

MemoryTarget::MemoryTarget()
{
    folders.insert(Root, Folder { QStringLiteral("Root"), {}, {}, {} });
}

std::optional<QString> MemoryTarget::NewFolder(
    const QString& parentKey, const QString& name, bool reuseSameNamed)
{
    auto parent = folders.find(parentKey);
    if (parent == folders.end())
        return std::nullopt;
    // Gives the key of the sibling that has the name. It compares with EqualText, whereas KeyOf
    // and Item want the exact spelling.
    auto taken = [&](const QString& candidate) -> std::optional<QString> {
        for (const QString& child : parent->children) {
            if (EqualText(folders[child].name, candidate))
                return child;
        }
        return std::nullopt;
    };
    if (reuseSameNamed) {
        if (auto existing = taken(name))
            return existing;
    }
    // Numbers are tried from 1 on the name asked for: a third "Forms" finds "Forms" and "Forms 1"
    // taken and becomes "Forms 2".
    QString unique = name;
    for (int n = 1; taken(unique); ++n)
        unique = name + u' ' + QString::number(n);
    const QString key = QStringLiteral("A") + QString::number(m_next++);
    folders.insert(key, Folder { unique, parentKey, {}, {} });
    folders[parentKey].children.append(key);
    return key;
}

bool MemoryTarget::AddCodeItem(const QString& folderKey, const exchange::ImportedItem& item)
{
    // Must come before the lookup below, because operator[] on a QMap that is not const would
    // create the missing folder.
    if (!folders.contains(folderKey))
        return false;
    folders[folderKey].items.append(item);
    return true;
}

QString MemoryTarget::KeyOf(const QString& path) const
{
    QString key = Root;
    // Empty parts are skipped, so an empty path is the root itself. A name that is not found ends
    // the walk with an empty key.
    for (const QString& name : path.split(u'/', Qt::SkipEmptyParts)) {
        QString next;
        for (const QString& child : folders[key].children) {
            if (folders[child].name == name)
                next = child;
        }
        if (next.isEmpty())
            return {};
        key = next;
    }
    return key;
}

const MemoryTarget::Folder* MemoryTarget::At(const QString& path) const
{
    const QString key = KeyOf(path);
    // On a const map operator[] returns a copy, so find is used to point at the stored folder. The
    // pointer is good only while the map stays unchanged.
    return key.isEmpty() ? nullptr : &*folders.find(key);
}

QStringList MemoryTarget::ChildNames(const QString& path) const
{
    // A path that does not exist gives an empty list, the same as a folder without children.
    QStringList names;
    if (const Folder* folder = At(path)) {
        for (const QString& child : folder->children)
            names.append(folders[child].name);
    }
    return names;
}

QStringList MemoryTarget::ItemNames(const QString& path) const
{
    QStringList names;
    if (const Folder* folder = At(path)) {
        for (const exchange::ImportedItem& item : folder->items)
            names.append(item.name);
    }
    return names;
}

// With several items of one name the first added is returned. The pointer leads into the folder's
// list, so adding another item there can invalidate it.
const exchange::ImportedItem* MemoryTarget::Item(const QString& path, const QString& name) const
{
    if (const Folder* folder = At(path)) {
        for (const exchange::ImportedItem& item : folder->items) {
            if (item.name == name)
                return &item;
        }
    }
    return nullptr;
}

void MemoryTarget::OutlineOf(const QString& key, const QString& prefix, QStringList& lines) const
{
    const Folder& folder = folders[key];
    for (const exchange::ImportedItem& item : folder.items)
        lines.append(prefix + item.name);
    for (const QString& child : folder.children) {
        // The closing slash tells a folder from an item of the same name and makes empty folders
        // show up too.
        const QString path = prefix + folders[child].name + u'/';
        lines.append(path);
        OutlineOf(child, path, lines);
    }
}

QStringList MemoryTarget::Outline() const
{
    QStringList lines;
    OutlineOf(Root, {}, lines);
    // Sorting drops the creation order; ChildNames keeps it.
    lines.sort();
    return lines;
}

void ExchangeTest::SetUp()
{
    const QString folder = NewFolder(QStringLiteral("exchange"));
    QDir().mkpath(folder + QStringLiteral("program"));
    // The order matters: the context is built on the registry and the boxes on the context, so
    // TearDown releases them in reverse.
    registry = std::make_unique<registry::Registry>(folder + QStringLiteral("Registry"));
    context = std::make_unique<services::AppContext>(*registry, folder + QStringLiteral("program/"));
    boxes = std::make_unique<ScriptedBoxes>(*context);
}

void ExchangeTest::TearDown()
{
    boxes.reset();
    context.reset();
    registry.reset();
}

QString ExchangeTest::FixtureFolder()
{
    return qEnvironmentVariable("VORLEX_SOURCE_DIR") + QStringLiteral("/tests/exchange/fixtures/");
}

QString ExchangeTest::CopyFixtures(const QString& name)
{
    const QString from = FixtureFolder() + name;
    const QString to = NewFolder(name);
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QDir(from).relativeFilePath(file);
        // QFile::copy does not create folders, so the subfolder has to exist first.
        QDir().mkpath(QFileInfo(target).path());
        EXPECT_TRUE(QFile::copy(file, target)) << target.toStdString();
    }
    return to;
}

} // namespace vx::test
