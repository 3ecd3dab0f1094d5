// The explorer on a code database that the disk or the file's mode will not
// let it change: one failure gives one message, in the user's terms, and the
// tree shows what the file holds.
#include "ExplorerFixture.h"

#include "TestEnvironment.h"
#include "exchange/FileImport.h"
#include "exchange/ui/NavigatorImportTarget.h"
#include "platform/controls/TreeView.h"
#include "services/NodeKeys.h"
#include "store/CodeType.h"
#include "store/OpenDatabases.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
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
    for (const QString& key : { FolderNodeKey(db, tools), CodeNodeKey(db, strings) }) {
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
}

// Modules larger than the engine keeps in memory, onto a disk with room for
// about one of them: the disk fills in the middle of the run.
TEST_F(SharedExplorerTest, AnImportThatFillsTheDiskGivesOneBoxAndAddsNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a small disk of its own is mounted for this test, which needs root";
    const QString disk = folder + QStringLiteral("disk/");
    QDir().mkpath(disk);
    ASSERT_TRUE(Mount({ QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
        QStringLiteral("size=4m"), QStringLiteral("tmpfs"), disk }));
    const int db = Open(CodeDatabaseTest::NewDatabase(QStringLiteral("disk/Team.vxb")));
    const qint32 imports = AddFolder(db, QStringLiteral("Imports"));
    Expand(DatabaseKey(db));
    QStringList files;
    for (int i = 0; i < 6; ++i) {
        const QString file = folder + QStringLiteral("Module%1.bas").arg(i);
        QByteArray code
            = QByteArrayLiteral("Attribute VB_Name = \"Module") + QByteArray::number(i) + "\"\r\n";
        for (int line = 0; line < 12000; ++line)
            code += "' a comment line that makes the module long enough, number " + QByteArray::number(line)
                + "\r\n";
        WriteFile(file, code);
        files.append(file);
    }
    const QString folderKey = FolderNodeKey(db, imports);
    const QStringList childrenBefore = ChildTexts(folderKey);

    boxes->Expect({ { QStringLiteral("Not enough space") } });
    exchange::ui::NavigatorImportTarget target(*navigator);
    const int written = exchange::FileImport(*app, target)
                            .ImportFiles(files, QStringLiteral("bas"), store::CodeType::Module, folderKey);
    target.Finish();
    EXPECT_EQ(written, 0);
    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_EQ(boxes->Shown().size(), 1);
    EXPECT_EQ(ChildTexts(folderKey), childrenBefore);
    EXPECT_EQ(
        Field(db, QStringLiteral("CodeChunks"), QStringLiteral("Categ"), imports, QStringLiteral("Name")),
        Variant());
}

} // namespace
} // namespace vx::test
