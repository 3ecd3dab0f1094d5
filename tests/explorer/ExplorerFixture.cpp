#include "ExplorerFixture.h"

#include "platform/com/Creation.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "services/NodeKeys.h"

#include <QDir>
#include <QTest>

namespace vx::test {

using explorer::ui::ctlNavigator;

void ViewerHost::SelectNode(const QString& key)
{
    if (navigator)
        navigator->tvwCode().Select(key);
}

void ViewerHost::ExpandNode(const QString& key)
{
    if (navigator)
        navigator->tvwCode().SetExpanded(key, true);
}

void ExplorerTest::SetUpTestSuite()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    for (const char* server : { "libQmSubTmr.so", "libQmSourceColEx.so", "libQmRoutineParser.so" }) {
        const com::ServerLibrary library
            = com::ServerLibrary::Load(BuildBinFolder() + QString::fromLatin1(server));
        ASSERT_EQ(library.RegisterServer(), com::Result::Ok) << server;
    }
}

void ExplorerTest::SetUp()
{
    folder = NewFolder(QStringLiteral("explorer"));
    QDir().mkpath(folder + QStringLiteral("program"));
    registry = std::make_unique<registry::Registry>(folder + QStringLiteral("Registry"));
    app = std::make_unique<services::AppContext>(*registry, folder + QStringLiteral("program/"));
    app->UseVorlexBranch();
    boxes = std::make_unique<ScriptedBoxes>(*app);
    navigator = std::make_unique<ctlNavigator>(*app, flags);
    host.navigator = navigator.get();
    store = std::make_unique<store::StoreContext>(*app, navigator->CodeTree(), host);
    navigator->Attach(*store, &history, &mainWindow);
    QObject::connect(navigator.get(), &ctlNavigator::OnShowStyle, navigator.get(),
        [this](int style, const QString& node, bool manualLoad, bool highlight) {
            events.append(QStringLiteral("OnShowStyle %1 %2%3%4")
                              .arg(style)
                              .arg(node, manualLoad ? QStringLiteral(" manual") : QString(),
                                  highlight ? QStringLiteral(" highlight") : QString()));
            if (style == explorer::ui::ShowStyles::Code) {
                shownItem = node;
                host.code = Field(services::mGlobals::GetIndex(node), QStringLiteral("CodeChunks"),
                    QStringLiteral("CodeId"), services::mGlobals::GetRecordId(node), QStringLiteral("Code"))
                                .SafeString();
            } else {
                shownItem.clear();
            }
        });
    QObject::connect(navigator.get(), &ctlNavigator::LocateCode, navigator.get(),
        [this](const QString& node) { events.append(QStringLiteral("LocateCode ") + node); });
    QObject::connect(navigator.get(), &ctlNavigator::ShowCodeMember, navigator.get(),
        [this](const QString& code) { events.append(QStringLiteral("ShowCodeMember ") + code); });
    QObject::connect(navigator.get(), &ctlNavigator::ShowCodeWithoutSettingStyle, navigator.get(),
        [this] { events.append(QStringLiteral("ShowCodeWithoutSettingStyle")); });
    QObject::connect(navigator.get(), &ctlNavigator::RefreshHistory, navigator.get(),
        [this] { events.append(QStringLiteral("RefreshHistory")); });
    QObject::connect(navigator.get(), &ctlNavigator::OnNoValidSelection, navigator.get(),
        [this] { events.append(QStringLiteral("OnNoValidSelection")); });
    navigator->resize(320, 480);
    navigator->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
    navigator->SelectTabItem(explorer::ui::Tabs::Contents);
}

void ExplorerTest::TearDown()
{
    store.reset();
    host.navigator = nullptr;
    navigator.reset();
    boxes.reset();
    app.reset();
    registry.reset();
}

controls::TreeModel& ExplorerTest::Nodes()
{
    return navigator->CodeTree();
}

int ExplorerTest::NewDatabase(const QString& name)
{
    const QString path = folder + name;
    EXPECT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(*store, path)) << name.toStdString();
    EXPECT_TRUE(store::mDatabaseSupport::CodeDatabaseOpen(*store, path, false, false)) << name.toStdString();
    return store->OpenDatabases.OpenDbCount();
}

