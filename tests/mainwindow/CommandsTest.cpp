// The command states for each kind of selection, and the commands that
// settle pending edits first or leave the read-only library alone.
#include "MainWindowFixture.h"

#include "components/DialogScript.h"
#include "exchange/ui/ExplorerExchange.h"
#include "explorer/ui/NavigatorMenus.h"
#include "explorer/ui/ctlNavigator.h"
#include "mainwindow/Commands.h"
#include "platform/controls/ToolSet.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/FaultInjection.h"
#include "platform/richtext/ui/CodePane.h"
#include "services/NodeKeys.h"
#include "store/StoreContext.h"
#include "viewer/ui/CAttachmentsPane.h"
#include "viewer/ui/FPrint.h"
#include "viewer/ui/ctlProperties.h"
#include "viewer/ui/ctlView.h"
#include "viewer/ui/fProperties.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QPrinter>
#include <QTest>
#include <QTimer>

namespace vx::test {

namespace {

// One expectation: with this node selected, the tool has this state. Enabled and shown are
// separate, since a tool can be greyed but visible.
struct StateCase {
    const char* node; // the text of the node selected
    const char* tool;
    bool enabled;
    bool shown;
};

} // namespace

// A doubled ampersand stands for a real one and a single one marks an access key. In "A&&&B" the
// first two give "&" and the third is dropped, so "A&B" remains; "&&&&" is two pairs and gives
// "&&". A single ampersand at the very end, as in "End&", is dropped too.
TEST(ToolTipTest, CaptionsLoseTheirAccessKeysAndDotsAndGainTheShortcut)
{
    const std::pair<const char*, const char*> cases[] = {
        { "&Open...", "Open" },
        { "Save && Close", "Save & Close" },
        { "A&&&B", "A&B" },
        { "&&&&", "&&" },
        { "End&", "End" },
        { "Plain", "Plain" },
    };
    // With an empty shortcut the tip is the bare caption, without parentheses.
    for (const auto& [caption, tip] : cases)
        EXPECT_EQ(mainwindow::ToolTipFor(QString::fromUtf8(caption), {}), QString::fromUtf8(tip)) << caption;
    EXPECT_EQ(mainwindow::ToolTipFor(QStringLiteral("&Find..."), QStringLiteral("Ctrl+F")),
        QStringLiteral("Find (Ctrl+F)"));
}

TEST_F(MainWindowTest, ToolsFollowTheSelectedNode)
{
    SetSetting("Settings", "FirstRun", "False");
    const QString library = MakeDatabase(folder + QStringLiteral("lib.vxb"), { true, { "Lib" } });
    const QString user = MakeDatabase(folder + QStringLiteral("user.vxb"), { false, { "Own" } });
    // The order given here sets the numbers in the node keys: the library is DB001 and the user
    // database DB002, which the rows below name.
    Start({ library, user });
    window->ctlNavigator1().BuildTreeDatabase(1);
    window->ctlNavigator1().BuildTreeDatabase(2);

    // The pair false, true means greyed but still visible; false, false means gone from view. Rows
    // for one node follow each other, but each selects its node again and does not depend on the
    // row before.
    const StateCase cases[] = {
        // A user database: new folder yes, new item and delete no, no item export.
        { "DB002", "ID_FileNewFolder", true, true },
        { "DB002", "ID_REditDelete", false, true },
        { "DB002", "ID_ExportThisItem", false, true },
        { "DB002", "ID_NavigationUp", false, true },
        { "DB002", "ID_ItemContents", true, true },
        { "DB002", "ID_Example", false, false },
        { "DB002", "ID_FileClose", true, true },
        // A folder of the user database.
        { "Own", "ID_REditDelete", true, true },
        { "Own", "ID_NavigationUp", true, true },
        { "Own", "ID_Attachment", false, false },
        // An item of the user database: module, so Documentation and the item panes.
        { "Own Item", "ID_REditDelete", true, true },
        { "Own Item", "ID_ViewAttachmentsListView", true, true },
        { "Own Item", "ID_Example", true, true },
        { "Own Item", "ID_Attachment", true, true },
        { "Own Item", "ID_Preview", false, false },
        // The library is read-only.
        { "Lib", "ID_REditDelete", false, true },
        { "Lib", "ID_FileNewFolder", false, true },
        { "Lib Item", "ID_REditDelete", false, true },
    };
    for (const StateCase& c : cases) {
        const QString text = QString::fromLatin1(c.node);
        // A database node is named by its key, so "DB002" is used as it stands; folders and items
        // are named by their text and looked up, as "Own Item" is.
        const QString key = text.startsWith("DB") ? text : KeyOf(text);
        // Stops with the name of the node when the lookup finds nothing, since the states read
        // after a failed selection would belong to another node.
        ASSERT_FALSE(key.isEmpty()) << c.node;
        Select(key);
        EXPECT_EQ(Enabled(QString::fromLatin1(c.tool)), c.enabled) << c.node << " " << c.tool;
        EXPECT_EQ(Shown(QString::fromLatin1(c.tool)), c.shown) << c.node << " " << c.tool;
    }
    // The shown content tools get the five keys in order.
    Select(KeyOf(QStringLiteral("Own Item")));
    // Item Contents is the first visible content tool and so gets Alt+1. Preview is hidden for
    // this item and must not hold a key.
    EXPECT_EQ(window->Tools().Action(QStringLiteral("ID_ItemContents"))->shortcut(), QKeySequence("Alt+1"));
    EXPECT_TRUE(window->Tools().Action(QStringLiteral("ID_Preview"))->shortcut().isEmpty());
    // The exchange's tools are there once the tree has a node.
    for (const char* id : { "ID_ToolsImport", "ID_FileExportItem", "ID_ProcessVorlexLibraryUpdate" }) {
        EXPECT_TRUE(Enabled(QString::fromLatin1(id))) << id;
        EXPECT_FALSE(window->Tools().Action(QString::fromLatin1(id))->toolTip().contains("Not available"))
            << id;
    }
}

// Every tool of the selection rules, the empty-tree rules and the idle rules,
// for each kind of node in turn and then with no database open. A column
// holds one letter per state: E enabled and shown, D disabled and shown,
// H hidden and disabled, h hidden (its enabling left as it was), - not ruled.
TEST_F(MainWindowTest, EveryRuledToolFollowsEachKindOfSelectionAndAnEmptyTree)
{
    SetSetting("Settings", "FirstRun", "False");
    const QString user = MakeDatabase(folder + QStringLiteral("user.vxb"), { false, { "Own" } });
    const QString forms = MakeDatabase(folder + QStringLiteral("forms.vxb"), { false, { "Form" }, 1 });
    const QString documents = MakeDatabase(folder + QStringLiteral("docs.vxb"), { false, { "Doc" }, 71 });
    const QString library = MakeDatabase(folder + QStringLiteral("lib.vxb"), { true, { "Lib" } });
    // The numbers follow this order: user is DB001, forms DB002, documents DB003 and library
    // DB004. The states below rely on the first and the last.
    Start({ user, forms, documents, library });
    for (int index = 1; index <= 4; ++index)
        window->ctlNavigator1().BuildTreeDatabase(index);

    // user database, its folder, a form, a document, the library, its folder,
    // its module, no database.
    const QStringList states { "DB001", "Own", "Form Item", "Doc Item", "DB004", "Lib", "Lib Item", "" };
    // Each column needs eight letters, one for each state. For ID_FileNewItem, "DEEEDDDD" reads:
    // greyed on the user database itself, enabled on its folder, the form and the document, and
    // greyed on the library's three nodes and with nothing open.
    const std::pair<const char*, const char*> rows[] = {
        { "ID_FileNewFolder", "EEEEDDDD" },
        { "ID_FileNewItem", "DEEEDDDD" },
        { "ID_REditDelete", "DEEEDDDD" },
        { "ID_ExportThisItem", "DDEEDDED" },
        { "ID_FileClose", "EEEEEEED" },
        { "ID_FileSaveDatabaseAs", "EEEEEEED" },
        { "ID_ToolsCompactRepair", "EEEEEEED" },
        { "ID_ToolsRefresh", "EEEEEEED" },
        { "ID_Viewstyle", "EEEEEEEH" },
        { "ID_ViewAttachmentsListView", "DDEEDDED" },
        { "ID_NavigationUp", "DEEEDEED" },
        { "ID_FileExportItem", "EEEEEEED" },
        { "ID_FilePrint", "EEEEEEED" },
        { "ID_NavigationStop", "EEEEEEED" },
        { "ID_ProcessVorlexLibraryUpdate", "EEEEEEED" },
        { "ID_NavigationBack", "-------D" },
        { "ID_NavigationForward", "-------D" },
        { "ID_REditSave", "DDDDDDDD" },
        { "ID_REditCancel", "DDDDDDDD" },
        // The content tools: exactly the tabs of the node's tab set.
        { "ID_ItemContents", "EEEEEEEh" },
        { "ID_Preview", "HHEHHHHh" },
        { "ID_Documentation", "HHHHEEEh" },
        { "ID_UserNotes", "EEEHEEEh" },
        { "ID_Example", "HHEHHHEh" },
        { "ID_Attachment", "HHEEHHEh" },
    };
    const auto& tools = window->Tools();
    for (int state = 0; state < states.size(); ++state) {
        const QString& node = states[state];
        if (node.isEmpty()) {
            // Each close leaves another database's node selected, so that
            // Close Current Database goes on closing.
            for (int left = 4; left > 0; --left) {
                // Counts 4, 3, 2, 1 before the clicks, so a close that did nothing is caught at
                // the next round and not at the end.
                ASSERT_EQ(OpenPaths().size(), left) << Selected().toStdString();
                ASSERT_FALSE(Selected().isEmpty()) << left;
                Click(QStringLiteral("ID_FileClose"));
            }
            // The last column is only meaningful for an empty tree, so this is made certain before
            // any state is read.
            ASSERT_EQ(window->ctlNavigator1().CodeTree().Count(), 0);
        } else {
            Select(node.startsWith("DB") ? node : KeyOf(node));
        }
        // The idle rules run every 250 ms.
        QTest::qWait(400);
        for (const auto& [id, column] : rows) {
            const QString tool = QString::fromLatin1(id);
            const char want = column[state];
            if (want == '-')
                continue;
            // E and D both count as shown, H and h both as hidden.
            EXPECT_EQ(tools.IsVisible(tool), want == 'E' || want == 'D') << id << " at " << state;
            // For h only the visibility is checked. H is different: it also requires the tool to
            // be disabled.
            if (want != 'h') {
                EXPECT_EQ(tools.IsEnabled(tool), want == 'E') << id << " at " << state;
            }
        }
        // With no database open the content tools are hidden with no ruled enabling, and there is
        // no active tab to compare with.
        if (node.isEmpty())
            continue;
        // The shown content tools take the five keys in order, and for an item
        // the tool of the viewer's active tab is the checked one.
        const std::pair<const char*, const char*> contentTools[]
            = { { "ID_ItemContents", "" }, { "ID_Preview", "Preview" },
                  { "ID_Documentation", "Documentation" }, { "ID_UserNotes", "User Notes" },
                  { "ID_Example", "Example" }, { "ID_Attachment", "Attachments" } };
        const QString activeTab = window->ctlView1().ActiveTabCaption();
        // Goes up only for visible tools, so hidden ones leave no gap in the keys. For the
        // document only Item Contents and Attachments are shown, which gives Alt+1 and Alt+2, not
        // Alt+6.
        int next = 1;
        for (const auto& [id, tab] : contentTools) {
            const QString tool = QString::fromLatin1(id);
            const QKeySequence want
                = tools.IsVisible(tool) ? QKeySequence(QStringLiteral("Alt+%1").arg(next++)) : QKeySequence();
            EXPECT_EQ(tools.Action(tool)->shortcut(), want) << id << " at " << state;
            // Database and folder nodes are left out: the checked state is compared for the three
            // item nodes alone.
            if (node.endsWith(QLatin1String(" Item"))) {
                // ID_ItemContents has no caption in the table and is recognised by tab number 1
                // instead. The other tools have a caption, so for them first is false and the
                // caption of the active tab decides.
                const bool first = *tab == 0 && window->ctlView1().ActiveTab() == 1;
                EXPECT_EQ(tools.IsChecked(tool), first || activeTab == QLatin1String(tab))
                    << id << " at " << state << ", tab " << activeTab.toStdString();
            }
        }
        // A document's Attachments tool shows its second tab.
        if (node == QLatin1String("Doc Item")) {
            // This comes last in the round because it changes the active tab, which the checks
            // above have already read. The next round selects another node.
            Click(QStringLiteral("ID_Attachment"));
            EXPECT_EQ(window->ctlView1().ActiveTab(), 2);
            EXPECT_TRUE(tools.IsChecked(QStringLiteral("ID_Attachment")));
        }
    }
}

TEST_F(MainWindowTest, TheInformationPanesNewItemLinkOpensTheEmptyItemTab)
{
    // Records which tab each request starts on and returns an empty option, so no item type is
    // chosen.
    struct Chooser : exchange::ui::NewItemChooser {
        QList<int> tabs;
        QString GetOption(int initialTab) override
        {
            tabs.append(initialTab);
            return {};
        }
    } chooser;
    SetSetting("Settings", "FirstRun", "False");
    Start({ MakeDatabase(folder + QStringLiteral("one.vxb"), { false, { "Tools" } }) });
    window->ctlNavigator1().BuildTreeDatabase(1);
    Select(KeyOf(QStringLiteral("Tools")));
    // The chooser is a local object while the window belongs to the fixture, so it is taken out
    // again at the end of the test, before it goes out of scope.
    window->Exchange().SetChooser(&chooser);

    window->ctlView1().Information().ClickLink(QStringLiteral("Label16"));
    window->ctlView1().Information().ClickLink(QStringLiteral("Label15"));

    // The tabs are recorded in click order: Label16 asks for tab 3, then Label15 for tab 1.
    EXPECT_EQ(chooser.tabs, (QList<int> { 3, 1 }));
    window->Exchange().SetChooser(nullptr);
}

TEST_F(MainWindowTest, TheAttachmentsMenuAndTheViewMenuShowTheSameView)
{
    SetSetting("Settings", "FirstRun", "False");
    Start({ MakeDatabase(folder + QStringLiteral("one.vxb"), { false, { "Tools" } }) });
    window->ctlNavigator1().BuildTreeDatabase(1);
    const auto checked
        = [&](const char* id) { return window->Tools().Action(QLatin1String(id))->isChecked(); };

    // First direction: the command runs in the attachments pane, and the main window's tools have
    // to follow. Both tools are checked, so that a new mark that leaves the old one standing is
    // noticed.
    window->ctlView1().Attachments().RunCommand(QStringLiteral("ID_ViewAttachmentsListViewList"));
    EXPECT_TRUE(checked("ID_ViewAttachmentsListViewList"));
    EXPECT_FALSE(checked("ID_ViewAttachmentsListViewDetails"));
    // The choice is also written to the settings, as the text "False" for the list view.
    EXPECT_EQ(Setting("Settings", "AttachmentsView"), QStringLiteral("False"));

    // Other direction: the click is on the main window's tool, and both the pane's view and the
    // mark in its own menu have to follow.
    Click(QStringLiteral("ID_ViewAttachmentsListViewDetails"));
    EXPECT_EQ(window->ctlView1().Attachments().ListView(), 3);
    EXPECT_TRUE(window->ctlView1()
                    .Attachments()
                    .MenuAction(QStringLiteral("ID_ViewAttachmentsListViewDetails"))
                    ->isChecked());
}

TEST_F(MainWindowTest, ADocumentationLinkToARoutineSelectsItBeforeItsItemWasOpened)
{
    SetSetting("Settings", "FirstRun", "False");
    Start({ MakeDatabase(folder + QStringLiteral("lib.vxb"), { true, { "Lib" } }) });
    window->ctlNavigator1().BuildTreeDatabase(1);
    Select(KeyOf(QStringLiteral("Lib Item")));
    // The start must be the item itself and not a routine, or the check after the link would prove
    // nothing.
    ASSERT_TRUE(services::mGlobals::IsCodeNode(Selected()));

    // Emits the viewer's signal directly, with the folder, the item and the routine, in place of a
    // click on a link. The item's children were never opened in the tree, so the routine's node
    // has to be found on the way.
    emit window->ctlView1().OnSimulateNodeClickEx(
        QStringLiteral("Lib"), QStringLiteral("Lib Item"), QStringLiteral("Go"));

    EXPECT_TRUE(services::mGlobals::IsRoutineNode(Selected())) << Selected().toStdString();
    // The kind of node alone is not enough, as another routine would pass; the text shows that it
    // is the one named in the link.
    EXPECT_EQ(window->ctlNavigator1().CodeTree().Text(Selected()), QStringLiteral("Go"));
}

TEST_F(MainWindowTest, DeleteOnAProtectedLibraryNodeDoesNothing)
{
    SetSetting("Settings", "FirstRun", "False");
    const QString library = MakeDatabase(folder + QStringLiteral("lib.vxb"), { true, { "Lib" } });
    Start({ library });
    window->ctlNavigator1().BuildTreeDatabase(1);
    const QString folderKey = KeyOf(QStringLiteral("Lib"));
    Select(folderKey);
    // Focus goes to the tree before the command, and the short wait lets the focus events be
    // handled first.
    window->ctlNavigator1().Focus();
    QTest::qWait(20);
    // No box: the command does not even ask.
    Click(QStringLiteral("ID_EditDelete"));
    QTest::qWait(50);
    // Both results are needed: the node is still there, and no box was shown, so the command ended
    // before any question.
    EXPECT_TRUE(window->ctlNavigator1().CodeTree().Exists(folderKey));
    EXPECT_EQ(boxes->Shown().size(), 0);
}

TEST_F(MainWindowTest, RefreshReopensTheDatabaseUnderANewNumberAndSelectsTheNodeAgain)
{
    SetSetting("Settings", "FirstRun", "False");
    const QString one = MakeDatabase(folder + QStringLiteral("one.vxb"));
    const QString two = MakeDatabase(folder + QStringLiteral("two.vxb"), { false, { "Tools" } });
    const QString three = MakeDatabase(folder + QStringLiteral("three.vxb"));
    Start({ one, two, three });
    window->ctlNavigator1().BuildTreeDatabase(2);
    Select(KeyOf(QStringLiteral("Tools Item")));
    const QString before = Selected();
    // The second file opened is number 2. This is checked first because the replacement below
    // would change nothing if the prefix were another one.
    ASSERT_TRUE(before.startsWith("DB002"));

    Click(QStringLiteral("ID_ToolsRefresh"));
    QTest::qWait(50);

    // The reopened database gets the next free number after 1 to 3 and not its old one. Only the
    // prefix of the key changes, from DB002 to DB004, and the rest still names the same node.
    EXPECT_EQ(Selected(), QString(before).replace("DB002", "DB004"));
    // The reopened file moves to the end of the list.
    EXPECT_EQ(OpenPaths(), (QStringList { one, three, two }));
}

TEST_F(MainWindowTest, CommandsThatReopenDatabasesStopWhenPendingEditsCannotBeSaved)
{
    SetSetting("Settings", "FirstRun", "False");
    SetSetting("Settings", "AutoSave", "0");
    Start({ MakeDatabase(folder + QStringLiteral("one.vxb"), { false, { "Tools" } }) });
    window->ctlNavigator1().BuildTreeDatabase(1);
    Select(KeyOf(QStringLiteral("Tools Item")));
    const QString item = Selected();
    // A dialog that opened is closed, so that a failure cannot hang the test.
    QStringList opened;
    QTimer closer;
    // A modal window runs its own event loop, where this timer still fires. Without it, a command
    // that wrongly went on to its dialog would block inside Click().
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened << modal->objectName();
            modal->close();
        }
    });
    closer.start(100);
    for (const char* id : { "ID_ProcessVorlexLibraryUpdate", "ID_ToolsCompactRepair", "ID_ToolsRefresh" }) {
        // The edit is recorded anew for each command, so that every round starts with something to
        // save, whatever the one before left behind.
        window->Store().PendingEdits.Record(store::EditedPane::Code, item, item);
        window->SetChangedCodeText(QStringLiteral("' edited"));
        // The box is announced before the click because it appears while the click is still being
        // handled.
        boxes->Expect({ { "Could not save" } });
        // Makes the save fail. The fault is disarmed right after the click, so that it cannot hit
        // a later write if the command wrote nothing.
        dao::faults::FailWrite(1);
        Click(QString::fromLatin1(id));
        dao::faults::Disarm();
        // Longer than the 100 ms of the closing timer, so a dialog that opens late is still noted
        // and closed within this round.
        QTest::qWait(150);
        // Nothing pending means that the announced box really came, so the command did try to
        // save.
        EXPECT_EQ(boxes->Pending(), 0) << id;
        // The failed save must keep the edit. The unchanged key below shows that the database
        // stayed open, since reopening gives it a new number.
        EXPECT_TRUE(window->Store().PendingEdits.Modified) << id;
        EXPECT_EQ(Selected(), item) << id << ": the database was not reopened";
    }
    EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
    // The last round leaves its edit pending on purpose; it is dropped here so that it does not
    // reach the closing of the window.
    window->Store().PendingEdits.Clear();
}

