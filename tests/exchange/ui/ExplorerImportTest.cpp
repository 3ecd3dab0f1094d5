// Imports into and exports from a real navigator pane over real databases:
// files chosen in the open dialog, the New Item chooser, the desktop drop,
// projects and groups, and the single export with its dependencies.
#include "ExplorerFixture.h"

#include "components/DialogScript.h"
#include "exchange/ui/ExplorerExchange.h"
#include "exchange/ui/FDependenciesFull.h"
#include "exchange/ui/FImportOptions.h"
#include "exchange/ui/FImportWizard.h"
#include "exchange/ui/FNewItem.h"
#include "exchange/ui/OlderDatabaseImport.h"
#include "platform/basic/Text.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "services/NodeKeys.h"
#include "services/RememberedEntries.h"
#include <QLineEdit>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QDragMoveEvent>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace vx::test {
namespace {

using exchange::ui::ExplorerExchange;
namespace keys = services::mGlobals;

// A file that does not open fails the test but still yields an empty array: ASSERT needs a void
// function, so EXPECT is used here.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    // QFile does not create folders, so the path is made first; the bytes are written out at the
    // latest when file closes at the end.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QString Fixtures()
{
    // The checkout is found through the environment. With the variable unset the path would start
    // at /tests and the fixtures would not be found.
    return qEnvironmentVariable("VORLEX_SOURCE_DIR") + QStringLiteral("/tests/exchange/fixtures/");
}

// Answers every open or save dialog with the next of the given paths.
components::DialogScript Choose(
    QList<QStringList> answers, QList<components::FileDialogRequest>* seen = nullptr)
{
    components::DialogScript script;
    // The lambda owns its copy of the answers and takes one off per dialog, hence mutable. An
    // empty answer, or a dialog after the last answer, counts as cancelled. seen is a bare pointer
    // and has to outlive the script.
    script.file = [answers, seen](const components::FileDialogRequest& request) mutable {
        if (seen)
            seen->append(request);
        components::FileDialogAnswer answer;
        if (!answers.isEmpty()) {
            answer.files = answers.takeFirst();
            answer.accepted = !answer.files.isEmpty();
        }
        return answer;
    };
    return script;
}

class Chooser : public exchange::ui::NewItemChooser {
public:
    QString GetOption(int) override { return keyword; }
    QString keyword;
};

class ExplorerImportTest : public ExplorerTest {
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        db = NewDatabase(QStringLiteral("Code.vxd"));
        categ = AddFolder(db, QStringLiteral("Imports"));
        folderKey = keys::FolderNodeKey(db, categ);
        // The chooser is handed over by address. It is declared before exchangeCommands, so it is
        // destroyed after it even when TearDown has not run.
        exchangeCommands = std::make_unique<ExplorerExchange>(*navigator);
        exchangeCommands->SetChooser(&chooser);
    }
    void TearDown() override
    {
        // Has to go while the navigator it refers to still exists, so before the base class's
        // TearDown.
        exchangeCommands.reset();
        ExplorerTest::TearDown();
    }
    // The new folder's node, built from its rows.
    void ShowFolder()
    {
        // The folder's node has to exist before it can be selected, and the selection is what
        // OnNewCode takes as its target.
        Expand(keys::DatabaseKey(db));
        ASSERT_TRUE(Nodes().Exists(folderKey));
        Tree().Select(folderKey);
    }
    qint32 ItemId(const QString& parent, const QString& text)
    {
        return keys::GetRecordId(ChildByText(parent, text));
    }
    Variant ItemField(qint32 codeId, const QString& field)
    {
        return Field(db, QStringLiteral("CodeChunks"), QStringLiteral("CodeId"), codeId, field);
    }
    int MemberCount(qint32 codeId)
    {
        // Counts the stored routine rows straight from the database, not the nodes in the tree, so
        // a test can tell a parsing fault from a display fault.
        auto rows = store->OpenDatabases.OpenDbDatabase(db)->OpenQuery(
            QStringLiteral("SELECT count(*) AS n FROM Members WHERE CodeId = ?"), { Variant(codeId) });
        return static_cast<int>(rows->Value(QStringLiteral("n")).ToLong());
    }

