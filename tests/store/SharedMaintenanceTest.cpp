// A code database in a team's folder, as its maintenance meets it: the group
// that shares the file, a disk that is nearly full, dates written by users of
// other locales, a colleague who may only read the file, other processes
// holding it. File modes are checked by another user (the superuser ignores
// them), so those tests need to run as root.
#include "RootPage.h"
#include "StoreFixture.h"

#include "DbPartner.h"
#include "TestEnvironment.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Maintenance.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "services/ErrorReport.h"
#include "store/EmergencyRepair.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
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

    // A library's worth of rows, open: 40 MB in 20,000 of them.
    int OpenLarge(const QString& path)
    {
        const int index = OpenNew(path);
        Execute(index,
            QStringLiteral("INSERT INTO Attachments (CodeID, FileName, FileSize, File) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                           "SELECT 1, 'part ' || i, 2000, randomblob(2000) FROM n"));
        return index;
    }
    // A 6 MB disk of the test's own, mounted until the end of the test.
    QString SmallDisk()
    {
        const QString disk = folder + QStringLiteral("disk/");
        QDir().mkpath(disk);
        if (QProcess::execute(QStringLiteral("mount"),
                { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                    QStringLiteral("size=6m"), QStringLiteral("tmpfs"), disk })
            != 0)
            return {};
        mounted = disk;
        return disk;
    }

    // The exit of the other user's explorer on `path`, with his own settings
    // and program folder, as his desktop has them: the boxes it met, and
    // "done".
    QStringList ExitOfOtherUser(const QString& path)
    {
        const QString home = folder + QStringLiteral("home/");
        QDir().mkpath(home + QStringLiteral("program"));
        EXPECT_EQ(::chown(QFile::encodeName(home).constData(), otherUid, teamGid), 0);
        EXPECT_EQ(
            ::chown(QFile::encodeName(home + QStringLiteral("program")).constData(), otherUid, teamGid), 0);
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

// The other user compacts, at his exit, a file that root owns, in a folder
// whose new files do not take its group: only FileLike's second try, the group
// alone, keeps the file in a group of his that is not his own.
TEST_F(SharedMaintenanceTest, AnotherUsersCompactKeepsAGroupHeBelongsTo)
{
    if (const QString reason = NoOtherUser(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    const QByteArray group = "vxteamtest";
    if (QProcess::execute(QStringLiteral("groupadd"), { QString::fromLatin1(group) }) != 0
        && !::getgrnam(group.constData()))
        GTEST_SKIP() << "no group could be made for the test";
    const auto dropGroup
        = qScopeGuard([&] { QProcess::execute(QStringLiteral("groupdel"), { QString::fromLatin1(group) }); });
    ASSERT_EQ(QProcess::execute(QStringLiteral("usermod"),
                  { QStringLiteral("-aG"), QString::fromLatin1(group), kOtherUser }),
        0);
    const gid_t team = ::getgrnam(group.constData())->gr_gid;
    ASSERT_NE(team, teamGid) << "a group that is not his own";
    TeamFolder(); // the way through the test's folders
    const QString shared = folder + QStringLiteral("plain/");
    QDir().mkpath(shared);
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 0, team), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0775), 0);
    ASSERT_EQ(StatOf(shared).st_mode & S_ISGID, 0u) << "new files do not take the folder's group";
    const QString path = shared + QStringLiteral("Team.vxb");
    const int index = OpenNew(path);
    SetStoredDate(index, QStringLiteral("2026-01-01"));
    CodeDatabaseClose(*store, index);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 0, team), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);
    const ino_t before = StatOf(path).st_ino;

    const QStringList output = ExitOfOtherUser(path);
    ASSERT_EQ(output.size(), 2) << output.join(u'\n').toStdString();
    EXPECT_EQ(output.last(), QStringLiteral("done"));
    const struct stat info = StatOf(path);
    EXPECT_NE(info.st_ino, before) << "the compacted file took its place";
    EXPECT_EQ(info.st_uid, otherUid);
    EXPECT_EQ(info.st_gid, team);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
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
    const QString disk = SmallDisk();
    ASSERT_FALSE(disk.isEmpty());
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

// Each road counts every whole copy it may make before the first: the file is
// copied for the check and, if damaged, salvaged into another while the
// backup stands.
// With room for two copies but not three, the compact and the emergency
// repair are refused; the repair alone, with room for one but not two.
TEST_F(SharedMaintenanceTest, EveryWholeCopyIsCountedBeforeAnythingIsWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a small disk of its own is mounted for this test, which needs root";
    const QString disk = SmallDisk();
    ASSERT_FALSE(disk.isEmpty());
    const QString path = disk + QStringLiteral("Team.vxb");
    const auto make = [&](int size, int copiesThatFit) {
        QFile::remove(path);
        bulk = size;
        CodeDatabaseClose(*store, OpenNew(path));
        const qint64 length = QFileInfo(path).size();
        const qint64 free = dao::FreeSpaceBeside(path);
        EXPECT_GT(free, copiesThatFit * length);
        EXPECT_LT(free, (copiesThatFit + 1) * length);
        return ReadFile(path);
    };
    const auto onlyTheFile = [&] {
        EXPECT_EQ(
            QDir(disk).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("Team.vxb") });
    };
    {
        SCOPED_TRACE("compact");
        const QByteArray before = make(1700000, 2);
        const int index = Open(path);
        boxes->Expect({ { QStringLiteral("Compact the selected database?"), QStringLiteral("&Yes") },
            { QStringLiteral("Compact operation could not be performed."), QStringLiteral("&Close") } });
        EXPECT_FALSE(RepairAndCompactDatabase(*store, index, false, 0, nullptr, true));
        EXPECT_EQ(boxes->Pending(), 0);
        CloseAllCodeDatabases(*store);
        onlyTheFile();
        EXPECT_EQ(ReadFile(path), before);
    }
    {
        SCOPED_TRACE("emergency repair");
        const QByteArray before = make(1700000, 2);
        QStringList log;
        EXPECT_FALSE(RunEmergencyRepair(*store, path, [&](const QString& text, bool) { log << text; }));
        EXPECT_TRUE(log.contains(QStringLiteral("The database file was not repaired.")))
            << log.join(u'\n').toStdString();
        onlyTheFile();
        EXPECT_EQ(ReadFile(path), before);
    }
    {
        SCOPED_TRACE("repair");
        const QByteArray before = make(2500000, 1);
        try {
            dao::RepairDatabase(path, CodeDatabaseSchema());
            ADD_FAILURE() << "repaired without room for its copies";
        } catch (const Error& error) {
            EXPECT_EQ(error.Number(), dao::DaoError::DiskFull) << error.Description().toStdString();
        }
        onlyTheFile();
        EXPECT_EQ(ReadFile(path), before);
    }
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

    // An unreadable date is written again by the compact it caused, in the
    // system's short date that older copies of the program read too.
    const QLocale british(QStringLiteral("en_GB"));
    app->ErrorReport.SetLocale(british);
    SetStoredDate(index, QStringLiteral("gestern"));
    boxes->Expect({ { QStringLiteral("Operation confirmation"), QStringLiteral("&Start") } });
    CheckForRepairAndCompact(*store);
    EXPECT_EQ(StoredDate(path), QStringLiteral("21/12/2026"));
    EXPECT_EQ(QDate::fromString(StoredDate(path), services::mSupport::LogDatePattern(british)), now.date())
        << "as an older copy in the same locale reads it";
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
        EXPECT_EQ(ExitOfOtherUser(path), c.output);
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
        bool opens;
        bool putBack; // the salvaged file was refused, and the file went back as it was
    };
    const Case cases[] = {
        { "sound", {}, false, true, true, false },
        { "folders without rowid", foldersWithoutRowid, false, false, false, false },
        { "folders without rowid and no ID",
            foldersWithoutRowid + QStringLiteral(";DELETE FROM QmSysDb WHERE Name = 'ID'"), false, false,
            false, false },
        { "folders without rowid, damaged", foldersWithoutRowid, true, false, false, false },
        { "properties that are not text, damaged",
            QStringLiteral("DROP TABLE QmSysDb;"
                           "CREATE TABLE \"QmSysDb\" (\"Name\" VARCHAR P0 ZEROLENGTH(50) COLLATE VXTEXT, "
                           "\"Value\" LONGINT P1);"
                           "CREATE INDEX \"QmSysDb!Name!1\" ON \"QmSysDb\" (\"Name\");"
                           "INSERT INTO QmSysDb VALUES ('Signature', 'QmVorlexDatabase10')"),
            true, false, false, true },
        { "generated column, damaged",
            QStringLiteral("ALTER TABLE Members ADD COLUMN Twice GENERATED ALWAYS AS (Line * 2) VIRTUAL"),
            true, false, false, true },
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
        // What the salvage rebuilt in the file's own shape is refused like
        // the file was: the log says the file went back as it was.
        EXPECT_EQ(
            log.contains(QStringLiteral("    The file was put back as it was before the repair.")), c.putBack)
            << log.join(u'\n').toStdString();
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

// The leaf holds the attachments in id order. The middle one, where every seek
// on the leaf looks first, gets an id beyond the leaf's last and a record
// header longer than its record: the seeks for the rows behind it land on it.
// It lies beyond the rows the open reads ahead, so the file still opens.
TEST_F(SharedMaintenanceTest, AnAttachmentWhoseRowIsDamagedCostsTheCompactThatRowAlone)
{
    const QString path = NewDatabase(QStringLiteral("Samples.vxb"));
    int index = Open(path);
    const qint32 item = AddItem(index, QStringLiteral("Keep"), 0, CodeType::Module, QStringLiteral("' kept"));
    const auto Stored = [](const QString& file, const QString& sql) {
        dao::Workspace workspace;
        auto database = workspace.OpenDatabase(file);
        auto rows = database->OpenQuery(sql);
        return rows->IsEOF() ? QStringLiteral("<none>")
                             : rows->Value(rows->Fields().first().name).SafeString();
    };
    constexpr int rows = 40;
    constexpr int middle = (rows - 1) / 2;
    for (int i = 0; i < rows; ++i)
        Execute(index,
            QStringLiteral(
                "INSERT INTO Attachments (CodeID, FileName, FileSize, File) VALUES (?, ?, 1, 'x')"),
            { Variant(item), Variant(QStringLiteral("%1.txt").arg(i)) });
    const QString ids
        = QStringLiteral("SELECT group_concat(AttachmentID) AS ids FROM Attachments NOT INDEXED");
    QStringList all = Stored(path, ids).split(u',');
    ASSERT_EQ(all.size(), rows);
    CodeDatabaseClose(*store, index);
    const QList<int> root
        = RootPages(path, "SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = 'Attachments'");
    ASSERT_EQ(root.size(), 1);
    QByteArray bytes = ReadFile(path);
    const auto byte = [&](qsizetype at) { return static_cast<unsigned char>(bytes[at]); };
    const auto word = [&](qsizetype at) { return (byte(at) << 8) | byte(at + 1); };
    const qsizetype page = static_cast<qsizetype>(root[0] - 1) * word(16);
    ASSERT_EQ(byte(page), 0x0D) << "the rows fit on one leaf";
    ASSERT_EQ(word(page + 3), rows);
    const qsizetype cell = page + word(page + 8 + 2 * middle);
    ASSERT_LT(byte(cell), 0x7F) << "a one-byte length, shorter than the header made below";
    ASSERT_EQ(QString::number(byte(cell + 1)), all[middle]) << "a one-byte id";
    bytes[cell + 1] = 0x7F;
    bytes[cell + 2] = 0x7F;
    WriteFile(path, bytes);

    index = Open(path);
    boxes->Expect({ { QStringLiteral("could not carry over 1 part(s)") } });
    EXPECT_FALSE(RepairAndCompactDatabase(*store, index, true, 0, nullptr, false));
    EXPECT_EQ(boxes->Shown().last().caption, QStringLiteral("Operation error"))
        << "the file's fault, not the program's";
    all.removeAt(middle);
    EXPECT_EQ(Stored(path, ids), all.join(u','));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("Samples.bak")), bytes) << "the backup keeps the damaged row";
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
    const int index = OpenLarge(folder + QStringLiteral("Large.vxb"));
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

