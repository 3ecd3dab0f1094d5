// The explorer's reads while another process holds the whole file, through
// the real main window as a user clicks: each kept-out read gives one box in
// the user's terms, nothing is lost, and the next click after the other
// process lets go works.
#include "MainWindowFixture.h"

#include "DbPartner.h"
#include "components/DialogScript.h"
#include "components/UITab.h"
#include "components/UITabStrip.h"
#include "explorer/ui/ItemList.h"
#include "explorer/ui/SearchPane.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/Workspace.h"
#include "platform/richtext/ui/CodePane.h"
#include "store/StoreContext.h"
#include "viewer/ui/ctlView.h"

#include <QComboBox>
#include <QProcess>
#include <QTest>

namespace vx::test {
namespace {

// The sqlite3 program in the middle of writing the whole file: an exclusive
// lock, which keeps every reader of another process out.
class ExclusiveHolder {
public:
    // Returns once the lock request has been handled. The program runs its input in order, so the
    // word "held" comes out after the BEGIN EXCLUSIVE before it. EXPECT stands here because
    // gtest's fatal assertions cannot be used in a constructor.
    explicit ExclusiveHolder(const QString& path)
    {
        m_process.start(QStringLiteral("sqlite3"), { path });
        EXPECT_TRUE(m_process.waitForStarted(10000)) << "the sqlite3 program";
        m_process.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
        // qWaitFor runs the event loop between its polls, which lets QProcess take in the
        // program's output while the test waits.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return m_process.readAllStandardOutput().contains("held"); }, 10000));
    }
    // The end of the holder's block is the moment the file becomes free, so the tests put the
    // holder and the click that must fail in braces of their own.
    ~ExclusiveHolder() { Release(); }
    void Release()
    {
        // A second call, such as the destructor's after an explicit Release, or a program that did
        // not start has nothing to end.
        if (m_process.state() == QProcess::NotRunning)
            return;
        // The rollback ends the transaction with the file unchanged. Closing the channel then
        // gives the program the end of its input.
        m_process.write("ROLLBACK;\n.quit\n");
        m_process.closeWriteChannel();
        // Waits for the exit itself, since the next click must not meet a lock that is still being
        // let go.
        EXPECT_TRUE(m_process.waitForFinished(10000));
    }

private:
    QProcess m_process;
};

class SharedReadsTest : public MainWindowTest {
protected:
    viewer::ui::ctlView& View() { return window->ctlView1(); }
    explorer::ui::ctlNavigator& Navigator() { return window->ctlNavigator1(); }
    controls::TreeView& Tree() { return Navigator().tvwCode(); }