TEST_F(MainWindowTest, ViewStyleChangeClearsTheHistory)
{
    SetSetting("Settings", "FirstRun", "False");
    const QString user = MakeDatabase(folder + QStringLiteral("user.vxb"), { false, { "Own", "Other" } });
    Start({ user });
    window->ctlNavigator1().BuildTreeDatabase(1);
    // Two selections are needed: moving from Own to Other is what gives Back somewhere to go.
    Select(KeyOf(QStringLiteral("Own")));
    Select(KeyOf(QStringLiteral("Other")));
    // Without this check the test would also pass if there had never been a history to clear.
    ASSERT_TRUE(Enabled(QStringLiteral("ID_NavigationBack")));

    window->ChooseViewStyle(1);

    EXPECT_FALSE(Enabled(QStringLiteral("ID_NavigationBack")));
    EXPECT_FALSE(Enabled(QStringLiteral("ID_NavigationForward")));
    // The chosen style is stored as two separate settings, and both are false for style 1.
    EXPECT_EQ(Setting("Settings", "OnlyPublicVisible"), QStringLiteral("False"));
    EXPECT_EQ(Setting("Settings", "NotesPaneVisible"), QStringLiteral("False"));
}

TEST_F(MainWindowTest, RecentFilesAreKeyedByPositionAndReopen)
{
    SetSetting("Settings", "FirstRun", "False");
    // The ampersand in the name is deliberate: in a caption it would be taken for an access key
    // unless it is doubled.
    const QString user = MakeDatabase(folder + QStringLiteral("R&D.vxb"));
    Start({ user });
    // The open file is not listed as recent. The list appears once the file has been closed.
    EXPECT_FALSE(Shown(QStringLiteral("ID_RecentFiles")));
    Click(QStringLiteral("ID_FileClose"));
    ASSERT_TRUE(OpenPaths().isEmpty());
    ASSERT_TRUE(Shown(QStringLiteral("ID_RecentFiles")));
    const QStringList entries = window->Tools().Entries(QStringLiteral("ID_RecentFiles"));
    ASSERT_EQ(entries.size(), 1);
    // The caption doubles the ampersand, so R&D.vxb is written as R&&D.vxb and shows as the real
    // name.
    EXPECT_TRUE(window->Tools().Caption(entries[0]).contains("R&&D.vxb"));
    // The click goes by the entry's key, not its caption. The path that opens must be the original
    // one, with a single ampersand.
    Click(entries[0]);
    EXPECT_EQ(OpenPaths(), QStringList { user });
}

} // namespace vx::test

