// The explorer as a user starts it, with settings, files and limits that
// another program, a colleague or the system left it.
#include "MainWindowFixture.h"

#include "components/DialogScript.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/Database.h"
#include "platform/dao/FaultInjection.h"
#include "platform/dao/Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <sys/stat.h>

namespace vx::test {
namespace {

class HostileWindowTest : public MainWindowTest {
protected:
    // Opens every node the tree has, as a user's clicks would.
    void ExpandAll()
    {
        auto& navigator = window->ctlNavigator1();
        QSet<QString> opened;
        for (bool more = true; more;) {
            more = false;
            for (const QString& key : navigator.CodeTree().Keys()) {
                if (opened.contains(key) || key.contains(QStringLiteral("Fake")))
                    continue;
                opened.insert(key);
                more = true;
                navigator.tvwCode().SetExpanded(key, true);
            }
        }
    }
    void Rename(const QString& path, const QString& from, const QString& to)
    {
        dao::Workspace workspace;
        workspace.OpenDatabase(path)->Execute(
            QStringLiteral("UPDATE CodeChunks SET Name = ? WHERE Name = ?"), { Variant(to), Variant(from) });
    }
};

// Values another program or a hand edit left in the settings, each of a kind
// the explorer cannot read where it reads them at start-up.
TEST_F(HostileWindowTest, SettingsOfTheWrongKindTakeTheirDefaultsAndTheExplorerStarts)
{
    const QString path
        = MakeDatabase(folder + QStringLiteral("Own.vxb"), { .folders = { QStringLiteral("Tools") } });
    const struct {
        const char* section;
        const char* key;
    } settings[] = {
        { "Settings", "AttachmentsView" },
        { "Settings", "SearchHighlight" },
        { "Settings", "Split" },
        { "Settings", "OnlyPublicVisible" },
        { "Settings", "IgnoreVXLib" },
        { "Settings", "FirstRun" },
        { "Settings\\Persistence", "MainWindow" },
        { "Settings\\Persistence", "PreviousSelected" },
        { "Settings\\Fonts", "FontSize" },
    };
    for (const auto& setting : settings)
        SetSetting(QString::fromLatin1(setting.section), QString::fromLatin1(setting.key),
            QStringLiteral("not a value of its kind"));

    Start({ path });

    EXPECT_TRUE(OpenPaths().contains(path));
    ExpandAll();
    const QString item = KeyOf(QStringLiteral("Tools Item"));
    ASSERT_FALSE(item.isEmpty());
    Select(item);
    Exit();
}

// An item named as a path, exported alone: the save dialog is answered as a
// user who presses Save on what it proposes.
TEST_F(HostileWindowTest, TheExportOfOneItemProposesOneFileNameInTheFolderShown)
{
    const QString path
        = MakeDatabase(folder + QStringLiteral("Own.vxb"), { .folders = { QStringLiteral("Tools") } });
    Rename(path, QStringLiteral("Tools Item"), QStringLiteral("../../../x"));
    const QString shown = folder + QStringLiteral("a/b/c/out/");
    QDir().mkpath(shown);
    SetSetting(QStringLiteral("LastPaths"), QStringLiteral("ExportSimple"), shown);
    Start({ path });
    ExpandAll();
    const QString item = KeyOf(QStringLiteral("../../../x"));
    ASSERT_FALSE(item.isEmpty());
    Select(item);

    QList<components::FileDialogRequest> seen;
    components::DialogScript script;
    script.file = [&](const components::FileDialogRequest& request) {
        seen.append(request);
        return components::FileDialogAnswer { true,
            { QDir::cleanPath(
                QDir(request.initialDir).filePath(request.fileName) + QStringLiteral(".bas")) } };
    };
    {
        components::ScopedDialogScript scoped(script);
        Click(QStringLiteral("ID_ExportThisItem"));
    }
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].fileName, QStringLiteral("_________x"));
    EXPECT_TRUE(QFileInfo::exists(shown + QStringLiteral("_________x.bas")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("a/x.bas")));
    Exit();
}

// A .vxb that is a FIFO, named on the command line and in the open list:
// refused with a message, and the window comes up with the others.
TEST_F(HostileWindowTest, ADatabaseThatIsAFifoIsRefusedAndTheExplorerStarts)
{
    const QString sound
        = MakeDatabase(folder + QStringLiteral("Own.vxb"), { .folders = { QStringLiteral("Tools") } });
    const QString fifo = folder + QStringLiteral("Pipe.vxb");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    context = std::make_unique<mainwindow::ExplorerContext>(*registry, program, QStringList { fifo, sound });
    boxes = std::make_unique<ScriptedBoxes>(context->App);
    boxes->Expect({ { QStringLiteral("Could not open database") } });
    context->LoadSettings();
    window = std::make_unique<mainwindow::fMain>(*context);
    window->Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Started(); }, 10000));
    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_EQ(OpenPaths(), QStringList { sound });
    EXPECT_TRUE(boxes->Shown().first().text.contains(QStringLiteral("FIFO")));
    Exit();
}

// The read-ahead of the last session's branches at start-up runs on threads;
// here none of them can start, as when the system has no memory for their
// stacks. (A real limit on the process stops Qt's painting threads as well,
// and its painting then waits for ever: the seam refuses the layer's own.)
TEST_F(HostileWindowTest, ABranchWhoseReadAheadCannotStartIsReadTheOrdinaryWay)
{
    const QString path
        = MakeDatabase(folder + QStringLiteral("Own.vxb"), { .folders = { QStringLiteral("Tools") } });
    Start({ path });
    ExpandAll();
    Exit();
    // The open list now names the database, open: its branch is read ahead.
    dao::faults::RefuseThreads(true);
    Start();
    dao::faults::RefuseThreads(false);
    ASSERT_EQ(OpenPaths(), QStringList { path });
    ExpandAll();
    EXPECT_FALSE(KeyOf(QStringLiteral("Tools Item")).isEmpty());
    Exit();
}

} // namespace
} // namespace vx::test
