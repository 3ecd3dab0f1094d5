// The explorer on a code database that the disk or the file's mode will not
// let it change: one failure gives one message, in the user's terms, and the
// tree shows what the file holds.
#include "DbPartner.h"
#include "ExplorerFixture.h"
#include "LabelEditing.h"

#include "TestEnvironment.h"
#include "exchange/FileImport.h"
#include "exchange/ui/ExplorerExchange.h"
#include "exchange/ui/NavigatorImportTarget.h"
#include "platform/controls/TreeView.h"
#include "services/NodeKeys.h"
#include "store/CodeType.h"
#include "store/OpenDatabases.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QUrl>
#include <unistd.h>

namespace vx::test {
namespace {

using namespace services::mGlobals;

class SharedExplorerTest : public ExplorerTest {
protected:
    void TearDown() override
    {
        ExplorerTest::TearDown();
        for (auto mount = mounts.rbegin(); mount != mounts.rend(); ++mount)
            QProcess::execute(QStringLiteral("umount"), { *mount });
    }
    bool Mount(const QStringList& arguments)
    {
        const bool mounted = QProcess::execute(QStringLiteral("mount"), arguments) == 0;
        if (mounted)
            mounts.append(arguments.last());
        return mounted;
    }

    // A new database on a disk of 4 MB of its own, open and expanded, with
    // one folder "Imports": its node, or "" when the disk was not mounted.
    QString ImportsOnSmallDisk()
    {
        const QString disk = folder + QStringLiteral("disk/");
        QDir().mkpath(disk);
        if (!Mount({ QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                QStringLiteral("size=4m"), QStringLiteral("tmpfs"), disk }))
            return {};
        const int db = Open(CodeDatabaseTest::NewDatabase(QStringLiteral("disk/Team.vxb")));
        const qint32 imports = AddFolder(db, QStringLiteral("Imports"));
        Expand(DatabaseKey(db));
        return FolderNodeKey(db, imports);
    }
    // Six modules larger than the engine keeps in memory, in a folder: each
    // file's path with the length of the code an item of it keeps (the
    // attribute line of the name is not kept).
    QHash<QString, qsizetype> WriteLongModules(const QString& into)
    {
        QHash<QString, qsizetype> files;
        for (int i = 0; i < 6; ++i) {
            const QByteArray nameLine
                = QByteArrayLiteral("Attribute VB_Name = \"Module") + QByteArray::number(i) + "\"\r\n";
            QByteArray code;
            for (int line = 0; line < 12000; ++line)
                code += "' a comment line that makes the module long enough, number "
                    + QByteArray::number(line) + "\r\n";
            const QString file = into + QStringLiteral("Module%1.bas").arg(i);
            WriteFile(file, nameLine + code);
            files.insert(file, code.size());
        }
        return files;
    }

    // The one box of a refused write, in the user's terms, and no other.
    // (shown after the first `before` boxes).
    void ExpectOneRefusalBox(const QString& title, qsizetype before = 0)
    {
        EXPECT_EQ(boxes->Pending(), 0);
        ASSERT_EQ(boxes->Shown().size(), before + 1);
        const services::MessageRequest& box = boxes->Shown().last();
        EXPECT_EQ(box.caption, QStringLiteral("Could not save")) << DescribeBox(box).toStdString();
        EXPECT_EQ(box.title, title);
    }
    // Drops these paths from the desktop onto a node, as the drop reaches the tree's window.
    void DropOnto(const QString& key, const QStringList& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        Tree().EnsureVisible(key);
        const QPoint at = Tree().NodeRect(key).center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Tree().viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted()) << "the folder takes the drop";
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Tree().viewport(), &drop);
    }

    // Another user in the middle of a write on the file.
    static std::unique_ptr<DbPartner> HoldWrite(const QString& path)
    {
        auto partner = std::make_unique<DbPartner>();
        partner->Expect(QStringLiteral("open ") + path);
        partner->Expect(QStringLiteral("begin"));
        partner->Expect(QStringLiteral("exec UPDATE Categories SET Name = Name"));
        return partner;
    }

    QStringList mounts;
};

