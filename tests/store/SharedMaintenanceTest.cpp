// A code database in a team's folder, as its maintenance meets it: the group
// that shares the file, a disk that is nearly full, dates written by users of
// other locales, a colleague who may only read the file, other processes
// holding it. File modes are checked by another user (the superuser ignores
// them), so those tests need to run as root.
#include "StoreFixture.h"

#include "DbPartner.h"
#include "TestEnvironment.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Maintenance.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "store/EmergencyRepair.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::test {
namespace {

using namespace store;
using namespace store::mDatabaseSupport;

const QString kOtherUser = QStringLiteral("nobody");

struct stat StatOf(const QString& path)
{
    struct stat info { };
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

class SharedMaintenanceTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store->Clock = [this] { return now; };
    }
    void TearDown() override
    {
        StoreTest::TearDown();
        if (!mounted.isEmpty())
            QProcess::execute(QStringLiteral("umount"), { mounted });
    }

    // Another user and a group of his, or a reason why the test cannot run.
    QString NoOtherUser()
    {
        if (::geteuid() != 0)
            return QStringLiteral("file modes are checked as '%1', which needs root").arg(kOtherUser);
        const passwd* user = ::getpwnam(kOtherUser.toLocal8Bit().constData());
        if (!user)
            return QStringLiteral("there is no user '%1'").arg(kOtherUser);
        otherUid = user->pw_uid;
        teamGid = user->pw_gid;
        return {};
    }

    // A folder the other user reaches, owned by the team's group and
    // writable by it, as a team's folder on a server is.
    QString TeamFolder()
    {
        // The other user must pass through the test's own folders.
        for (QString step = folder; step.startsWith(ScratchRoot()); step = QFileInfo(step).absolutePath())
            ::chmod(QFile::encodeName(step).constData(), 0755);
        ::chmod(QFile::encodeName(ScratchRoot()).constData(), 0755);
        const QString team = folder + QStringLiteral("team/");
        QDir().mkpath(team);
        EXPECT_EQ(::chown(QFile::encodeName(team).constData(), 0, teamGid), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(team).constData(), 02775), 0);
        return team;
    }

    // A code database with one item and some bulk, with the team's mode.
    QString TeamDatabase(const QString& team, const QString& name, mode_t mode)
    {
        const QString path = team + name;
        const int index = OpenNew(path);
        CodeDatabaseClose(*store, index);
        Share(path, mode);
        return path;
    }
    int OpenNew(const QString& path)
    {
        EXPECT_TRUE(MakeNewDatabaseVorlex(*store, path));
        const int index = Open(path);
        const qint32 item
            = AddItem(index, QStringLiteral("Keep"), 0, CodeType::Module, QStringLiteral("' kept"));
        Execute(index,
            QStringLiteral(
                "INSERT INTO Attachments (CodeID, FileName, FileSize, File) VALUES (?, 'big', ?, ?)"),
            { Variant(item), Variant(bulk), Variant(QByteArray(bulk, 'z')) });
        return index;
    }
    void Share(const QString& path, mode_t mode)
    {
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), 0, teamGid), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }

    // Whether the other user can open the file and commit a change to it.
    QString OtherUserWrites(const QString& path)
    {
        DbPartner other(kOtherUser);
        const QString opened = other.Send(QStringLiteral("open ") + path);
        if (!opened.startsWith(u"ok"))
            return opened;
        return other.Send(QStringLiteral("exec UPDATE QmSysDb SET Value = Value WHERE Name = 'Language'"));
    }

    // Destroys the second half of the file, as a crash of the disk would.
    static void CutInHalf(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(file.size() / 2));
    }

    QString StoredDate(const QString& path)
    {
        dao::Workspace workspace;
        auto database = workspace.OpenDatabase(path);
        auto rows
            = database->OpenQuery(QStringLiteral("SELECT Value FROM QmSysDb WHERE Name = 'LastCompacted'"));
        return rows->IsEOF() ? QStringLiteral("<none>") : rows->Value(QStringLiteral("Value")).SafeString();
    }
    void SetStoredDate(int index, const QString& text)
    {
        Execute(index, QStringLiteral("DELETE FROM QmSysDb WHERE Name = 'LastCompacted'"));
        Execute(index, QStringLiteral("INSERT INTO QmSysDb (Name, Value) VALUES ('LastCompacted', ?)"),
            { Variant(text) });
    }

    QDateTime now { QDate(2026, 12, 21), QTime(14, 23, 5) };
    int bulk = 200000;
    uid_t otherUid = 0;
    gid_t teamGid = 0;
    QString mounted;
};

