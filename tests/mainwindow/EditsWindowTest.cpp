// The editing road through the real main window, navigator, viewer and store
// together, as a user clicks: saving without the routine parser, attaching
// several files at once, importing texts with any line ends, renaming under
// a search list, deleting a damaged branch, searching items in no folder and
// changing the view style with routines listed, in folders and in none.
#include "LabelEditing.h"
#include "MainWindowFixture.h"
#include "UnregisteredServer.h"

#include "components/DialogScript.h"
#include "exchange/ui/ExplorerExchange.h"
#include "explorer/ui/ItemList.h"
#include "explorer/ui/SearchPane.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "platform/richtext/ui/CodePane.h"
#include "services/ErrorReport.h"
#include "services/NodeKeys.h"
#include "store/StoreContext.h"
#include "viewer/ui/CAttachmentsPane.h"
#include "viewer/ui/ctlView.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>
#include <utility>

namespace vx::test {
namespace {

namespace keys = services::mGlobals;

// Answers the question of what kind of item to create with one keyword fixed in advance, whatever
// number it is asked with, so that an import runs through without a dialog.
class Chooser : public exchange::ui::NewItemChooser {
public:
    QString GetOption(int) override { return keyword; }
    QString keyword;
};

// The helpers reach the program through the window's own controls, so those that use the window
// need Start to have run. Settings, and rows that the first build of the tree must find, are
// written before it.
class EditsWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Written before any test calls Start, so that the window comes up as one that has already
        // run once.
        SetSetting("Settings", "FirstRun", "False");
    }

    // Rows written through a connection of another user's, not the window's.
    static void Write(const QString& path, const QStringList& statements)
    {
        // The workspace is declared before the database and so outlives it: on return the
        // transaction goes first, then the connection, then the workspace. Nothing of this second
        // user stays open beside the window.
        dao::Workspace workspace;
        const std::unique_ptr<dao::Database> database = workspace.OpenDatabase(path);
        dao::Transaction transaction(workspace);
        for (const QString& sql : statements)
            database->Execute(sql);
        // Reached only when every statement has run, so the rows become visible to the window's
        // connection together.
        transaction.Commit();
    }
    controls::TreeView& Tree() { return window->ctlNavigator1().tvwCode(); }
    controls::TreeModel& Nodes() { return window->ctlNavigator1().CodeTree(); }
    QStringList ChildTexts(const QString& key)
    {
        QStringList texts;
        // Gives the direct children only, in the order of the tree. Tests compare the whole list,
        // so a child that is no routine, or a routine listed twice, fails them as well.
        for (const QString& child : Nodes().Children(key))
            texts.append(Nodes().Text(child));
        return texts;
    }
    // Asks the model what a view asks before it draws the button. A true answer does not prove
    // that the routines are loaded, which is why tests also expand the node and compare
    // ChildTexts.
    bool HasExpandButton(const QString& key) { return Nodes().hasChildren(Nodes().IndexOf(key)); }
    // Typed at the end of the shown code, as the user types.
    void TypeAtEnd(const QString& text)
    {
        richtext::ui::CodePane& pane = window->ctlView1().CodePane();
        pane.setFocus();
        // Keys go in where the caret stands, so it is moved first; otherwise the text would land
        // wherever the last selection or click had left it.
        pane.moveCursor(QTextCursor::End);
        QTest::keyClicks(&pane, text);
    }
    // Acts at the caret as it stands and does not move it, so it relies on an earlier TypeAtEnd
    // having left the caret at the end.
    void NewLine() { QTest::keyClick(&window->ctlView1().CodePane(), Qt::Key_Return); }
    QString ShownCode() { return window->GetChangedCodeText(); }
    // Every test opens a single database, which has index 1. The result is dereferenced unchecked,
    // so that database must be open by then.
    dao::Database& Database() { return *window->Store().OpenDatabases.OpenDbDatabase(1); }
    QStringList StoredRoutines(const QString& itemKey)
    {
        // Ordered by line, so the names come in the order in which the routines stand in the code.
        // The node key carries the CodeId that the rows are looked up by.
        auto rows
            = Database().OpenQuery(QStringLiteral("SELECT Name FROM Members WHERE CodeId = ? ORDER BY Line"),
                { Variant(keys::GetRecordId(itemKey)) });
        QStringList names;
        for (; !rows->IsEOF(); rows->MoveNext())
            names.append(rows->Value(QStringLiteral("Name")).SafeString());
        return names;
    }
    QString StoredCode(const QString& itemKey)
    {
        auto rows = Database().OpenQuery(QStringLiteral("SELECT Code FROM CodeChunks WHERE CodeId = ?"),
            { Variant(keys::GetRecordId(itemKey)) });
        // An item without a row gives the same empty text as an item without code; the tests
        // therefore compare with text that is not empty.
        return rows->IsEOF() ? QString() : rows->Value(QStringLiteral("Code")).SafeString();
    }
    // Runs a search from the Search tab as its button does; the hits as
    // "name | location".
    QStringList Search(const QString& text)
    {
        auto& search = window->ctlNavigator1().Search();
        window->ctlNavigator1().SelectTabItem(explorer::ui::Tabs::Search);
        search.cmbSearch().setEditText(text);
        // The button's handler is called directly and the list is read straight afterwards, so the
        // search must have filled it by the time the handler returns.
        search.cmdSearch_Click();
        return Hits();
    }
    // Reads the list as it stands without searching again. That lets the renaming test see whether
    // old hits were cleared.
    QStringList Hits()
    {
        QStringList hits;
        auto& list = window->ctlNavigator1().Search().lstSearch();
        // Column 0 holds the name and column 1 the path from the database down, as in "Tools Item
        // | user\Tools". An item in no folder has only the database there: "Loose | user".
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            hits.append(
                list.topLevelItem(i)->text(0) + QStringLiteral(" | ") + list.topLevelItem(i)->text(1));
        return hits;
    }
    // F2 on the node, the name typed and Enter, as in the tree.
    void Rename(const QString& key, const QString& name)
    {
        // A search leaves the Search tab in front, so the tree's tab is brought back before the
        // tree is given the focus and F2.
        window->ctlNavigator1().SelectTabItem(explorer::ui::Tabs::Contents);
        Select(key);
        Tree().setFocus();
        QTest::keyClick(&Tree(), Qt::Key_F2);
        TypeLabel(Tree(), name);
        // The node is found under the key it had before, so a rename must keep the key. A failed
        // ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_EQ(Nodes().Text(key), name);
    }
};