// A window that tells whether the work was still running when it was closed.
class ClosedWindow : public QWidget {
public:
    std::function<bool()> working;
    QList<bool> closes; // for each close, whether the work ran then

protected:
    void closeEvent(QCloseEvent* event) override
    {
        closes.append(working());
        event->accept();
    }
};

// The window manager's close while a compact keeps the windows painted: the
// close waits for the end of the work instead of running inside it.
TEST_F(SharedMaintenanceTest, ACloseAskedDuringACompactWaitsForItsEnd)
{
    const int index = OpenLarge(folder + QStringLiteral("Closing.vxb"));
    ClosedWindow window;
    window.working = [&] { return app->MousePointer.BusyDepth() > 0; };
    window.show();
    bool posted = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!posted && app->MousePointer.BusyDepth() > 0) {
            QCoreApplication::postEvent(&window, new QCloseEvent);
            posted = true;
        }
    });
    timer.start(5);
    boxes->Expect({ { QStringLiteral("Compact the selected database?"), QStringLiteral("&Yes") } });
    EXPECT_TRUE(RepairAndCompactDatabase(*store, index, false, 100, &host.bar, true));
    timer.stop();
    ASSERT_TRUE(posted) << "the close came while the work ran";
    EXPECT_TRUE(window.closes.isEmpty()) << "not closed inside the work";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.closes.isEmpty(); }, 5000));
    EXPECT_EQ(window.closes, QList<bool> { false }) << "closed once, after the work";
    EXPECT_FALSE(window.isVisible());
}

