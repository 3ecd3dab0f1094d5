// The export of several items and the library update over a real navigator
// pane, its store and real databases: the browser tree over the explorer's
// open databases, ticks and Finish, and a signed package run through the
// wizard and merged into the library.
#include "ExplorerFixture.h"
#include "PackageSigning.h"

#include "addin/ui/ctlVXBrowser.h"
#include "components/DialogScript.h"
#include "exchange/UpdatePackage.h"
#include "exchange/ui/FExportMulti.h"
#include "exchange/ui/FProcessLibUpdate.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "services/NodeKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace vx::test {
namespace {

namespace keys = services::mGlobals;
using exchange::ui::FExportMulti;
using exchange::ui::FProcessLibUpdate;

// Puts the export dialog over two open databases: the first holds five items of different types in
// one folder, the second two items of type 2. The items share names and references on purpose, so
// that one Finish meets a needed item, a renamed library prefix and a clash of file names.
class ExportMultiTest : public ExplorerTest {
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        one = NewDatabase(QStringLiteral("One.vxb"));
        forms = AddFolder(one, QStringLiteral("Forms"));
        main = AddItem(one, QStringLiteral("Main"), forms, 1, QStringLiteral("Option Explicit\r\n"));
        // The designer text refers to Gauge once through "Alpha" and once through "alpha", while
        // Special1 is exactly 'Alpha', so the export test can tell whether the replacement
        // respects case. The binary data starts with a zero byte, so its length of 5 must be
        // given, or QByteArray would stop at once and be empty. The literal is split because the f
        // of "frx" is a hex digit and would otherwise be read as part of the \x01 escape.
        Execute(one,
            QStringLiteral(
                "UPDATE CodeChunks SET DesignerString = ?, Special1 = 'Alpha', Dependencies = 'Gauge', "
                "DesignerFileName = 'Main.frx', Designer = ? WHERE CodeID = ?"),
            { Variant(QStringLiteral(
                  "VERSION 5.00\r\nBegin VB.Form Main \r\n   Begin Alpha.Gauge Gauge1 \r\n   End\r\n"
                  "   Begin alpha.Gauge Gauge2 \r\n   End\r\nEnd\r\n")),
                Variant(QByteArray("\x00\x01"
                                   "frx",
                    5)),
                Variant(main) });
        // Main already names this item in its Dependencies, before the row exists: the link is
        // made by name, not by CodeID.
        gauge = AddItem(one, QStringLiteral("Gauge"), forms, 4, QStringLiteral("Public Value\r\n"));
        Execute(one,
            QStringLiteral("UPDATE CodeChunks SET DesignerString = ?, Special1 = 'Alpha', DesignerFileName = "
                           "'Gauge.ctx', Designer = ? WHERE CodeID = ?"),
            { Variant(QStringLiteral("VERSION 5.00\r\nBegin VB.UserControl Gauge \r\nEnd\r\n")),
                Variant(QByteArray("ctx")), Variant(gauge) });
        // This item gets no code; its content goes into the Notes column, which is what the export
        // test expects to find in Notes.rtf.
        notes = AddItem(one, QStringLiteral("Notes"), forms, 71);
        Execute(one, QStringLiteral("UPDATE CodeChunks SET Notes = ? WHERE CodeID = ?"),
            { Variant(QStringLiteral("{\\rtf1 hello}")), Variant(notes) });
        page = AddItem(one, QStringLiteral("Page"), forms, 11, QStringLiteral("<html></html>"));
        snippet = AddItem(one, QStringLiteral("Snippet"), forms, 0, QStringLiteral("Dim x\r\n"));

        two = NewDatabase(QStringLiteral("Two.vxb"));
        const qint32 lib = AddFolder(two, QStringLiteral("Lib"));
        tools = AddItem(two, QStringLiteral("Tools"), lib, 2, QStringLiteral("Sub A()\r\nEnd Sub\r\n"));
        // Has the same name as the Snippet in the first database, and both would be written as
        // Snippet.bas.
        twin = AddItem(two, QStringLiteral("Snippet"), lib, 2, QStringLiteral("Sub B()\r\nEnd Sub\r\n"));