// With the parser gone, a save must still write the code but leave the stored and listed routines
// alone: an empty result from a parser that did not run must not be taken for a text without
// routines.
TEST_F(EditsWindowTest, SavesWithoutTheRoutineParserKeepTheRoutinesAndReportEachTime)
{
    SetSetting("Settings", "OnlyPublicVisible", "False"); // Full Code Browse: the code is editable
    const QString user = MakeDatabase(folder + QStringLiteral("user.vxb"), { false, { "Tools" } });
    Start({ user });
    // The keys below are looked up after this call, once the tree of the database at index 1 has
    // been built.
    window->ctlNavigator1().BuildTreeDatabase(1);
    const QString item = KeyOf(QStringLiteral("Tools Item"));
    Tree().SetExpanded(KeyOf(QStringLiteral("Tools")), true);
    Tree().SetExpanded(item, true);
    // The routine is listed before the first save, so the checks in the loop would notice if a
    // save dropped it.
    ASSERT_EQ(ChildTexts(item), QStringList { QStringLiteral("Go") });
    Select(item);

    UnregisteredServer unregistered("libQmRoutineParser.so");
    // Two rounds, because a failure reported only the first time would pass with one. No line
    // break is typed between them, so after the second the text ends with "' save 1' save 2".
    for (int save = 1; save <= 2; ++save) {
        TypeAtEnd(QStringLiteral("' save %1").arg(save));
        // Queued before the click, as the box comes up while the click is being handled. Nothing
        // pending afterwards means that it was really shown.
        boxes->Expect({ { QStringLiteral("Application error") } });
        Click(QStringLiteral("ID_REditSave"));
        EXPECT_EQ(boxes->Pending(), 0) << "save " << save << ": the failure is reported every time";
        EXPECT_TRUE(StoredCode(item).endsWith(QStringLiteral("' save %1").arg(save))) << "save " << save;
        EXPECT_EQ(StoredRoutines(item), QStringList { QStringLiteral("Go") }) << "save " << save;
        EXPECT_EQ(ChildTexts(item), QStringList { QStringLiteral("Go") }) << "save " << save;
    }

    // With the parser back, the next save lists the routines of the new text.
    unregistered.Restore();
    // The last line is now a comment, "' save 1' save 2". Without a line break the declaration
    // typed next would become part of that comment and no routine would be found.
    NewLine();
    TypeAtEnd(QStringLiteral("Public Sub Later()"));
    NewLine();
    TypeAtEnd(QStringLiteral("End Sub"));
    Click(QStringLiteral("ID_REditSave"));
    // Later was typed below the code that holds Go, so ordering by line puts it second.
    EXPECT_EQ(StoredRoutines(item), (QStringList { QStringLiteral("Go"), QStringLiteral("Later") }));
    EXPECT_TRUE(ChildTexts(item).contains(QStringLiteral("Later")))
        << ChildTexts(item).join(u',').toStdString();
}