    int db = 0;
    qint32 categ = 0;
    QString folderKey;
    Chooser chooser;
    std::unique_ptr<ExplorerExchange> exchangeCommands;
};

TEST_F(ExplorerImportTest, ImportedFilesExportByteForByteAndNamesStayUnique)
{
    ShowFolder();
    const QString source = NewFolder(QStringLiteral("source"));
    // A module whose constant holds each byte from 0x80 to 0xFF, 128 in all. Windows-1252 leaves
    // codes such as 0x81 undefined, so a round trip that loses them shows in the byte comparison
    // below.
    QByteArray high = "Attribute VB_Name = \"High\"\r\nConst S = \"";
    for (int b = 0x80; b <= 0xFF; ++b)
        high.append(static_cast<char>(b));
    high.append("\"\r\n");
    WriteBytes(source + QStringLiteral("High.bas"), high);
    for (const char* name : { "Main.frm", "Main.frx", "Default.asp" })
        QFile::copy(
            Fixtures() + QStringLiteral("corpus/") + QLatin1String(name), source + QLatin1String(name));
    // The copies above are made without a look at their result; this stops the test if the
    // companion is missing or cut short.
    ASSERT_EQ(Bytes(source + QStringLiteral("Main.frx")).size(), 32768);

    {
        // One answer with three paths, as from a multiple selection. The chooser says frm for all
        // of them, yet High.bas must still be read as a module, which its routine count shows.
        components::ScopedDialogScript script(Choose({ { source + QStringLiteral("Main.frm"),
            source + QStringLiteral("High.bas"), source + QStringLiteral("Default.asp") } }));
        chooser.keyword = QStringLiteral("frm");
        exchangeCommands->OnNewCode(1);
    }
    EXPECT_EQ(ChildTexts(folderKey),
        (QStringList { QStringLiteral("Main"), QStringLiteral("High"), QStringLiteral("Default") }));
    const qint32 form = ItemId(folderKey, QStringLiteral("Main"));
    EXPECT_EQ(ItemField(form, QStringLiteral("DesignerFileName")).SafeString(), QStringLiteral("Main.frx"));
    EXPECT_NE(ItemField(form, QStringLiteral("Cache")).SafeString(), QStringLiteral("0"));
    EXPECT_EQ(ItemField(ItemId(folderKey, QStringLiteral("Default")), QStringLiteral("Cache")).SafeString(),
        QStringLiteral("0"));
    EXPECT_GT(MemberCount(ItemId(folderKey, QStringLiteral("High"))), 0);
    EXPECT_TRUE(store->IndexListDirty);

    // Each exported through Save As into an empty folder.
    const QString out = NewFolder(QStringLiteral("out"));
    // The first pair is spelled out so that the compiler can deduce the list's type for the other
    // two. Each turn opens a fresh dialog script with one answer, so a second file dialog would be
    // cancelled.
    for (const auto& [text, file] :
        { std::pair { "Main", "Main.frm" }, { "High", "High.bas" }, { "Default", "Default.asp" } }) {
        components::ScopedDialogScript script(Choose({ { out + QLatin1String(file) } }));
        exchangeCommands->ExportCode(ChildByText(folderKey, QLatin1String(text)));
    }
    // Main.frx was not chosen in a dialog: the export of Main.frm writes it next to the form, and
    // it has to match byte for byte as well.
    for (const char* name : { "Main.frm", "Main.frx", "High.bas", "Default.asp" })
        EXPECT_EQ(Bytes(out + QLatin1String(name)), Bytes(source + QLatin1String(name))) << name;

    // Importing the form again gives a second name.
    {
        // Main is taken in this folder, so the second import becomes Main 1 and ends up selected.
        components::ScopedDialogScript script(Choose({ { source + QStringLiteral("Main.frm") } }));
        chooser.keyword = QStringLiteral("frm");
        exchangeCommands->OnNewCode(1);
    }
    EXPECT_TRUE(ChildTexts(folderKey).contains(QStringLiteral("Main 1")));
    EXPECT_EQ(Tree().SelectedKey(), ChildByText(folderKey, QStringLiteral("Main 1")));
}