        // The path ends in a slash: the tests append file names to it directly and use chopped(1)
        // where they want it without.
        out = NewFolder(QStringLiteral("export"));
        // The dialog writes the chosen name back into the destination member, so that member has
        // to outlive it.
        dialog = std::make_unique<FExportMulti>(*store, destination);
        dialog->show();
    }
    void TearDown() override
    {
        // The dialog works on the store, so it goes before the base fixture is torn down.
        dialog.reset();
        ExplorerTest::TearDown();
    }
    controls::TreeModel& Browser() { return dialog->ctlVXBrowser1().tvwX().Nodes(); }
    // Goes through setData with the check state role, as a click in a Qt view does, so the
    // browser's rule for needed items runs too. A missing node ends only this helper, not the
    // calling test.
    void Tick(int db, qint32 id)
    {
        const QString key = keys::CodeNodeKey(db, id);
        ASSERT_TRUE(Browser().Exists(key)) << key.toStdString();
        Browser().setData(Browser().IndexOf(key), Qt::Checked, Qt::CheckStateRole);
    }
    bool Ticked(int db, qint32 id)
    {
        return Browser().Data(keys::CodeNodeKey(db, id)).Check == controls::CheckMark::Checked;
    }

    // Numbers the store gives the open databases; node keys are built from such a number and an
    // item or folder id.
    int one = 0;
    int two = 0;
    qint32 forms = 0;
    qint32 main = 0;
    qint32 gauge = 0;
    qint32 notes = 0;
    qint32 page = 0;
    qint32 snippet = 0;
    qint32 tools = 0;
    qint32 twin = 0;
    QString out;
    QString destination;
    // Declared after destination, so it would be destroyed first even without the reset in
    // TearDown.
    std::unique_ptr<FExportMulti> dialog;
};

TEST_F(ExportMultiTest, TheTreeShowsTheExplorersDatabasesWithEveryKindInExportOrder)
{
    // The empty key stands for the root, so its children are the databases in the order they were
    // opened.
    EXPECT_EQ(Browser().Children({}), (QStringList { keys::DatabaseKey(one), keys::DatabaseKey(two) }));
    QStringList texts;
    for (const QString& key : Browser().Children(keys::FolderNodeKey(one, forms)))
        texts.append(Browser().Text(key));
    // The items were added as Main, Gauge, Notes, Page, Snippet. Notes moves to the end, so the
    // order is neither that of adding nor alphabetical, nor by type number, which would put
    // Snippet with type 0 first.
    EXPECT_EQ(texts, (QStringList { "Main", "Gauge", "Page", "Snippet", "Notes" }));
    EXPECT_EQ(Browser().Data(keys::DatabaseKey(one)).Check, controls::CheckMark::None);
    // The explorer's own databases, not copies: nothing was opened.
    EXPECT_EQ(store->OpenDatabases.OpenDbCount(), 2);
    EXPECT_FALSE(dialog->cmdFinish().isEnabled());
}

