#include "ViewerFixture.h"

#include "components/UITabStrip.h"
#include "platform/com/Creation.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "services/ui/FSaveAsk.h"

#include <QDir>

namespace vx::test {

int PaneStoreHost::AskSaveChanges()
{
    services::ui::FSaveAsk prompt(*app);
    return prompt.GetChoice();
}

void ViewerTest::SetUpTestSuite()
{
    for (const char* server : { "libQmSourceColEx.so", "libQmRoutineParser.so", "libQmSubTmr.so" }) {
        const com::ServerLibrary library
            = com::ServerLibrary::Load(BuildBinFolder() + QString::fromLatin1(server));
        ASSERT_EQ(library.RegisterServer(), com::Result::Ok) << server;
    }
}

void ViewerTest::SetUp()
{
    folder = NewFolder(QStringLiteral("viewer"));
    QDir().mkpath(folder + QStringLiteral("program"));
    registry = std::make_unique<registry::Registry>(folder + QStringLiteral("Registry"));
    app = std::make_unique<services::AppContext>(*registry, folder + QStringLiteral("program/"));
    app->UseVorlexBranch();
    boxes = std::make_unique<ScriptedBoxes>(*app);
    tree = std::make_unique<controls::TreeModel>();
    storeHost.app = app.get();
    store = std::make_unique<store::StoreContext>(*app, *tree, storeHost);
    RestartViewer();
}

void ViewerTest::RestartViewer()
{
    view.reset();
    view = std::make_unique<viewer::ui::ctlView>(*store, viewerHost);
    view->resize(640, 480);
    storeHost.view = view.get();
}

void ViewerTest::TearDown()
{
    view.reset();
    store.reset();
    tree.reset();
    boxes.reset();
    app.reset();
    registry.reset();
}

int ViewerTest::OpenNewDatabase(const QString& name, bool library)
{
    const QString path = folder + name;
    EXPECT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(*store, path)) << name.toStdString();
    EXPECT_TRUE(store::mDatabaseSupport::CodeDatabaseOpen(*store, path, false, false)) << path.toStdString();
    const int index = store->OpenDatabases.OpenDbCount();
    if (library)
        Execute(index, QStringLiteral("INSERT INTO QmSysDb (Name, Value) VALUES (?, ?)"),
            { Variant(QStringLiteral("Special1")), Variant(QStringLiteral("IsLibrary")) });
    const QString key = services::mGlobals::DatabaseKey(index);
    for (const QString& child : tree->Children(key))
        tree->Remove(child);
    return index;
}

qint64 ViewerTest::Execute(int index, const QString& sql, const QList<Variant>& parameters)
{
    dao::Transaction transaction(store->JetWorkspace);
    const qint64 changed = store->OpenDatabases.OpenDbDatabase(index)->Execute(sql, parameters);
    transaction.Commit();
    return changed;
}

qint32 ViewerTest::AddFolder(int index, const QString& name, qint32 parent, int level)
{
    Execute(index, QStringLiteral("INSERT INTO Categories (Name, Parent, Level) VALUES (?, ?, ?)"),
        { Variant(name), Variant(parent), Variant(level) });
    auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT max(Categ) AS Id FROM Categories"));
    return rows->Value(QStringLiteral("Id")).ToLong();
}

qint32 ViewerTest::AddItem(int index, const QString& name, qint32 categ, int type, const QString& code)
{
    Execute(index, QStringLiteral("INSERT INTO CodeChunks (Categ, Name, Type, Code) VALUES (?, ?, ?, ?)"),
        { Variant(categ), Variant(name), Variant(type), Variant(code) });
    auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT max(CodeId) AS Id FROM CodeChunks"));
    return rows->Value(QStringLiteral("Id")).ToLong();
}

Variant ViewerTest::Field(
    int index, const QString& table, const QString& idField, qint32 id, const QString& field)
{
    auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(field, table, idField), { Variant(id) });
    return rows->IsEOF() ? Variant() : rows->Value(field);
}

QString ViewerTest::AddFolderNode(int index, const QString& parentKey, qint32 categ, const QString& name)
{
    const QString key = services::mGlobals::FolderNodeKey(index, categ);
    tree->Add(parentKey, controls::Relation::Child, key, name);
    return key;
}

QString ViewerTest::AddItemNode(
    int index, const QString& parentKey, qint32 codeId, const QString& name, int type)
{
    const QString key = services::mGlobals::CodeNodeKey(index, codeId);
    tree->Add(parentKey, controls::Relation::Child, key, name);
    tree->SetTag(key, services::mGlobals::CodeNodeTag(type));
    return key;
}

void ViewerTest::Select(const QString& key)
{
    const int style = services::mGlobals::IsDatabaseNode(key) ? 1
        : services::mGlobals::IsFolderNode(key)               ? 2
                                                              : 3;
    viewerHost.selected = key;
    view->OnShowStyle(style, key, false, false);
    if (view->ShownNodeKey() == key)
        store->ViewedNodeKey = services::mGlobals::ItemKeyOf(key);
}

void ViewerTest::ShowTab(const QString& caption)
{
    for (int i = 1; i <= viewer::TabPlaces; ++i)
        if (view->TabCaption(i) == caption) {
            view->SetActiveTab(i);
            return;
        }
    ADD_FAILURE() << "no tab " << caption.toStdString();
}

} // namespace vx::test