namespace vx::test {

TEST_F(MainWindowTest, F6SwitchesBetweenThePanes)
{
    SetSetting("Settings", "FirstRun", "False");
    SetSetting("Settings", "OnlyPublicVisible", "False");
    const QString user = MakeDatabase(folder + QStringLiteral("user.vxb"), { false, { "Own" } });
    Start({ user });
    window->ctlNavigator1().BuildTreeDatabase(1);
    Select(KeyOf(QStringLiteral("Own Item")));
    // Focus is only reported for the active window, so the window is activated first and the
    // events get time to arrive.
    window->activateWindow();
    window->ctlNavigator1().Focus();
    QTest::qWait(50);
    QWidget* tree = QApplication::focusWidget();
    // Checks the starting point, since a key press sent to a widget outside the navigator would
    // test another switch.
    ASSERT_TRUE(tree && window->ctlNavigator1().isAncestorOf(tree));

    QTest::keyClick(tree, Qt::Key_F6);
    QWidget* pane = QApplication::focusWidget();
    ASSERT_TRUE(pane);
    // The shown code pane, where typing goes, not the viewer's frame.
    EXPECT_EQ(pane, static_cast<QWidget*>(&window->ctlView1().CodePane())) << pane->metaObject()->className();

    // The second key press goes to the widget that received the focus, as it would for a user, and
    // has to lead back into the tree.
    QTest::keyClick(pane, Qt::Key_F6);
    EXPECT_TRUE(window->ctlNavigator1().isAncestorOf(QApplication::focusWidget()));
}

} // namespace vx::test