TEST_F(ExportMultiTest, FinishWritesEveryTickedItemAfterOneQuestion)
{
    Tick(one, main);
    EXPECT_TRUE(Ticked(one, gauge)) << "the user control the form needs";
    // The first database's Snippet is ticked here, before its namesake in the second, and so is
    // the one that keeps the file name.
    for (const qint32 id : { notes, page, snippet })
        Tick(one, id);
    Tick(two, tools);
    Tick(two, twin);
    dialog->txtLocation().setText(out.chopped(1)); // without the trailing slash
    ASSERT_TRUE(dialog->cmdFinish().isEnabled());
    int asked = 0;
    // Stands in for the question about the new name. The name is handed back through the
    // reference, and true means go on. Both Main and Gauge carry 'Alpha', yet the counter must end
    // at 1. The lambda captures asked by reference and is used within Finish, while that local is
    // alive.
    dialog->askDestination = [&](QString& name) {
        ++asked;
        name = QStringLiteral("Beta");
        return true;
    };
    // Must be set before Finish, because the message about the second Snippet comes up during the
    // export.
    boxes->Expect({ { QStringLiteral("already exported as 'Snippet.bas'") } });

    dialog->Finish();

    EXPECT_EQ(asked, 1);
    // The answer reaches the caller's variable, not just the exported files.
    EXPECT_EQ(destination, QStringLiteral("Beta"));
    QStringList files = QDir(out).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files,
        (QStringList {
            "Gauge.ctl", "Gauge.ctx", "Main.frm", "Main.frx", "Notes.rtf", "Snippet.bas", "Tools.bas" }));
    const QByteArray form = ReadFile(out + QStringLiteral("Main.frm"));
    // Only the exact "Alpha." prefix becomes "Beta."; "alpha." in the same file is left as it was.
    EXPECT_TRUE(form.contains("Begin Beta.Gauge Gauge1 ")) << form.toStdString();
    EXPECT_TRUE(form.contains("Begin alpha.Gauge Gauge2 ")) << "other letter case stays";
    EXPECT_EQ(ReadFile(out + QStringLiteral("Main.frx")),
        QByteArray("\x00\x01"
                   "frx",
            5));
    EXPECT_EQ(ReadFile(out + QStringLiteral("Snippet.bas")), QByteArray("Dim x\r\n"))
        << "the first one ticked";
    EXPECT_EQ(ReadFile(out + QStringLiteral("Notes.rtf")), QByteArray("{\\rtf1 hello}"));
    // The location is remembered as typed, without the slash that the export needs to build file
    // names.
    EXPECT_EQ(app->AppSettings
                  .GetSetting(QStringLiteral("Settings"), QStringLiteral("LastExportLocation"), Variant())
                  .SafeString(),
        out.chopped(1));
    // The export read from the explorer's databases and must not close them when the dialog
    // finishes.
    EXPECT_EQ(store->OpenDatabases.OpenDbCount(), 2);
    EXPECT_NE(store->OpenDatabases.OpenDbDatabase(one), nullptr);
}

TEST_F(ExportMultiTest, FinishNeedsATickAndADestinationAndTheRuleSwitchClearsTicks)
{
    Tick(two, tools);
    // No location has been typed so far, so the dialog must begin with one that is not blank; the
    // tick alone enables Finish.
    EXPECT_TRUE(dialog->cmdFinish().isEnabled());
    // A location of spaces counts as empty.
    dialog->txtLocation().setText(QStringLiteral("   "));
    EXPECT_FALSE(dialog->cmdFinish().isEnabled());
    dialog->txtLocation().setText(out);
    EXPECT_TRUE(dialog->cmdFinish().isEnabled());

    // Changing the rule drops the existing ticks, which also disables Finish. The setting is
    // stored as 0 at once, without waiting for Finish.
    dialog->chkAutoDep().setChecked(false);
    EXPECT_FALSE(Ticked(two, tools));
    EXPECT_FALSE(dialog->cmdFinish().isEnabled());
    EXPECT_EQ(
        app->AppSettings.GetSetting(QStringLiteral("Settings"), QStringLiteral("ExpMultiAutoDep"), Variant())
            .ToLong(),
        0);
    // Without the rule a tick takes nothing along.
    Tick(one, main);
    EXPECT_FALSE(Ticked(one, gauge));

    // The selection is made from code, so SyncSelected is called to bring the browser in line with
    // it before the folder button is looked at.
    dialog->ctlVXBrowser1().tvwX().Select(keys::FolderNodeKey(one, forms));
    dialog->ctlVXBrowser1().SyncSelected();
    ASSERT_TRUE(dialog->cmdSelectFolder().isEnabled());
    // Main is ticked already and must stay so: the button sets ticks and does not toggle them.
    // With the rule off, Gauge can only have been ticked by the button.
    dialog->cmdSelectFolder().click();
    for (const qint32 id : { main, gauge, notes, page, snippet })
        EXPECT_TRUE(Ticked(one, id)) << id;
    EXPECT_FALSE(Ticked(two, twin));
}