    // A click on a tab of the navigator's strip.
    void ClickTab(int tab)
    {
        // Tab numbers count from 1 here and in ActiveTab(), while the strip's Tab() counts from 0:
        // tab 1 is Tab(0).
        components::UITab* label = Navigator().UITabStrip1().Tab(tab - 1);
        QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, label->LabelRect().center());
        QTest::qWait(20);
        // A fatal assertion in a helper leaves the helper alone; the calling test goes on and is
        // marked as failed.
        ASSERT_EQ(Navigator().UITabStrip1().ActiveTab(), tab);
    }
    // The user's key, with the focus where a user would have it.
    void Press(QWidget& target, Qt::Key key)
    {
        target.setFocus();
        QTest::keyClick(&target, key);
        QTest::qWait(20);
    }
    // The lock's one box, and no other.
    void ExpectLockBox()
    {
        // To be called before the click that raises the box. ExpectOneLockBoxShown is its other
        // half, called after the lock has gone.
        boxes->Expect({ { QStringLiteral("Could not read the record because it is locked") } });
    }
    // Looks at the newest box, since Shown() also holds those of the earlier steps. A Pending() of
    // 0 says that the expected box did come; the assertion on the list guards last(), which must
    // not be called on an empty one. The text has to name the very file that was held.
    void ExpectOneLockBoxShown(const QString& file)
    {
        EXPECT_EQ(boxes->Pending(), 0);
        ASSERT_FALSE(boxes->Shown().isEmpty());
        const services::MessageRequest& box = boxes->Shown().last();
        EXPECT_EQ(box.caption, QStringLiteral("Could not read"));
        EXPECT_TRUE(box.text.contains(QStringLiteral("Couldn't read '") + file
            + QStringLiteral("'; currently locked by another user.")))
            << box.text.toStdString();
    }
    // The node's tag carries its build state: "NotScanned" stands on a database whose branch is
    // still to be built.
    QString StatusOfNode(const QString& key) { return Tree().Nodes().Tag(key); }
};

// Each road meets the file held by another process that writes it whole;
// once the process lets go, the same click does what it always does.
TEST_F(SharedReadsTest, AReadKeptOutByAnotherProcessGivesOneBoxAndTheNextClickWorks)
{
    SetSetting("Settings", "FirstRun", "False");
    SetSetting("Settings", "OnlyPublicVisible", "False");
    const QString team = MakeDatabase(folder + QStringLiteral("team.vxb"), { false, { "A", "B" } });
    const QString other = MakeDatabase(folder + QStringLiteral("other.vxb"), { false, { "C" } });
    // Left out of Start on purpose of the steps below: the Index step opens it through the file
    // dialog, so that its branch is still unbuilt there.
    const QString third = MakeDatabase(folder + QStringLiteral("third.vxb"), { false, { "D" } });
    Start({ team, other });
    // Set before the first holder appears, so that each kept-out read gives up after this wait. It
    // is reached through the window's store and so has to follow Start.
    window->Store().JetWorkspace.SetLockWait(200);
    // Builds the first file's branch while nothing is locked. The first steps then meet the lock
    // on reading an item or a folder, not on building the tree.
    Navigator().BuildTreeDatabase(1);
    Tree().SetExpanded(QStringLiteral("DB001"), true);
    const QString code = QStringLiteral("Attribute VB_Name = \"M\"\nPublic Sub Go()\nEnd Sub");
    ClickNode(KeyOf(QStringLiteral("A Item")));
    // The starting point for the next step: one item's code must be on screen before the click on
    // another one fails.
    ASSERT_EQ(View().CodePane().toPlainText().trimmed(), code);

    {
        SCOPED_TRACE("selecting an item");
        // The key is taken before the lock, which leaves the click as the one action under it.
        const QString item = KeyOf(QStringLiteral("B Item"));
        ExpectLockBox();
        {
            ExclusiveHolder holder(team);
            ClickNode(item);
        }
        ExpectOneLockBoxShown(team);
        EXPECT_FALSE(View().CodePane().isVisible()) << "no pane of the item before stands under this one";
        // The same node is clicked again. This works only if the failed read did not leave the
        // node marked as already shown.
        ClickNode(item);
        EXPECT_EQ(View().ShownNodeKey(), item);
        EXPECT_EQ(View().CodePane().toPlainText().trimmed(), code);
    }
    {
        // The same lock as another explorer takes it: a write larger than its
        // memory holds goes to the file before its commit.
        SCOPED_TRACE("selecting an item while another user writes much");
        // The step before ended on B Item, so going to A Item is again a change of node that needs
        // a read.
        const QString item = KeyOf(QStringLiteral("A Item"));
        ExpectLockBox();
        {
            DbPartner partner;
            partner.Expect(QStringLiteral("open ") + team);
            partner.Expect(QStringLiteral("begin"));
            // hex() writes two characters for each byte, so each updated row gets a text of
            // 6,000,000 characters.
            partner.Expect(QStringLiteral("exec UPDATE CodeChunks SET Notes = hex(zeroblob(3000000))"));
            ClickNode(item);
            // Undoes the large notes and frees the file, so the click below reads the item as it
            // was.
            partner.Expect(QStringLiteral("rollback"));
        }
        ExpectOneLockBoxShown(team);
        ClickNode(item);
        EXPECT_EQ(View().ShownNodeKey(), item);
        EXPECT_EQ(View().CodePane().toPlainText().trimmed(), code);
    }
    {
        SCOPED_TRACE("selecting a folder");
        ExpectLockBox();
        {
            ExclusiveHolder holder(team);
            ClickNode(KeyOf(QStringLiteral("A")));
        }
        ExpectOneLockBoxShown(team);
        ClickNode(KeyOf(QStringLiteral("A")));
        EXPECT_EQ(View().ShownNodeKey(), KeyOf(QStringLiteral("A")));
        EXPECT_EQ(View().ActiveTabCaption(), QStringLiteral("Folder"));
    }
    {
        SCOPED_TRACE("expanding a database not built yet");
        // Selected while the file is still free, so that the Right key acts on this node and the
        // lock meets the expansion alone.
        ClickNode(QStringLiteral("DB002"));
        ExpectLockBox();
        {
            ExclusiveHolder holder(other);
            Press(Tree(), Qt::Key_Right);
        }
        ExpectOneLockBoxShown(other);
        EXPECT_FALSE(Tree().IsExpanded(QStringLiteral("DB002")));
        // The tag must stay as it was: a node marked as built after a failed read would open empty
        // on the next key.
        EXPECT_EQ(StatusOfNode(QStringLiteral("DB002")), QStringLiteral("NotScanned"));
        Press(Tree(), Qt::Key_Right);
        EXPECT_TRUE(Tree().IsExpanded(QStringLiteral("DB002")));
        EXPECT_FALSE(KeyOf(QStringLiteral("C")).isEmpty()) << "the folder of the other file is shown";
        Tree().SetExpanded(QStringLiteral("DB002"), false);
    }
    {
        SCOPED_TRACE("the Index tab and the Search tab");
        // A third file, opened and not built, for the Index to build.
        components::DialogScript script;
        // The dialog's answer is the third file. The lambda refers to local variables, so the
        // script must not outlive this block.
        script.file = [&](const components::FileDialogRequest&) {
            return components::FileDialogAnswer { true, { third } };
        };
        const components::ScopedDialogScript scripted(script);
        Click(QStringLiteral("ID_FileOpen"));
        ASSERT_EQ(OpenPaths().size(), 3);
        ExpectLockBox();
        {
            ExclusiveHolder holder(third);
            // The tab changes although the read behind it fails; ClickTab checks that.
            ClickTab(explorer::ui::Tabs::Index);
        }
        ExpectOneLockBoxShown(third);
        // Index is already the active tab, so the way leads over Contents to make the next click a
        // change of tab again.
        ClickTab(explorer::ui::Tabs::Contents);
        ClickTab(explorer::ui::Tabs::Index);
        EXPECT_FALSE(KeyOf(QStringLiteral("D Item")).isEmpty()) << "the Index built the branch";
        ExpectLockBox();
        {
            ExclusiveHolder holder(team);
            ClickTab(explorer::ui::Tabs::Search);
            Navigator().Search().cmbSearch().setEditText(QStringLiteral("Go"));
            Press(Navigator().Search().cmbSearch(), Qt::Key_Return);
        }
        ExpectOneLockBoxShown(team);
        Press(Navigator().Search().cmbSearch(), Qt::Key_Return);
        // One hit for each item of the three open files: A and B from team, C from other, D from
        // third.
        EXPECT_EQ(Navigator().Search().lstSearch().topLevelItemCount(), 4);
        // The next step clicks and presses keys in the tree, which belongs to this tab.
        ClickTab(explorer::ui::Tabs::Contents);
    }
    {
        SCOPED_TRACE("refreshing");
        ClickNode(KeyOf(QStringLiteral("B Item")));
        // The list of open paths is the measure of the refresh: equal after the refused one,
        // different after the one that opens the file again.
        const QStringList before = OpenPaths();
        ExpectLockBox();
        {
            ExclusiveHolder holder(team);
            Press(Tree(), Qt::Key_F5);
        }
        ExpectOneLockBoxShown(team);
        EXPECT_EQ(OpenPaths(), before) << "the held database stays open";
        Press(Tree(), Qt::Key_F5);
        EXPECT_NE(OpenPaths(), before) << "the database was opened again";
        // Compared by text and not by key, so the check holds whatever keys the nodes of the newly
        // opened database get.
        EXPECT_EQ(Tree().Nodes().Text(Selected()), QStringLiteral("B Item"));
        EXPECT_EQ(View().CodePane().toPlainText().trimmed(), code);
    }
    {
        SCOPED_TRACE("opening a database");
        components::DialogScript script;
        // Builds the path itself because `fourth` is declared further down. Both clicks on the
        // open command get this same answer.
        script.file = [&](const components::FileDialogRequest&) {
            return components::FileDialogAnswer { true, { folder + QStringLiteral("fourth.vxb") } };
        };
        const components::ScopedDialogScript scripted(script);
        const QString fourth = MakeDatabase(folder + QStringLiteral("fourth.vxb"), { false, { "E" } });
        // Opening has a caption of its own, so the two lock box helpers, which are tied to "Could
        // not read", do not fit; the text about the lock is the same.
        boxes->Expect({ { QStringLiteral("Could not open database") } });
        {
            ExclusiveHolder holder(fourth);
            Click(QStringLiteral("ID_FileOpen"));
        }
        EXPECT_EQ(boxes->Pending(), 0);
        EXPECT_TRUE(boxes->Shown().last().text.contains(QStringLiteral("Couldn't read '") + fourth
            + QStringLiteral("'; currently locked by another user.")))
            << boxes->Shown().last().text.toStdString();
        Click(QStringLiteral("ID_FileOpen"));
        EXPECT_TRUE(OpenPaths().contains(fourth));
    }
}

} // namespace
} // namespace vx::test