TEST_F(EditsWindowTest, SeveralFilesChosenAtOnceAreAllAttached)
{
    const QString user = MakeDatabase(folder + QStringLiteral("user.vxb"), { false, { "Tools" } });
    const QString files = NewFolder(QStringLiteral("chosen"));
    // Two short texts, one with a space in its name, and a binary file of 20,000 bytes, so that
    // both names and contents of different sizes are compared.
    const QList<std::pair<QString, QByteArray>> chosen { { QStringLiteral("notes.txt"), "some notes" },
        { QStringLiteral("data.bin"), QByteArray(20000, '\x5a') },
        { QStringLiteral("read me.txt"), "read me" } };
    QStringList paths;
    for (const auto& [name, bytes] : chosen) {
        WriteFile(files + name, bytes);
        paths.append(files + name);
    }
    Start({ user });
    window->ctlNavigator1().BuildTreeDatabase(1);
    const QString item = KeyOf(QStringLiteral("Tools Item"));
    Select(item);
    Click(QStringLiteral("ID_Attachment"));
    // The attachments must be the tab in front before their menu is used; if they are not, the
    // rest would test nothing and the test stops.
    ASSERT_EQ(window->ctlView1().ActiveTabCaption(), QStringLiteral("Attachments"));

    components::DialogScript script;
    // The answer refers to paths, which must live as long as the script is in force. The scoped
    // script is declared after both and so ends first.
    script.file = [&](const components::FileDialogRequest& request) {
        // The script would hand three paths even to a dialog meant for one file, so the request
        // itself is checked for allowing several.
        EXPECT_TRUE(request.multiSelect);
        return components::FileDialogAnswer { true, paths };
    };
    const components::ScopedDialogScript scripted(script);
    window->ctlView1().Attachments().MenuAction(QStringLiteral("ID_AttachFiles"))->trigger();

    viewer::ui::CAttachmentsPane& list = window->ctlView1().Attachments();
    QStringList listed;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        listed.append(list.topLevelItem(i)->text(0));
    // The files are listed in the order they were chosen, not by name: sorting would put data.bin
    // first.
    EXPECT_EQ(listed,
        (QStringList {
            QStringLiteral("notes.txt"), QStringLiteral("data.bin"), QStringLiteral("read me.txt") }));
    for (const auto& [name, bytes] : chosen) {
        auto rows = Database().OpenQuery(
            QStringLiteral("SELECT File FROM Attachments WHERE CodeID = ? AND FileName = ?"),
            { Variant(keys::GetRecordId(item)), Variant(name) });
        ASSERT_FALSE(rows->IsEOF()) << name.toStdString();
        // Compares the stored bytes whole, so a file that was cut short or changed on the way in
        // fails even though its name is listed.
        EXPECT_EQ(rows->Value(QStringLiteral("File")).ToBytes(), bytes) << name.toStdString();
    }
}