TEST_F(ExportMultiTest, CancelledQuestionWritesNothingAndStillCloses)
{
    Tick(one, main);
    dialog->txtLocation().setText(out);
    // False means the question was cancelled. Main carries a library name, so the export does get
    // as far as asking.
    dialog->askDestination = [](QString&) { return false; };
    dialog->Finish();
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    // The fixture still owns the dialog, so it is closed here but not yet destroyed.
    EXPECT_FALSE(dialog->isVisible());
}

// A library with a folder Tools and, in Old, the item Widget; a package that
// puts Widget into a new folder below Tools.
class LibraryUpdateTest : public ExplorerTest {
protected:
    // Gives library and package different values for everything the merge touches, such as code,
    // help number, attachment and member, so that each check can tell which side a value came
    // from.
    void SetUp() override
    {
        ExplorerTest::SetUp();
        program = app->ProgramFolder();
        // Sets mode 755 whatever the umask was: the owner may write, group and others may only
        // read and enter the folder.
        QFile::setPermissions(program,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther);
        work = NewFolder(QStringLiteral("publisher"));
        publisher = MakePublisher(work, QStringLiteral("Quilmar Test Publisher"));
        // The publisher made for this test becomes a trusted signer, so packages signed with its
        // key are accepted. This has to be in place before a wizard runs.
        WriteFile(program + exchange::kTrustedSignersFile, ReadFile(publisher.certificate));
        WriteFile(program + QStringLiteral("Library.chm"), "old help");

        library = NewDatabase(QStringLiteral("Library.vxb"));
        // Taken while the library is open under this number, since the number no longer leads to
        // it after an update but the backup's path is still needed.
        libraryPath = store->OpenDatabases.OpenDbDatabase(library)->Name();
        MakeLibrary(library);
        Execute(library, QStringLiteral("INSERT INTO QmSysDb (Name, Value) VALUES ('Chm', '1')"));
        toolsFolder = AddFolder(library, QStringLiteral("Tools"));
        const qint32 old = AddFolder(library, QStringLiteral("Old"));
        widget = AddItem(library, QStringLiteral("Widget"), old, 3, QStringLiteral("old code"));
        // The package has NULL in this column, so the text shows whether an empty value overwrites
        // an existing one.
        Execute(library, QStringLiteral("UPDATE CodeChunks SET Example = 'keep me' WHERE CodeID = ?"),
            { Variant(widget) });
        Execute(library, QStringLiteral("INSERT INTO Attachments (CodeID, FileName) VALUES (?, 'old.txt')"),
            { Variant(widget) });
        AddMember(library, widget, QStringLiteral("OldSub"), QStringLiteral("Sub"), QString(), 1, 1,
            QStringLiteral("Sub OldSub()"));

        packageDatabase = work + QStringLiteral("Content.vxb");
        // A failure here ends SetUp, and GoogleTest then skips the test body.
        ASSERT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(*store, packageDatabase));
        // Opened through the workspace and not through OpenDatabases, so the package content takes
        // no database number; Library() relies on that.
        auto package = store->JetWorkspace.OpenDatabase(packageDatabase);
        {
            dao::Transaction transaction(store->JetWorkspace);
            package->Execute(QStringLiteral("INSERT INTO QmSysDb (Name, Value) VALUES ('Chm', '2')"));
            package->Execute(
                QStringLiteral("INSERT INTO Categories (Name, Parent, Level) VALUES ('Tools', 0, 0)"));
            // Tools is the only category at this point, so the query needs no condition. Its id
            // belongs to the package and need not match the id of Tools in the library.
            const qint32 tools
                = static_cast<qint32>(package->OpenQuery(QStringLiteral("SELECT Categ FROM Categories"))
                                          ->Value(QStringLiteral("Categ"))
                                          .ToLong());
            package->Execute(
                QStringLiteral("INSERT INTO Categories (Name, Parent, Level, Chm) VALUES ('Extra', ?, 1, 3)"),
                { Variant(tools) });
            // Two categories exist by now, so this query has to select by name.
            const qint32 extra = static_cast<qint32>(
                package->OpenQuery(QStringLiteral("SELECT Categ FROM Categories WHERE Name = 'Extra'"))
                    ->Value(QStringLiteral("Categ"))
                    .ToLong());
            package->Execute(
                QStringLiteral("INSERT INTO CodeChunks (Categ, Name, Type, Code, Example) VALUES (?, "
                               "'Widget', 3, 'new code', NULL)"),
                { Variant(extra) });
            const qint32 item
                = static_cast<qint32>(package->OpenQuery(QStringLiteral("SELECT CodeID FROM CodeChunks"))
                                          ->Value(QStringLiteral("CodeID"))
                                          .ToLong());
            package->Execute(
                QStringLiteral("INSERT INTO Attachments (CodeID, FileName, FileSize, File) VALUES (?, "
                               "'new.txt', 3, ?)"),
                { Variant(item), Variant(QByteArray("new")) });
            package->Execute(
                QStringLiteral("INSERT INTO Members (CodeId, Name, Type, Scope, Line, Code) VALUES (?, "
                               "'NewSub', 'Sub', 1, 1, 'Sub NewSub()')"),
                { Variant(item) });
            // The package script copies this file with cp, so the rows must be committed and the
            // database closed before the script runs.
            transaction.Commit();
        }
        package->Close();
    }
    // A signed package that leaves the content database and a help file.
    QString Package(const QByteArray& makeDatabase = {})
    {
        // The inner text is built first: either a cp of the prepared database or the command a
        // test passes in. It then replaces the %1 of the outer script. The paths are relative, so
        // Update appears in whatever folder the script is run from. The final exit keeps the shell
        // from reading the signature bytes as commands.
        const QByteArray script
            = QStringLiteral("#!/bin/sh\n"
                             "mkdir Update\n"
                             "%1\n"
                             "printf 'new help' > Update/Library.chm\n"
                             // The signature follows the script's last line.
                             "exit 0\n")
                  .arg(makeDatabase.isEmpty()
                          ? QStringLiteral("cp '%1' Update/Content.vxb").arg(packageDatabase)
                          : QString::fromUtf8(makeDatabase))
                  .toUtf8();
        // The name contains a space, so each run also covers quoting of the path.
        const QString path = work + QStringLiteral("Library 2027.upf");
        WriteFile(path, Sign(script, publisher, work));
        return path;
    }
    // Takes the wizard from choosing the file, through the page with the library list, to the
    // update itself, which the second Next runs. A failed ASSERT leaves only this helper, so the
    // test goes on with its own checks. Expected message boxes must be set before the call.
    void RunWizard(const QString& package)
    {
        FProcessLibUpdate wizard(*store);
        wizard.txtFileName().setText(package);
        wizard.Next();
        ASSERT_EQ(wizard.Step(), 2);
        EXPECT_EQ(wizard.Combo1().currentText(), QStringLiteral("Library"));
        ASSERT_TRUE(wizard.cmdNext().isEnabled());
        wizard.Next();
    }
    // The count serves as the number of the library's latest opening. This holds because the
    // fixture opens no other database through the store and a reopened one gets the next number
    // instead of its old one.
    int Library() const { return store->OpenDatabases.OpenDbCount(); }
    // Joins the first column of all rows with commas and gives an empty string when there are
    // none. A leftover row therefore shows up: an attachment added instead of replaced would give
    // two names, not "new.txt".
    QString Text(const QString& sql, const QList<Variant>& parameters = {})
    {
        auto rows = store->OpenDatabases.OpenDbDatabase(Library())->OpenQuery(sql, parameters);
        QStringList values;
        for (; !rows->IsEOF(); rows->MoveNext())
            values.append(rows->Value(rows->Fields().first().name).SafeString());
        return values.join(u',');
    }
    // For runs that end with nothing to restore; after a failed merge the backup stays on purpose.
    void ExpectNoLeftovers()
    {
        EXPECT_FALSE(QFileInfo::exists(libraryPath + QStringLiteral(".bak")));
        EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("TempUpdate")));
    }

    QString program;
    QString work;
    Publisher publisher;
    // The number from SetUp. After an update that closed the library, use Library() instead.
    int library = 0;
    QString libraryPath;
    qint32 toolsFolder = 0;
    qint32 widget = 0;
    QString packageDatabase;
};