TEST_F(ExplorerImportTest, LfOnlyClassShowsCodeAndRoutines)
{
    ShowFolder();
    const QString path = Fixtures() + QStringLiteral("lf/Customer.cls");
    // Guards the fixture itself: with its line ends turned into CR LF the test would pass without
    // trying what it is for.
    ASSERT_FALSE(Bytes(path).contains("\r\n"));
    components::ScopedDialogScript script(Choose({ { path } }));
    chooser.keyword = QStringLiteral("cls");
    exchangeCommands->OnNewCode(1);
    const qint32 id = ItemId(folderKey, QStringLiteral("Customer"));
    const QString code = ItemField(id, QStringLiteral("Code")).SafeString();
    EXPECT_FALSE(code.trimmed().isEmpty());
    EXPECT_FALSE(code.contains(QStringLiteral("VERSION 1.0 CLASS")));
    EXPECT_GT(MemberCount(id), 0);
    // The item's node can be expanded to its routines.
    EXPECT_GT(Nodes().ChildCount(ChildByText(folderKey, QStringLiteral("Customer"))), 0);
}

TEST_F(ExplorerImportTest, NewEmptyItemTakesTheNextFreeNameInTheItemsFolder)
{
    // New Module and New Module 1 are taken, so the count goes on to New Module 2.
    AddItem(db, QStringLiteral("New Module"), categ, 2);
    AddItem(db, QStringLiteral("New Module 1"), categ, 2);
    ShowFolder();
    Expand(folderKey);
    // From an item node of the folder.
    Tree().Select(ChildByText(folderKey, QStringLiteral("New Module")));
    chooser.keyword = QStringLiteral("EmptyModule");
    exchangeCommands->OnNewCode(3);
    const QString made = ChildByText(folderKey, QStringLiteral("New Module 2"));
    ASSERT_FALSE(made.isEmpty());
    EXPECT_EQ(Tree().SelectedKey(), made);
    // An empty item has no routines, and it has type 2 like the two modules added above.
    EXPECT_EQ(MemberCount(keys::GetRecordId(made)), 0);
    EXPECT_EQ(keys::GetCodeType(Nodes().Tag(made)), 2);

    // A database node takes none.
    const int before = Nodes().ChildCount(keys::DatabaseKey(db));
    // An item needs a folder to sit in; with a database node selected the command has none and
    // adds nothing.
    Tree().Select(keys::DatabaseKey(db));
    exchangeCommands->OnNewCode(3);
    EXPECT_EQ(Nodes().ChildCount(keys::DatabaseKey(db)), before);
}

TEST_F(ExplorerImportTest, DroppedFolderKeepsItsNestingAndTakesOnlyItsComponentsAndScripts)
{
    ShowFolder();
    const QString drop = NewFolder(QStringLiteral("drop"));
    const QByteArray module = "Attribute VB_Name = \"M\"\r\nSub A()\r\nEnd Sub\r\n";
    WriteBytes(drop + QStringLiteral("Lib/Tools.bas"), module);
    WriteBytes(drop + QStringLiteral("Lib/Inner/menu.js"), "function f() {}\r\n");
    WriteBytes(drop + QStringLiteral("Lib/Inner/setup.vbs"), "MsgBox 1\r\n");
    WriteBytes(drop + QStringLiteral("Lib/readme.txt"), "text\r\n");
    // A link back up is not followed.
    ASSERT_TRUE(QFile::link(drop + QStringLiteral("Lib"), drop + QStringLiteral("Lib/Inner/Up")));

    EXPECT_TRUE(exchangeCommands->DropFiles(folderKey, { drop + QStringLiteral("Lib") }));
    const QString lib = ChildByText(folderKey, QStringLiteral("Lib"));
    EXPECT_EQ(ChildTexts(lib), (QStringList { QStringLiteral("Inner"), QStringLiteral("Tools") }));
    // setup.vbs is passed over inside a dropped folder, and a followed link would show up here as
    // a folder named Up.
    EXPECT_EQ(ChildTexts(ChildByText(lib, QStringLiteral("Inner"))), QStringList { QStringLiteral("menu") });
    EXPECT_EQ(Tree().SelectedKey(), lib);

    // Dropped by itself a VBScript file is imported.
    EXPECT_TRUE(exchangeCommands->DropFiles(folderKey, { drop + QStringLiteral("Lib/Inner/setup.vbs") }));
    EXPECT_TRUE(ChildTexts(folderKey).contains(QStringLiteral("setup")));
    // A dropped folder becomes the selection; a file dropped by itself leaves it on the folder
    // that took it.
    EXPECT_EQ(Tree().SelectedKey(), folderKey);

    // A library refuses the drop, also at the pointer.
    MakeLibrary(db);
    EXPECT_FALSE(exchangeCommands->DropFiles(folderKey, { drop + QStringLiteral("Lib/Tools.bas") }));
    // NodeRect is used for a point in the viewport, so the node is scrolled into view first. An
    // empty key means that nothing can be dropped there.
    Tree().EnsureVisible(folderKey);
    EXPECT_TRUE(exchangeCommands->DropTargetAt(Tree().NodeRect(folderKey).center()).isEmpty());
}