// A module of real shapes, joined with the given line ends; the last line
// ends with lastEnd ("" for a file without a final line end).
QString ModuleText(const QString& name, const QString& lineEnd, const QString& lastEnd)
{
    // Both branches of the #If declare GetTickCount, so four declarations give three different
    // names: GetTickCount, Ticks and Pause.
    const QStringList lines { QStringLiteral("Attribute VB_Name = \"%1\"").arg(name),
        QStringLiteral("Option Explicit"), QString(), QStringLiteral("#If VBA7 Then"),
        QStringLiteral("Private Declare PtrSafe Function GetTickCount Lib \"kernel32\" () As Long"),
        QStringLiteral("#Else"),
        QStringLiteral("Private Declare Function GetTickCount Lib \"kernel32\" () As Long"),
        QStringLiteral("#End If"), QString(), QStringLiteral("' Milliseconds since the start."),
        QStringLiteral("Public Function Ticks() As Long"), QStringLiteral("    Ticks = GetTickCount"),
        QStringLiteral("End Function"), QString(), QStringLiteral("Public Sub Pause(ByVal Ms As Long)"),
        QStringLiteral("    Dim t As Long: t = Ticks"), QStringLiteral("End Sub") };
    // The join puts 16 line ends between the 17 lines and none after the last, so lastEnd alone
    // decides how the text ends.
    return lines.join(lineEnd) + lastEnd;
}

// Whatever ends the lines in the file, the stored code and the shown code must have CR LF
// throughout, and the leading Attribute line must be gone. A missing last line end stays missing.
TEST_F(EditsWindowTest, ImportedTextsShowTheirCodeAndRoutinesWhateverTheirLineEnds)
{
    SetSetting("Settings", "OnlyPublicVisible", "False");
    const QString user = MakeDatabase(folder + QStringLiteral("user.vxb"), { false, { "Tools" } });
    const QString files = NewFolder(QStringLiteral("sources"));
    // The name serves as the file's name and as the module's VB_Name, so the item can be found by
    // it whichever of the two the import uses.
    const struct {
        const char* name;
        QString lineEnd;
        QString lastEnd;
    } cases[] = {
        { "LfOnly", QStringLiteral("\n"), QStringLiteral("\n") },
        { "CrLf", QStringLiteral("\r\n"), QStringLiteral("\r\n") },
        { "MixedLast", QStringLiteral("\n"), QStringLiteral("\r\n") },
        { "NoFinalEnd", QStringLiteral("\n"), QString() },
    };
    QStringList paths;
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        WriteFile(files + name + QStringLiteral(".bas"), ModuleText(name, c.lineEnd, c.lastEnd).toLatin1());
        paths.append(files + name + QStringLiteral(".bas"));
    }
    // One whose only CR LF ends its first line.
    QString firstOnly = ModuleText(QStringLiteral("FirstOnly"), QStringLiteral("\n"), QStringLiteral("\n"));
    // Puts the CR before the first LF only. This mirrors MixedLast: judging the file by its first
    // line end would take it for CR LF throughout, and that line end is cut away with the
    // Attribute line.
    firstOnly.insert(firstOnly.indexOf(u'\n'), u'\r');
    WriteFile(files + QStringLiteral("FirstOnly.bas"), firstOnly.toLatin1());
    paths.append(files + QStringLiteral("FirstOnly.bas"));

    Start({ user });
    window->ctlNavigator1().BuildTreeDatabase(1);
    const QString tools = KeyOf(QStringLiteral("Tools"));
    Select(tools);
    Chooser chooser;
    chooser.keyword = QStringLiteral("bas");
    window->Exchange().SetChooser(&chooser);
    components::DialogScript script;
    script.file = [&](const components::FileDialogRequest&) {
        // One answer carries all five paths, so a single click on the command has to import every
        // file.
        return components::FileDialogAnswer { true, paths };
    };
    const components::ScopedDialogScript scripted(script);
    Click(QStringLiteral("ID_FileNewItem"));
    // The chooser is a local of this test while the window belongs to the fixture and outlives it,
    // so the pointer is taken back before the chooser goes.
    window->Exchange().SetChooser(nullptr);

    for (const QString& path : paths) {
        const QString name = QFileInfo(path).completeBaseName();
        const QString item = KeyOf(name);
        ASSERT_FALSE(item.isEmpty()) << name.toStdString();
        Tree().SetExpanded(tools, true);
        Tree().SetExpanded(item, true);
        Select(item);
        // The expected text is the same module built with CR LF, less its first line. For LfOnly
        // that line has 28 characters and its line end 2, so mid(30) starts at "Option Explicit".
        const QString expected = ModuleText(name, QStringLiteral("\r\n"),
            name == QStringLiteral("NoFinalEnd") ? QString() : QStringLiteral("\r\n"))
                                     .mid(QStringLiteral("Attribute VB_Name = \"%1\"\r\n").arg(name).size());
        EXPECT_EQ(StoredCode(item), expected) << name.toStdString();
        EXPECT_EQ(ShownCode(), expected) << name.toStdString();
        for (const char* routine : { "GetTickCount", "Ticks", "Pause" })
            EXPECT_TRUE(ChildTexts(item).contains(QString::fromLatin1(routine))) << name.toStdString();
    }
}

