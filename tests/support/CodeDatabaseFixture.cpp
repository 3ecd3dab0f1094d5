/*
 * Builds a throwaway code database world for one test and writes rows into it. MakeWorld comes
 * first, since MakeStore dereferences the app and the tree it creates; NewDatabase, Open and the
 * row helpers then work through that store. The index from Open selects the database in later
 * calls, and the ids from AddFolder and AddItem can go into the node keys that AddFolderNode and
 * AddItemNode build.
 */
#include "CodeDatabaseFixture.h"

#include "platform/com/Creation.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"

#include <QDir>

namespace vx::test {

void CodeDatabaseTest::RegisterServers(std::initializer_list<const char*> servers)
{
    for (const char* server : servers) {
        const com::ServerLibrary library
            = com::ServerLibrary::Load(BuildBinFolder() + QString::fromLatin1(server));
        // A fatal failure leaves only this helper, so the remaining servers stay unregistered
        // while the caller carries on.
        ASSERT_EQ(library.RegisterServer(), com::Result::Ok) << server;
    }
}

void CodeDatabaseTest::MakeWorld(const QString& folderName)
{
    folder = NewFolder(folderName);
    QDir().mkpath(folder + QStringLiteral("program"));
    registry = std::make_unique<registry::Registry>(folder + QStringLiteral("Registry"));
    app = std::make_unique<services::AppContext>(*registry, folder + QStringLiteral("program/"));
    app->UseVorlexBranch();
    boxes = std::make_unique<ScriptedBoxes>(*app);
    tree = std::make_unique<controls::TreeModel>();
}

void CodeDatabaseTest::MakeStore(store::StoreHost& host)
{
    MakeStore(host, *tree);
}

void CodeDatabaseTest::MakeStore(store::StoreHost& host, controls::TreeModel& nodes)
{
    store = std::make_unique<store::StoreContext>(*app, nodes, host);
}

// Drops users before what they use: the store first, the registry last. Doing it here rather than
// in the destructors matters for StoreTest, whose host is a member of the derived class and would
// be destroyed before a store still held by this base.
void CodeDatabaseTest::TearDown()
{
    store.reset();
    tree.reset();
    boxes.reset();
    app.reset();
    registry.reset();
}

QString CodeDatabaseTest::NewDatabase(const QString& name)
{
    const QString path = folder + name;
    EXPECT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(*store, path)) << name.toStdString();
    return path;
}

int CodeDatabaseTest::Open(const QString& path)
{
    EXPECT_TRUE(store::mDatabaseSupport::CodeDatabaseOpen(*store, path, false, false)) << path.toStdString();
    // The count doubles as the index of the database just opened, so the second of two gets 2. If
    // opening fails the test goes on, and the count covers only what was open before.
    return store->OpenDatabases.OpenDbCount();
}

qint64 CodeDatabaseTest::Execute(int index, const QString& sql, const QList<Variant>& parameters)
{
    dao::Transaction transaction(store->JetWorkspace);
    const qint64 changed = store->OpenDatabases.OpenDbDatabase(index)->Execute(sql, parameters);
    transaction.Commit();
    return changed;
}

qint32 CodeDatabaseTest::AddFolder(int index, const QString& name, qint32 parent, int level)
{
    Execute(index, QStringLiteral("INSERT INTO Categories (Name, Parent, Level) VALUES (?, ?, ?)"),
        { Variant(name), Variant(parent), Variant(level) });
    // The highest id is the new row's only while ids grow with each insert and nothing else adds
    // rows in between.
    auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT max(Categ) AS Id FROM Categories"));
    return static_cast<qint32>(rows->Value(QStringLiteral("Id")).ToLong());
}

qint32 CodeDatabaseTest::AddItem(int index, const QString& name, qint32 categ, int type, const QString& code)
{
    Execute(index, QStringLiteral("INSERT INTO CodeChunks (Categ, Name, Type, Code) VALUES (?, ?, ?, ?)"),
        { Variant(categ), Variant(name), Variant(type), Variant(code) });
    auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT max(CodeId) AS Id FROM CodeChunks"));
    return static_cast<qint32>(rows->Value(QStringLiteral("Id")).ToLong());
}

Variant CodeDatabaseTest::Field(
    int index, const QString& table, const QString& idField, qint32 id, const QString& field)
{
    // Table and column names can't be bound as parameters, so they go into the text; only the id
    // is bound.
    auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(field, table, idField), { Variant(id) });
    return rows->IsEOF() ? Variant() : rows->Value(field);
}

void CodeDatabaseTest::MakeLibrary(int index)
{
    Execute(index, QStringLiteral("INSERT INTO QmSysDb (Name, Value) VALUES ('Special1', 'IsLibrary')"));
}

QString CodeDatabaseTest::AddFolderNode(
    int index, const QString& parentKey, qint32 categ, const QString& name)
{
    const QString key = services::mGlobals::FolderNodeKey(index, categ);
    tree->Add(parentKey, controls::Relation::Child, key, name);
    return key;
}

QString CodeDatabaseTest::AddItemNode(
    int index, const QString& parentKey, qint32 codeId, const QString& name, int type)
{
    const QString key = services::mGlobals::CodeNodeKey(index, codeId);
    tree->Add(parentKey, controls::Relation::Child, key, name);
    tree->SetTag(key, services::mGlobals::CodeNodeTag(type));
    return key;
}

} // namespace vx::test