TEST_F(LibraryUpdateTest, ASignedPackageMovesAndUpdatesItemsUnderANestedNewFolder)
{
    boxes->Expect({ { QStringLiteral("The Vorlex Library update was finished successfully.") } });
    RunWizard(Package());

    // The library starts as number 1 and ends as 3, since each reopening takes a new number.
    ASSERT_EQ(Library(), library + 2) << "closed for the backup, reopened twice";
    const QString extra = Text(QStringLiteral("SELECT Categ FROM Categories WHERE Name = 'Extra'"));
    ASSERT_FALSE(extra.isEmpty());
    // The parent must be the library's own id for Tools, not the one stored in the package. The
    // count of 1 below shows that Tools was matched by name and not added again.
    EXPECT_EQ(Text(QStringLiteral("SELECT Parent FROM Categories WHERE Name = 'Extra'")),
        QString::number(toolsFolder));
    EXPECT_EQ(Text(QStringLiteral("SELECT Level FROM Categories WHERE Name = 'Extra'")), QStringLiteral("1"));
    EXPECT_EQ(
        Text(QStringLiteral("SELECT count(*) FROM Categories WHERE Name = 'Tools'")), QStringLiteral("1"));
    // The item is looked up by its old CodeID throughout: it has to be moved and changed in place,
    // not deleted and inserted anew.
    const QList<Variant> id { Variant(widget) };
    EXPECT_EQ(Text(QStringLiteral("SELECT Categ FROM CodeChunks WHERE CodeID = ?"), id), extra);
    EXPECT_EQ(
        Text(QStringLiteral("SELECT Code FROM CodeChunks WHERE CodeID = ?"), id), QStringLiteral("new code"));
    EXPECT_EQ(Text(QStringLiteral("SELECT Example FROM CodeChunks WHERE CodeID = ?"), id),
        QStringLiteral("keep me"));
    EXPECT_EQ(Text(QStringLiteral("SELECT FileName FROM Attachments WHERE CodeID = ?"), id),
        QStringLiteral("new.txt"));
    EXPECT_EQ(
        Text(QStringLiteral("SELECT Name FROM Members WHERE CodeId = ?"), id), QStringLiteral("NewSub"));
    EXPECT_EQ(Text(QStringLiteral("SELECT Value FROM QmSysDb WHERE Name = 'Chm'")), QStringLiteral("2"));
    EXPECT_EQ(ReadFile(program + QStringLiteral("Library.chm")), QByteArray("new help"));
    ExpectNoLeftovers();
    // The tree shows the library again, with the moved item.
    EXPECT_TRUE(Nodes().Exists(keys::DatabaseKey(Library())));
}

