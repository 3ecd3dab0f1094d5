// The explorer on a code database that the disk or the file's mode will not
// let it change: one failure gives one message, in the user's terms, and the
// tree shows what the file holds.
#include "ExplorerFixture.h"

#include "TestEnvironment.h"
#include "platform/controls/TreeView.h"
#include "services/NodeKeys.h"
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

} // namespace
} // namespace vx::test