TEST_F(ExplorerImportTest, DropTargetIsAFolderOnly)
{
    // Gives the folder a child, since a node without children has nothing to open later on.
    AddFolder(db, QStringLiteral("Inner"), categ, 1);
    ShowFolder();
    Tree().EnsureVisible(folderKey);
    EXPECT_EQ(exchangeCommands->DropTargetAt(Tree().NodeRect(folderKey).center()), folderKey);
    EXPECT_TRUE(exchangeCommands->DropTargetAt(Tree().NodeRect(keys::DatabaseKey(db)).center()).isEmpty());

    // Files held a second over the collapsed folder open it.
    Tree().SetExpanded(folderKey, false);
    QMimeData files;
    files.setUrls({ QUrl::fromLocalFile(folder + QStringLiteral("x.bas")) });
    // The event keeps a pointer to files and does not own it, so files has to live as long as the
    // event. sendEvent delivers at once, which is why the accepted state can be read on the next
    // line.
    QDragEnterEvent over(Tree().NodeRect(folderKey).center(), Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(Tree().viewport(), &over);
    EXPECT_TRUE(over.isAccepted());
    EXPECT_EQ(exchangeCommands->DropHighlight(), folderKey);
    // The folder opens after a delay, so it is still closed here. qWaitFor below runs the event
    // loop meanwhile, and its 3000 ms leave room over the one second.
    EXPECT_FALSE(Tree().IsExpanded(folderKey));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Tree().IsExpanded(folderKey); }, 3000));
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(Tree().viewport(), &leave);
    EXPECT_TRUE(exchangeCommands->DropHighlight().isEmpty());
}

