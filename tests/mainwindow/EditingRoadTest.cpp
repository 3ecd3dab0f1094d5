// The editing road through the real main window, with another user on the
// file: what is typed is saved into the node it was typed in, or stays on
// screen and pending, never into another row and never lost without a word.
#include "MainWindowFixture.h"

#include "DbPartner.h"
#include "explorer/ui/NodeSelection.h"
#include "explorer/ui/ctlNavigator.h"
#include "mainwindow/MainStatusBar.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "platform/richtext/ui/CodePane.h"
#include "platform/richtext/ui/RichTextBox.h"
#include "store/StoreContext.h"
#include "viewer/ui/ctlView.h"

#include <QTest>

namespace vx::test {
namespace {

const QString kStoredCode = QStringLiteral("Attribute VB_Name = \"M\"\r\nPublic Sub Go()\r\nEnd Sub\r\n");
const QString kSaveAsk = QStringLiteral("You can choose to save the changes or to discard them.");

class EditingRoadTest : public MainWindowTest {
protected:
    // Two top-level folders "A" and "B", each with its item, in the Full Code
    // Browse view (code is editable there), asking before it saves.
    void StartWithTwoItems()
    {
        SetSetting("Settings", "FirstRun", "False");
        SetSetting("Settings", "OnlyPublicVisible", "False");
        SetSetting("Settings", "AutoSave", "2");
        path = MakeDatabase(folder + QStringLiteral("one.vxb"), { false, { "A", "B" } });
        Start({ path });
        window->ctlNavigator1().BuildTreeDatabase(1);
        // A locked file answers in a fifth of a second rather than two.
        window->Store().JetWorkspace.SetLockWait(200);
    }

    viewer::ui::ctlView& View() { return window->ctlView1(); }
    controls::TreeView& Tree() { return window->ctlNavigator1().tvwCode(); }
    QString Status() { return window->StatusPanels().PanelText(mainwindow::Panels::Status); }

