// The library update through its wizard, as a user runs it: a signed package
// over a real navigator pane, its store and real databases, merged into the
// library, with the help file beside the explorer.
#include "ExplorerFixture.h"
#include "PackageSigning.h"

#include "components/DialogScript.h"
#include "exchange/UpdatePackage.h"
#include "exchange/ui/FProcessLibUpdate.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "services/NodeKeys.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <chrono>

namespace vx::test {
namespace {

namespace keys = services::mGlobals;
using exchange::ui::FProcessLibUpdate;

// A library with a folder Tools and, in Old, the item Widget; a package that
// puts Widget into a new folder below Tools.
class LibraryUpdateTest : public ExplorerTest {
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        program = app->ProgramFolder();
        QFile::setPermissions(program,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther);
        work = NewFolder(QStringLiteral("publisher"));
        publisher = MakePublisher(work, QStringLiteral("Quilmar Test Publisher"));
        WriteFile(program + exchange::kTrustedSignersFile, ReadFile(publisher.certificate));
        WriteFile(program + QStringLiteral("Library.chm"), "old help");

        library = NewDatabase(QStringLiteral("Library.vxb"));
        libraryPath = store->OpenDatabases.OpenDbDatabase(library)->Name();
        MakeLibrary(library);
        Execute(library, QStringLiteral("INSERT INTO QmSysDb (Name, Value) VALUES ('Chm', '1')"));
        toolsFolder = AddFolder(library, QStringLiteral("Tools"));
        const qint32 old = AddFolder(library, QStringLiteral("Old"));
        widget = AddItem(library, QStringLiteral("Widget"), old, 3, QStringLiteral("old code"));
        Execute(library, QStringLiteral("UPDATE CodeChunks SET Example = 'keep me' WHERE CodeID = ?"),
            { Variant(widget) });
        Execute(library, QStringLiteral("INSERT INTO Attachments (CodeID, FileName) VALUES (?, 'old.txt')"),
            { Variant(widget) });
        AddMember(library, widget, QStringLiteral("OldSub"), QStringLiteral("Sub"), QString(), 1, 1,
            QStringLiteral("Sub OldSub()"));