TEST_F(ExplorerImportTest, GroupOfTwoProjectsMakesOnlyTheFoldersItNeeds)
{
    ShowFolder();
    const QString projects = NewFolder(QStringLiteral("projects"));
    // Copied with the subfolders kept, because the project files refer to one another by relative
    // paths such as ..\Shared. QFile::copy does not make folders, hence the mkpath for each file.
    QDirIterator it(Fixtures() + QStringLiteral("projects"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target
            = projects + QDir(Fixtures() + QStringLiteral("projects")).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
    exchange::ImportOptions options;
    // Without this the import would stop at the options dialog, and this test has nobody to answer
    // it.
    options.alwaysAsk = false;
    exchange::WriteImportOptions(app->AppSettings, options);
    // Alpha names a form that is missing; Gamma is not there at all: both
    // are told in one box as the import ends.
    boxes->Expect({ { QStringLiteral("Files not found.") } });
    {
        components::ScopedDialogScript script(Choose({ { projects + QStringLiteral("Suite.vbg") } }));
        chooser.keyword = QStringLiteral("Group");
        exchangeCommands->OnNewCode(1);
    }
    EXPECT_EQ(boxes->Pending(), 0);
    const QString group = ChildByText(folderKey, QStringLiteral("Suite"));
    EXPECT_EQ(ChildTexts(group), (QStringList { QStringLiteral("Alpha"), QStringLiteral("Beta") }));
    // The group's folder is left selected, open on its projects.
    EXPECT_EQ(Tree().SelectedKey(), group);
    EXPECT_TRUE(Tree().IsExpanded(group));
    // Kind folders only where there are items; Alpha's module from ..\Shared
    // is found in other letter case.
    const QString beta = ChildByText(group, QStringLiteral("Beta"));
    for (const QString& kind : ChildTexts(beta))
        EXPECT_GT(Nodes().ChildCount(ChildByText(beta, kind)), 0) << kind.toStdString();
    const QString modules = ChildByText(beta, QStringLiteral("Modules"));
    const QString tools = ChildByText(modules, QStringLiteral("Util"));
    EXPECT_GT(MemberCount(keys::GetRecordId(tools)), 0);
    EXPECT_GT(Nodes().ChildCount(tools), 0);
    const QStringList alphaModules
        = ChildTexts(ChildByText(ChildByText(group, QStringLiteral("Alpha")), QStringLiteral("Modules")));
    ASSERT_EQ(alphaModules.size(), 1);
    EXPECT_TRUE(EqualText(alphaModules.first(), QStringLiteral("Tools")));
    EXPECT_FALSE(flags.ExpandSuspended);
}

TEST_F(ExplorerImportTest, OptionsDialogDontAskAgainIsStored)
{
    exchange::ui::FImportOptions dialog(*app);
    // answer takes the place of the user: it gets the dialog and returns its result code.
    dialog.answer = [](exchange::ui::FImportOptions& shown) {
        EXPECT_TRUE(shown.chkName().isChecked());
        // The name box is ticked and locked, so createName comes back true from the stored
        // options.
        EXPECT_FALSE(shown.chkName().isEnabled());
        EXPECT_EQ(shown.PreviewPicture(), 4);
        shown.chkFolders().setChecked(false);
        // The box reads the other way round from the stored field: ticked, it makes alwaysAsk
        // false.
        shown.chkAsk().setChecked(true);
        return int(QDialog::Accepted);
    };
    const auto chosen = exchange::GetImportSettings(app->AppSettings, &dialog, true);
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(chosen->createFolders);
    const exchange::ImportOptions stored = exchange::ReadImportOptions(app->AppSettings);
    EXPECT_FALSE(stored.alwaysAsk);
    EXPECT_TRUE(stored.createName);
    // Not asked again.
    dialog.answer = [](exchange::ui::FImportOptions&) {
        ADD_FAILURE() << "asked again";
        return int(QDialog::Rejected);
    };
    // With false as last argument the stored alwaysAsk decides, so the settings come back without
    // the dialog. If the dialog did come up, the lambda above would fail the test.
    EXPECT_TRUE(exchange::GetImportSettings(app->AppSettings, &dialog, false));
}

TEST_F(ExplorerImportTest, ChooserTabsAndCtrlTab)
{
    exchange::ui::FNewItem dialog(*app);
    dialog.answer = [](exchange::ui::FNewItem& shown) {
        EXPECT_EQ(shown.ActiveTab(), 3);
        EXPECT_FALSE(shown.OkButton().isEnabled());
        // Each choice shows its picture; an icon view of bare names has none.
        for (int tab = 1; tab <= 3; ++tab)
            for (int row = 0; row < shown.List(tab).count(); ++row)
                EXPECT_FALSE(shown.List(tab).item(row)->icon().isNull())
                    << shown.List(tab).item(row)->text().toStdString();
        QTest::keyClick(&shown, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(shown.ActiveTab(), 1);
        EXPECT_TRUE(shown.List(1).isVisibleTo(&shown));
        EXPECT_FALSE(shown.List(3).isVisibleTo(&shown));
        // Pressed in a list, whose own keys would take it, the window has it first.
        QTest::keyClick(&shown.List(1), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(shown.ActiveTab(), 2);
        QTest::keyClick(&shown.List(2), Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(&shown.List(3), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(shown.ActiveTab(), 1);
        // A chosen row is what turns OK on; row 1 of the first tab gives the keyword AllVB.
        shown.List(1).setCurrentRow(1); // "Project"
        EXPECT_TRUE(shown.OkButton().isEnabled());
        return int(QDialog::Accepted);
    };
    EXPECT_EQ(dialog.GetOption(3), QStringLiteral("AllVB"));
    // The tab that was open on OK is remembered, not tab 3 with which the dialog started.
    EXPECT_EQ(app->AppSettings.GetSetting(QStringLiteral("Settings"), QStringLiteral("NewTab")).ToLong(), 1);
}

TEST_F(ExplorerImportTest, ChooserIsSizedForOneListWhenItIsPlaced)
{
    // The placement on load takes the size the dialog asks for then: room
    // for the shown list, not for the hidden lists of the other tabs too.
    exchange::ui::FNewItem dialog(*app);
    // Three lists of equal height stacked would ask for at least three times the minimum of one,
    // so a bound of two tells the cases apart and leaves room for the buttons.
    EXPECT_LT(dialog.sizeHint().height(), 2 * dialog.List(1).minimumHeight());
    dialog.answer = [](exchange::ui::FNewItem& shown) {
        // The size hint is checked before; here the laid-out height is, which needs the window
        // shown and its pending events handled.
        shown.show();
        QApplication::processEvents();
        EXPECT_LT(shown.height(), 2 * shown.List(1).minimumHeight());
        shown.hide();
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(dialog.GetOption(1).isEmpty());
}

TEST_F(ExplorerImportTest, ExportTakesCheckedUserControlsAndRemembersTheProject)
{
    const QString header
        = QStringLiteral("VERSION 5.00\r\nBegin Alpha.Form A\r\n   Caption = \"A\"\r\nEnd\r\n");
    const qint32 a = AddItem(db, QStringLiteral("A"), categ, 1, QStringLiteral("Sub X()\r\nEnd Sub\r\n"));
    // Dependencies lists two controls divided by a semicolon. The companion's name has a folder
    // part that would lead out of the export folder if it were used as it stands.
    Execute(db,
        QStringLiteral("UPDATE CodeChunks SET DesignerString = ?, Special1 = 'Alpha', Dependencies = 'B;C', "
                       "DesignerFileName = '../x.frx', Designer = ? WHERE CodeId = ?"),
        { Variant(header), Variant(QByteArray("frx")), Variant(a) });
    for (const char* name : { "B", "C" }) {
        const qint32 id
            = AddItem(db, QLatin1String(name), categ, 4, QStringLiteral("Sub Y()\r\nEnd Sub\r\n"));
        Execute(db, QStringLiteral("UPDATE CodeChunks SET DesignerString = ? WHERE CodeId = ?"),
            { Variant(QStringLiteral("VERSION 5.00\r\nBegin VB.UserControl %1\r\nEnd\r\n")
                          .arg(QLatin1String(name))),
                Variant(id) });
    }
    ShowFolder();
    Expand(folderKey);

    exchange::ui::FDependenciesFull dialog(*app);
    exchangeCommands->SetDependencyChooser(&dialog);
    dialog.answer = [](exchange::ui::FDependenciesFull& shown) {
        // Ticked controls are not enough: OK stays off until a project name is entered.
        EXPECT_FALSE(shown.OkButton().isEnabled());
        EXPECT_EQ(shown.ListView1().count(), 2);
        shown.ListView1().item(1)->setCheckState(Qt::Unchecked); // C
        shown.Combo1().setEditText(QStringLiteral("Beta"));
        EXPECT_TRUE(shown.OkButton().isEnabled());
        return int(QDialog::Accepted);
    };
    // The extra level keeps the test inside its own folder: ../x.frx, if written as given, would
    // land in export and be found there below.
    const QString out = NewFolder(QStringLiteral("export")) + QStringLiteral("inner/");
    QDir().mkpath(out);
    {
        components::ScopedDialogScript script(Choose({ { out + QStringLiteral("A.frm") } }));
        exchangeCommands->ExportCode(ChildByText(folderKey, QStringLiteral("A")));
    }
    EXPECT_TRUE(
        FromCp1252(Bytes(out + QStringLiteral("A.frm"))).contains(QStringLiteral("Begin Beta.Form A")));
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("B.ctl")));
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("C.ctl")));
    // The companion's name loses its folder part.
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("../x.frx")));
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("x.frx")));
    EXPECT_EQ(services::RememberedEntries::Load(app->AppSettings, exchange::ui::kDepProjectsKey, 20).value(0),
        QStringLiteral("Beta"));
}

} // namespace
} // namespace vx::test