// A hit shows an item's name and its folder's, so renaming either makes the list out of date. The
// list must be emptied at once, and a new search must show the new name.
TEST_F(EditsWindowTest, RenamingAFolderOrAnItemLeavesNoOldNameInTheSearchList)
{
    const QString user = MakeDatabase(folder + QStringLiteral("user.vxb"), { false, { "Tools", "Other" } });
    Start({ user });
    window->ctlNavigator1().BuildTreeDatabase(1);
    EXPECT_EQ(Search(QStringLiteral("Go")),
        (QStringList {
            QStringLiteral("Tools Item | user\\Tools"), QStringLiteral("Other Item | user\\Other") }));

    // The folder's name appears only in the location column, so this rename concerns the list
    // although no item in it was renamed.
    Rename(KeyOf(QStringLiteral("Tools")), QStringLiteral("Kit"));
    // The whole list is emptied, including the hit in Other that the rename did not touch.
    EXPECT_TRUE(Hits().isEmpty()) << Hits().join(u',').toStdString();
    EXPECT_EQ(Search(QStringLiteral("Go")),
        (QStringList {
            QStringLiteral("Tools Item | user\\Kit"), QStringLiteral("Other Item | user\\Other") }));

    Rename(KeyOf(QStringLiteral("Other Item")), QStringLiteral("Renamed Item"));
    EXPECT_TRUE(Hits().isEmpty()) << Hits().join(u',').toStdString();
    EXPECT_EQ(Search(QStringLiteral("Go")),
        (QStringList {
            QStringLiteral("Tools Item | user\\Kit"), QStringLiteral("Renamed Item | user\\Other") }));
}

// The branch runs Outer, Inner, Outer again. A deletion that followed the children without noting
// the folders it had visited would not come to an end.
TEST_F(EditsWindowTest, DeletingAFolderWhoseBranchLoopsBackDeletesItOnceAndSaysSo)
{
    const QString user = MakeDatabase(folder + QStringLiteral("user.vxb"), { false, { "Outer", "Keep" } });
    // The SELECT takes the parent's number from the row named Outer, so the test need not know
    // which number that folder was given.
    Write(user,
        { QStringLiteral("INSERT INTO Categories (Name, Parent, Level) SELECT 'Inner', Categ, 1 "
                         "FROM Categories WHERE Name = 'Outer'") });
    Start({ user });
    window->ctlNavigator1().BuildTreeDatabase(1);
    const QString outer = KeyOf(QStringLiteral("Outer"));
    const QString inner = KeyOf(QStringLiteral("Inner"));
    ASSERT_EQ(Nodes().Parent(inner), outer);
    // Another user's damaged write: the outer folder now lies in the inner one.
    Write(user,
        { QStringLiteral("UPDATE Categories SET Parent = %1 WHERE Categ = %2")
                .arg(keys::GetRecordId(inner))
                .arg(keys::GetRecordId(outer)) });
    // The viewer sees the folder gone from its place and offers a refresh.
    boxes->Expect({ { QStringLiteral("Error opening item"), QStringLiteral("&No") } });
    // Answering No keeps the old nodes. In a rebuilt tree the loop would have no way in from the
    // top, and Outer could not be selected for the deletion below.
    Select(outer);

    // The boxes are expected in this order: first the question, then the notice about the damage.
    // Both must come for Pending to reach 0.
    boxes->Expect({ { QStringLiteral("Delete this category and all the items it contains?"),
                        QStringLiteral("&Delete") },
        { QStringLiteral("Damaged database"), QStringLiteral("&Close") } });
    Click(QStringLiteral("ID_REditDelete"));
    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_FALSE(Nodes().Exists(outer));
    EXPECT_FALSE(Nodes().Exists(inner));
    auto folders = Database().OpenQuery(QStringLiteral("SELECT Name FROM Categories"));
    // One row and then the end: both folders of the loop are gone, and the folder outside it is
    // still there.
    ASSERT_FALSE(folders->IsEOF());
    EXPECT_EQ(folders->Value(QStringLiteral("Name")).SafeString(), QStringLiteral("Keep"));
    folders->MoveNext();
    EXPECT_TRUE(folders->IsEOF());
    auto items = Database().OpenQuery(QStringLiteral("SELECT Name FROM CodeChunks"));
    EXPECT_EQ(items->Value(QStringLiteral("Name")).SafeString(), QStringLiteral("Keep Item"));
}