TEST_F(SharedMaintenanceTest, EveryNewFileKeepsTheModeAndGroupOfTheFileItStandsFor)
{
    if (const QString reason = NoOtherUser(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    const QString team = TeamFolder();
    const auto freshAndDamaged = [&](const QString& name, mode_t mode) {
        const QString path = TeamDatabase(team, name, mode);
        CutInHalf(path);
        return path;
    };
    struct Case {
        const char* what;
        mode_t mode;
        std::function<QString()> run; // the new file
    };
    const Case cases[] = {
        { "compact", 0664,
            [&] {
                const QString path = TeamDatabase(team, QStringLiteral("Compact.vxb"), 0664);
                EXPECT_TRUE(RepairAndCompactDatabase(*store, Open(path), true, 0, nullptr, true));
                return path;
            } },
        { "repair", 0660,
            [&] {
                const QString path = freshAndDamaged(QStringLiteral("Repair.vxb"), 0660);
                EXPECT_FALSE(dao::RepairDatabase(path, CodeDatabaseSchema()).wasSound);
                return path;
            } },
        { "emergency repair", 0660,
            [&] {
                const QString path = freshAndDamaged(QStringLiteral("Emergency.vxb"), 0660);
                RunEmergencyRepair(*store, path, [](const QString&, bool) {});
                return path;
            } },
        { "emergency backup", 0660,
            [&] {
                const QString path = TeamDatabase(team, QStringLiteral("Backed.vxb"), 0660);
                RunEmergencyRepair(*store, path, [](const QString&, bool) {});
                return EmergencyBackupName(path, now);
            } },
        { "save as", 0660,
            [&] {
                const QString path = TeamDatabase(team, QStringLiteral("Original.vxb"), 0660);
                host.savePath = team + QStringLiteral("Saved.vxb");
                SaveDatabaseAs(*store, Open(path));
                return host.savePath;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString made = c.run();
        const struct stat info = StatOf(made);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        EXPECT_EQ(info.st_gid, teamGid);
        EXPECT_EQ(OtherUserWrites(made), QStringLiteral("ok 1")) << "the team's other user";
        CloseAllCodeDatabases(*store);
    }
}

TEST_F(SharedMaintenanceTest, AConvertedOlderFileKeepsTheModeAndGroupOfTheOriginal)
{
    VX_REQUIRE_FIXTURES(fixtures);
    if (const QString reason = NoOtherUser(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    const QString path = TeamFolder() + QStringLiteral("Team Code.vxb");
    WriteFile(path, ReadFile(fixtures + QStringLiteral("jet/jet-format.vxb")));
    Share(path, 0660);
    boxes->Expect({ { QStringLiteral("Convert database"), QStringLiteral("Con&vert") } });
    ASSERT_TRUE(CodeDatabaseOpen(*store, path, false, false));
    CloseAllCodeDatabases(*store);
    const struct stat info = StatOf(path);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
    EXPECT_EQ(info.st_gid, teamGid);
    EXPECT_EQ(OtherUserWrites(path), QStringLiteral("ok 1"));
}

TEST_F(SharedMaintenanceTest, ACompactThatWouldFillTheDiskIsRefusedBeforeAnythingIsWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a small disk of its own is mounted for this test, which needs root";
    const QString disk = folder + QStringLiteral("disk/");
    QDir().mkpath(disk);
    ASSERT_EQ(QProcess::execute(QStringLiteral("mount"),
                  { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                      QStringLiteral("size=6m"), QStringLiteral("tmpfs"), disk }),
        0);
    mounted = disk;
    bulk = 2000000;
    const QString path = disk + QStringLiteral("Team.vxb");
    const int index = OpenNew(path);
    const QByteArray before = ReadFile(path);
    ASSERT_LT(dao::FreeSpaceBeside(path), 2 * before.size()) << "room for one copy, not for two";
    ASSERT_GT(dao::FreeSpaceBeside(path), before.size());

    boxes->Expect({ { QStringLiteral("Compact the selected database?"), QStringLiteral("&Yes") },
        { QStringLiteral("Compact operation could not be performed."), QStringLiteral("&Close") } });
    EXPECT_FALSE(RepairAndCompactDatabase(*store, index, false, 0, nullptr, true));
    ASSERT_EQ(boxes->Shown().size(), 2);
    EXPECT_TRUE(boxes->Shown()[1].text.contains(QStringLiteral("Not enough space")))
        << boxes->Shown()[1].text.toStdString();
    EXPECT_TRUE(boxes->Shown()[1].text.contains(QStringLiteral("The database was not changed.")));
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("Team.vxb") });
    EXPECT_NE(store->OpenDatabases.OpenDbDatabase(index), nullptr) << "still open as it was";
    CloseAllCodeDatabases(*store);
    EXPECT_EQ(ReadFile(path), before);
}

// Dates as users of other locales wrote them: read, or due when they cannot
// be, and no error box at the exit in either case.
TEST_F(SharedMaintenanceTest, TheExitCheckReadsTheDatesOfEveryLocaleAndTakesAnUnreadableOneAsDue)
{
    const QString path = NewDatabase(QStringLiteral("Dates.vxb"));
    const int index = Open(path);
    struct Case {
        const char* stored;
        const char* reader;
        bool due;
    };
    // Today is 21 December 2026; the interval is 15 days.
    const Case cases[] = {
        { "2026-12-10", "de_DE", false },
        { "2026-11-30", "en_US", true },
        { "10.12.26", "en_US", false },
        { "10.12.2026", "en_GB", false },
        { "12/10/2026", "en_US", false },
        { "12/20/26", "en_GB", false }, // 20 is no month: month first
        { "20/12/2026", "en_US", false },
        { "5/4/26", "en_US", true },
        { "5/4/26", "de_DE", true },
        { "10/12/2026", "fr_FR", false },
        { "12/1/2026", "fr_FR", true }, // 12 January: the reader's order
        { "12/19/2026", "en_GB", false }, // no month 19: the other order
        { "gestern", "en_US", true },
        { "", "en_US", true },
        { "31/02/2026", "en_GB", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " read in " + c.reader);
        app->ErrorReport.SetLocale(QLocale(QString::fromLatin1(c.reader)));
        SetStoredDate(index, QString::fromLatin1(c.stored));
        if (c.due)
            boxes->Expect({ { QStringLiteral("Operation confirmation"), QStringLiteral("&Cancel") } });
        CheckForRepairAndCompact(*store);
        EXPECT_EQ(boxes->Pending(), 0);
    }

    // An unreadable date is written again by the compact it caused.
    SetStoredDate(index, QStringLiteral("gestern"));
    boxes->Expect({ { QStringLiteral("Operation confirmation"), QStringLiteral("&Start") } });
    CheckForRepairAndCompact(*store);
    EXPECT_EQ(StoredDate(path), QStringLiteral("2026-12-21"));
    EXPECT_EQ(ReadCompactDate(StoredDate(path), QLocale(QStringLiteral("ja_JP")), now.date()), now.date())
        << "what is written is read in any locale";
}

// The exit of a colleague who may only read the file leaves it alone: no
// stamp, no question, no error. The same file that he may write is stamped and
// offered, so the check really ran.
TEST_F(SharedMaintenanceTest, TheExitCheckOfAUserWhoMayOnlyReadTheFileLeavesItAlone)
{
    if (const QString reason = NoOtherUser(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    const QString team = TeamFolder();
    // His own settings and program folder, as his desktop has them.
    const QString home = folder + QStringLiteral("home/");
    QDir().mkpath(home + QStringLiteral("program"));
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), otherUid, teamGid), 0);
    ASSERT_EQ(::chown(QFile::encodeName(home + QStringLiteral("program")).constData(), otherUid, teamGid), 0);
    const auto exitOfOtherUser = [&](const QString& path) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("config"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("runuser"),
            { QStringLiteral("-u"), kOtherUser, QStringLiteral("--"),
                BuildBinFolder() + QStringLiteral("vx_store_worker"), path, QStringLiteral("--exit-check"),
                home + QStringLiteral("program/") });
        EXPECT_TRUE(process.waitForFinished(60000));
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed().split(u'\n');
    };
    struct Case {
        const char* what;
        const char* stored; // nothing: no row yet
        mode_t mode;
        QStringList output;
    };
    const QString question = QStringLiteral("box Operation confirmation | A compact operation is scheduled "
                                            "for execution now. Allow the operation to "
                                            "start?");
    const Case cases[] = {
        { "read-only, never stamped", nullptr, 0644, { QStringLiteral("done") } },
        { "read-only, due", "2026-01-01", 0644, { QStringLiteral("done") } },
        { "read-only for the group, due", "2026-01-01", 0640, { QStringLiteral("done") } },
        { "writable, due", "2026-01-01", 0664, { question, QStringLiteral("done") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = team + QString::fromLatin1(c.what).replace(u',', u' ') + QStringLiteral(".vxb");
        const int index = OpenNew(path);
        if (c.stored)
            SetStoredDate(index, QString::fromLatin1(c.stored));
        CodeDatabaseClose(*store, index);
        Share(path, c.mode);
        const QByteArray before = ReadFile(path);
        EXPECT_EQ(exitOfOtherUser(path), c.output);
        if (c.output.size() == 1) {
            EXPECT_EQ(ReadFile(path), before);
        }
    }
}

// Files that pass the engine's check but that the explorer cannot use, and
// the same damaged: the emergency repair calls a run successful only when the
// file opens, and leaves one it could not make usable as it was. The open
// that the log advises agrees, and changes nothing either.
TEST_F(SharedMaintenanceTest, TheEmergencyRepairCallsSuccessOnlyAFileThatOpens)
{
    const QString foldersWithoutRowid = QStringLiteral(
        "DROP TABLE Categories;"
        "CREATE TABLE \"Categories\" (\"Categ\" INTEGER PRIMARY KEY, \"Name\" VARCHAR P1(255) COLLATE "
        "VXTEXT, "
        "\"Parent\" LONGINT P2 DEFAULT 0, \"Level\" LONGINT P3 DEFAULT 0, \"Chm\" TINYINT P5 DEFAULT 0, "
        "\"Notes\" LONGTEXT P4 ZEROLENGTH COLLATE VXTEXT) WITHOUT ROWID;"
        "CREATE UNIQUE INDEX \"Categories!Categ!PR1\" ON \"Categories\" (\"Categ\");"
        "CREATE INDEX \"Categories!Level!1\" ON \"Categories\" (\"Level\", \"Name\", \"Parent\", \"Chm\");"
        "CREATE INDEX \"Categories!LevelCateg!2\" ON \"Categories\" (\"Level\", \"Categ\", \"Name\", "
        "\"Parent\", "
        "\"Chm\");"
        "CREATE INDEX \"Categories!Name!1\" ON \"Categories\" (\"Name\", \"Parent\", \"Level\", \"Chm\");"
        "INSERT INTO Categories (Categ, Name) VALUES (1, 'Tools')");
    struct Case {
        const char* what;
        QString sql;
        bool damaged;
        bool success;
        bool opens; // a repair that lost rows is no success, but what it saved opens
    };
    const Case cases[] = {
        { "sound", {}, false, true, true },
        { "folders without rowid", foldersWithoutRowid, false, false, false },
        { "folders without rowid and no ID",
            foldersWithoutRowid + QStringLiteral(";DELETE FROM QmSysDb WHERE Name = 'ID'"), false, false,
            false },
        { "folders without rowid, damaged", foldersWithoutRowid, true, false, false },
        { "properties that are not text, damaged",
            QStringLiteral("DROP TABLE QmSysDb;"
                           "CREATE TABLE \"QmSysDb\" (\"Name\" VARCHAR P0 ZEROLENGTH(50) COLLATE VXTEXT, "
                           "\"Value\" LONGINT P1);"
                           "CREATE INDEX \"QmSysDb!Name!1\" ON \"QmSysDb\" (\"Name\");"
                           "INSERT INTO QmSysDb VALUES ('Signature', 'QmVorlexDatabase10')"),
            true, false, false },
        { "generated column, damaged",
            QStringLiteral("ALTER TABLE Members ADD COLUMN Twice GENERATED ALWAYS AS (Line * 2) VIRTUAL"),
            true, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path
            = folder + QString::fromLatin1(c.what).replace(u',', u' ') + QStringLiteral(".vxb");
        CodeDatabaseClose(*store, OpenNew(path));
        {
            dao::Workspace workspace;
            auto database = workspace.OpenDatabase(path);
            for (const QString& sql : c.sql.split(u';', Qt::SkipEmptyParts))
                database->Execute(sql);
        }
        if (c.damaged)
            CutInHalf(path);
        const QByteArray before = ReadFile(path);

        QStringList log;
        const bool success
            = RunEmergencyRepair(*store, path, [&](const QString& text, bool) { log << text; });
        EXPECT_EQ(success, c.success) << log.join(u'\n').toStdString();
        EXPECT_EQ(log.contains(QStringLiteral("The repair operation seems to be successful.")), c.success);
        EXPECT_EQ(log.contains(QStringLiteral("The repair operation seems to be unsuccessful.")), !c.success);

        AnswerAll answers;
        app->Boxes = &answers;
        EXPECT_EQ(CodeDatabaseOpen(*store, path, false, false), c.opens);
        app->Boxes = boxes.get();
        CloseAllCodeDatabases(*store);
        if (!c.opens) {
            EXPECT_EQ(answers.shown.size(), 1);
            EXPECT_EQ(ReadFile(path), before) << "byte for byte as it was";
        }
    }
}

// Another process in the middle of writing the whole file: what it keeps
// out is named as it is, a read as a read, a save as a save.
TEST_F(SharedMaintenanceTest, WhileAnotherProcessHoldsTheFileAReadSaysItCouldNotRead)
{
    const QString path = NewDatabase(QStringLiteral("Held.vxb"));
    const int index = Open(path);
    const qint32 item
        = AddItem(index, QStringLiteral("Strings"), 0, CodeType::Module, QStringLiteral("' code"));
    QProcess other;
    other.start(QStringLiteral("sqlite3"), { path });
    ASSERT_TRUE(other.waitForStarted(10000)) << "the sqlite3 program";
    other.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.readAllStandardOutput().contains("held"); }, 10000));
    const auto failure = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const Error& error) {
            return QStringLiteral("%1 %2").arg(error.Number()).arg(error.Description());
        }
        return QStringLiteral("no failure");
    };
    EXPECT_EQ(failure([&] {
        Field(index, QStringLiteral("CodeChunks"), QStringLiteral("CodeId"), item, QStringLiteral("Code"));
    }),
        QStringLiteral("3186 Couldn't read '%1'; currently locked by another user.").arg(path));
    EXPECT_EQ(failure([&] { Execute(index, QStringLiteral("UPDATE CodeChunks SET Name = 'Other'")); }),
        QStringLiteral("3186 ") + dao::LockedText());
    other.write("ROLLBACK;\n.quit\n");
    other.closeWriteChannel();
    EXPECT_TRUE(other.waitForFinished(10000));
    EXPECT_EQ(
        Field(index, QStringLiteral("CodeChunks"), QStringLiteral("CodeId"), item, QStringLiteral("Code"))
            .SafeString(),
        QStringLiteral("' code"));
}