namespace vx::test {
namespace {

class OlderImportTest : public ExplorerTest {
protected:
    // Needs fixtures, which each test sets from VX_REQUIRE_FIXTURES before its first call.
    QString Jet(const char* name) { return fixtures + QStringLiteral("/jet/") + QLatin1String(name); }
    QString fixtures;
};

TEST_F(OlderImportTest, RealJetFileBecomesTopLevelFoldersOfModules)
{
    VX_REQUIRE_FIXTURES(found);
    fixtures = found;
    exchange::ui::OlderDatabaseImport import(*store);
    const QString target = folder + QStringLiteral("Imported");
    // target carries no extension here or in the call to the import; the file that comes out is
    // target with .vxb added.
    ASSERT_TRUE(import.CheckPaths(Jet("older.mdb"), target));
    boxes->Expect({ { QStringLiteral("The import was finished successfully. Open the new database?"),
        QStringLiteral("&Open") } });
    // Different start values: if the progress function were not called, last would stay -1 and
    // total 0, and the comparison below would fail.
    int last = -1;
    int total = 0;
    EXPECT_TRUE(import.ImportBrevistoDb(Jet("older.mdb"), target, [&](int done, int all) {
        last = done;
        total = all;
    }));
    EXPECT_TRUE(import.bOpen);
    EXPECT_EQ(last, total);

    ASSERT_TRUE(
        store::mDatabaseSupport::CodeDatabaseOpen(*store, target + QStringLiteral(".vxb"), false, false));
    // The indexes start at 1, so the count is also the index of the database opened last.
    const int index = store->OpenDatabases.OpenDbCount();
    // The left join keeps a folder without items as a row with a blank item, so an empty folder
    // would show up in seen. Otherwise there is one row per item, ordered by folder id.
    auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(QStringLiteral(
        "SELECT f.Name AS Folder, f.Parent AS Parent, c.Name AS Item, c.Type AS Type, c.Cache AS Cache, "
        "(SELECT count(*) FROM Members m WHERE m.CodeId = c.CodeId) AS Members "
        "FROM Categories f LEFT JOIN CodeChunks c ON c.Categ = f.Categ ORDER BY f.Categ"));
    QStringList seen;
    for (; !rows->IsEOF(); rows->MoveNext()) {
        EXPECT_EQ(rows->Value(QStringLiteral("Parent")).ToLong(), 0);
        const QString item = rows->Value(QStringLiteral("Item")).SafeString();
        seen.append(rows->Value(QStringLiteral("Folder")).SafeString() + u'/' + item);
        EXPECT_EQ(rows->Value(QStringLiteral("Type")).ToLong(), 2) << item.toStdString();
        if (item == u"Steps") {
            EXPECT_NE(rows->Value(QStringLiteral("Cache")).SafeString(), QStringLiteral("0"));
            EXPECT_EQ(rows->Value(QStringLiteral("Members")).ToLong(), 1500);
        }
    }
    // Strings stands on both sides of Café although the rows are sorted by folder id, so there are
    // two folders of that name, each with one module.
    EXPECT_EQ(seen,
        (QStringList { QStringLiteral("Strings/Twice"), QString::fromUtf8("Café/Steps"),
            QStringLiteral("Strings/Blank") }));
}

TEST_F(OlderImportTest, RefusalsAndReplacingAsk)
{
    VX_REQUIRE_FIXTURES(found);
    fixtures = found;
    exchange::ui::OlderDatabaseImport import(*store);
    boxes->Expect({ { QStringLiteral("Invalid file type.") } });
    // Refused for what it holds, not for its name: the accepted older.mdb has the same extension.
    EXPECT_FALSE(import.CheckPaths(Jet("older-incomplete.mdb"), folder + QStringLiteral("New")));
    boxes->Expect({ { QStringLiteral("Invalid file type.") } });
    EXPECT_FALSE(import.CheckPaths(Jet("jet3-tables.mdb"), folder + QStringLiteral("New")));

    // The name gets its extension before the tests; an existing file is asked about.
    const QString existing = folder + QStringLiteral("Old.vxb");
    ASSERT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(*store, existing));
    boxes->Expect({ { QStringLiteral("The file already exists."), QStringLiteral("&Cancel") } });
    // Passed without the extension, yet Old.vxb is found, and Cancel in the box makes the check
    // fail.
    EXPECT_FALSE(import.CheckPaths(Jet("older.mdb"), folder + QStringLiteral("Old")));
    // In use: refused before any question.
    ASSERT_TRUE(store::mDatabaseSupport::CodeDatabaseOpen(*store, existing, false, false));
    boxes->Expect({ { QStringLiteral("Sharing violation") } });
    // The same call as above, now with the database open: one box about sharing, and the question
    // about replacing does not come.
    EXPECT_FALSE(import.CheckPaths(Jet("older.mdb"), folder + QStringLiteral("Old")));
    EXPECT_EQ(boxes->Pending(), 0);