TEST_F(EditsWindowTest, SearchFindsAnItemDirectlyUnderTheDatabase)
{
    const QString user = MakeDatabase(folder + QStringLiteral("user.vxb"), { false, { "Tools" } });
    // A Categ of 0 puts the item directly under the database. char(13, 10) makes a real CR LF,
    // which the comparison of the shown code at the end relies on.
    Write(user,
        { QStringLiteral("INSERT INTO CodeChunks (Categ, Name, Type, Code) "
                         "VALUES (0, 'Loose', 2, 'Public Sub Needle()' || char(13, 10) || 'End Sub')"),
            // A damaged row: its folder is gone, so the tree leaves it out.
            QStringLiteral("INSERT INTO CodeChunks (Categ, Name, Type, Code) "
                           "VALUES (8888, 'Stray', 2, 'Public Sub Needle()')") });
    // The log gets its folder before the start, so that a message would have a place to go and its
    // absence means something.
    QDir().mkpath(program + QStringLiteral("Logs"));
    Start({ user });
    window->ctlNavigator1().BuildTreeDatabase(1);
    ASSERT_FALSE(KeyOf(QStringLiteral("Loose")).isEmpty()) << "the item shows under its database";
    EXPECT_EQ(Nodes().Parent(KeyOf(QStringLiteral("Loose"))), QStringLiteral("DB001"));
    ASSERT_TRUE(KeyOf(QStringLiteral("Stray")).isEmpty());

    // Stray holds the searched word too but has no node, so it must not be listed. Loose has no
    // folder, so its location is the database's name alone.
    EXPECT_EQ(Search(QStringLiteral("Needle")), QStringList { QStringLiteral("Loose | user") });
    // Not a hit that another user added since the tree was built: nothing to log.
    QFile log(program + QStringLiteral("Logs/") + services::mSupport::kExplorerLogName);
    // No file is as good as an empty one: nothing was logged at all.
    const QString logged = log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()) : QString();
    EXPECT_FALSE(logged.contains(QStringLiteral("Search hit without a node"))) << logged.toStdString();
    // Opening the hit shows the item's code.
    auto& list = window->ctlNavigator1().Search().lstSearch();
    // The handler takes no argument, so the hit to open is made the current row first.
    list.setCurrentItem(list.topLevelItem(0));
    window->ctlNavigator1().Search().lstSearch_DblClick();
    EXPECT_EQ(Selected(), KeyOf(QStringLiteral("Loose")));
    EXPECT_EQ(ShownCode(), QStringLiteral("Public Sub Needle()\r\nEnd Sub"));
}