TEST_F(LibraryUpdateTest, APackageWithOneByteChangedIsNotRunAndChangesNothing)
{
    const QString package = Package();
    QByteArray bytes = ReadFile(package);
    // Byte 20 is the t in "mkdir Update": 10 bytes for the first line, then ten more up to it.
    // Flipping the lowest bit turns 0x74 into 0x75, a u, so the script stays runnable and only the
    // signature check can stop it.
    bytes[20] = static_cast<char>(bytes[20] ^ 0x01);
    WriteFile(package, bytes);
    boxes->Expect({ { QStringLiteral("The update package could not be verified.") } });
    RunWizard(package);

    // An unchanged count means the check came before the backup, which would have closed the
    // library and reopened it under a new number.
    EXPECT_EQ(Library(), library) << "the library was never closed";
    EXPECT_EQ(Text(QStringLiteral("SELECT Code FROM CodeChunks WHERE CodeID = ?"), { Variant(widget) }),
        QStringLiteral("old code"));
    EXPECT_EQ(
        Text(QStringLiteral("SELECT count(*) FROM Categories WHERE Name = 'Extra'")), QStringLiteral("0"));
    EXPECT_EQ(ReadFile(program + QStringLiteral("Library.chm")), QByteArray("old help"));
    ExpectNoLeftovers();
}