// A second store on the same program, as a second browser window holds one,
// and a report of another user's lock: whichever store goes first, the one
// left tells the lock in its own box, and a read that meets the lock while
// that box is up opens no second box over it.
TEST_F(SharedMaintenanceTest, ALockIsToldOnceByTheStoreLeftWhicheverStoreGoesFirst)
{
    class ReadDuringTheBox : public services::BoxScript, public services::MessagePresenter {
    public:
        explicit ReadDuringTheBox(std::function<void()> read)
            : m_read(std::move(read))
        {
        }
        services::MessageAnswer Answer(const services::MessageRequest& request) override
        {
            shown.append(request.caption + QStringLiteral(" / ") + request.title);
            if (shown.size() == 1)
                m_read();
            return {};
        }
        services::MessageAnswer ShowMessage(const services::MessageRequest& request) override
        {
            return Answer(request);
        }
        QStringList shown;

    private:
        std::function<void()> m_read;
    };

    const QString held = dao::ReadLockedText(folder + QStringLiteral("Team.vxb"));
    const auto readKeptOut = [&] {
        app->ErrorReport.ProcessError(
            held, QStringLiteral("ctlNavigator.BuildTree"), 0, dao::DaoError::LockedByOtherUser);
    };
    auto second = std::make_unique<store::StoreContext>(*app, *tree, host);
    store.reset();

    ReadDuringTheBox script(readKeptOut);
    services::BoxScript* previousScript = app->Boxes;
    services::MessagePresenter* previousPresenter = app->ErrorReport.Presenter();
    app->Boxes = &script;
    app->ErrorReport.SetPresenter(&script);
    const auto restore = qScopeGuard([&] {
        app->Boxes = previousScript;
        app->ErrorReport.SetPresenter(previousPresenter);
    });
    readKeptOut();

    EXPECT_EQ(script.shown,
        QStringList { QStringLiteral("Could not read / Could not read the record because it is locked") });
    second.reset();
}

} // namespace
} // namespace vx::test