    // A step with the arrow key in the tree, processed after the pause.
    void StepDown()
    {
        Tree().setFocus();
        QTest::keyClick(&Tree(), Qt::Key_Down);
        WaitForDeferredSelection();
    }
    void WaitForDeferredSelection()
    {
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !window->ctlNavigator1().Selection().DeferredPending(); }, 3000));
        QTest::qWait(20);
    }

    static void Type(QWidget& pane, const QString& text)
    {
        for (const QChar c : text) {
            if (c == u'\n')
                QTest::keyClick(&pane, Qt::Key_Return);
            else
                QTest::sendKeyEvent(QTest::Click, &pane, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    void TypeInCode(const QString& text)
    {
        View().SetCodeCursor(0);
        Type(View().CodePane(), text);
    }

    Variant Stored(const QString& table, const QString& name, const QString& field)
    {
        auto rows = window->Store().OpenDatabases.OpenDbDatabase(1)->OpenQuery(QStringLiteral("SELECT ")
                + field + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE Name = ?"),
            { Variant(name) });
        return rows->IsEOF() ? Variant::Null() : rows->Value(field);
    }
    QString StoredCode(const QString& item)
    {
        return Stored(QStringLiteral("CodeChunks"), item, QStringLiteral("Code")).SafeString();
    }

    // The other user, with the file open.
    std::unique_ptr<DbPartner> OtherUser()
    {
        auto partner = std::make_unique<DbPartner>();
        partner->Expect(QStringLiteral("open ") + path);
        return partner;
    }
    // The other user holds a write transaction: every write of ours waits and fails.
    std::unique_ptr<DbPartner> LockDatabase()
    {
        auto partner = OtherUser();
        partner->Expect(QStringLiteral("begin"));
        partner->Expect(QStringLiteral("exec UPDATE QmSysDb SET Value = Value"));
        return partner;
    }

    QString path;
};

// Where the user was typing when the save of leaving was refused, and how the
// user tried to leave.
enum class Leave { Click, ArrowKey, Back };
struct RefusedLeave {
    const char* name;
    const char* editedNode;
    bool notes; // the notes pane, else the code pane
    Leave leave;
    const char* refusal; // the box that reports the refused save
};

TEST_F(EditingRoadTest, EditsAfterARefusedLeaveAreSavedIntoTheirOwnNodeOnly)
{
    const RefusedLeave roads[] = {
        { "code, then a click on another item", "A Item", false, Leave::Click, "Could not save" },
        { "code, then the arrow key", "A Item", false, Leave::ArrowKey, "Could not save" },
        { "code, then Back", "A Item", false, Leave::Back, "Could not save" },
        { "folder notes, then a click on an item", "A", true, Leave::Click, "Could not save" },
    };
    StartWithTwoItems();
    const QString other = KeyOf(QStringLiteral("B Item"));
    for (const RefusedLeave& road : roads) {
        SCOPED_TRACE(road.name);
        const QString edited = KeyOf(QString::fromLatin1(road.editedNode));
        const QString before = StoredCode(QString::fromLatin1(road.editedNode));
        // Back leads to the item shown before.
        ClickNode(other);
        ClickNode(edited);
        ASSERT_EQ(Selected(), edited);
        const QString historyTag = context->HistoryList.CurrentItemTag();
        View().SetActiveTab(road.notes ? 2 : 1);
        QWidget& pane = road.notes ? static_cast<QWidget&>(View().NotesPane()) : View().CodePane();
        if (road.notes)
            Type(pane, QStringLiteral("first "));
        else
            TypeInCode(QStringLiteral("' first\n"));
        {
            const auto user = LockDatabase();
            boxes->Expect({ { kSaveAsk, QStringLiteral("&Save") }, { QString::fromLatin1(road.refusal) } });
            switch (road.leave) {
            case Leave::Click:
                ClickNode(other);
                break;
            case Leave::ArrowKey:
                StepDown();
                break;
            case Leave::Back:
                Click(QStringLiteral("ID_NavigationBack"));
                WaitForDeferredSelection();
                break;
            }
            EXPECT_EQ(boxes->Pending(), 0);
            EXPECT_EQ(context->HistoryList.CurrentItemTag(), historyTag);
            EXPECT_EQ(Selected(), edited);
            EXPECT_EQ(View().ShownNodeKey(), edited);
            EXPECT_EQ(window->Store().ViewedNodeKey, edited);
            if (road.notes)
                Type(pane, QStringLiteral("second "));
            else
                Type(pane, QStringLiteral("' second\n"));
            user->Expect(QStringLiteral("rollback"));
        }
        Click(QStringLiteral("ID_REditSave"));
        EXPECT_EQ(Status(), QStringLiteral("Saving changes - done."));
        EXPECT_FALSE(window->Store().PendingEdits.Modified);
        EXPECT_EQ(StoredCode(QStringLiteral("B Item")), kStoredCode);
        EXPECT_TRUE(Stored(QStringLiteral("CodeChunks"), QStringLiteral("B Item"), QStringLiteral("Notes"))
                        .SafeString()
                        .isEmpty());
        if (road.notes) {
            const QString notes = Stored(
                QStringLiteral("Categories"), QString::fromLatin1(road.editedNode), QStringLiteral("Notes"))
                                      .SafeString();
            EXPECT_TRUE(notes.contains(QStringLiteral("first second"))) << notes.toStdString();
        } else {
            EXPECT_EQ(StoredCode(QString::fromLatin1(road.editedNode)),
                QStringLiteral("' first\r\n' second\r\n") + before);
        }
    }
}

TEST_F(EditingRoadTest, ASaveIntoANodeAnotherUserDeletedFailsAndKeepsTheEdits)
{
    struct Case {
        const char* name;
        const char* node;
        int tab; // 1 the code, 2 the notes
        int otherTab; // another tab of the node, chosen after the delete
        const char* deletion;
        const char* box;
    };
    const Case cases[] = {
        { "the code of an item, then its notes tab", "A Item", 1, 2,
            "DELETE FROM CodeChunks WHERE Name = 'A Item'", "The item no longer exists" },
        { "the notes of an item, then its example tab", "B Item", 2, 3,
            "DELETE FROM CodeChunks WHERE Name = 'B Item'", "The item no longer exists" },
        { "the notes of a folder, then its information tab", "B", 2, 1,
            "DELETE FROM Categories WHERE Name = 'B'", "The folder no longer exists" },
    };
    StartWithTwoItems();
    const auto other = OtherUser();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClickNode(KeyOf(QString::fromLatin1(c.node)));
        View().SetActiveTab(c.tab);
        QWidget& pane = c.tab == 1 ? static_cast<QWidget&>(View().CodePane()) : View().NotesPane();
        const auto shown = [&] { return c.tab == 1 ? View().CodePane().Code() : View().NotesPane().Text(); };
        if (c.tab == 1)
            TypeInCode(QStringLiteral("' mine\n"));
        else
            Type(pane, QStringLiteral("mine"));
        const QString typed = shown();
        const QString caption = View().ActiveTabCaption();
        other->Expect(QStringLiteral("exec ") + QString::fromLatin1(c.deletion));
        // Another tab of the gone node: the box, and the edits' pane stays, read-only.
        boxes->Expect({ { QStringLiteral("Error opening item"), QStringLiteral("&No") } });
        View().SetActiveTab(c.otherTab);
        EXPECT_EQ(boxes->Pending(), 0);
        EXPECT_TRUE(pane.isVisible());
        EXPECT_EQ(View().ActiveTabCaption(), caption);
        EXPECT_EQ(
            window->StatusPanels().PanelText(mainwindow::Panels::ReadOnly), QStringLiteral("Read-only"));
        Type(pane, QStringLiteral("x"));
        EXPECT_EQ(shown(), typed) << "read-only";

        // The save says the changes are still shown, and so they are.
        boxes->Expect({ { QString::fromLatin1(c.box), QStringLiteral("&OK") } });
        Click(QStringLiteral("ID_REditSave"));
        EXPECT_EQ(boxes->Pending(), 0);
        EXPECT_EQ(Status(), QStringLiteral("Saving changes - postponed."));
        EXPECT_TRUE(window->Store().PendingEdits.Modified);
        EXPECT_TRUE(pane.isVisible());
        EXPECT_EQ(shown(), typed) << "still on screen to be copied";

        // Discarding is the way on; then nothing of the node is left to show.
        Click(QStringLiteral("ID_REditCancel"));
        EXPECT_FALSE(window->Store().PendingEdits.Modified);
        boxes->Expect({ { QStringLiteral("Error opening item"), QStringLiteral("&No") } });
        View().SetActiveTab(c.otherTab);
        EXPECT_EQ(boxes->Pending(), 0);
        EXPECT_EQ(View().CurrentPaneState(), viewer::PaneState::None);
    }
}

TEST_F(EditingRoadTest, AnEditWhileTheViewedKeyNamesAnotherNodeIsReportedAndKeptWithItsOwnNode)
{
    // No road of the window leads here: every change of the shown node
    // settles the edits first. One that set the viewed key alone would hand
    // what is typed in A to B, as the refused leave once did.
    StartWithTwoItems();
    const QString a = KeyOf(QStringLiteral("A Item"));
    ClickNode(a);
    TypeInCode(QStringLiteral("' first\n"));
    window->Store().ViewedNodeKey = KeyOf(QStringLiteral("B Item"));
    boxes->Expect({ { QStringLiteral("Application error") } });
    TypeInCode(QStringLiteral("' second\n"));
    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_EQ(window->Store().PendingEdits.EditedNodeKey, a);
    EXPECT_EQ(window->Store().ViewedNodeKey, a);
    Click(QStringLiteral("ID_REditSave"));
    EXPECT_EQ(StoredCode(QStringLiteral("A Item")), QStringLiteral("' second\r\n' first\r\n") + kStoredCode);
    EXPECT_EQ(StoredCode(QStringLiteral("B Item")), kStoredCode);
}

// What another user did to the node about to be clicked.
struct GoneNode {
    const char* name;
    const char* change;
    const char* clicked;
};

class GoneNodeTest : public EditingRoadTest, public testing::WithParamInterface<GoneNode> { };

TEST_P(GoneNodeTest, ShowsAnEmptyReadOnlyPaneAfterTheBox)
{
    StartWithTwoItems();
    const QString clicked = KeyOf(QString::fromLatin1(GetParam().clicked));
    Tree().EnsureVisible(clicked);
    ClickNode(KeyOf(QStringLiteral("A Item")));
    ASSERT_EQ(View().CurrentPaneState(), viewer::PaneState::Code);
    ASSERT_TRUE(View().CodePane().isVisible());
    OtherUser()->Expect(QStringLiteral("exec ") + QString::fromLatin1(GetParam().change));
    boxes->Expect({ { QStringLiteral("Error opening item"), QStringLiteral("&No") } });
    ClickNode(clicked);
    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_EQ(View().CurrentPaneState(), viewer::PaneState::None);
    EXPECT_FALSE(View().CodePane().isVisible()) << "the previous item's code is not left on screen";
    EXPECT_FALSE(View().NotesPane().isVisible());
    EXPECT_EQ(window->StatusPanels().PanelText(mainwindow::Panels::ReadOnly), QStringLiteral("Read-only"));
}

INSTANTIATE_TEST_SUITE_P(EditingRoad, GoneNodeTest,
    testing::Values(GoneNode { "ItemMoved",
                        "UPDATE CodeChunks SET Categ = (SELECT Categ FROM Categories WHERE Name = 'A') "
                        "WHERE Name = 'B Item'",
                        "B Item" },
        GoneNode { "ItemDeleted", "DELETE FROM CodeChunks WHERE Name = 'B Item'", "B Item" },
        GoneNode { "FolderDeleted", "DELETE FROM Categories WHERE Name = 'B'", "B" }),
    [](const testing::TestParamInfo<GoneNode>& info) { return std::string(info.param.name); });

TEST_F(EditingRoadTest, ASaveOverAnotherUsersSaveAsksFirst)
{
    StartWithTwoItems();
    ClickNode(KeyOf(QStringLiteral("A Item")));
    TypeInCode(QStringLiteral("' mine\n"));
    const QString mine = View().CodePane().Code();
    const QString theirs = QStringLiteral("Rem theirs ") + kStoredCode;
    OtherUser()->Expect(
        QStringLiteral("exec UPDATE CodeChunks SET Code = 'Rem theirs ' || Code WHERE Name = 'A Item'"));

    boxes->Expect({ { QStringLiteral("'A Item'"), QStringLiteral("&No") } });
    Click(QStringLiteral("ID_REditSave"));
    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_EQ(StoredCode(QStringLiteral("A Item")), theirs);
    EXPECT_TRUE(window->Store().PendingEdits.CodeModified);
    EXPECT_EQ(Status(), QStringLiteral("Saving changes - postponed."));
    EXPECT_EQ(View().CodePane().Code(), mine);

    boxes->Expect({ { QStringLiteral("'A Item'"), QStringLiteral("&Yes") } });
    Click(QStringLiteral("ID_REditSave"));
    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_EQ(StoredCode(QStringLiteral("A Item")), mine);
    EXPECT_EQ(Status(), QStringLiteral("Saving changes - done."));

    // Our own save is no other user's: the next one asks nothing.
    TypeInCode(QStringLiteral("' again\n"));
    Click(QStringLiteral("ID_REditSave"));
    EXPECT_EQ(StoredCode(QStringLiteral("A Item")), QStringLiteral("' again\r\n") + mine);
}

TEST_F(EditingRoadTest, ATabChosenDuringTheKeyboardPauseShowsTheShownItemsPane)
{
    StartWithTwoItems();
    window->Store().OpenDatabases.OpenDbDatabase(1)->Execute(
        QStringLiteral("UPDATE CodeChunks SET Notes = 'notes of B' WHERE Name = 'B Item'"));
    const QString a = KeyOf(QStringLiteral("A Item"));
    // B's folder open, so that two steps down from A Item reach B Item.
    ClickNode(KeyOf(QStringLiteral("B Item")));
    ClickNode(a);
    // Before the pause after the steps ends, the notes tab.
    Tree().setFocus();
    QTest::keyClick(&Tree(), Qt::Key_Down);
    QTest::keyClick(&Tree(), Qt::Key_Down);
    ASSERT_TRUE(window->ctlNavigator1().Selection().DeferredPending());
    Click(QStringLiteral("ID_UserNotes"));
    EXPECT_FALSE(View().NotesPane().Text().contains(QStringLiteral("notes of B")));
    Type(View().NotesPane(), QStringLiteral("mine"));
    boxes->Expect({ { kSaveAsk, QStringLiteral("&Save") } });
    WaitForDeferredSelection();
    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_EQ(View().ShownNodeKey(), KeyOf(QStringLiteral("B Item")));
    const QString notesOfA
        = Stored(QStringLiteral("CodeChunks"), QStringLiteral("A Item"), QStringLiteral("Notes"))
              .SafeString();
    EXPECT_TRUE(notesOfA.contains(QStringLiteral("mine"))) << notesOfA.toStdString();
    EXPECT_FALSE(notesOfA.contains(QStringLiteral("notes of B"))) << notesOfA.toStdString();
    EXPECT_EQ(
        Stored(QStringLiteral("CodeChunks"), QStringLiteral("B Item"), QStringLiteral("Notes")).SafeString(),
        QStringLiteral("notes of B"));
}

} // namespace
} // namespace vx::test