TEST_F(LibraryUpdateTest, ADatabaseThatCannotBeOpenedIsReportedAndTheLibraryRestored)
{
    boxes->Expect(
        { { QStringLiteral("All the changes made to the Vorlex Library database were reverted.") } });
    // The package is properly signed and its script succeeds, so the failure comes only when the
    // content is opened as a database.
    RunWizard(Package("printf 'not a database' > Update/Content.vxb"));

    // Read through the library's latest number, so this also shows that it was opened again after
    // being restored.
    EXPECT_EQ(Text(QStringLiteral("SELECT Code FROM CodeChunks WHERE CodeID = ?"), { Variant(widget) }),
        QStringLiteral("old code"));
    EXPECT_TRUE(QFileInfo::exists(libraryPath + QStringLiteral(".bak"))) << "the backup is kept";
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("TempUpdate")));
}

TEST_F(LibraryUpdateTest, TheWizardNeedsAnExistingPackageAndAnOpenLibrary)
{
    FProcessLibUpdate wizard(*store);
    EXPECT_FALSE(wizard.cmdNext().isEnabled());
    {
        components::DialogScript script;
        // Each PickFile call takes the next answer. The .zip is refused and the field stays empty;
        // .UPF is accepted, so the extension is compared without regard to case. Neither file
        // exists, so existence is not checked on picking but only by Next below.
        QStringList answers { work + QStringLiteral("notes.zip"), work + QStringLiteral("Next.UPF") };
        script.file = [&](const components::FileDialogRequest&) {
            return components::FileDialogAnswer { true, { answers.takeFirst() } };
        };
        // The scripted answers apply within this block only; the lambda refers to the local list,
        // which lives just as long.
        components::ScopedDialogScript scope(script);
        wizard.PickFile();
        EXPECT_TRUE(wizard.txtFileName().text().isEmpty());
        wizard.PickFile();
        EXPECT_EQ(wizard.txtFileName().text(), work + QStringLiteral("Next.UPF"));
    }
    boxes->Expect({ { QStringLiteral("The specified file could not be found.") } });
    wizard.Next();
    EXPECT_EQ(wizard.Step(), 1);

    // Closed before the second wizard is built, so that its library list has nothing to offer.
    store::mDatabaseSupport::CodeDatabaseClose(*store, library);
    FProcessLibUpdate without(*store);
    // This package exists and is signed, so only the lack of an open library can keep Next
    // disabled.
    without.txtFileName().setText(Package());
    EXPECT_FALSE(without.Combo1().isEnabled());
    EXPECT_FALSE(without.cmdNext().isEnabled());
}

} // namespace
} // namespace vx::test