        packageDatabase = work + QStringLiteral("Content.vxb");
        ASSERT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(*store, packageDatabase));
        auto package = store->JetWorkspace.OpenDatabase(packageDatabase);
        {
            dao::Transaction transaction(store->JetWorkspace);
            package->Execute(QStringLiteral("INSERT INTO QmSysDb (Name, Value) VALUES ('Chm', '2')"));
            package->Execute(
                QStringLiteral("INSERT INTO Categories (Name, Parent, Level) VALUES ('Tools', 0, 0)"));
            const qint32 tools
                = static_cast<qint32>(package->OpenQuery(QStringLiteral("SELECT Categ FROM Categories"))
                                          ->Value(QStringLiteral("Categ"))
                                          .ToLong());
            package->Execute(
                QStringLiteral("INSERT INTO Categories (Name, Parent, Level, Chm) VALUES ('Extra', ?, 1, 3)"),
                { Variant(tools) });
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
            transaction.Commit();
        }
        package->Close();
    }
    // A signed package that leaves the content database and a help file.
    QString Package(const QByteArray& makeDatabase = {}, const QByteArray& beforeTheEnd = {})
    {
        const QByteArray script
            = QStringLiteral("#!/bin/sh\n"
                             "mkdir Update\n"
                             "%1\n"
                             "printf 'new help' > Update/Library.chm\n"
                             "%2\n"
                             "exit 0\n")
                  .arg(makeDatabase.isEmpty()
                          ? QStringLiteral("cp '%1' Update/Content.vxb").arg(packageDatabase)
                          : QString::fromUtf8(makeDatabase),
                      QString::fromUtf8(beforeTheEnd))
                  .toUtf8();
        const QString path = work + QStringLiteral("Library 2027.upf");
        WriteFile(path, Sign(script, publisher, work));
        return path;
    }
    void RunWizard(const QString& package)
    {
        FProcessLibUpdate wizard(*store);
        RunWizard(wizard, package);
    }
    void RunWizard(FProcessLibUpdate& wizard, const QString& package)
    {
        wizard.txtFileName().setText(package);
        wizard.Next();
        ASSERT_EQ(wizard.Step(), 2);
        EXPECT_EQ(wizard.Combo1().currentText(), QStringLiteral("Library"));
        ASSERT_TRUE(wizard.cmdNext().isEnabled());
        wizard.Next();
    }
    int Library() const { return store->OpenDatabases.OpenDbCount(); }
    QString Text(const QString& sql, const QList<Variant>& parameters = {})
    {
        auto rows = store->OpenDatabases.OpenDbDatabase(Library())->OpenQuery(sql, parameters);
        QStringList values;
        for (; !rows->IsEOF(); rows->MoveNext())
            values.append(rows->Value(rows->Fields().first().name).SafeString());
        return values.join(u',');
    }
    void ExpectNoLeftovers()
    {
        EXPECT_FALSE(QFileInfo::exists(libraryPath + QStringLiteral(".bak")));
        EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("TempUpdate")));
    }

    QString program;
    QString work;
    Publisher publisher;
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

    ASSERT_EQ(Library(), library + 2) << "closed for the backup, reopened twice";
    const QString extra = Text(QStringLiteral("SELECT Categ FROM Categories WHERE Name = 'Extra'"));
    ASSERT_FALSE(extra.isEmpty());
    EXPECT_EQ(Text(QStringLiteral("SELECT Parent FROM Categories WHERE Name = 'Extra'")),
        QString::number(toolsFolder));
    EXPECT_EQ(Text(QStringLiteral("SELECT Level FROM Categories WHERE Name = 'Extra'")), QStringLiteral("1"));
    EXPECT_EQ(
        Text(QStringLiteral("SELECT count(*) FROM Categories WHERE Name = 'Tools'")), QStringLiteral("1"));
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
    bytes[20] = static_cast<char>(bytes[20] ^ 0x01);
    WriteFile(package, bytes);
    boxes->Expect({ { QStringLiteral("The update package could not be verified.") } });
    RunWizard(package);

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
    RunWizard(Package("printf 'not a database' > Update/Content.vxb"));

    EXPECT_EQ(Text(QStringLiteral("SELECT Code FROM CodeChunks WHERE CodeID = ?"), { Variant(widget) }),
        QStringLiteral("old code"));
    EXPECT_TRUE(QFileInfo::exists(libraryPath + QStringLiteral(".bak"))) << "the backup is kept";
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("TempUpdate")));
}

TEST_F(LibraryUpdateTest, TheHelpFileIsReplacedOnlyByAMergeThatCommits)
{
    struct Case {
        const char* what;
        QByteArray makeDatabase;
        bool backupFails;
        ExpectedBox box;
    };
    const Case cases[] = {
        { "no backup, and the user stops", {}, true,
            { QStringLiteral("Backup Error"), QStringLiteral("&No") } },
        { "a merge rolled back", "printf 'not a database' > Update/Content.vxb", false,
            { QStringLiteral("All the changes made to the Vorlex Library database were reverted.") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(libraryPath + QStringLiteral(".bak")).removeRecursively();
        QFile::remove(libraryPath + QStringLiteral(".bak"));
        if (c.backupFails)
            QDir().mkpath(libraryPath + QStringLiteral(".bak")); // a folder where the copy should go
        boxes->Expect(c.box);
        RunWizard(Package(c.makeDatabase));
        EXPECT_EQ(boxes->Pending(), 0);
        EXPECT_EQ(ReadFile(program + QStringLiteral("Library.chm")), QByteArray("old help"));
        EXPECT_EQ(Text(QStringLiteral("SELECT Code FROM CodeChunks WHERE CodeID = ?"), { Variant(widget) }),
            QStringLiteral("old code"));
        EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("TempUpdate")));
    }
}