// The same folder, seen through a mount that refuses every write: a file
// that even the superuser cannot change.
TEST_F(SharedExplorerTest, ARenameInAReadOnlyDatabaseGivesOneBoxAndKeepsTheName)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a read-only mount is made for this test, which needs root";
    const QString team = folder + QStringLiteral("team/");
    const QString readOnly = folder + QStringLiteral("read-only/");
    QDir().mkpath(team);
    QDir().mkpath(readOnly);
    const int writable = Open(CodeDatabaseTest::NewDatabase(QStringLiteral("team/Team.vxb")));
    const qint32 tools = AddFolder(writable, QStringLiteral("Tools"));
    const qint32 strings = AddItem(writable, QStringLiteral("Strings"), tools, 2);
    store::mDatabaseSupport::CodeDatabaseClose(*store, writable);
    ASSERT_TRUE(Mount({ QStringLiteral("--bind"), team, readOnly }));
    ASSERT_EQ(QProcess::execute(QStringLiteral("mount"),
                  { QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), readOnly }),
        0);

    const int db = Open(readOnly + QStringLiteral("Team.vxb"));
    Expand(DatabaseKey(db));
    Expand(FolderNodeKey(db, tools));
    const QString friendlyName = store::mDatabaseSupport::GetDbFriendlyName(*store, db);
    for (const QString& key : { DatabaseKey(db), FolderNodeKey(db, tools), CodeNodeKey(db, strings) }) {
        SCOPED_TRACE(key.toStdString());
        const QString before = Nodes().Text(key);
        boxes->Expect({ { QStringLiteral("Could not save the new name."), QStringLiteral("&Close") } });
        Click(key);
        Key(Qt::Key_F2);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Tree().LabelEditor() != nullptr; }, 2000));
        QLineEdit* editor = Tree().LabelEditor();
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Renamed"));
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Tree().LabelEditor() != editor; }, 2000));
        EXPECT_EQ(boxes->Pending(), 0);
        EXPECT_TRUE(boxes->Shown().last().text.contains(QStringLiteral("read-only")))
            << boxes->Shown().last().text.toStdString();
        EXPECT_EQ(Nodes().Text(key), before);
    }
    EXPECT_EQ(store::mDatabaseSupport::GetDbFriendlyName(*store, db), friendlyName);
}

// Another user's process holds a write on the file: the rename gives the one
// box that says so, and the node keeps its name.
TEST_F(SharedExplorerTest, ARenameWhileAnotherUserHoldsTheFileGivesOneBoxAndKeepsTheName)
{
    const QString path = CodeDatabaseTest::NewDatabase(QStringLiteral("Held.vxb"));
    const int db = Open(path);
    const qint32 tools = AddFolder(db, QStringLiteral("Tools"));
    Expand(DatabaseKey(db));
    DbPartner partner;
    partner.Expect(QStringLiteral("open ") + path);
    partner.Expect(QStringLiteral("begin"));
    partner.Expect(QStringLiteral("exec UPDATE Categories SET Name = Name"));
    boxes->Expect({ { QStringLiteral("Could not save the new name."), QStringLiteral("&Close") } });
    Click(FolderNodeKey(db, tools));
    Key(Qt::Key_F2);
    TypeLabel(Tree(), QStringLiteral("Screens"));
    EXPECT_EQ(boxes->Pending(), 0);
    ASSERT_FALSE(boxes->Shown().isEmpty());
    EXPECT_TRUE(boxes->Shown().last().text.contains(QStringLiteral("locked by another user")))
        << boxes->Shown().last().text.toStdString();
    partner.Expect(QStringLiteral("rollback"));
    EXPECT_EQ(Nodes().Text(FolderNodeKey(db, tools)), QStringLiteral("Tools"));
    EXPECT_EQ(Field(db, QStringLiteral("Categories"), QStringLiteral("Categ"), tools, QStringLiteral("Name"))
                  .SafeString(),
        QStringLiteral("Tools"));
}

// Modules larger than the engine keeps in memory, onto a disk with room for
// about one of them: the disk fills in the middle of the run.
TEST_F(SharedExplorerTest, AnImportThatFillsTheDiskGivesOneBoxAndAddsNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a small disk of its own is mounted for this test, which needs root";
    const QString folderKey = ImportsOnSmallDisk();
    ASSERT_FALSE(folderKey.isEmpty());
    const int db = GetIndex(folderKey);
    QStringList files = WriteLongModules(folder).keys();
    files.sort();
    const QStringList childrenBefore = ChildTexts(folderKey);

    boxes->Expect({ { QStringLiteral("Not enough space") } });
    exchange::ui::NavigatorImportTarget target(*navigator);
    const int written = exchange::FileImport(*app, target)
                            .ImportFiles(files, QStringLiteral("bas"), store::CodeType::Module, folderKey);
    target.Finish();
    EXPECT_EQ(written, 0);
    ExpectOneRefusalBox(QStringLiteral("Could not save the record because a Jet error was reported"));
    EXPECT_EQ(ChildTexts(folderKey), childrenBefore);
    EXPECT_EQ(Field(db, QStringLiteral("CodeChunks"), QStringLiteral("Categ"), GetRecordId(folderKey),
                  QStringLiteral("Name")),
        Variant());
}