TEST_F(EditsWindowTest, AfterAViewStyleChangeItemsKeepTheirExpandButtons)
{
    const QString user = MakeDatabase(folder + QStringLiteral("user.vxb"), { false, { "Tools" } });
    // The order of the statements matters: max(CodeId) means the item inserted just before, so
    // each routine goes to its own item, Run to Second and Walk to Loose.
    Write(user,
        { QStringLiteral("INSERT INTO CodeChunks (Categ, Name, Type, Code) SELECT Categ, 'Second', 2, "
                         "'Public Sub Run()' FROM Categories WHERE Name = 'Tools'"),
            QStringLiteral("INSERT INTO Members (CodeId, Name, SubType, Type, Scope, Line) "
                           "SELECT max(CodeId), 'Run', 'A', 'Sub', 3, 1 FROM CodeChunks"),
            // One in no folder, directly under the database.
            QStringLiteral("INSERT INTO CodeChunks (Categ, Name, Type, Code) "
                           "VALUES (0, 'Loose', 2, 'Public Sub Walk()')"),
            QStringLiteral("INSERT INTO Members (CodeId, Name, SubType, Type, Scope, Line) "
                           "SELECT max(CodeId), 'Walk', 'A', 'Sub', 3, 1 FROM CodeChunks") });
    Start({ user });
    window->ctlNavigator1().BuildTreeDatabase(1);
    const QString database = QStringLiteral("DB001");
    const QString tools = KeyOf(QStringLiteral("Tools"));
    const QString first = KeyOf(QStringLiteral("Tools Item"));
    const QString second = KeyOf(QStringLiteral("Second"));
    const QString loose = KeyOf(QStringLiteral("Loose"));
    ASSERT_EQ(Nodes().Parent(loose), database);
    Tree().SetExpanded(database, true);
    Tree().SetExpanded(tools, true);
    // Only the first item in Tools is opened. Second keeps its button unopened, so the changes
    // below meet an item whose routines were listed and one whose routines were not.
    Tree().SetExpanded(first, true);
    ASSERT_EQ(ChildTexts(first), QStringList { QStringLiteral("Go") });
    ASSERT_TRUE(HasExpandButton(second));
    EXPECT_TRUE(HasExpandButton(loose)) << "an item in no folder lists its routines too";
    Tree().SetExpanded(loose, true);
    EXPECT_EQ(ChildTexts(loose), QStringList { QStringLiteral("Walk") });

    // The node selected when the style changes is opened again; the others
    // are found again when the user opens their database or folder.
    const struct {
        int style;
        QString selected;
    } changes[] = { { 1, second }, { 0, loose }, { 1, database } };
    // The styles go 1, 0, 1, so no round repeats the style before it, and the selection is in turn
    // an item in a folder, an item in none and the database. The keys were looked up once, so they
    // must hold across every change.
    for (const auto& change : changes) {
        SCOPED_TRACE(testing::Message() << "style " << change.style << ", "
                                        << Nodes().Text(change.selected).toStdString() << " selected");
        Select(change.selected);
        window->ChooseViewStyle(change.style);
        // Lets the event loop run, so that work the change put off has a chance to finish before
        // the tree is looked at.
        QTest::qWait(50);
        // True for Second, whose parent is Tools, and for Loose, whose parent is the database; the
        // round with the database selected has no item to check here.
        if (keys::IsCodeNode(change.selected)) {
            // Shown again where it was, with its button, before any click.
            EXPECT_TRUE(Tree().IsExpanded(Nodes().Parent(change.selected)));
            EXPECT_TRUE(HasExpandButton(change.selected));
        }
        Tree().SetExpanded(database, true);
        Tree().SetExpanded(tools, true);
        // The buttons are checked before the items are opened below, since what matters is that
        // the user can see there is something to open.
        EXPECT_TRUE(HasExpandButton(first));
        EXPECT_TRUE(HasExpandButton(second));
        EXPECT_TRUE(HasExpandButton(loose));
        Tree().SetExpanded(first, true);
        // The exact lists show that the button leads to the routines themselves, and that repeated
        // changes neither lose one nor list it twice.
        EXPECT_EQ(ChildTexts(first), QStringList { QStringLiteral("Go") });
        Tree().SetExpanded(loose, true);
        EXPECT_EQ(ChildTexts(loose), QStringList { QStringLiteral("Walk") });
    }
}

} // namespace
} // namespace vx::test