// Whether the process whose id the file holds is still running.
bool Running(const QString& pidFile)
{
    const QByteArray pid = ReadFile(pidFile).trimmed();
    if (pid.isEmpty())
        return false;
    const QByteArray state = ReadFile(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    return !state.isEmpty() && !state.contains(") Z ");
}

TEST_F(LibraryUpdateTest, APackageThatHangsIsStoppedAtTheLimitWhileTheWizardStaysPainted)
{
    // The package leaves its content and then waits on a child of its own.
    const QString sleeper = work + QStringLiteral("sleeper");
    const QString package
        = Package({}, QStringLiteral("sleep 30 &\necho $! > '%1'\nwait").arg(sleeper).toUtf8());
    FProcessLibUpdate wizard(*store);
    wizard.show();
    wizard.SetPackageTimeLimit(std::chrono::milliseconds(3000));
    struct Seen {
        bool running = false;
        Qt::CursorShape cursor = Qt::ArrowCursor;
        bool busy = false;
        int paints = 0;
    } seen;
    // Counts the paints the wizard gets while the package still runs.
    class PaintCounter : public QObject {
    public:
        PaintCounter(int& count, const QString& sleeper)
            : m_count(count)
            , m_sleeper(sleeper)
        {
        }
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && Running(m_sleeper))
                ++m_count;
            return false;
        }

    private:
        int& m_count;
        QString m_sleeper;
    } counter(seen.paints, sleeper);
    QTimer::singleShot(1000, &wizard, [&] {
        seen.running = Running(sleeper);
        seen.cursor = wizard.cursor().shape();
        seen.busy = app->MousePointer.BusyDepth() > 0;
        wizard.installEventFilter(&counter);
        wizard.update();
    });
    boxes->Expect({ { QStringLiteral("The update package was stopped.") } });
    RunWizard(wizard, package);
    wizard.removeEventFilter(&counter);

    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_TRUE(seen.running) << "the wizard's loop turned while the package ran";
    EXPECT_EQ(seen.cursor, Qt::WaitCursor);
    EXPECT_TRUE(seen.busy);
    EXPECT_GT(seen.paints, 0) << "the wizard was painted while the package ran";
    // Nothing was taken from it, and nothing of it goes on running.
    EXPECT_EQ(ReadFile(program + QStringLiteral("Library.chm")), QByteArray("old help"));
    EXPECT_EQ(Text(QStringLiteral("SELECT Code FROM CodeChunks WHERE CodeID = ?"), { Variant(widget) }),
        QStringLiteral("old code"));
    ExpectNoLeftovers();
    ASSERT_FALSE(ReadFile(sleeper).isEmpty());
    EXPECT_FALSE(Running(sleeper));
}

TEST_F(LibraryUpdateTest, TheWizardNeedsAnExistingPackageAndAnOpenLibrary)
{
    FProcessLibUpdate wizard(*store);
    EXPECT_FALSE(wizard.cmdNext().isEnabled());
    {
        components::DialogScript script;
        QStringList answers { work + QStringLiteral("notes.zip"), work + QStringLiteral("Next.UPF") };
        script.file = [&](const components::FileDialogRequest&) {
            return components::FileDialogAnswer { true, { answers.takeFirst() } };
        };
        components::ScopedDialogScript scope(script);
        wizard.PickFile();
        EXPECT_TRUE(wizard.txtFileName().text().isEmpty());
        wizard.PickFile();
        EXPECT_EQ(wizard.txtFileName().text(), work + QStringLiteral("Next.UPF"));
    }
    boxes->Expect({ { QStringLiteral("The specified file could not be found.") } });
    wizard.Next();
    EXPECT_EQ(wizard.Step(), 1);

    store::mDatabaseSupport::CodeDatabaseClose(*store, library);
    FProcessLibUpdate without(*store);
    without.txtFileName().setText(Package());
    EXPECT_FALSE(without.Combo1().isEnabled());
    EXPECT_FALSE(without.cmdNext().isEnabled());
}

} // namespace
} // namespace vx::test