    // A source that does not open is reported, then the failure box.
    boxes->Expect({ { QStringLiteral("Could not find file") },
        { QStringLiteral("The import was not finished successfully.") } });
    // CheckPaths is left out so that the import itself meets the missing file. Two boxes follow in
    // this order, and bOpen stays false.
    EXPECT_FALSE(
        import.ImportBrevistoDb(folder + QStringLiteral("missing.mdb"), folder + QStringLiteral("Other")));
    EXPECT_FALSE(import.bOpen);
}

TEST_F(OlderImportTest, WizardWalksThreeStepsAndAppendsTheExtension)
{
    VX_REQUIRE_FIXTURES(found);
    fixtures = found;
    exchange::ui::FImportWizard wizard(*store);
    wizard.Next();
    ASSERT_EQ(wizard.Step(), 1);
    EXPECT_EQ(wizard.txtName().text(), QStringLiteral("Brevisto Code Database.vxb"));
    EXPECT_FALSE(wizard.cmdNext().isEnabled());
    {
        // Two answers for two PickFile calls. The first file is refused and leaves the field
        // empty, the second is taken.
        components::ScopedDialogScript script(
            Choose({ { Jet("older-incomplete.mdb") }, { Jet("older.mdb") } }));
        boxes->Expect({ { QStringLiteral("Invalid file type.") } });
        wizard.PickFile();
        EXPECT_TRUE(wizard.txtFileName().text().isEmpty());
        wizard.PickFile();
    }
    EXPECT_EQ(wizard.txtFileName().text(), Jet("older.mdb"));
    // Typed instead of picked, such a file is refused on Next just the same.
    wizard.txtFileName().setText(Jet("older-incomplete.mdb"));
    // The refusal on Next keeps the wizard on step 1 and clears the field, so the source has to be
    // entered again before going on.
    boxes->Expect({ { QStringLiteral("Invalid file type.") } });
    wizard.Next();
    EXPECT_EQ(wizard.Step(), 1);
    EXPECT_TRUE(wizard.txtFileName().text().isEmpty());
    wizard.txtFileName().setText(Jet("older.mdb"));
    wizard.txtName().setText(QStringLiteral("MyCode"));
    EXPECT_TRUE(wizard.cmdNext().isEnabled());
    // Leaving step 1 completes the name: MyCode becomes MyCode.vxb.
    wizard.Next();
    ASSERT_EQ(wizard.Step(), 2);
    EXPECT_EQ(wizard.txtName().text(), QStringLiteral("MyCode.vxb"));
    EXPECT_EQ(wizard.cmdNext().text(), QStringLiteral("&Finish"));
    // The last Next does the import. Done instead of Open in the closing box leaves bOpen false.
    boxes->Expect({ { QStringLiteral("Import status"), QStringLiteral("&Done") } });
    wizard.Next();
    EXPECT_FALSE(wizard.bOpen());
    // A name without a folder goes into the program folder.
    EXPECT_TRUE(QFileInfo::exists(app->ProgramFolder() + QStringLiteral("MyCode.vxb")));
    EXPECT_EQ(boxes->Pending(), 0);
}

} // namespace
} // namespace vx::test