namespace vx::test {

TEST_F(MainWindowTest, PrintAndPropertiesOpenTheirWindowsOnTheSelectedNode)
{
    SetSetting("Settings", "FirstRun", "False");
    SetSetting("Settings", "OnlyPublicVisible", "False");
    const QString user = MakeDatabase(folder + QStringLiteral("user.vxb"), { false, { "Own" } });
    const QString pdf = folder + QStringLiteral("Desk.pdf");
    components::DialogScript script;
    script.printers = components::PrinterList { { QStringLiteral("Desk") }, QStringLiteral("Desk") };
    components::ScopedDialogScript dialogs(script);
    // The replacement printer writes a PDF, so whether something was printed can be read from a
    // file. The factory is shared by all print dialogs and holds a reference to pdf, so the
    // previous one is kept and put back before the test ends.
    const auto previous = viewer::ui::FPrint::SetPrinterFactory([&](const QString&) {
        auto printer = std::make_shared<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    });
    Start({ user });
    window->ctlNavigator1().BuildTreeDatabase(1);
    const QString item = KeyOf(QStringLiteral("Own Item"));
    Select(item);

    // Cancel prints nothing; Print with Code ticked prints on the listed printer.
    for (const bool print : { false, true }) {
        bool answered = false;
        // Queued before the click because Click() does not return while the dialog is open. The
        // handler then runs in the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<viewer::ui::FPrint*>(QApplication::activeModalWidget());
            // A failed assertion here leaves only the handler, not the test, which is why answered
            // is checked again after the click.
            ASSERT_TRUE(dialog);
            answered = true;
            EXPECT_TRUE(dialog->Check(0)->isEnabled()) << "an item's code can be printed";
            // Ticks the first box and clears the other three, so the result does not depend on
            // what the dialog ticks by itself.
            for (int i = 0; i < 4; ++i)
                dialog->Check(i)->setChecked(i == 0);
            if (print)
                dialog->Print();
            else
                dialog->Cancel();
        });
        Click(QStringLiteral("ID_FilePrint"));
        EXPECT_TRUE(answered);
        // The file must exist exactly when Print was used: false in the first round, true in the
        // second.
        EXPECT_EQ(QFileInfo::exists(pdf), print);
    }
    viewer::ui::FPrint::SetPrinterFactory(previous);

    // Two steps up: from the item to its folder, and from the folder to the database node.
    const QString database = window->ctlNavigator1().tvwCode().Nodes().Parent(
        window->ctlNavigator1().tvwCode().Nodes().Parent(item));
    for (const QString& node : { item, database }) {
        QString shown;
        // Queued ahead of the command, as for the print dialog. The name is read before the window
        // is closed, and shown stays empty if another window or none came up.
        QTimer::singleShot(0, [&] {
            auto* properties = qobject_cast<viewer::ui::fProperties*>(QApplication::activeModalWidget());
            ASSERT_TRUE(properties);
            shown = properties->NameText();
            properties->close();
        });
        window->ctlNavigator1().tvwCode().Select(node);
        window->ctlNavigator1().Menus().atbNavigator_ToolClick(QStringLiteral("ID_Properties"));
        // Only the beginning is compared, so the window may show more after the node's text.
        EXPECT_TRUE(shown.startsWith(window->ctlNavigator1().tvwCode().Nodes().Text(node)))
            << shown.toStdString();
    }
}

} // namespace vx::test