// A folder of such modules dropped from the desktop onto a folder of the
// tree, as the drop reaches the tree's window: the disk fills at one of
// them, the drop stops there with one box, and what the tree shows is what
// the file holds, every item whole.
TEST_F(SharedExplorerTest, AFolderDroppedOntoAFullDiskGivesOneBoxAndKeepsWholeItems)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a small disk of its own is mounted for this test, which needs root";
    const QString folderKey = ImportsOnSmallDisk();
    ASSERT_FALSE(folderKey.isEmpty());
    const int db = GetIndex(folderKey);
    const QString desk = folder + QStringLiteral("Desk/Modules/");
    QDir().mkpath(desk);
    QHash<QString, int> sizes;
    const QHash<QString, qsizetype> written = WriteLongModules(desk);
    for (auto file = written.begin(); file != written.end(); ++file)
        sizes.insert(QFileInfo(file.key()).completeBaseName(), static_cast<int>(file.value()));
    exchange::ui::ExplorerExchange exchange(*navigator);

    boxes->Expect({ { QStringLiteral("Not enough space") } });
    DropOnto(folderKey, { folder + QStringLiteral("Desk/Modules") });

    ExpectOneRefusalBox(QStringLiteral("Could not save the record because a Jet error was reported"));
    const QString modules = ChildByText(folderKey, QStringLiteral("Modules"));
    ASSERT_FALSE(modules.isEmpty()) << "the dropped folder's own folder";
    auto rows = store->OpenDatabases.OpenDbDatabase(db)->OpenQuery(
        QStringLiteral("SELECT Name, Code FROM CodeChunks WHERE Categ = ? ORDER BY Name"),
        { Variant(GetRecordId(modules)) });
    QStringList stored;
    for (; !rows->IsEOF(); rows->MoveNext()) {
        const QString name = rows->Value(QStringLiteral("Name")).SafeString();
        stored.append(name);
        EXPECT_EQ(rows->Value(QStringLiteral("Code")).SafeString().size(), sizes.value(name))
            << name.toStdString();
    }
    EXPECT_LT(stored.size(), 6) << "the disk filled before the last module";
    EXPECT_EQ(ChildTexts(modules), stored) << "the tree shows what the file holds";
}

// Another user holds a write on the file: an import of several files, and a
// drop of two folders, stop at the first refused write with one box, and
// nothing of them is in the file or the tree.
TEST_F(SharedExplorerTest, AnImportOrADropWhileAnotherUserWritesGivesOneBoxAndAddsNothing)
{
    const int db = NewDatabase(QStringLiteral("Team.vxb"));
    const qint32 imports = AddFolder(db, QStringLiteral("Imports"));
    Expand(DatabaseKey(db));
    const QString folderKey = FolderNodeKey(db, imports);
    store->JetWorkspace.SetLockWait(200);
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        const QString desk = folder + QStringLiteral("Desk%1/").arg(i);
        QDir().mkpath(desk);
        files.append(desk + QStringLiteral("Module%1.bas").arg(i));
        WriteFile(files.last(),
            QByteArrayLiteral("Attribute VB_Name = \"Module") + QByteArray::number(i)
                + "\"\r\nPublic Sub Go()\r\nEnd Sub\r\n");
    }
    const QString path = store->OpenDatabases.OpenDbDatabase(db)->Name();
    const auto stored = [&] {
        auto rows = store->OpenDatabases.OpenDbDatabase(db)->OpenQuery(
            QStringLiteral("SELECT COUNT(*) AS N FROM Categories"), {});
        return rows->Value(QStringLiteral("N")).ToLong();
    };
    const long foldersBefore = stored();
    const QString title = QStringLiteral("Could not save the record because it is locked");
    {
        SCOPED_TRACE("an import of three files");
        const auto partner = HoldWrite(path);
        boxes->Expect({ { QStringLiteral("Could not save") } });
        exchange::ui::NavigatorImportTarget target(*navigator);
        host.statusTexts.clear();
        const int written
            = exchange::FileImport(*app, target)
                  .ImportFiles(files, QStringLiteral("bas"), store::CodeType::Module, folderKey);
        target.Finish();
        EXPECT_EQ(written, 0);
        ExpectOneRefusalBox(title);
        EXPECT_FALSE(host.statusTexts.contains(QStringLiteral("Importing - done.")))
            << host.statusTexts.join(u'|').toStdString();
        partner->Expect(QStringLiteral("rollback"));
    }
    EXPECT_TRUE(ChildTexts(folderKey).isEmpty()) << ChildTexts(folderKey).join(u'|').toStdString();
    {
        SCOPED_TRACE("a drop of two folders");
        const qsizetype before = boxes->Shown().size();
        const auto partner = HoldWrite(path);
        boxes->Expect({ { QStringLiteral("Could not save") } });
        exchange::ui::ExplorerExchange exchange(*navigator);
        DropOnto(folderKey, { folder + QStringLiteral("Desk0"), folder + QStringLiteral("Desk1") });
        ExpectOneRefusalBox(title, before);
        partner->Expect(QStringLiteral("rollback"));
    }
    EXPECT_EQ(stored(), foldersBefore);
    EXPECT_TRUE(ChildTexts(folderKey).isEmpty()) << ChildTexts(folderKey).join(u'|').toStdString();
}

} // namespace
} // namespace vx::test
