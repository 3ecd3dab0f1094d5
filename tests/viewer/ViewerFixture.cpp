#include "ViewerFixture.h"

#include "components/UITabStrip.h"
#include "platform/com/Creation.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace vx::test {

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
    store = std::make_unique<store::StoreContext>(*app, *tree, host);
    view = std::make_unique<viewer::ui::ctlView>(*store, host);
    host.view = view.get();
    view->resize(800, 600);
    view->show();
}

void ViewerTest::TearDown()
{
    view.reset();
    host.view = nullptr;
    store.reset();
    tree.reset();
    boxes.reset();
    app.reset();
    registry.reset();
}

int ViewerTest::OpenNewDatabase(const QString& name)
{
    const QString path = folder + name;
    EXPECT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(*store, path));
    EXPECT_TRUE(store::mDatabaseSupport::CodeDatabaseOpen(*store, path, false, false));
    return store->OpenDatabases.OpenDbCount();
}

void ViewerTest::MakeLibrary(int index)
{
    Execute(index, QStringLiteral("INSERT INTO QmSysDb (Name, Value) VALUES ('Special1', 'IsLibrary')"));
}

qint64 ViewerTest::Execute(int index, const QString& sql, const QList<Variant>& parameters)
{
    dao::Transaction transaction(store->JetWorkspace);
    const qint64 changed = store->OpenDatabases.OpenDbDatabase(index)->Execute(sql, parameters);
    transaction.Commit();
    return changed;
}

QString ViewerTest::AddFolder(int index, const QString& name, const QString& notes)
{
    Execute(index, QStringLiteral("INSERT INTO Categories (Name, Parent, Level, Notes) VALUES (?, 0, 0, ?)"),
        { Variant(name), Variant(notes) });
    auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT max(Categ) AS Id FROM Categories"));
    const QString key = services::mGlobals::FolderNodeKey(
        index, static_cast<qint32>(rows->Value(QStringLiteral("Id")).ToLong()));
    tree->Add(services::mGlobals::DatabaseKey(index), controls::Relation::Child, key, name);
    return key;
}

QString ViewerTest::AddItem(
    int index, const QString& name, int type, const QString& code, const QString& parentKey)
{
    const qint32 categ = parentKey.isEmpty() ? 0 : services::mGlobals::GetRecordId(parentKey);
    Execute(index, QStringLiteral("INSERT INTO CodeChunks (Categ, Name, Type, Code) VALUES (?, ?, ?, ?)"),
        { Variant(categ), Variant(name), Variant(type), Variant(code) });
    auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT max(CodeId) AS Id FROM CodeChunks"));
    const QString key = services::mGlobals::CodeNodeKey(
        index, static_cast<qint32>(rows->Value(QStringLiteral("Id")).ToLong()));
    tree->Add(parentKey.isEmpty() ? services::mGlobals::DatabaseKey(index) : parentKey,
        controls::Relation::Child, key, name);
    tree->SetTag(key, services::mGlobals::CodeNodeTag(type));
    return key;
}

Variant ViewerTest::Stored(const QString& itemKey, const QString& field)
{
    auto rows = store->OpenDatabases.OpenDbDatabase(services::mGlobals::GetIndex(itemKey))
                    ->OpenQuery(QStringLiteral("SELECT %1 FROM CodeChunks WHERE CodeId = ?").arg(field),
                        { Variant(services::mGlobals::GetRecordId(itemKey)) });
    return rows->IsEOF() ? Variant() : rows->Value(field);
}

void ViewerTest::SetOnlyPublicVisible(bool on)
{
    app->AppSettings.SaveSetting(QStringLiteral("Settings"), QStringLiteral("OnlyPublicVisible"),
        Variant(on ? QStringLiteral("True") : QStringLiteral("False")));
}

bool ViewerTest::Select(const QString& key, bool searchHighlight)
{
    host.selected = key;
    const QString shown = services::mGlobals::ItemKeyOf(key);
    const int style = services::mGlobals::IsDatabaseNode(shown) ? 1
        : services::mGlobals::IsFolderNode(shown)               ? 2
                                                                : 3;
    const bool accepted = view->OnShowStyle(style, shown, false, searchHighlight);
    if (accepted)
        store->ViewedNodeKey = shown;
    return accepted;
}

void ViewerTest::ClickTab(const QString& caption)
{
    for (int tab = 1; tab <= 6; ++tab) {
        if (view->TabCaption(tab) == caption) {
            view->TabStrip().SetActiveTab(static_cast<std::int16_t>(tab));
            return;
        }
    }
    ADD_FAILURE() << "no tab " << caption.toStdString();
}

void ViewerTest::Type(QWidget& pane, const QString& text)
{
    pane.setFocus();
    for (const QChar c : text) {
        if (c == u'\r')
            continue; // Enter gives the pane's own line end
        if (c == u'\n')
            QTest::keyClick(&pane, Qt::Key_Return);
        else if (c == u'\t')
            QTest::keyClick(&pane, Qt::Key_Tab);
        else
            QTest::sendKeyEvent(QTest::Click, &pane, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace vx::test
