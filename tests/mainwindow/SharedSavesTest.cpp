// The explorer's saves while another user holds a write on the file, through
// the real main window: whatever panes were edited, leaving the node gives one
// box in the user's terms, and the edits stay pending and on screen.
#include "MainWindowFixture.h"

#include "DbPartner.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/dao/Workspace.h"
#include "platform/richtext/ui/CodePane.h"
#include "platform/richtext/ui/RichTextBox.h"
#include "store/OpenDatabases.h"
#include "store/StoreContext.h"
#include "viewer/ui/ctlView.h"

#include <QTest>

namespace vx::test {
namespace {

// Helpers to reach an edit pane by its tab's caption and to type into it, shared by the roads of
// the test below.
class SharedSavesTest : public MainWindowTest {
protected:
    viewer::ui::ctlView& View() { return window->ctlView1(); }

    // Shows the view's tab with this caption; false when the node has none.
    bool ShowTab(const QString& caption)
    {
        for (int tab = 1; tab <= 6; ++tab) {
            if (View().TabCaption(tab) == caption) {
                View().SetActiveTab(tab);
                QTest::qWait(20);
                return true;
            }
        }
        return false;
    }
    // Serves the failure message of ShowTab's check: the six captions in tab order, parted by "|",
    // show which tabs the node did have.
    QString Captions()
    {
        QStringList captions;
        for (int tab = 1; tab <= 6; ++tab)
            captions.append(View().TabCaption(tab));
        return captions.join(u'|');
    }
    // Sends each character as a key event with its text to the pane itself, so the edit goes
    // through the pane's own key handling as typing does, unlike a text set by code. Key_unknown
    // leaves the text to say what was typed.
    static void Type(QWidget& pane, const QString& text)
    {
        pane.setFocus();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, &pane, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
};

TEST_F(SharedSavesTest, ASaveRefusedByALockGivesOneBoxAndKeepsTheEdits)
{
    using View_ = viewer::ui::ctlView;
    // The getters take the view as an argument and give a plain QWidget, which lets one table hold
    // panes of different classes.
    const auto code = [](const View_& view) -> QWidget& { return view.CodePane(); };
    const auto notes = [](const View_& view) -> QWidget& { return view.NotesPane(); };
    const auto example = [](const View_& view) -> QWidget& { return view.ExamplePane(); };
    struct Road {
        const char* name;
        const char* node; // "" the database
        // Tab caption and pane of each edit, made in this order. More than one entry means several
        // pending edits that must still give a single box.
        std::vector<std::pair<QString, std::function<QWidget&(const View_&)>>> edits;
    };
    const Road roads[] = {
        { "database notes", "", { { QStringLiteral("User Notes"), notes } } },
        { "folder notes", "A", { { QStringLiteral("User Notes"), notes } } },
        { "item notes", "A Item", { { QStringLiteral("User Notes"), notes } } },
        { "item example", "A Item", { { QStringLiteral("Example"), example } } },
        { "item code and notes", "A Item",
            { { QStringLiteral("Code"), code }, { QStringLiteral("User Notes"), notes } } },
    };
    SetSetting("Settings", "FirstRun", "False");
    SetSetting("Settings", "OnlyPublicVisible", "False");
    SetSetting("Settings", "AutoSave", "0");
    const QString path = MakeDatabase(folder + QStringLiteral("team.vxb"), { false, { "A", "B" } });
    Start({ path });
    window->ctlNavigator1().BuildTreeDatabase(1);
    window->Store().JetWorkspace.SetLockWait(200);
    // The node to leave for. No road edits it.
    const QString other = KeyOf(QStringLiteral("B Item"));
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const QString edited = *road.node ? KeyOf(QString::fromLatin1(road.node)) : QStringLiteral("DB001");
        // Three roads in a row edit A Item, and a refused save leaves the edited node selected.
        // Going to the other node first makes the next click a real change of node.
        ClickNode(other);
        ClickNode(edited);
        ASSERT_EQ(Selected(), edited);
        // Keeps the panes typed into, so their text can be looked at again after the refused save.
        QList<QWidget*> panes;
        for (const auto& [tab, pane] : road.edits) {
            ASSERT_TRUE(ShowTab(tab)) << tab.toStdString() << " among " << Captions().toStdString();
            panes.append(&pane(View()));
            Type(*panes.last(), QStringLiteral("typed "));
        }
        {
            DbPartner user;
            user.Expect(QStringLiteral("open ") + path);
            user.Expect(QStringLiteral("begin"));
            // Sets each value to itself: the data stays the same, but SQLite still takes the write
            // lock, which refuses other writers.
            user.Expect(QStringLiteral("exec UPDATE QmSysDb SET Value = Value"));
            // The boxes of all roads add up in one list, so the count is taken anew for each road
            // and must grow by exactly one.
            const qsizetype before = boxes->Shown().size();
            boxes->Expect({ { QStringLiteral("Could not save") } });
            ClickNode(other);
            EXPECT_EQ(boxes->Pending(), 0);
            ASSERT_EQ(boxes->Shown().size(), before + 1) << DescribeBox(boxes->Shown().last()).toStdString();
            const services::MessageRequest& box = boxes->Shown().last();
            EXPECT_EQ(box.caption, QStringLiteral("Could not save"));
            EXPECT_EQ(box.title, QStringLiteral("Could not save the record because it is locked"));
            EXPECT_TRUE(window->Store().PendingEdits.Modified);
            // The click on the other node must not go through: the selection stays on the node
            // whose edits are unsaved.
            EXPECT_EQ(Selected(), edited);
            for (QWidget* pane : panes) {
                // Read by property name, since the list holds plain QWidget pointers and the
                // panes' classes differ.
                const QString shown = pane->property("plainText").toString();
                EXPECT_TRUE(shown.contains(QStringLiteral("typed "))) << shown.toStdString();
            }
            user.Expect(QStringLiteral("rollback"));
        }
        // With the lock gone, a plain save must succeed. It also clears the pending edits, so the
        // next road starts with none.
        Click(QStringLiteral("ID_REditSave"));
        EXPECT_FALSE(window->Store().PendingEdits.Modified);
    }
    // Looks in the database and not on screen: the text typed on the first road must have been
    // stored by the save that followed the lock.
    EXPECT_TRUE(store::mDatabaseSupport::GetDbNotes(window->Store(), 1).contains(QStringLiteral("typed ")));
}

} // namespace
} // namespace vx::test