qint64 ExplorerTest::Execute(int index, const QString& sql, const QList<Variant>& parameters)
{
    dao::Transaction transaction(store->JetWorkspace);
    const qint64 changed = store->OpenDatabases.OpenDbDatabase(index)->Execute(sql, parameters);
    transaction.Commit();
    return changed;
}

qint32 ExplorerTest::AddFolder(int index, const QString& name, qint32 parent, int level)
{
    Execute(index, QStringLiteral("INSERT INTO Categories (Name, Parent, Level) VALUES (?, ?, ?)"),
        { Variant(name), Variant(parent), Variant(level) });
    auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT max(Categ) AS Id FROM Categories"));
    return static_cast<qint32>(rows->Value(QStringLiteral("Id")).ToLong());
}

qint32 ExplorerTest::AddItem(int index, const QString& name, qint32 categ, int type, const QString& code)
{
    Execute(index, QStringLiteral("INSERT INTO CodeChunks (Categ, Name, Type, Code) VALUES (?, ?, ?, ?)"),
        { Variant(categ), Variant(name), Variant(type), Variant(code) });
    auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT max(CodeId) AS Id FROM CodeChunks"));
    return static_cast<qint32>(rows->Value(QStringLiteral("Id")).ToLong());
}

void ExplorerTest::AddMember(int index, qint32 codeId, const QString& name, const QString& type,
    const QString& subType, int scope, int line, const QString& code)
{
    Execute(index,
        QStringLiteral("INSERT INTO Members (CodeId, Name, Type, SubType, Scope, Line, Code) VALUES (?, ?, "
                       "?, ?, ?, ?, ?)"),
        { Variant(codeId), Variant(name), Variant(type), Variant(subType), Variant(scope), Variant(line),
            Variant(code) });
}

Variant ExplorerTest::Field(
    int index, const QString& table, const QString& idField, qint32 id, const QString& field)
{
    auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(field, table, idField), { Variant(id) });
    return rows->IsEOF() ? Variant() : rows->Value(field);
}

void ExplorerTest::MakeLibrary(int index)
{
    Execute(index, QStringLiteral("INSERT INTO QmSysDb (Name, Value) VALUES ('Special1', 'IsLibrary')"));
}

void ExplorerTest::SetExportable(bool exportable)
{
    app->AppSettings.SaveSetting(QStringLiteral("Settings"), QStringLiteral("OnlyPublicVisible"),
        Variant(exportable ? QStringLiteral("True") : QStringLiteral("False")));
}

void ExplorerTest::Expand(const QString& key)
{
    // Opening gave the database a placeholder only if it had folders then;
    // the tests add their rows after opening.
    if (services::mGlobals::IsDatabaseNode(key) && Nodes().ChildCount(key) == 0
        && Nodes().Tag(key) == QStringLiteral("NotScanned"))
        Nodes().Add(key, controls::Relation::Child, key + QStringLiteral("_Fake"), QStringLiteral("Fake"));
    Tree().SetExpanded(key, true);
}

QStringList ExplorerTest::ChildTexts(const QString& key)
{
    QStringList texts;
    for (const QString& child : Nodes().Children(key))
        texts.append(Nodes().Text(child));
    return texts;
}

QString ExplorerTest::ChildByText(const QString& parent, const QString& text)
{
    for (const QString& child : Nodes().Children(parent)) {
        if (Nodes().Text(child) == text)
            return child;
    }
    ADD_FAILURE() << "no child " << text.toStdString() << " under " << parent.toStdString();
    return {};
}

void ExplorerTest::Click(const QString& key, Qt::MouseButton button)
{
    Tree().EnsureVisible(key);
    const QRect rect = Tree().NodeRect(key);
    QTest::mouseClick(Tree().viewport(), button, Qt::NoModifier, rect.center());
}

void ExplorerTest::Key(int key)
{
    QTest::keyClick(&Tree(), static_cast<Qt::Key>(key));
}

} // namespace vx::test