// A window that counts how often it was painted.
class PaintedWindow : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST_F(SharedMaintenanceTest, ALongCompactKeepsTheWindowsPaintedAndShowsHowFarItHasCome)
{
    // A library's worth of rows: 40 MB in 20,000 of them.
    const QString path = folder + QStringLiteral("Large.vxb");
    const int index = OpenNew(path);
    Execute(index,
        QStringLiteral("INSERT INTO Attachments (CodeID, FileName, FileSize, File) "
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                       "SELECT 1, 'part ' || i, 2000, randomblob(2000) FROM n"));
    PaintedWindow window;
    window.resize(200, 100);
    window.show();
    QStringList seen; // the status text each time the event loop ran
    int busy = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        seen << (host.statusTexts.isEmpty() ? QString() : host.statusTexts.last());
        busy += app->MousePointer.BusyDepth() > 0 ? 1 : 0;
        window.update();
    });
    timer.start(5);
    boxes->Expect({ { QStringLiteral("Compact the selected database?"), QStringLiteral("&Yes") } });
    const int paintsBefore = window.paints;
    EXPECT_TRUE(RepairAndCompactDatabase(*store, index, false, 100, &host.bar, true));
    timer.stop();
    EXPECT_GE(window.paints - paintsBefore, 3) << "painted while the work ran";
    EXPECT_TRUE(seen.contains(QStringLiteral("Compacting..."))) << seen.join(u',').toStdString();
    EXPECT_EQ(busy, seen.size()) << "the busy pointer all along";
    EXPECT_GE(host.bar.values.size(), 4);
    EXPECT_EQ(host.bar.values.last(), 100);
}

} // namespace
} // namespace vx::test
